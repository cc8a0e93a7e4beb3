#pragma once

#include <QString>

// One value of an item as reports and the text form of a project list it.
struct ParameterValue
{
    QString group;     // the item name of the group that shows the value
    QString groupName; // the group as shown
    QString code;
    QString name;
    QString value; // as shown, without the unit; empty when not set
    QString unit;
    QString defaultValue;
    QString minimum;
    QString maximum;
    bool changed = false; // the value differs from the default
};
