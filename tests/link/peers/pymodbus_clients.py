#!/usr/bin/python3
"""A pymodbus client against the simulator: the simulator seen by an
implementation of Modbus that is not ours. Over TCP only: pymodbus 3.0's
serial client misses the replies on a pseudo-terminal, where libmodbus
(drive_sim_tests) gets them. Run with the simulator's path as the only
argument."""
import subprocess
import sys
import unittest

from pymodbus.client import ModbusTcpClient
from pymodbus.pdu import ExceptionResponse

SIMULATOR = ""
IDENTITY = [0x4B32, 0x3430, 0, 0, 0x312E, 0x3600]  # "K240", "1.6"
FREQUENCY = 257  # P0.01, 0 to 40000


def start(arguments):
    process = subprocess.Popen([SIMULATOR] + arguments, stdout=subprocess.PIPE, text=True)
    line = process.stdout.readline()
    if not line:
        raise RuntimeError("the simulator did not start")
    return process, line


class TcpTest(unittest.TestCase):
    def exception_of(self, reply):
        return reply.exception_code if isinstance(reply, ExceptionResponse) else None

    def check_reads_writes_and_refusals(self, client, unit):
        self.assertEqual(client.read_holding_registers(0, 6, slave=unit).registers, IDENTITY)
        self.assertFalse(client.write_register(FREQUENCY, 2500, slave=unit).isError())
        self.assertEqual(client.read_holding_registers(FREQUENCY, 1, slave=unit).registers, [2500])
        self.assertEqual(self.exception_of(client.write_register(FREQUENCY, 40001, slave=unit)), 3)
        self.assertEqual(self.exception_of(client.write_register(0, 0x5858, slave=unit)), 2)
        self.assertEqual(self.exception_of(client.write_registers(300, [1], slave=unit)), 2)
        self.assertEqual(client.read_holding_registers(0, 6, slave=unit).registers, IDENTITY)
        self.assertTrue(client.read_holding_registers(0, 6, slave=unit + 1).isError())

    def test_reads_writes_and_refuses_as_a_drive(self):
        process, line = start(["--port", "0", "--unit", "3"])
        try:
            port = int(line.split()[4])
            client = ModbusTcpClient("127.0.0.1", port=port, timeout=1, retries=0)
            self.assertTrue(client.connect())
            self.check_reads_writes_and_refusals(client, 3)
            client.close()
        finally:
            process.kill()
            process.wait()


if __name__ == "__main__":
    SIMULATOR = sys.argv.pop(1)
    unittest.main()
