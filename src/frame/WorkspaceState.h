#pragma once

#include <QList>
#include <QString>

class QMainWindow;

// The main window's state in the profile's workspace section
// ("DriveWorkspace", the same for every language): window geometry, bar and
// pane placement per layout, and the toolbar buttons the user hid.
class CWorkspaceState
{
public:
    explicit CWorkspaceState(const QString &section) : m_section(section) {}

    QString section() const { return m_section; }

    // The bars differ between the layouts, so each keeps a placement of its own.
    void SaveWindow(const QMainWindow &frame, int style) const;
    // False when nothing was stored for the layout.
    bool RestoreWindow(QMainWindow &frame, int style) const;

    QList<unsigned> HiddenButtons(unsigned toolBarId) const;
    void SetHiddenButtons(unsigned toolBarId, const QList<unsigned> &commands) const;

private:
    QString key(const QString &name) const;

    QString m_section;
};
