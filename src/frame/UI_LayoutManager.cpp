#include "frame/UI_LayoutManager.h"

#include "frame/UI_ClassicLayout.h"
#include "frame/UI_RibbionLayout.h"
#include "framework/AppOptionKeys.h"

#include <QLayout>
#include <QMainWindow>

#include <utility>

namespace {
std::unique_ptr<CUI_LayoutBase> makeLayout(int style)
{
    if (style == int(Opt::kUIStyleClassic))
        return std::make_unique<CUI_ClassicLayout>();
    if (style == int(Opt::kUIStyleRibbon))
        return std::make_unique<CUI_RibbionLayout>();
    return nullptr;
}
} // namespace

CUI_LayoutManager::~CUI_LayoutManager() = default;

void CUI_LayoutManager::Init(QMainWindow *frame, CCommandManager *commands)
{
    m_pFrame = frame;
    m_pCommands = commands;
}

void CUI_LayoutManager::SetBuiltHook(BuiltHook hook)
{
    m_builtHook = std::move(hook);
    if (!m_builtHook)
        return;
    // Layouts built before the hook was set get their call now; GetLayout handles the later ones.
    for (const auto &[style, layout] : m_mapLayouts)
        m_builtHook(*layout);
}

void CUI_LayoutManager::ShowInitial(int style)
{
    // Without a layout there would be no command left to switch with.
    const int shown = GetLayout(style) ? style : int(Opt::kUIStyleRibbon);
    // Normally served from the cache filled by the lookup above; null here means Init has not
    // supplied a frame.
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
    // Style 0, the value before ShowInitial, has no layout, so the switch ends here without
    // building the next one.
    CUI_LayoutBase *current = GetLayout(m_nCurrentStyle);
    CUI_LayoutBase *next = current ? GetLayout(style) : nullptr;
    if (!next || !current)
        return;
    current->Hide();
    next->Show();
    m_nCurrentStyle = style;
    RefreshFrame();
}

QList<QWidget *> CUI_LayoutManager::GetFocusAreas() const
{
    const auto it = m_mapLayouts.find(m_nCurrentStyle);
    return it == m_mapLayouts.end() ? QList<QWidget *>() : it->second->GetFocusAreas();
}

CUI_LayoutBase *CUI_LayoutManager::GetLayout(int style) const
{
    if (const auto it = m_mapLayouts.find(style); it != m_mapLayouts.end())
        return it->second.get();
    // A failed lookup is not cached, so the same style can still be built after Init.
    std::unique_ptr<CUI_LayoutBase> layout = m_pFrame ? makeLayout(style) : nullptr;
    if (!layout)
        return nullptr;
    layout->m_pFrame = m_pFrame;
    layout->m_pCommands = m_pCommands;
    // A layout whose creation fails stays and is shown like the other.
    layout->Create();
    layout->Hide();
    // Stored before the hook runs, so a hook that calls GetLayout for this style finds the entry
    // instead of building a second layout.
    CUI_LayoutBase &built = *m_mapLayouts.emplace(style, std::move(layout)).first->second;
    if (m_builtHook)
        m_builtHook(built);
    return &built;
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
