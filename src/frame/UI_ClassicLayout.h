#pragma once

#include "frame/UI_LayoutBase.h"
#include "resource.h"

#include <QList>
#include <QPointer>

#include <array>

class QMenuBar;
class QToolBar;

// The main frame's menu bar and four toolbars. The menu bar sits in a toolbar
// of its own, so it docks like the others; the toolbar row always reads as
// kToolBars from left to right when the layout is shown.
class CUI_ClassicLayout : public CUI_LayoutBase
{
public:
    static constexpr std::array<unsigned, 4> kToolBars = {IDR_TOOLBAR_STANDARD, IDR_TOOLBAR_PROJECT, IDR_TOOLBAR_VIEW,
                                                          IDR_TOOLBAR_HELP};

    ~CUI_ClassicLayout() override;

    void Show() override;
    void Hide() override;
    void PrepareClose() override;
    void ShowContextCategory(unsigned contextId) override;
    int GetStyleId() const override;
    QString GetStyleName() const override;
    int Create() override;
    QList<QWidget *> GetFocusAreas() const override;

    QMenuBar *menuBar() const;
    // The toolbar that holds the menu bar.
    QToolBar *menuBarHolder() const;
    QToolBar *toolBar(unsigned id) const;
    // The bars in creation order: the menu bar's holder, then the toolbars.
    QList<QToolBar *> bars() const;

private:
    bool CreateMenuBar();
    QToolBar *CreateToolBar(unsigned id);
    void DockBars();

    QPointer<QToolBar> m_pMenuBarHolder;
    QPointer<QMenuBar> m_pMenuBar;
    std::array<QPointer<QToolBar>, 4> m_toolBars;
    QList<QPointer<QToolBar>> m_lstBars; // children of the frame
};
