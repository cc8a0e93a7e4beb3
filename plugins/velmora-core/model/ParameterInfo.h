#pragma once

#include "model/LocalText.h"

#include <QList>
#include <QString>

class IPluginText;

// How a value lies in its registers. byRange is the rule of format 1 model
// files: unsigned 16-bit when the range fits 0..65535, else signed 32-bit.
enum class ValueWidth { byRange, u16, s16, u32, s32 };

// One entry of a value's choice list: the value and its text.
struct ParameterChoice
{
    qint64 value = 0;
    LocalText text;
};

// One drive parameter as the model file describes it. Values are integers;
// decimals says where the decimal point stands when a value is shown, and
// the value's registers hold the value divided by scale.
struct ParameterInfo
{
    QString code;
    LocalText name;
    QString unit;
    int decimals = 0;
    int scale = 1; // a value is a multiple of it
    int defaultValue = 0;
    int minimum = 0;
    int maximum = 0;
    // The first holding (or input) register of the value on the drive's
    // link; -1 when the value is not on the link.
    int registerAddress = -1;
    ValueWidth width = ValueWidth::byRange;
    // A two-register value goes high word first unless its model file (for
    // all its values) or the value itself says "wordOrder": "low-first".
    bool lowWordFirst = false;
    bool inputRegister = false; // an input register, so read-only too
    bool readOnly = false;
    QList<ParameterChoice> choices; // empty: the value is shown as a number

    bool InRange(qint64 value) const { return value >= minimum && value <= maximum; }
    // Whether the registers can hold the value: a multiple of scale.
    bool OnScale(qint64 value) const { return value % scale == 0; }
    // Its width, with the format 1 rule applied.
    ValueWidth Width() const;
    int RegisterCount() const;
    bool IsSigned() const;
    // Whether the value is a multiple of scale and value / scale has room in
    // the value's registers.
    bool FitsRegisters(qint64 value) const;
    // What the registers hold of the value, and the reverse.
    qint64 ToRegisters(qint64 value) const { return value / scale; }
    qint64 FromRegisters(qint64 registers) const { return registers * scale; }
    // The choice's text for the value; null when it has none.
    const LocalText *ChoiceText(qint64 value) const;
    // The value with its decimal point, e.g. 6000 with two decimals: "60.00".
    QString Format(qint64 value) const;
    // The value as views, reports, compares and the search show it: its
    // choice's text in the interface language with the number, "Forward (1)",
    // or the number alone when no choice has the value.
    QString ShownText(qint64 value, const IPluginText &texts) const;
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
