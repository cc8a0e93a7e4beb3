#include "SimDrive.h"

#include "dump/DriveDumpContent.h"
#include "link/ModbusFrames.h"
#include "model/DriveModel.h"
#include "model/RegisterMap.h"

#include <QModbusDeviceIdentification>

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

// What FC43/14 tells: the basic objects, the model as product code and the
// version as revision.
QModbusDeviceIdentification identification(const CDriveModel &model)
{
    QModbusDeviceIdentification objects;
    objects.insert(QModbusDeviceIdentification::VendorNameObjectId, QByteArrayLiteral("Velmora"));
    objects.insert(QModbusDeviceIdentification::ProductCodeObjectId, model.GetModel().toLatin1());
    objects.insert(QModbusDeviceIdentification::MajorMinorRevisionObjectId, model.GetVersion().toLatin1());
    objects.setConformityLevel(QModbusDeviceIdentification::BasicIndividualConformityLevel);
    return objects;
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
    setValue(QModbusServer::DeviceIdentification, QVariant::fromValue(identification(model)));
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
    const std::optional<Write> write = writeOf(request);
    if (!write)
        return QModbusTcpServer::processRequest(request);
    if (const auto fault = writeFault(*write))
        return QModbusExceptionResponse(request.functionCode(), *fault);
    return QModbusTcpServer::processRequest(request);
}

// The registers a request writes, whatever its function; nothing for reads
// and for malformed requests, which the base answers itself.
std::optional<CSimDrive::Write> CSimDrive::writeOf(const QModbusPdu &request) const
{
    const QByteArray data = request.data();
    const auto wordsFrom = [&data](int offset, int count) {
        QList<quint16> words;
        for (int i = 0; i < count; ++i)
            words.append(ModbusFrames::WordAt(data, offset + 2 * i));
        return words;
    };
    switch (request.functionCode()) {
    case QModbusPdu::WriteSingleRegister:
        if (data.size() != 4)
            return std::nullopt;
        return Write{ModbusFrames::WordAt(data, 0), {ModbusFrames::WordAt(data, 2)}};
    case QModbusPdu::MaskWriteRegister: {
        if (data.size() != 6)
            return std::nullopt;
        const int address = ModbusFrames::WordAt(data, 0);
        const quint16 andMask = ModbusFrames::WordAt(data, 2);
        const quint16 orMask = ModbusFrames::WordAt(data, 4);
        return Write{address, {quint16((registerValue(address) & andMask) | (orMask & ~andMask))}};
    }
    case QModbusPdu::WriteMultipleRegisters: {
        if (data.size() < 5 || data.size() != 5 + 2 * ModbusFrames::WordAt(data, 2))
            return std::nullopt;
        return Write{ModbusFrames::WordAt(data, 0), wordsFrom(5, ModbusFrames::WordAt(data, 2))};
    }
    case QModbusPdu::ReadWriteMultipleRegisters: {
        if (data.size() < 9 || data.size() != 9 + 2 * ModbusFrames::WordAt(data, 6))
            return std::nullopt;
        return Write{ModbusFrames::WordAt(data, 4), wordsFrom(9, ModbusFrames::WordAt(data, 6))};
    }
    default:
        return std::nullopt;
    }
}

// A write must cover whole values of the map (not the identification, which
// is not among them) and keep each in its range. As a drive checks a request,
// the addresses come before the values.
std::optional<QModbusPdu::ExceptionCode> CSimDrive::writeFault(const Write &write) const
{
    const int count = int(write.words.size());
    for (int offset = 0; offset < count;) {
        const ParameterInfo *parameter = m_registers.value(write.first + offset);
        if (!parameter || offset + parameter->RegisterCount() > count)
            return QModbusPdu::IllegalDataAddress;
        offset += parameter->RegisterCount();
    }
    for (int offset = 0; offset < count;) {
        const ParameterInfo *parameter = m_registers.value(write.first + offset);
        if (!parameter->InRange(DriveRegisters::DecodeValue(*parameter, write.words.constData() + offset)))
            return QModbusPdu::IllegalDataValue;
        offset += parameter->RegisterCount();
    }
    return std::nullopt;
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
