/*
 * Writes stored integers as decimal text and finds a group's parameters by exact code.
 */
#include "ParameterInfo.h"

QString ParameterInfo::Format(qint64 value) const
{
    if (decimals <= 0)
        return QString::number(value);
    // Padding leaves a digit before the point: with two decimals, -5 becomes "005", then "0.05",
    // then "-0.05".
    QString digits = QString::number(value < 0 ? -value : value).rightJustified(decimals + 1, u'0');
    digits.insert(digits.size() - decimals, u'.');
    return value < 0 ? u'-' + digits : digits;
}

const ParameterInfo *ParameterGroupInfo::FindParameter(const QString &code) const
{
    for (const ParameterInfo &parameter : parameters) {
        if (parameter.code == code)
            return &parameter;
    }
    return nullptr;
}
