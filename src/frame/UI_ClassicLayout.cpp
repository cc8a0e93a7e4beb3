#include "frame/UI_ClassicLayout.h"

#include "framework/CommandManager.h"
#include "pack/MenuResource.h"
#include "pack/ToolBarResource.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

Q_LOGGING_CATEGORY(lcClassic, "torvane.layout.classic")

namespace {
// The object name is what QMainWindow's saveState and restoreState use to recognise a bar, so it
// must stay unique and unchanged between runs.
QString barName(unsigned id)
{
    return QStringLiteral("ToolBar%1").arg(id);
}
} // namespace

CUI_ClassicLayout::~CUI_ClassicLayout()
{
    // If the frame went first, its children are gone and each pointer is null, which makes the
    // delete a no-op.
    for (const QPointer<QToolBar> &bar : std::as_const(m_lstBars))
        delete bar.data();
}

int CUI_ClassicLayout::GetStyleId() const
{
    return 1;
}

QString CUI_ClassicLayout::GetStyleName() const
{
    return Utils::LoadStringW(IDS_LAYOUT_CLASSIC);
}

void CUI_ClassicLayout::ShowContextCategory(unsigned contextId)
{
    (void)contextId; // the classic layout has no context categories
}

int CUI_ClassicLayout::Create()
{
    // Without a menu bar no toolbar is attempted, and both collections stay empty.
    if (!CreateMenuBar())
        return 0;
    m_lstBars.append(m_pMenuBarHolder);
    int created = 0;
    for (size_t i = 0; i < kToolBars.size(); ++i) {
        // A failed toolbar leaves its slot null and the loop goes on; with three of four built,
        // those three are docked but the result is 0.
        m_toolBars[i] = CreateToolBar(kToolBars[i]);
        if (m_toolBars[i]) {
            m_lstBars.append(m_toolBars[i]);
            ++created;
        }
    }
    for (QToolBar *bar : bars())
        bar->setAllowedAreas(Qt::TopToolBarArea);
    DockBars();
    return created == int(kToolBars.size()) ? 1 : 0;
}

bool CUI_ClassicLayout::CreateMenuBar()
{
    auto *holder = new QToolBar(Utils::LoadStringW(IDS_MENU_BAR), m_pFrame);
    holder->setObjectName(barName(IDR_MAINFRAME));
    auto *menuBar = new QMenuBar(holder);
    QString error;
    if (!MenuResource::load(menuBar, IDR_MAINFRAME, *m_pCommands, &error)) {
        qCWarning(lcClassic) << error;
        // The menu bar is a child of the holder and goes with it.
        delete holder;
        return false;
    }
    holder->addWidget(menuBar);
    m_pMenuBarHolder = holder;
    m_pMenuBar = menuBar;
    return true;
}

QToolBar *CUI_ClassicLayout::CreateToolBar(unsigned id)
{
    auto *bar = new QToolBar(Utils::LoadStringW(id), m_pFrame);
    bar->setObjectName(barName(id));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(16, 16));
    bar->setContentsMargins(1, 1, 1, 1);
    QString error;
    if (!ToolBarResource::load(bar, id, *m_pCommands, &error)) {
        qCWarning(lcClassic) << error;
        delete bar;
        return nullptr;
    }
    return bar;
}

QMenuBar *CUI_ClassicLayout::menuBar() const
{
    return m_pMenuBar;
}

QToolBar *CUI_ClassicLayout::menuBarHolder() const
{
    return m_pMenuBarHolder;
}

QToolBar *CUI_ClassicLayout::toolBar(unsigned id) const
{
    // Gives null both for an ID outside kToolBars and for a toolbar that was not built.
    for (size_t i = 0; i < kToolBars.size(); ++i) {
        if (kToolBars[i] == id)
            return m_toolBars[i];
    }
    return nullptr;
}

QList<QWidget *> CUI_ClassicLayout::GetFocusAreas() const
{
    QList<QWidget *> shown;
    for (QToolBar *bar : bars()) {
        if (bar->isVisible())
            shown.append(bar);
    }
    return shown;
}

QList<QToolBar *> CUI_ClassicLayout::bars() const
{
    QList<QToolBar *> out;
    for (const QPointer<QToolBar> &bar : m_lstBars) {
        if (bar)
            out.append(bar);
    }
    return out;
}

void CUI_ClassicLayout::DockBars()
{
    // The menu bar takes a row of its own; the toolbars follow in one row.
    if (m_pMenuBarHolder) {
        m_pFrame->addToolBar(Qt::TopToolBarArea, m_pMenuBarHolder);
        // The break ends the menu bar's row, so the next bar added starts a new one.
        m_pFrame->addToolBarBreak(Qt::TopToolBarArea);
    }
    for (const QPointer<QToolBar> &bar : m_toolBars) {
        if (bar)
            m_pFrame->addToolBar(Qt::TopToolBarArea, bar);
    }
}

void CUI_ClassicLayout::Show()
{
    // Undock all first, so bars the user moved come back in their order.
    for (QToolBar *bar : bars())
        m_pFrame->removeToolBar(bar);
    DockBars();
    // removeToolBar also hides a bar, so docking alone would not bring it back into view.
    for (QToolBar *bar : bars())
        bar->show();
}

void CUI_ClassicLayout::Hide()
{
    for (QToolBar *bar : bars()) {
        bar->hide();
        m_pFrame->removeToolBar(bar);
    }
}

void CUI_ClassicLayout::PrepareClose()
{
    if (m_pMenuBarHolder && m_pMenuBarHolder->isFloating()) {
        // Visibility is read before docking and put back after it, so a hidden menu bar stays
        // hidden.
        const bool visible = m_pMenuBarHolder->isVisible();
        m_pFrame->addToolBar(Qt::TopToolBarArea, m_pMenuBarHolder);
        m_pMenuBarHolder->setVisible(visible);
    }
}
