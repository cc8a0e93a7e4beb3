#include "SimDrive.h"

#include "dump/DriveDumpContent.h"
#include "model/DriveModel.h"
#include "model/RegisterMap.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSpeedLagSeconds = 0.8;
// In tenths of an ampere and tenths of a volt.
constexpr double kNoLoadCurrent = 18.0;
constexpr double kFullLoadCurrent = 95.0;
constexpr double kAccelerationCurrent = 0.02; // per unit of speed error
constexpr double kBusVoltage = 5400.0;
constexpr double kBusSag = 0.8; // per unit of current

quint16 wordAt(const QByteArray &data, int offset)
{
    return qFromBigEndian<quint16>(data.constData() + offset);
}

int highestRegister(const CDriveModel &model)
{
    int highest = DriveRegisters::kIdentityCount;
    for (const ParameterGroupInfo &group : model.GetGroups()) {
        for (const ParameterInfo &parameter : group.parameters)
            highest = std::max(highest, parameter.registerAddress + parameter.RegisterCount());
    }
    return highest;
}
} // namespace

CSimDrive::CSimDrive(const CDriveModel &model, const QString &speedReference, int loadPercent)
    : m_nLoadPercent(std::clamp(loadPercent, 0, 100))
{
    QModbusDataUnitMap map;
    map.insert(QModbusDataUnit::HoldingRegisters,
               QModbusDataUnit(QModbusDataUnit::HoldingRegisters, 0, quint16(highestRegister(model))));
    map.insert(QModbusDataUnit::InputRegisters,
               QModbusDataUnit(QModbusDataUnit::InputRegisters, 0, DriveRegisters::MonitorCount));
    setMap(map);
    const QList<quint16> identity = DriveRegisters::EncodeIdentity(model.GetModel(), model.GetVersion());
    setData(QModbusDataUnit(QModbusDataUnit::HoldingRegisters, DriveRegisters::kModelFirst, identity));
    for (const ParameterGroupInfo &group : model.GetGroups()) {
        for (const ParameterInfo &parameter : group.parameters) {
            if (parameter.registerAddress < 0)
                continue;
            m_registers.insert(parameter.registerAddress, &parameter);
            setData(QModbusDataUnit(QModbusDataUnit::HoldingRegisters, parameter.registerAddress,
                                    DriveRegisters::EncodeValue(parameter, parameter.defaultValue)));
            if (parameter.code == speedReference)
                m_nReferenceRegister = parameter.registerAddress;
        }
    }
    m_clock.start();
}

int CSimDrive::LoadValues(const DriveDumpContent &dump)
{
    int loaded = 0;
    for (const DriveDumpContent::Group &group : dump.groups) {
        for (const DriveDumpContent::Value &value : group.values) {
            const auto it = std::find_if(m_registers.cbegin(), m_registers.cend(),
                                         [&value](const ParameterInfo *p) { return p->code == value.code; });
            if (it == m_registers.cend() || !(*it)->InRange(value.value))
                continue;
            setData(QModbusDataUnit(QModbusDataUnit::HoldingRegisters, it.key(),
                                    DriveRegisters::EncodeValue(**it, int(value.value))));
            ++loaded;
        }
    }
    return loaded;
}

QModbusResponse CSimDrive::processRequest(const QModbusPdu &request)
{
    if (!writeAllowed(request))
        return QModbusExceptionResponse(request.functionCode(), QModbusExceptionResponse::IllegalDataValue);
    return QModbusTcpServer::processRequest(request);
}

// A write must cover whole values of the map and keep each in its range;
// the identification cannot be written.
bool CSimDrive::writeAllowed(const QModbusPdu &request) const
{
    const QByteArray data = request.data();
    if (request.functionCode() == QModbusPdu::WriteSingleRegister && data.size() == 4)
        return valueAllowed(wordAt(data, 0), {wordAt(data, 2)});
    if (request.functionCode() != QModbusPdu::WriteMultipleRegisters || data.size() < 5)
        return true; // reads, and malformed requests that the base answers itself
    const int first = wordAt(data, 0);
    const int count = wordAt(data, 2);
    if (data.size() != 5 + 2 * count)
        return true;
    QList<quint16> words;
    for (int i = 0; i < count; ++i)
        words.append(wordAt(data, 5 + 2 * i));
    for (int offset = 0; offset < count;) {
        const ParameterInfo *parameter = m_registers.value(first + offset);
        if (!parameter || offset + parameter->RegisterCount() > count
            || !valueAllowed(first + offset, words.mid(offset, parameter->RegisterCount())))
            return false;
        offset += parameter->RegisterCount();
    }
    return true;
}

bool CSimDrive::valueAllowed(int address, const QList<quint16> &words) const
{
    const ParameterInfo *parameter = m_registers.value(address);
    if (!parameter || int(words.size()) != parameter->RegisterCount())
        return false;
    return parameter->InRange(DriveRegisters::DecodeValue(*parameter, words.constData()));
}

int CSimDrive::registerValue(int address) const
{
    QModbusDataUnit unit(QModbusDataUnit::HoldingRegisters, address, 1);
    return QModbusTcpServer::readData(&unit) ? unit.value(0) : 0;
}

void CSimDrive::updateMotor() const
{
    const double seconds = double(m_clock.restart()) / 1000.0;
    const double reference = m_nReferenceRegister < 0 ? 0.0 : registerValue(m_nReferenceRegister);
    const double error = reference - m_dSpeed;
    m_dSpeed = reference - error * std::exp(-seconds / kSpeedLagSeconds);
    const double loadCurrent = kNoLoadCurrent + (kFullLoadCurrent - kNoLoadCurrent) * m_nLoadPercent / 100.0;
    m_dCurrent = reference > 0.0 || m_dSpeed > 1.0 ? loadCurrent + kAccelerationCurrent * std::abs(error) : 0.0;
}

bool CSimDrive::readData(QModbusDataUnit *newData) const
{
    if (newData->registerType() != QModbusDataUnit::InputRegisters)
        return QModbusTcpServer::readData(newData);
    updateMotor();
    const double values[DriveRegisters::MonitorCount] = {m_dSpeed, m_dCurrent, kBusVoltage - kBusSag * m_dCurrent};
    const int first = newData->startAddress();
    const int count = int(newData->valueCount());
    if (first < 0 || first + count > DriveRegisters::MonitorCount)
        return false;
    for (int i = 0; i < count; ++i)
        newData->setValue(i, quint16(std::lround(values[first + i])));
    return true;
}
