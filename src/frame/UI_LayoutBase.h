#pragma once

#include <QList>
#include <QString>

class CCommandManager;
class QMainWindow;
class QWidget;

// One way of offering the main window's commands: the classic menu bar with
// toolbars, or the ribbon. The layout manager sets both pointers before
// Create and owns the layout.
class CUI_LayoutBase
{
public:
    virtual ~CUI_LayoutBase() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void PrepareClose() = 0;
    virtual void ShowContextCategory(unsigned contextId) = 0;
    virtual int GetStyleId() const = 0;
    virtual QString GetStyleName() const = 0;
    // 1 when every bar of the layout was built.
    virtual int Create() = 0;
    // The bars whose controls Tab and F6 reach, in their order.
    virtual QList<QWidget *> GetFocusAreas() const = 0;

    QMainWindow *m_pFrame = nullptr;        // not owned
    CCommandManager *m_pCommands = nullptr; // not owned: the frame's commands
};
