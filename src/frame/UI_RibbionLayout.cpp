#include "frame/UI_RibbionLayout.h"

#include "framework/AppOptionKeys.h"
#include "framework/CommandManager.h"
#include "pack/RibbonBar.h"
#include "pellux/AppOptions.h"
#include "pellux/Utils.h"
#include "resource.h"

#include <QLoggingCategory>
#include <QMainWindow>

Q_LOGGING_CATEGORY(lcRibbon, "torvane.layout.ribbon")

CUI_RibbionLayout::~CUI_RibbionLayout()
{
    delete m_pRibbonBar.data();
}

RibbonBar *CUI_RibbionLayout::ribbonBar() const
{
    return m_pRibbonBar;
}

QList<QWidget *> CUI_RibbionLayout::GetFocusAreas() const
{
    if (m_pRibbonBar && m_pRibbonBar->isVisible())
        return {m_pRibbonBar.data()};
    return {};
}

int CUI_RibbionLayout::GetStyleId() const
{
    return 2;
}

QString CUI_RibbionLayout::GetStyleName() const
{
    return Utils::LoadStringW(IDS_LAYOUT_RIBBON);
}

int CUI_RibbionLayout::Create()
{
    m_pRibbonBar = new RibbonBar(m_pFrame);
    // Installed before loading, so a failed load still leaves the ribbon in place for Show and
    // Hide, though Create reports 0.
    m_pFrame->setMenuWidget(m_pRibbonBar);
    const unsigned resource = CAppOptions::GetInstance().Get(Opt::kRibbonRes);
    QString error;
    if (!m_pRibbonBar->loadFromResource(resource, *m_pCommands, &error)) {
        qCWarning(lcRibbon) << error;
        return 0;
    }
    return 1;
}

void CUI_RibbionLayout::Show()
{
    if (!m_pRibbonBar)
        return;
    m_pRibbonBar->show();
    m_pRibbonBar->recalcLayout();
}

void CUI_RibbionLayout::Hide()
{
    if (!m_pRibbonBar)
        return;
    m_pRibbonBar->hide();
    m_pRibbonBar->recalcLayout();
}

// As the frame's menu widget the ribbon cannot float, so there is nothing to dock again.
void CUI_RibbionLayout::PrepareClose() {}

void CUI_RibbionLayout::ShowContextCategory(unsigned contextId)
{
    if (!m_pRibbonBar)
        return;
    // A category already visible is not activated again, which leaves the user's current tab
    // alone; for a new one the others are hidden first.
    if (contextId == 0) {
        m_pRibbonBar->hideAllContextCategories();
    } else if (!m_pRibbonBar->isContextVisible(contextId)) {
        m_pRibbonBar->hideAllContextCategories();
        m_pRibbonBar->showContextCategories(contextId);
        m_pRibbonBar->activateContextCategory(contextId);
    }
    m_pRibbonBar->recalcLayout();
}
