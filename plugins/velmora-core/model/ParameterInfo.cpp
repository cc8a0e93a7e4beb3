/*
 * Carries a parameter's integer value between its forms: text with a decimal point, the choice
 * text shown with the number, and the divided number its registers hold. RegisterCount, IsSigned
 * and FitsRegisters all ask Width(), so the byRange rule is resolved in one place.
 */
#include "model/ParameterInfo.h"

#include "model/PluginText.h"

#include <algorithm>

QString ParameterInfo::Format(qint64 value) const
{
    if (decimals <= 0)
        return QString::number(value);
    // Padding to decimals + 1 digits guarantees a digit before the point: 5 with two decimals
    // becomes "005", then "0.05".
    QString digits = QString::number(value < 0 ? -value : value).rightJustified(decimals + 1, u'0');
    digits.insert(digits.size() - decimals, u'.');
    return value < 0 ? u'-' + digits : digits;
}

QString ParameterInfo::ShownText(qint64 value, const IPluginText &texts) const
{
    const LocalText *choice = ChoiceText(value);
    return choice ? texts.Text(IDS_VELMORA_CHOICE_VALUE).arg(texts.Text(*choice), Format(value)) : Format(value);
}

ValueWidth ParameterInfo::Width() const
{
    if (width != ValueWidth::byRange)
        return width;
    // The maximum is judged after division: 0 to 100000 with scale 10 reaches 10000 in the
    // registers and stays u16, whereas a minimum of -1 gives s32.
    return minimum >= 0 && ToRegisters(maximum) <= 0xFFFF ? ValueWidth::u16 : ValueWidth::s32;
}

int ParameterInfo::RegisterCount() const
{
    const ValueWidth actual = Width();
    return actual == ValueWidth::u32 || actual == ValueWidth::s32 ? 2 : 1;
}

bool ParameterInfo::IsSigned() const
{
    const ValueWidth actual = Width();
    return actual == ValueWidth::s16 || actual == ValueWidth::s32;
}

bool ParameterInfo::FitsRegisters(qint64 value) const
{
    // Tested before the division, which would drop a remainder: 105 with scale 10 would pass as
    // 10.
    if (!OnScale(value))
        return false;
    value = ToRegisters(value);
    switch (Width()) {
    case ValueWidth::s16:
        return value >= -0x8000 && value <= 0x7FFF;
    case ValueWidth::u32:
        return value >= 0 && value <= 0xFFFFFFFFLL;
    case ValueWidth::s32:
        return value >= -0x80000000LL && value <= 0x7FFFFFFF;
    case ValueWidth::u16:
    case ValueWidth::byRange: // never: Width() applies the rule
        break;
    }
    return value >= 0 && value <= 0xFFFF;
}

const LocalText *ParameterInfo::ChoiceText(qint64 value) const
{
    // The first entry wins when two share a value; the pointer returned leads into choices and
    // lasts only while that list is unchanged.
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [value](const ParameterChoice &choice) { return choice.value == value; });
    return found == choices.end() ? nullptr : &found->text;
}

const ParameterInfo *ParameterGroupInfo::FindParameter(const QString &code) const
{
    for (const ParameterInfo &parameter : parameters) {
        if (parameter.code == code)
            return &parameter;
    }
    return nullptr;
}

namespace {
bool allDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
} // namespace

// Neither range nor scale is tested here, and value stays untouched on failure. Digits are needed
// on both sides of a point, so "60." and ".5" fail.
bool ParameterInfo::Parse(const QString &text, qint64 &value) const
{
    QStringView rest = QStringView(text).trimmed();
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+'))
        rest = rest.mid(1);
    const qsizetype point = rest.indexOf(u'.');
    const QStringView whole = point < 0 ? rest : rest.left(point);
    const QStringView fraction = point < 0 ? QStringView() : rest.mid(point + 1);
    // 18 digits always fit into 64 bits.
    if (!allDigits(whole) || (point >= 0 && !allDigits(fraction)) || fraction.size() > decimals
        || whole.size() + decimals > 18)
        return false;
    // Filling the fraction up on the right lets the point be dropped: "60.5" with two decimals
    // gives "60" + "50", thus 6050.
    const QString digits = whole.toString() + fraction.toString().leftJustified(decimals, u'0');
    value = digits.toLongLong() * (negative ? -1 : 1);
    return true;
}
