#pragma once

#include "host/Contract.h"

#include <QList>
#include <QString>

class IItem;

// One value of a drive as the project search finds it: both languages'
// names, so a search matches either whatever the interface shows.
struct SearchEntry
{
    QString group; // the item name of the group that shows the value
    QString groupEnglish;
    QString groupKorean;
    QString code;
    QString nameEnglish;
    QString nameKorean;
    QString value; // as its view shows it, without the unit
};

// What the UI handler of a drive's type offers the project search, besides
// opening views (pellux/IItem_UI_Handler.h).
class TORVANE_CONTRACT ISearchProvider
{
public:
    virtual ~ISearchProvider() = default;
    // The values of the groups below the drive item that the explorer shows,
    // in the order their views list them; empty for any other item.
    virtual QList<SearchEntry> ListSearchEntries(const IItem *drive) const = 0;
    // Opens the group item's view (or brings it forward) with the row of the
    // parameter selected. 1 when the view shows that row.
    virtual int OpenParameter(IItem *group, const QString &code) = 0;
};
