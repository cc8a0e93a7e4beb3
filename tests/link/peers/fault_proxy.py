#!/usr/bin/python3
"""A Modbus proxy that spoils chosen replies on their way back, for the
link's tests. Replies are counted from 1 over the proxy's life; each fault
takes a comma-separated list of reply numbers, or "all".

TCP:  fault_proxy.py --to-port N [faults]   listens on a free loopback port
RTU:  fault_proxy.py --rtu-near DEV --rtu-far DEV [faults]
      the link talks to the near line, the drive sits on the far one.
Prints "listening on 127.0.0.1 port N" or "serving on DEV" once it relays."""
import argparse
import asyncio
import select
import sys
import time

import serial

SILENCE_S = 0.005  # a pseudo-terminal has no baud timing: a gap ends a frame


def numbers(text):
    if text == "all":
        return "all"
    return {int(part) for part in text.split(",") if part}


class Faults:
    def __init__(self, arguments):
        self.arguments = arguments
        self.replies = 0

    def chosen(self, name):
        listed = getattr(self.arguments, name)
        return listed == "all" or self.replies in listed

    def spoil(self, reply, function_at):
        """The reply as it goes on, None to drop it, or "close"; and how long
        to hold it."""
        self.replies += 1
        if self.chosen("drop"):
            return None, 0
        if self.chosen("close"):
            return "close", 0
        reply = bytearray(reply)
        if self.chosen("wrong_function"):
            reply[function_at] = 0x04 if reply[function_at] == 0x03 else 0x03
        if self.chosen("wrong_unit"):
            reply[function_at - 1] ^= 0x01
        if self.chosen("exception"):
            reply = reply[:function_at] + bytes([reply[function_at] | 0x80, self.arguments.exception_code])
            if function_at == 7:  # the length of a TCP header
                reply[4:6] = (3).to_bytes(2, "big")
        if self.chosen("corrupt_crc"):
            reply[-1] ^= 0xFF
        hold = self.arguments.late_ms if self.chosen("late") else self.arguments.delay_ms
        return bytes(reply), hold / 1000.0


async def relay_tcp(faults, upstream_port, reader, writer):
    up_reader, up_writer = await asyncio.open_connection("127.0.0.1", upstream_port)

    async def requests():
        while data := await reader.read(4096):
            up_writer.write(data)
        up_writer.close()

    async def replies():
        buffer = b""
        while data := await up_reader.read(4096):
            buffer += data
            while len(buffer) >= 6 and len(buffer) >= 6 + int.from_bytes(buffer[4:6], "big"):
                size = 6 + int.from_bytes(buffer[4:6], "big")
                frame, buffer = buffer[:size], buffer[size:]
                spoilt, hold = faults.spoil(frame, 7)
                if spoilt == "close":
                    writer.close()
                    return
                if spoilt is not None:
                    asyncio.get_running_loop().call_later(hold, writer.write, spoilt)

    await asyncio.gather(requests(), replies(), return_exceptions=True)


async def serve_tcp(arguments):
    faults = Faults(arguments)
    server = await asyncio.start_server(
        lambda r, w: relay_tcp(faults, arguments.to_port, r, w), "127.0.0.1", 0)
    print(f"listening on 127.0.0.1 port {server.sockets[0].getsockname()[1]}", flush=True)
    async with server:
        await server.serve_forever()


def serve_rtu(arguments):
    faults = Faults(arguments)
    near = serial.Serial(arguments.rtu_near, 19200, parity=serial.PARITY_EVEN, timeout=0)
    far = serial.Serial(arguments.rtu_far, 19200, parity=serial.PARITY_EVEN, timeout=0)
    print(f"serving on {arguments.rtu_near}", flush=True)
    reply, last_byte, held = b"", 0.0, []  # held: (when, bytes)
    while True:
        wait = min([when for when, _ in held] + [time.monotonic() + SILENCE_S]) - time.monotonic()
        ready, _, _ = select.select([near, far], [], [], max(wait, 0))
        if near in ready:
            far.write(near.read(4096))
        if far in ready:
            reply += far.read(4096)
            last_byte = time.monotonic()
        if reply and time.monotonic() - last_byte >= SILENCE_S:
            spoilt, hold = faults.spoil(reply, 1)
            reply = b""
            if spoilt not in (None, "close"):
                held.append((time.monotonic() + hold, spoilt))
        for item in [item for item in held if item[0] <= time.monotonic()]:
            held.remove(item)
            near.write(item[1])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--to-port", type=int)
    parser.add_argument("--rtu-near")
    parser.add_argument("--rtu-far")
    for fault in ("drop", "close", "wrong-function", "wrong-unit", "exception", "corrupt-crc", "late"):
        parser.add_argument("--" + fault, type=numbers, default=set())
    parser.add_argument("--exception-code", type=int, default=4)
    parser.add_argument("--late-ms", type=int, default=0, help="how long --late holds a reply")
    parser.add_argument("--delay-ms", type=int, default=0, help="how long every other reply is held")
    arguments = parser.parse_args()
    if arguments.rtu_near and arguments.rtu_far:
        serve_rtu(arguments)
    elif arguments.to_port:
        asyncio.run(serve_tcp(arguments))
    else:
        parser.error("give --to-port, or --rtu-near and --rtu-far")
    return 0


if __name__ == "__main__":
    sys.exit(main())
