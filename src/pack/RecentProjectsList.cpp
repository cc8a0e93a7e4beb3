/*
 * Rebuilds the recent-project entries each time the menu is about to show. populate takes out the
 * actions it added last time, sets up the command manager's actions anew from the list and appends
 * them, so m_entries must match what is in the menu.
 */
#include "pack/RecentProjectsList.h"

#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "framework/RecentFileList.h"

#include <QMenu>

RecentProjectsList::RecentProjectsList(QMenu *menu, CCommandManager *commands, unsigned firstCommand)
    : QObject(menu), m_pMenu(menu), m_pCommands(commands), m_nFirstCommand(firstCommand)
{
    connect(menu, &QMenu::aboutToShow, this, &RecentProjectsList::populate);
}

void RecentProjectsList::populate()
{
    // The actions are shared, so they are taken out of the menu but not deleted.
    for (QAction *entry : std::as_const(m_entries))
        m_pMenu->removeAction(entry);
    m_entries.clear();
    const CRecentFileList *list = m_pCommands->recentFileList();
    const int count = list ? std::min(list->GetSize(), kMaxEntries) : 0;
    for (int i = 0; i < count; ++i) {
        // A skipped entry leaves its number unused, so commands stay tied to list positions: with
        // the second path empty, the menu shows 1 and 3.
        if ((*list)[i].isEmpty())
            continue;
        QAction *entry = m_pCommands->action(m_nFirstCommand + unsigned(i));
        QString shown = list->GetDisplayName(i);
        // A single & would mark a shortcut key; "R&&D" shows as "R&D".
        shown.replace(u'&', QStringLiteral("&&"));
        entry->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        entry->setStatusTip((*list)[i]);
        m_entries.append(entry);
    }
    if (m_entries.isEmpty()) {
        QAction *placeholder = m_pCommands->action(m_nFirstCommand);
        placeholder->setText(CCommandManager::label(m_nFirstCommand));
        m_entries.append(placeholder);
    }
    m_pMenu->addActions(m_entries);
}
