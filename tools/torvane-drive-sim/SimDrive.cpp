/*
 * Lays a drive model out as Modbus register tables and answers requests on them. The constructor
 * sizes the tables, fills in identity and defaults, and builds the address lookups that LoadValues
 * and the request checks rely on. A request first meets the model's own refusals in
 * processRequest; what passes goes to the Qt server, whose register reads come back through
 * readData, where the motor's values are laid over the reply. The lookups point at the model's
 * parameters, so the model must outlive the drive.
 */
#include "SimDrive.h"

#include "dump/DriveDumpContent.h"
#include "link/ModbusFrames.h"
#include "model/DriveModel.h"
#include "model/RegisterMap.h"

#include <QModbusDeviceIdentification>

#include <algorithm>
#include <cmath>

namespace {
// Time constant of the lag: 0.8 s after a step the speed has covered about 63 % of it.
constexpr double kSpeedLagSeconds = 0.8;
// In tenths of an ampere and tenths of a volt.
constexpr double kNoLoadCurrent = 18.0;
constexpr double kFullLoadCurrent = 95.0;
constexpr double kAccelerationCurrent = 0.02; // per unit of speed error
constexpr double kBusVoltage = 5400.0;
constexpr double kBusSag = 0.8; // per unit of current

// What FC43/14 tells: the basic objects, the model as product code and the
// version as revision, or in the objects the model file names.
QModbusDeviceIdentification identification(const CDriveModel &model)
{
    QModbusDeviceIdentification objects;
    objects.insert(QModbusDeviceIdentification::VendorNameObjectId, QByteArrayLiteral("Velmora"));
    objects.insert(QModbusDeviceIdentification::ProductCodeObjectId, model.GetModel().toLatin1());
    objects.insert(QModbusDeviceIdentification::MajorMinorRevisionObjectId, model.GetVersion().toLatin1());
    const ModelIdentity &identity = model.GetIdentity();
    if (identity.kind == ModelIdentity::Kind::deviceId) {
        objects.insert(uint(identity.modelObject), model.GetModel().toLatin1());
        objects.insert(uint(identity.versionObject), model.GetVersion().toLatin1());
    }
    // Objects above the regular ones (0x80 on) need the extended level.
    const int highest = std::max({2, identity.modelObject, identity.versionObject});
    // Objects up to 2 need only the basic level: a model named by objects 3 and 4 gives regular,
    // one using 0x80 gives extended.
    objects.setConformityLevel(highest >= 0x80 ? QModbusDeviceIdentification::ExtendedIndividualConformityLevel
                               : highest > 2   ? QModbusDeviceIdentification::RegularIndividualConformityLevel
                                               : QModbusDeviceIdentification::BasicIndividualConformityLevel);
    return objects;
}

// One past the highest register of the table that the model uses.
int registerEnd(const CDriveModel &model, bool input)
{
    const ModelIdentity &identity = model.GetIdentity();
    // Start with room for the motor's values or the identification, then let the parameters extend
    // it: one of two registers at 99 gives an end of 101.
    int end = input ? DriveRegisters::MonitorCount
                    : (identity.kind == ModelIdentity::Kind::registers ? DriveRegisters::kIdentityCount
                                                                       : identity.codeRegister + 1);
    for (const ParameterGroupInfo &group : model.GetGroups()) {
        for (const ParameterInfo &parameter : group.parameters) {
            if (parameter.registerAddress >= 0 && parameter.inputRegister == input)
                end = std::max(end, parameter.registerAddress + parameter.RegisterCount());
        }
    }
    return end;
}
} // namespace

CSimDrive::CSimDrive(const CDriveModel &model, const QString &speedReference, int loadPercent)
    : m_identity(model.GetIdentity()),
      m_neverRead(model.GetLinkLimits().neverRead),
      m_nLoadPercent(std::clamp(loadPercent, 0, 100))
{
    QModbusDataUnitMap map;
    map.insert(QModbusDataUnit::HoldingRegisters,
               QModbusDataUnit(QModbusDataUnit::HoldingRegisters, 0, quint16(registerEnd(model, false))));
    map.insert(QModbusDataUnit::InputRegisters,
               QModbusDataUnit(QModbusDataUnit::InputRegisters, 0, quint16(registerEnd(model, true))));
    // The map must be set before the identity and the values, because setData fails for addresses
    // outside it.
    setMap(map);
    setIdentity(model);
    for (const ParameterGroupInfo &group : model.GetGroups()) {
        for (const ParameterInfo &parameter : group.parameters) {
            // A negative address means the parameter has no register, so it gets neither a lookup
            // entry nor a stored value.
            if (parameter.registerAddress < 0)
                continue;
            // Input values are entered under every register they take, since readData asks address
            // by address. Holding values are entered under their first register only, so a write
            // that starts inside a value finds nothing.
            if (parameter.inputRegister) {
                for (int i = 0; i < parameter.RegisterCount(); ++i)
                    m_inputRegisters.insert(parameter.registerAddress + i, &parameter);
            } else {
                m_registers.insert(parameter.registerAddress, &parameter);
            }
            storeValue(parameter, parameter.defaultValue);
            // Without a holding parameter of this code the register stays -1 and the motor's
            // reference is 0.
            if (parameter.code == speedReference && !parameter.inputRegister)
                m_nReferenceRegister = parameter.registerAddress;
        }
    }
    // updateMotor restarts this clock to get the elapsed time, so it has to be running before the
    // first read.
    m_clock.start();
}

void CSimDrive::setIdentity(const CDriveModel &model)
{
    switch (m_identity.kind) {
    case ModelIdentity::Kind::registers:
        setData(QModbusDataUnit(QModbusDataUnit::HoldingRegisters, DriveRegisters::kModelFirst,
                                DriveRegisters::EncodeIdentity(model.GetModel(), model.GetVersion())));
        break;
    case ModelIdentity::Kind::modelCode:
        setData(QModbusDataUnit::HoldingRegisters, quint16(m_identity.codeRegister), quint16(m_identity.code));
        break;
    // These kinds keep no identity in registers.
    case ModelIdentity::Kind::deviceId:
    case ModelIdentity::Kind::none:
        break;
    }
    // The objects are set for every kind; processRequest decides whether a request may see them.
    QModbusServer::setValue(QModbusServer::DeviceIdentification, QVariant::fromValue(identification(model)));
}

// Goes straight to the table, past processRequest and its checks, so read-only and input
// parameters can be filled too. Callers check the range where it matters.
void CSimDrive::storeValue(const ParameterInfo &parameter, qint64 value)
{
    setData(
        QModbusDataUnit(parameter.inputRegister ? QModbusDataUnit::InputRegisters : QModbusDataUnit::HoldingRegisters,
                        parameter.registerAddress, DriveRegisters::EncodeValue(parameter, int(value))));
}

// Matches values by parameter code and returns how many were stored. Unknown codes and values that
// do not fit are skipped, leaving what the register held before. A code that comes twice counts
// twice, and the later value stays.
int CSimDrive::LoadValues(const DriveDumpContent &dump)
{
    QHash<QString, const ParameterInfo *> byCode;
    // A wide input value is listed under several addresses, but keyed by code it becomes a single
    // entry.
    for (const QHash<int, const ParameterInfo *> *table : {&m_registers, &m_inputRegisters}) {
        for (const ParameterInfo *parameter : *table)
            byCode.insert(parameter->code, parameter);
    }
    int loaded = 0;
    for (const DriveDumpContent::Group &group : dump.groups) {
        for (const DriveDumpContent::Value &value : group.values) {
            const ParameterInfo *parameter = byCode.value(value.code);
            if (!parameter || !parameter->InRange(value.value) || !parameter->FitsRegisters(value.value))
                continue;
            storeValue(*parameter, value.value);
            ++loaded;
        }
    }
    return loaded;
}

// All checks run before the base sees the request, so a refused write changes no register. A
// combined read and write passes both checks, the read first.
QModbusResponse CSimDrive::processRequest(const QModbusPdu &request)
{
    constexpr int kEncapsulated = 0x2B;
    // A drive that tells its model otherwise knows no device identification.
    if (request.functionCode() == kEncapsulated && m_identity.kind != ModelIdentity::Kind::registers
        && m_identity.kind != ModelIdentity::Kind::deviceId)
        return QModbusExceptionResponse(request.functionCode(), QModbusPdu::IllegalFunction);
    if (const std::optional<Read> read = readOf(request); read && touchesNeverRead(*read))
        return QModbusExceptionResponse(request.functionCode(), QModbusPdu::IllegalDataAddress);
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
    // The data starts after the function code. Each size test comes before the words it guards are
    // read, so a short request never leads to a read past its end.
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
        // The resulting word is worked out here so that its range can be checked; the base does
        // the write itself. With 0x00AB stored, AND mask 0x00F0 and OR mask 0x0005, it is 0x00A0 |
        // 0x0005 = 0x00A5.
        return Write{address, {quint16((registerValue(address) & andMask) | (orMask & ~andMask))}};
    }
    case QModbusPdu::WriteMultipleRegisters: {
        // Five bytes of address, count and byte count come before the words, so a write of 3
        // registers has 11 bytes.
        if (data.size() < 5 || data.size() != 5 + 2 * ModbusFrames::WordAt(data, 2))
            return std::nullopt;
        return Write{ModbusFrames::WordAt(data, 0), wordsFrom(5, ModbusFrames::WordAt(data, 2))};
    }
    case QModbusPdu::ReadWriteMultipleRegisters: {
        // The read's address and count come first, so the write's address is at 4, its count at 6
        // and its words from 9.
        if (data.size() < 9 || data.size() != 9 + 2 * ModbusFrames::WordAt(data, 6))
            return std::nullopt;
        return Write{ModbusFrames::WordAt(data, 4), wordsFrom(9, ModbusFrames::WordAt(data, 6))};
    }
    default:
        return std::nullopt;
    }
}

// The registers a request reads; nothing for writes and malformed requests.
std::optional<CSimDrive::Read> CSimDrive::readOf(const QModbusPdu &request)
{
    const QByteArray data = request.data();
    switch (request.functionCode()) {
    case QModbusPdu::ReadHoldingRegisters:
    case QModbusPdu::ReadInputRegisters:
    case QModbusPdu::ReadWriteMultipleRegisters:
        // All three functions begin with the first register and the count to read, so four bytes
        // are enough here.
        if (data.size() < 4)
            return std::nullopt;
        return Read{ModbusFrames::WordAt(data, 0), ModbusFrames::WordAt(data, 2)};
    default:
        return std::nullopt;
    }
}

bool CSimDrive::touchesNeverRead(const Read &read) const
{
    // Both ends are inclusive: a read of 3 registers from 10 ends at 12 and touches a range 12 to
    // 15. A count of 0 is treated as 1.
    const int last = read.first + std::max(read.count, 1) - 1;
    return std::any_of(m_neverRead.begin(), m_neverRead.end(), [&](const std::pair<int, int> &range) {
        return read.first <= range.second && last >= range.first;
    });
}

// A write must cover whole values of the map (not the identification, which
// is not among them), none of them read-only, and keep each in its range. As
// a drive checks a request, the addresses come before the values.
std::optional<QModbusPdu::ExceptionCode> CSimDrive::writeFault(const Write &write) const
{
    const int count = int(write.words.size());
    // Walks from value to value. With a two-register value at 10, writing 10 and 11 passes; 10
    // alone fails because the value would run past the write, and 11 alone because no value starts
    // there.
    for (int offset = 0; offset < count;) {
        const ParameterInfo *parameter = m_registers.value(write.first + offset);
        if (!parameter || offset + parameter->RegisterCount() > count || parameter->readOnly)
            return QModbusPdu::IllegalDataAddress;
        offset += parameter->RegisterCount();
    }
    // The first pass visited the same offsets, so here each parameter exists and all its words are
    // in the write.
    for (int offset = 0; offset < count;) {
        const ParameterInfo *parameter = m_registers.value(write.first + offset);
        if (!parameter->InRange(DriveRegisters::DecodeValue(*parameter, write.words.constData() + offset)))
            return QModbusPdu::IllegalDataValue;
        offset += parameter->RegisterCount();
    }
    return std::nullopt;
}

// The stored holding register, or 0 when the address is outside the map.
int CSimDrive::registerValue(int address) const
{
    QModbusDataUnit unit(QModbusDataUnit::HoldingRegisters, address, 1);
    return QModbusTcpServer::readData(&unit) ? unit.value(0) : 0;
}

// Moves the motor on by the time since the last call, or since construction for the first. Only
// reads of input registers call it, so no timer is needed; the state is mutable because readData
// is const.
void CSimDrive::updateMotor() const
{
    const double seconds = double(m_clock.restart()) / 1000.0;
    const double reference = m_nReferenceRegister < 0 ? 0.0 : registerValue(m_nReferenceRegister);
    const double error = reference - m_dSpeed;
    // This is the exact lag for a steady reference, so frequent polling does not change the curve:
    // from 0 towards 1000, 0.8 s gives about 632.
    m_dSpeed = reference - error * std::exp(-seconds / kSpeedLagSeconds);
    const double loadCurrent = kNoLoadCurrent + (kFullLoadCurrent - kNoLoadCurrent) * m_nLoadPercent / 100.0;
    // At 50 % load the base current is 56.5, and a speed error of 500 adds 10. With the reference
    // at 0 the current lasts until the speed has fallen to 1.
    m_dCurrent = reference > 0.0 || m_dSpeed > 1.0 ? loadCurrent + kAccelerationCurrent * std::abs(error) : 0.0;
}

bool CSimDrive::readData(QModbusDataUnit *newData) const
{
    if (!QModbusTcpServer::readData(newData))
        return false;
    // Holding registers go out as stored; only input registers carry motor values.
    if (newData->registerType() != QModbusDataUnit::InputRegisters)
        return true;
    updateMotor();
    // The index is the register address. At a current of 56.5 the voltage is 5400 - 45.2, sent as
    // 5355.
    const double values[DriveRegisters::MonitorCount] = {m_dSpeed, m_dCurrent, kBusVoltage - kBusSag * m_dCurrent};
    const int first = newData->startAddress();
    for (int i = 0; i < int(newData->valueCount()); ++i) {
        const int address = first + i;
        // A parameter's register keeps its stored value. Only the reply is changed, not the table,
        // so a read starting at 1 gets the current first.
        if (address < DriveRegisters::MonitorCount && !m_inputRegisters.contains(address))
            newData->setValue(i, quint16(std::lround(values[address])));
    }
    return true;
}
