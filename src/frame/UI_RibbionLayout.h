#pragma once

#include "frame/UI_LayoutBase.h"

#include <QPointer>

class RibbonBar;

// The ribbon, built from the ribbon definition named by "App.RibbionRes"
// (1136 English, 1137 Korean). It is the frame's menu widget, so it always
// sits above the toolbar area.
class CUI_RibbionLayout : public CUI_LayoutBase
{
public:
    ~CUI_RibbionLayout() override;

    void Show() override;
    void Hide() override;
    void PrepareClose() override;
    void ShowContextCategory(unsigned contextId) override;
    int GetStyleId() const override;
    QString GetStyleName() const override;
    int Create() override;

    RibbonBar *ribbonBar() const;

private:
    QPointer<RibbonBar> m_pRibbonBar; // a child of the frame
};
