#pragma once

#include <QString>

// One value of an item as reports and the text form of a project list it.
struct ParameterValue
{
    QString group;     // the item name of the group that shows the value
    QString groupName; // the group as shown
    QString code;
    QString name;
    QString value; // the number as a program reads it, without the unit; empty when not set
    QString shown; // as the views show it, e.g. a choice's text with the number; empty when not set
    QString unit;
    QString defaultValue; // as value
    QString shownDefault; // as shown
    QString minimum;
    QString maximum;
    bool changed = false; // the value differs from the default; never for a read-only value
};
