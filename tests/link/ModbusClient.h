#pragma once

#include <modbus/modbus.h>

#include <QString>

#include <memory>
#include <vector>

// A libmodbus client, an implementation of Modbus independent of ours and
// of Qt's, connected to one unit over TCP or RTU.
class ModbusClient
{
public:
    static ModbusClient Tcp(quint16 port, int unit);
    // 19200 baud, even parity, 8 data bits, 1 stop bit.
    static ModbusClient Rtu(const QString &device, int unit);

    bool IsConnected() const { return m_bConnected; }
    void SetUnit(int unit);
    // Each returns the libmodbus error number of a failure, 0 on success.
    int Read(int first, int count, std::vector<quint16> &words);
    int Write(int address, quint16 word);
    int WriteMany(int first, const std::vector<quint16> &words);
    int MaskWrite(int address, quint16 andMask, quint16 orMask);
    int WriteAndRead(int writeFirst, const std::vector<quint16> &words, int readFirst, int readCount);
    // Shown as libmodbus names it, for a failed expectation.
    static QString ErrorText(int error) { return QString::fromLocal8Bit(modbus_strerror(error)); }

private:
    ModbusClient(modbus_t *context, int unit);
    int result(int returned) const;

    struct Free
    {
        void operator()(modbus_t *context) const
        {
            modbus_close(context);
            modbus_free(context);
        }
    };
    std::unique_ptr<modbus_t, Free> m_context;
    bool m_bConnected = false;
};
