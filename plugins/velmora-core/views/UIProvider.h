#pragma once

#include "host/IUIProvider.h"

class CViewRegistry;
struct DriveContext;

// The plug-in's panes ("Drive Monitor", "Link traffic"), option pages ("Drive defaults")
// and item images. The main window it makes its panes for is also the one
// whose document area shows the parameter views.
class CUIProvider : public IUIProvider
{
public:
    CUIProvider(DriveContext &context, CViewRegistry &views) : m_context(context), m_views(views) {}

    void Reserved() override {}
    void CreatePanes(QMainWindow *frame, QList<PaneEntry> &panes) override;
    void AppendOptionPages(QList<OptionPageFactory> &pages) override;
    const IItem *GetViewItem(const QWidget *view) const override;

private:
    DriveContext &m_context; // not owned: the factory's
    CViewRegistry &m_views;  // not owned: the factory's
};
