/*
 * Wraps a libmodbus context so that each request comes back as 0 or an errno value. Both factories
 * end in the constructor, which sets unit and time-out and connects at once; a failure there shows
 * only in IsConnected().
 */
#include "link/ModbusClient.h"

#include <cerrno>

namespace {
constexpr int kReplyTimeoutMs = 500;
} // namespace

ModbusClient::ModbusClient(modbus_t *context, int unit) : m_context(context)
{
    // m_bConnected stays false, and unique_ptr does not call Free for a null pointer.
    if (!context)
        return;
    modbus_set_slave(context, unit);
    // Seconds and microseconds are separate arguments: 500 * 1000 = 500000 µs, half a second.
    modbus_set_response_timeout(context, 0, kReplyTimeoutMs * 1000);
    m_bConnected = modbus_connect(context) == 0;
}

ModbusClient ModbusClient::Tcp(quint16 port, int unit)
{
    return ModbusClient(modbus_new_tcp("127.0.0.1", port), unit);
}

ModbusClient ModbusClient::Rtu(const QString &device, int unit)
{
    return ModbusClient(modbus_new_rtu(device.toLocal8Bit().constData(), 19200, 'E', 8, 1), unit);
}

void ModbusClient::SetUnit(int unit)
{
    modbus_set_slave(m_context.get(), unit);
}

int ModbusClient::result(int returned) const
{
    // errno must be read before another call can change it.
    return returned < 0 ? errno : 0;
}

int ModbusClient::Read(int first, int count, std::vector<quint16> &words)
{
    // libmodbus writes through the bare pointer, so the room must exist beforehand.
    words.assign(size_t(count), 0);
    return result(modbus_read_registers(m_context.get(), first, count, words.data()));
}

int ModbusClient::Write(int address, quint16 word)
{
    return result(modbus_write_register(m_context.get(), address, word));
}

int ModbusClient::WriteMany(int first, const std::vector<quint16> &words)
{
    return result(modbus_write_registers(m_context.get(), first, int(words.size()), words.data()));
}

int ModbusClient::MaskWrite(int address, quint16 andMask, quint16 orMask)
{
    return result(modbus_mask_write_register(m_context.get(), address, andMask, orMask));
}

int ModbusClient::WriteAndRead(int writeFirst, const std::vector<quint16> &words, int readFirst, int readCount)
{
    // Only gives libmodbus room for the reply; the values are dropped.
    std::vector<quint16> read(static_cast<size_t>(readCount));
    return result(modbus_write_and_read_registers(m_context.get(), writeFirst, int(words.size()), words.data(),
                                                  readFirst, readCount, read.data()));
}
