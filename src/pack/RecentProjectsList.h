#pragma once

#include "resource.h"

#include <QList>
#include <QObject>

class CCommandManager;
class QAction;
class QMenu;

// The recent-project entries of a menu: filled anew each time the menu is
// about to show, from the recent-project list of the command manager. Entry i
// is the action of command firstCommand + i; without a list, or with an empty
// one, a single placeholder entry stands for the first command, whose update
// rule disables it. Q_OBJECT lets qobject_cast and findChildren tell it from
// the menu's other children.
class RecentProjectsList : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxEntries = ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1;

    // Appends the entries at the end of the menu each time it shows; must be
    // made before the command manager watches the menu, so the entries exist
    // when their states are updated.
    RecentProjectsList(QMenu *menu, CCommandManager *commands, unsigned firstCommand);

    void populate();
    QList<QAction *> entries() const { return m_entries; }

private:
    QMenu *m_pMenu;
    CCommandManager *m_pCommands;
    unsigned m_nFirstCommand;
    QList<QAction *> m_entries; // shared command actions, not owned
};
