#pragma once

#include <QList>
#include <QString>

#include <vector>

class CDriveModel;
struct ParameterInfo;

// Where a drive keeps its values on the link. Holding registers below 16
// identify the drive; input registers from 0 carry the monitored values.
namespace DriveRegisters {
inline constexpr int kModelFirst = 0;
inline constexpr int kModelCount = 4; // the model's name, two ASCII letters a register
inline constexpr int kVersionFirst = 4;
inline constexpr int kVersionCount = 2; // the version, as the model
inline constexpr int kIdentityCount = kModelCount + kVersionCount;
// A protocol limit: one read answers at most this many registers.
inline constexpr int kMaxReadRegisters = 125;

enum MonitorRegister { Speed = 0, Current = 1, BusVoltage = 2, MonitorCount = 3 };

// The registers of an identity; texts longer than their room are cut.
QList<quint16> EncodeIdentity(const QString &model, const QString &version);
void DecodeIdentity(const QList<quint16> &words, QString &model, QString &version);
// The registers of the value (value / scale) in its width and word order.
QList<quint16> EncodeValue(const ParameterInfo &parameter, int value);
// words holds RegisterCount() registers; the value is what they hold times scale.
qint64 DecodeValue(const ParameterInfo &parameter, const quint16 *words);
} // namespace DriveRegisters

// One value of a block: its group's item name and its parameter.
struct MappedValue
{
    QString group;
    const ParameterInfo *parameter = nullptr; // not owned: the model's
};

// Registers read in one request: contiguous, of one table, at most the
// model's maxRegisters.
struct RegisterBlock
{
    bool input = false; // input registers (function 4), else holding (function 3)
    int first = 0;
    int count = 0;
    std::vector<MappedValue> values; // in register order
};

// The parameters of a model that are on the link, joined into the fewest
// blocks that cover them: holding blocks first, then input blocks, each in
// register order. Blocks join only adjacent values, so no block reaches into
// a range never to be read, which no parameter may take.
class CRegisterMap
{
public:
    explicit CRegisterMap(const CDriveModel &model);

    const std::vector<RegisterBlock> &GetBlocks() const { return m_blocks; }
    // Null when the parameter is not on the link.
    const MappedValue *Find(const QString &code) const;

private:
    std::vector<RegisterBlock> m_blocks;
};
