#include "frame/UI_LayoutManager.h"

#include "frame/UI_ClassicLayout.h"
#include "frame/UI_RibbionLayout.h"
#include "framework/AppOptionKeys.h"

#include <QLayout>
#include <QMainWindow>

CUI_LayoutManager::~CUI_LayoutManager() = default;

void CUI_LayoutManager::Init(QMainWindow *frame, CCommandManager *commands)
{
    m_mapLayouts[int(Opt::kUIStyleClassic)] = std::make_unique<CUI_ClassicLayout>();
    m_mapLayouts[int(Opt::kUIStyleRibbon)] = std::make_unique<CUI_RibbionLayout>();
    // A layout whose creation fails stays and is shown like the other.
    for (const auto &[style, layout] : m_mapLayouts) {
        layout->m_pFrame = frame;
        layout->m_pCommands = commands;
        layout->Create();
        layout->Hide();
    }
    m_pFrame = frame;
}

void CUI_LayoutManager::ShowInitial(int style)
{
    // Without a layout there would be no command left to switch with.
    const int shown = GetLayout(style) ? style : int(Opt::kUIStyleRibbon);
    CUI_LayoutBase *layout = GetLayout(shown);
    if (!layout)
        return;
    layout->Show();
    m_nCurrentStyle = shown;
    RefreshFrame();
}

void CUI_LayoutManager::SwitchTo(int style)
{
    if (style == m_nCurrentStyle)
        return;
    CUI_LayoutBase *next = GetLayout(style);
    CUI_LayoutBase *current = GetLayout(m_nCurrentStyle);
    if (!next || !current)
        return;
    current->Hide();
    next->Show();
    m_nCurrentStyle = style;
    RefreshFrame();
}

CUI_LayoutBase *CUI_LayoutManager::GetLayout(int style) const
{
    const auto it = m_mapLayouts.find(style);
    return it == m_mapLayouts.end() ? nullptr : it->second.get();
}

void CUI_LayoutManager::PrepareClose()
{
    for (const auto &[style, layout] : m_mapLayouts)
        layout->PrepareClose();
}

int CUI_LayoutManager::OnShowContextCategory(quintptr wParam, qintptr lParam)
{
    if (wParam == 1) {
        if (CUI_LayoutBase *layout = GetCurrentLayout())
            layout->ShowContextCategory(unsigned(lParam));
    }
    return 0;
}

void CUI_LayoutManager::RefreshFrame()
{
    if (!m_pFrame)
        return;
    // The bars changed: let the window lay itself out and repaint.
    if (QLayout *layout = m_pFrame->layout())
        layout->activate();
    m_pFrame->update();
}
