#pragma once

#include <QList>
#include <QPointer>

class CAppImpl;
class CCommandManager;
class IAppImpl;
class QAction;
class QDockWidget;
class QMenu;

// The menu entries of the plug-in's tool windows: a popup's placeholder entry
// becomes one entry per pane, each showing or hiding its pane. Only the
// first twenty panes get an entry: the tool range has twenty commands.
class CPlugInToolManager
{
public:
    static constexpr unsigned kFirstCommand = 40119;
    static constexpr unsigned kLastCommand = 40138;
    static constexpr unsigned kPlaceholder = 40139;

    // The entries are the command manager's actions of the tool range.
    explicit CPlugInToolManager(CCommandManager &commands) : m_commands(commands) {}
    virtual ~CPlugInToolManager();

    // Collects the registered panes, in the order of the pane registry.
    void Init(CAppImpl *services);

    // Replaces the placeholder (when it is not the popup's first entry) by a
    // separator and the tools' entries, the last tool first.
    void AddToolEntries(QMenu *popup);
    // Puts the placeholder back where AddToolEntries replaced it, so that the
    // entries are made anew, with the panes' current titles, at the next show.
    void RemoveToolEntries(QMenu *popup);

    // The pane of a command of the tool range; null for any other ID.
    QDockWidget *GetTool(unsigned id) const;
    // Shows the pane when hidden, hides it when shown; false when the ID
    // addresses no pane.
    bool ToggleTool(unsigned id);

    int GetToolCount() const { return int(m_vecTools.size()); }
    // The entries that ToggleTool's commands carry, one per listed tool.
    QList<QAction *> ToolActions();

private:
    // The tools that get an entry: at most one per command of the range.
    int listedCount() const;
    QAction *toolAction(int position);

    unsigned m_nLastCommand = 0;
    unsigned m_nFirstCommand = 0;
    unsigned m_nPlaceholder = 0;
    IAppImpl *m_pAppImpl = nullptr;          // not owned
    QList<QPointer<QDockWidget>> m_vecTools; // not owned: the frame holds the panes
    CCommandManager &m_commands;
};
