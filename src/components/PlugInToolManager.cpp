/*
 * Swaps a popup's placeholder entry for one entry per tool window and back again. Init has to run
 * first, since it sets the command range and collects the panes that the other methods index. A
 * pane's position in that list is its command's offset in the range, which ties an entry to the
 * pane that ToggleTool shows or hides. The named separator is the only trace that AddToolEntries
 * leaves for RemoveToolEntries to find.
 */
#include "components/PlugInToolManager.h"

#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "host/AppImpl.h"

#include <QDockWidget>
#include <QMenu>

#include <algorithm>

namespace {
const QString kSeparatorName = QStringLiteral("toolEntriesSeparator");

QAction *findCommand(const QMenu &popup, unsigned id)
{
    for (QAction *entry : popup.actions()) {
        if (auto *command = dynamic_cast<CCommandAction *>(entry); command && command->commandId() == id)
            return entry;
    }
    return nullptr;
}
} // namespace

CPlugInToolManager::~CPlugInToolManager() = default;

void CPlugInToolManager::Init(CAppImpl *services)
{
    // The range is set even without services; the pane list then stays empty and GetTool answers
    // null.
    m_nLastCommand = kLastCommand;
    m_nFirstCommand = kFirstCommand;
    m_nPlaceholder = kPlaceholder;
    m_pAppImpl = services;
    if (!services)
        return;
    for (const auto &[name, pane] : services->GetPanes())
        m_vecTools.append(pane);
}

int CPlugInToolManager::listedCount() const
{
    // The range 40119 to 40138 has 20 commands, so 25 panes give 20 entries and 3 panes give 3.
    return std::min(int(m_vecTools.size()), int(m_nLastCommand - m_nFirstCommand + 1));
}

QAction *CPlugInToolManager::toolAction(int position)
{
    QAction *entry = m_commands.action(m_nFirstCommand + unsigned(position));
    // The pointer turns null when its pane is destroyed. The entry then has an empty title but
    // keeps its position, so the other panes' commands do not shift.
    const QDockWidget *pane = m_vecTools[position];
    const QString title = pane ? pane->windowTitle() : QString();
    // A single ampersand in an action's text marks a shortcut letter, so "R&D" is written as
    // "R&&D" to show as it is.
    entry->setText(QString(title).replace(u'&', QStringLiteral("&&")));
    entry->setIconText(title);
    // The ribbon's buttons show the tool windows' picture; menu entries show none.
    entry->setIcon(m_commands.icon(m_nPlaceholder));
    entry->setIconVisibleInMenu(false);
    entry->setCheckable(true);
    return entry;
}

QList<QAction *> CPlugInToolManager::ToolActions()
{
    QList<QAction *> entries;
    for (int position = 0; position < listedCount(); ++position)
        entries.append(toolAction(position));
    return entries;
}

void CPlugInToolManager::AddToolEntries(QMenu *popup)
{
    if (!m_pAppImpl || !popup || m_vecTools.isEmpty())
        return;
    QAction *placeholder = findCommand(*popup, m_nPlaceholder);
    if (!placeholder || popup->actions().indexOf(placeholder) < 1)
        return;
    auto *separator = new QAction(popup);
    separator->setSeparator(true);
    separator->setObjectName(kSeparatorName);
    // The separator goes in while the placeholder still marks the place.
    popup->insertAction(placeholder, separator);
    popup->removeAction(placeholder);
    // Each entry goes right below the separator, above the ones before it.
    for (QAction *entry : ToolActions()) {
        // The list is read anew in each round because every insertion shifts it. Tools A, B and C
        // end up as C, B, A; a null position appends when the separator is the last entry.
        const QList<QAction *> entries = popup->actions();
        const qsizetype below = entries.indexOf(separator) + 1;
        popup->insertAction(below < entries.size() ? entries[below] : nullptr, entry);
    }
}

void CPlugInToolManager::RemoveToolEntries(QMenu *popup)
{
    if (!popup)
        return;
    // Without a separator nothing was replaced, so the popup stays as it is. Submenus are not
    // searched.
    QAction *separator = popup->findChild<QAction *>(kSeparatorName, Qt::FindDirectChildrenOnly);
    if (!separator)
        return;
    for (int position = 0; position < listedCount(); ++position)
        popup->removeAction(m_commands.action(m_nFirstCommand + unsigned(position)));
    popup->insertAction(separator, m_commands.action(m_nPlaceholder));
    popup->removeAction(separator);
    // Deleted at once, so that the next search by name cannot find a used separator.
    delete separator;
}

QDockWidget *CPlugInToolManager::GetTool(unsigned id) const
{
    if (id < m_nFirstCommand || id > m_nLastCommand)
        return nullptr;
    // 40121 gives position 2; a command beyond the last pane gives null.
    const qsizetype position = id - m_nFirstCommand;
    return position < m_vecTools.size() ? m_vecTools[position].data() : nullptr;
}

bool CPlugInToolManager::ToggleTool(unsigned id)
{
    QDockWidget *pane = GetTool(id);
    if (!pane)
        return false;
    pane->setVisible(!pane->isVisible());
    // Visibility is asked again because a pane inside a hidden parent stays hidden.
    if (pane->isVisible())
        pane->raise();
    return true;
}
