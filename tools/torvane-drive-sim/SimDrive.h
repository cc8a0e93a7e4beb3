#pragma once

#include "model/DriveModel.h"

#include <QElapsedTimer>
#include <QHash>
#include <QModbusTcpServer>

#include <optional>

struct DriveDumpContent;
struct ParameterInfo;

// A drive of one model and version on the link, as its model file lays it
// out: its identity the model's way, its parameters in holding or input
// registers in their widths and word order, every write range-checked
// whatever its function, read-only values refused, reads of a range never to
// be read refused, and a small motor whose speed follows the speed reference
// through a first-order lag on the input registers no parameter takes.
class CSimDrive : public QModbusTcpServer
{
    Q_OBJECT
public:
    CSimDrive(const CDriveModel &model, const QString &speedReference, int loadPercent);

    // Values of the dump's parameters that this model has and that lie in range;
    // the dump's model must be the drive's.
    int LoadValues(const DriveDumpContent &dump);
    // The answer to one request, as a drive gives it.
    QModbusResponse Answer(const QModbusPdu &request) { return processRequest(request); }

protected:
    QModbusResponse processRequest(const QModbusPdu &request) override;
    bool readData(QModbusDataUnit *newData) const override;

private:
    struct Write
    {
        int first = 0;
        QList<quint16> words;
    };
    // Of either table: a range never to be read is kept from both.
    struct Read
    {
        int first = 0;
        int count = 0;
    };
    void setIdentity(const CDriveModel &model);
    void storeValue(const ParameterInfo &parameter, qint64 value);
    std::optional<Write> writeOf(const QModbusPdu &request) const;
    static std::optional<Read> readOf(const QModbusPdu &request);
    std::optional<QModbusPdu::ExceptionCode> writeFault(const Write &write) const;
    bool touchesNeverRead(const Read &read) const;
    void updateMotor() const;
    int registerValue(int address) const;

    ModelIdentity m_identity;
    QList<std::pair<int, int>> m_neverRead;
    QHash<int, const ParameterInfo *> m_registers;      // first holding register of each value
    QHash<int, const ParameterInfo *> m_inputRegisters; // every input register a value takes
    int m_nReferenceRegister = -1;
    int m_nLoadPercent = 0;
    mutable QElapsedTimer m_clock;
    mutable double m_dSpeed = 0.0;
    mutable double m_dCurrent = 0.0;
};
