#pragma once

#include <QString>

// One value that differs between two items: what the detail window lists
// and the command-line diff prints.
struct ValueDifference
{
    QString group; // the name of the child item that shows the value; empty: the compared item itself
    QString code;
    QString name;
    QString left; // as shown, without the unit; empty when that side lacks the value
    QString right;
    QString unit;
    QString defaultValue;
    int nMissing = 0;  // bit 1: the right side lacks the value; bit 2: the left side does
    QString groupName; // the group as the interface shows it
};
