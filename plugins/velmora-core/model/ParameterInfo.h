#pragma once

#include "model/LocalText.h"

#include <QList>
#include <QString>

// One drive parameter as the model file describes it. Values are integers;
// decimals says where the decimal point stands when a value is shown.
struct ParameterInfo
{
    QString code;
    LocalText name;
    QString unit;
    int decimals = 0;
    int defaultValue = 0;
    int minimum = 0;
    int maximum = 0;
    // The first holding register of the value on the drive's link; -1 when
    // the value is not on the link.
    int registerAddress = -1;
    // A two-register value goes high word first unless its model file says
    // "wordOrder": "low-first".
    bool lowWordFirst = false;

    bool InRange(qint64 value) const { return value >= minimum && value <= maximum; }
    // A value whose range fits 0..65535 takes one register; any other takes
    // two (a signed 32-bit value, in the model's word order).
    int RegisterCount() const { return minimum >= 0 && maximum <= 0xFFFF ? 1 : 2; }
    // The value with its decimal point, e.g. 6000 with two decimals: "60.00".
    QString Format(qint64 value) const;
    // The reverse of Format: "60", "60.5" and "60.50" with two decimals give
    // 6000, 6050 and 6050. False for anything else, such as more decimals
    // than the parameter has.
    bool Parse(const QString &text, qint64 &value) const;
};

// A group of parameters; the item name of its group item is name.en.
struct ParameterGroupInfo
{
    LocalText name;
    bool maker = false; // shown only in maker mode
    QList<ParameterInfo> parameters;

    const ParameterInfo *FindParameter(const QString &code) const;
};
