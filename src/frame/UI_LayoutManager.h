#pragma once

#include "frame/UI_LayoutBase.h"

#include <QtGlobal>

#include <map>
#include <memory>

class CCommandManager;
class QMainWindow;

// Owns the classic layout (style 1) and the ribbon layout (style 2) of the
// main window and switches between them at any time.
class CUI_LayoutManager
{
public:
    virtual ~CUI_LayoutManager();

    // Creates both layouts, in style order, and leaves them hidden.
    void Init(QMainWindow *frame, CCommandManager *commands);
    // Shows the layout of the style; an unknown style shows the ribbon.
    void ShowInitial(int style);
    void SwitchTo(int style);
    // Null for a style without a layout.
    CUI_LayoutBase *GetLayout(int style) const;
    CUI_LayoutBase *GetCurrentLayout() const { return GetLayout(m_nCurrentStyle); }
    int GetCurrentStyle() const { return m_nCurrentStyle; }
    void PrepareClose();

    // The main frame's message 1282: with wParam 1 the current layout shows
    // the context category lParam (0 hides them all). Returns 0.
    int OnShowContextCategory(quintptr wParam, qintptr lParam);

private:
    void RefreshFrame();

    QMainWindow *m_pFrame = nullptr; // not owned
    int m_nCurrentStyle = 0;         // 0 until a layout was shown
    std::map<int, std::unique_ptr<CUI_LayoutBase>> m_mapLayouts;
};
