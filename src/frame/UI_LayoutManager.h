#pragma once

#include "frame/UI_LayoutBase.h"

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

class CCommandManager;
class QMainWindow;

// Owns the classic layout (style 1) and the ribbon layout (style 2) of the
// main window and switches between them at any time. A layout is built the
// first time it is asked for, so the hidden one costs nothing at start-up.
class CUI_LayoutManager
{
public:
    // Runs once for each layout, right after it was built and hidden.
    using BuiltHook = std::function<void(CUI_LayoutBase &layout)>;

    virtual ~CUI_LayoutManager();

    // Makes both layouts available; neither is built yet.
    void Init(QMainWindow *frame, CCommandManager *commands);
    // Runs the hook on the layouts built so far and on each one built later.
    void SetBuiltHook(BuiltHook hook);
    // Shows the layout of the style; an unknown style shows the ribbon.
    void ShowInitial(int style);
    void SwitchTo(int style);
    // The layout of the style, built and hidden on first use; null for a
    // style without a layout, and before Init.
    CUI_LayoutBase *GetLayout(int style) const;
    CUI_LayoutBase *GetCurrentLayout() const { return GetLayout(m_nCurrentStyle); }
    int GetCurrentStyle() const { return m_nCurrentStyle; }
    // The current layout's bars that Tab and F6 reach; none before one is shown.
    QList<QWidget *> GetFocusAreas() const;
    // The layouts that were built; one never built has no bar to dock.
    void PrepareClose();

    // The main frame's message 1282: with wParam 1 the current layout shows
    // the context category lParam (0 hides them all). Returns 0.
    int OnShowContextCategory(quintptr wParam, qintptr lParam);

private:
    void RefreshFrame();

    QMainWindow *m_pFrame = nullptr;        // not owned
    CCommandManager *m_pCommands = nullptr; // not owned
    int m_nCurrentStyle = 0;                // 0 until a layout was shown
    BuiltHook m_builtHook;
    // The layouts built so far; building on a lookup does not change what the
    // manager offers, only when it pays for it.
    mutable std::map<int, std::unique_ptr<CUI_LayoutBase>> m_mapLayouts;
};
