#!/usr/bin/python3
"""A drive made of pymodbus: the registers of a model file (the identity,
when it lies in registers, and every parameter's default in its width, word
order, scale and table) and the monitor's input registers, with no range
checks, on Modbus TCP. A read that asks for more than the model's
"maxRegisters" or touches a "neverRead" range is refused with exception 02.
Prints "listening on 127.0.0.1 port N" once it serves. (pymodbus 3.0's
serial server cannot open a pseudo-terminal: RTU is tested against
libmodbus.)"""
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


class LimitedBlock(ModbusSequentialDataBlock):
    """Registers that refuse reads the model file forbids."""

    def __init__(self, values, limits):
        super().__init__(0, values)
        self.most = limits.get("maxRegisters", 125)
        self.never = limits.get("neverRead", [])

    def validate(self, address, count=1):
        first = address - 1  # the wire's address: the block starts one before it
        last = first + count - 1
        if count > self.most or any(first <= to and last >= start for start, to in self.never):
            return False
        return super().validate(address, count)


def is_wide(parameter, scale):
    kind = parameter.get("type", "auto")
    if kind != "auto":
        return kind in ("u32", "s32")
    return parameter["min"] < 0 or parameter["max"] // scale > 0xFFFF


def table_registers(model, input_table, end):
    values = {}
    low_first = model.get("wordOrder") == "low-first"
    for group in model["groups"]:
        for parameter in group["parameters"]:
            if "register" not in parameter or (parameter.get("registerType") == "input") != input_table:
                continue
            scale = parameter.get("scale", 1)
            address, value = parameter["register"], parameter["default"] // scale
            if is_wide(parameter, scale):
                bits = value & 0xFFFFFFFF
                words = [bits >> 16, bits & 0xFFFF]
                if parameter.get("wordOrder", "low-first" if low_first else "high-first") == "low-first":
                    words.reverse()
                values[address], values[address + 1] = words
            else:
                values[address] = value & 0xFFFF
    words = [0] * max([end] + [address + 1 for address in values])
    for address, value in values.items():
        words[address] = value
    return words


def holding_registers(model):
    identity = model.get("identity", {"kind": "registers"})
    kind = identity.get("kind", "registers")
    end = MODEL_REGISTERS + VERSION_REGISTERS if kind == "registers" else 0
    if kind == "model-code":
        end = identity["register"] + 1
    words = table_registers(model, False, end)
    if kind == "registers":
        text = text_words(model["model"], MODEL_REGISTERS) + text_words(model["version"], VERSION_REGISTERS)
        words[: len(text)] = text
    elif kind == "model-code":
        words[identity["register"]] = identity["code"]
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
    limits = model.get("link", {})
    drive = ModbusSlaveContext(hr=LimitedBlock([0] + holding_registers(model), limits),
                               ir=LimitedBlock([0] + table_registers(model, True, MONITOR_REGISTERS), limits),
                               zero_mode=False)
    context = ModbusServerContext(slaves={arguments.unit: drive}, single=False)
    asyncio.run(serve(arguments.port, context))
    return 0


if __name__ == "__main__":
    sys.exit(main())
