#pragma once

#include "frame/UI_LayoutBase.h"

#include <QPointer>

class RibbonBar;

// The ribbon, built from the ribbon definition named by "App.RibbionRes"
// (IDR_RIBBON_ENGLISH or IDR_RIBBON_KOREAN). It is the frame's menu widget,
// so it always sits above the toolbar area.
// "Ribbion" is the established spelling of the class; peers that name the layouts rely on it.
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
    QList<QWidget *> GetFocusAreas() const override;

    RibbonBar *ribbonBar() const;

private:
    QPointer<RibbonBar> m_pRibbonBar; // a child of the frame
};
