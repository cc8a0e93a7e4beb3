#!/usr/bin/python3
"""A drive made of pymodbus: the holding registers of a model file (the
identity and every parameter's default) and the monitor's input registers,
with no range checks, on Modbus TCP. Prints "listening on 127.0.0.1 port N"
once it serves. (pymodbus 3.0's serial server cannot open a pseudo-terminal:
RTU is tested against libmodbus.)"""
import argparse
import asyncio
import json
import sys

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server.async_io import ModbusTcpServer

MODEL_REGISTERS = 4
VERSION_REGISTERS = 2
MONITOR_REGISTERS = 3


def text_words(text, count):
    letters = text.encode("latin-1")[: 2 * count].ljust(2 * count, b"\0")
    return [(letters[2 * i] << 8) | letters[2 * i + 1] for i in range(count)]


def holding_registers(model):
    values = {}
    for group in model["groups"]:
        for parameter in group["parameters"]:
            address, value = parameter["register"], parameter["default"]
            wide = parameter["min"] < 0 or parameter["max"] > 0xFFFF
            if wide:
                bits = value & 0xFFFFFFFF
                values[address], values[address + 1] = bits >> 16, bits & 0xFFFF
            else:
                values[address] = value
    words = [0] * (max(values) + 1)
    for address, value in values.items():
        words[address] = value
    identity = text_words(model["model"], MODEL_REGISTERS) + text_words(model["version"], VERSION_REGISTERS)
    words[: len(identity)] = identity
    return words


async def serve(port, context):
    server = ModbusTcpServer(context, address=("127.0.0.1", port))
    task = asyncio.create_task(server.serve_forever())
    await server.serving
    print(f"listening on 127.0.0.1 port {server.server.sockets[0].getsockname()[1]}", flush=True)
    await task


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--model", required=True, help="model file (JSON)")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--unit", type=int, default=1)
    arguments = parser.parse_args()
    with open(arguments.model, encoding="utf-8") as file:
        model = json.load(file)
    # pymodbus addresses a block from 1 on the wire's 0.
    drive = ModbusSlaveContext(hr=ModbusSequentialDataBlock(0, [0] + holding_registers(model)),
                               ir=ModbusSequentialDataBlock(0, [0] * (MONITOR_REGISTERS + 1)), zero_mode=False)
    context = ModbusServerContext(slaves={arguments.unit: drive}, single=False)
    asyncio.run(serve(arguments.port, context))
    return 0


if __name__ == "__main__":
    sys.exit(main())
