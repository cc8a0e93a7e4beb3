#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QModbusTcpServer>

#include <optional>

class CDriveModel;
struct DriveDumpContent;
struct ParameterInfo;

// A drive of one model and version on the link: its parameters in holding
// registers, range-checked on every write whatever its function, and a small motor whose speed
// follows the speed reference through a first-order lag.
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
    std::optional<Write> writeOf(const QModbusPdu &request) const;
    std::optional<QModbusPdu::ExceptionCode> writeFault(const Write &write) const;
    void updateMotor() const;
    int registerValue(int address) const;

    QHash<int, const ParameterInfo *> m_registers; // first register of each value
    int m_nReferenceRegister = -1;
    int m_nLoadPercent = 0;
    mutable QElapsedTimer m_clock;
    mutable double m_dSpeed = 0.0;
    mutable double m_dCurrent = 0.0;
};
