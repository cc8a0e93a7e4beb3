/*
 * Saves and restores window placement and hidden toolbar buttons through QSettings, with every key
 * placed under the section given at construction. Geometry is shared by all layouts, while bar
 * state is stored per style. No values are cached here, so each call reads or writes the settings
 * directly.
 */
#include "frame/WorkspaceState.h"

#include <QMainWindow>
#include <QSettings>
#include <QStringList>

namespace {
const QString kGeometry = QStringLiteral("MainWindow/Geometry");

QString stateName(int style)
{
    return QStringLiteral("MainWindow/State%1").arg(style);
}

QString hiddenName(unsigned toolBarId)
{
    return QStringLiteral("ToolBar%1/HiddenButtons").arg(toolBarId);
}
} // namespace

// With section "S", the hidden buttons of toolbar 7 are found under "S/ToolBar7/HiddenButtons".
QString CWorkspaceState::key(const QString &name) const
{
    return m_section + u'/' + name;
}

void CWorkspaceState::SaveWindow(const QMainWindow &frame, int style) const
{
    QSettings settings;
    settings.setValue(key(kGeometry), frame.saveGeometry());
    settings.setValue(key(stateName(style)), frame.saveState());
}

bool CWorkspaceState::RestoreWindow(QMainWindow &frame, int style) const
{
    QSettings settings;
    const QByteArray geometry = settings.value(key(kGeometry)).toByteArray();
    const QByteArray state = settings.value(key(stateName(style))).toByteArray();
    if (!geometry.isEmpty())
        frame.restoreGeometry(geometry);
    // False also when Qt rejects the stored state; the geometry may have been restored even then.
    return !state.isEmpty() && frame.restoreState(state);
}

QList<unsigned> CWorkspaceState::HiddenButtons(unsigned toolBarId) const
{
    QList<unsigned> commands;
    const QStringList stored = QSettings().value(key(hiddenName(toolBarId))).toStringList();
    for (const QString &entry : stored) {
        bool ok = false;
        const unsigned id = entry.toUInt(&ok);
        // Entries that are not plain numbers, and 0, are dropped: "12", "x", "0" yields just 12. A
        // missing key yields an empty list.
        if (ok && id != 0)
            commands.append(id);
    }
    return commands;
}

void CWorkspaceState::SetHiddenButtons(unsigned toolBarId, const QList<unsigned> &commands) const
{
    QStringList stored;
    for (unsigned id : commands)
        stored.append(QString::number(id));
    QSettings settings;
    // An empty list is stored as no key at all, which HiddenButtons reads back as empty.
    if (stored.isEmpty())
        settings.remove(key(hiddenName(toolBarId)));
    else
        settings.setValue(key(hiddenName(toolBarId)), stored);
}
