/*
 * Translates between a drive's values and the 16-bit registers of the link, and plans which
 * registers are read together. The identity functions pack two texts of fixed width; the value
 * functions handle one parameter's width, sign and word order and leave the scale to the
 * parameter. The map sorts the parameters that have an address and cuts them into blocks. Its
 * blocks point into the model, which must therefore outlive the map.
 */
#include "model/RegisterMap.h"

#include "model/DriveModel.h"

#include <algorithm>
#include <utility>

namespace DriveRegisters {
namespace {
// Appends exactly count registers, first letter in the high byte: a short text is filled with zero
// bytes. With count 2, "1.2" becomes 0x312E, 0x3200.
void encodeText(const QString &text, int count, QList<quint16> &words)
{
    const QByteArray letters = text.toLatin1().leftJustified(count * 2, '\0', true);
    for (int i = 0; i < count; ++i)
        words.append(quint16((quint8(letters[2 * i]) << 8) | quint8(letters[2 * i + 1])));
}

QString decodeText(const QList<quint16> &words, int first, int count)
{
    QByteArray letters;
    // Stopping at the end of words makes a short answer give a shorter text instead of a read past
    // the list.
    for (int i = first; i < first + count && i < words.size(); ++i) {
        letters.append(char(words[i] >> 8));
        letters.append(char(words[i] & 0xFF));
    }
    const qsizetype end = letters.indexOf('\0');
    return QString::fromLatin1(end < 0 ? letters : letters.left(end));
}
} // namespace

QList<quint16> EncodeIdentity(const QString &model, const QString &version)
{
    QList<quint16> words;
    encodeText(model, kModelCount, words);
    encodeText(version, kVersionCount, words);
    return words;
}

void DecodeIdentity(const QList<quint16> &words, QString &model, QString &version)
{
    model = decodeText(words, kModelFirst, kModelCount);
    version = decodeText(words, kVersionFirst, kVersionCount);
}

QList<quint16> EncodeValue(const ParameterInfo &parameter, int value)
{
    const qint64 registers = parameter.ToRegisters(value);
    if (parameter.RegisterCount() == 1)
        return {quint16(registers)};
    // Keeps the low 32 bits, so a negative number travels as two's complement: -2 gives high
    // 0xFFFF and low 0xFFFE.
    const auto bits = quint32(registers);
    const auto high = quint16(bits >> 16);
    const auto low = quint16(bits & 0xFFFF);
    return parameter.lowWordFirst ? QList<quint16>{low, high} : QList<quint16>{high, low};
}

qint64 DecodeValue(const ParameterInfo &parameter, const quint16 *words)
{
    // The cast through qint16 extends the sign: 0xFFFE is -2 when signed and 65534 when not.
    if (parameter.RegisterCount() == 1)
        return parameter.FromRegisters(parameter.IsSigned() ? qint64(qint16(words[0])) : qint64(words[0]));
    const quint16 high = parameter.lowWordFirst ? words[1] : words[0];
    const quint16 low = parameter.lowWordFirst ? words[0] : words[1];
    const quint32 bits = (quint32(high) << 16) | low;
    return parameter.FromRegisters(parameter.IsSigned() ? qint64(qint32(bits)) : qint64(bits));
}
} // namespace DriveRegisters

CRegisterMap::CRegisterMap(const CDriveModel &model)
{
    std::vector<MappedValue> values;
    for (const ParameterGroupInfo &group : model.GetGroups()) {
        for (const ParameterInfo &parameter : group.parameters) {
            if (parameter.registerAddress >= 0)
                values.push_back({group.name.en, &parameter});
        }
    }
    // False sorts before true, which puts holding registers first. The loop below looks only at
    // the last block, so it needs adjacent addresses next to each other.
    std::sort(values.begin(), values.end(), [](const MappedValue &a, const MappedValue &b) {
        return std::pair(a.parameter->inputRegister, a.parameter->registerAddress)
               < std::pair(b.parameter->inputRegister, b.parameter->registerAddress);
    });
    const int most = model.GetLinkLimits().maxRegisters;
    for (const MappedValue &value : values) {
        const bool input = value.parameter->inputRegister;
        const int first = value.parameter->registerAddress;
        const int count = value.parameter->RegisterCount();
        // With a limit of 4, two-register values at 10, 12 and 14 give one block for 10 to 13 and
        // another from 14.
        const bool joins = !m_blocks.empty() && m_blocks.back().input == input
                           && m_blocks.back().first + m_blocks.back().count == first
                           && m_blocks.back().count + count <= most;
        if (!joins)
            m_blocks.push_back({input, first, 0, {}});
        m_blocks.back().count += count;
        m_blocks.back().values.push_back(value);
    }
}

const MappedValue *CRegisterMap::Find(const QString &code) const
{
    for (const RegisterBlock &block : m_blocks) {
        for (const MappedValue &value : block.values) {
            if (value.parameter->code == code)
                return &value;
        }
    }
    return nullptr;
}
