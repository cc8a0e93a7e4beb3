/*
 * Hands the host the plug-in's panes and option pages and tells which item a view belongs to.
 * CreatePanes() also passes the frame to the view registry, which has no document area to open
 * views in until then.
 */
#include "views/UIProvider.h"

#include "items/DriveContext.h"
#include "views/DriveDefaultsPage.h"
#include "views/DriveLinkPage.h"
#include "views/DriveModelsPage.h"
#include "views/DriveMonitorPane.h"
#include "views/ItemIcons.h"
#include "views/LinkTrafficPane.h"
#include "views/ViewRegistry.h"

#include <QMainWindow>

void CUIProvider::CreatePanes(QMainWindow *frame, QList<PaneEntry> &panes)
{
    m_views.SetMainWindow(frame);
    if (m_context.pAppImpl)
        ItemIcons::Register(*m_context.pAppImpl);
    panes.append({new CDriveMonitorPane(m_context, frame), 0, CDriveMonitorPane::RegistrationName()});
    // The traffic pane takes the traffic object by reference, so it is made only when there is
    // one.
    if (m_context.pTraffic)
        panes.append(
            {new CLinkTrafficPane(m_context, *m_context.pTraffic, frame), 1, CLinkTrafficPane::RegistrationName()});
}

void CUIProvider::AppendOptionPages(QList<OptionPageFactory> &pages)
{
    // Captures the context and not this, so a factory that the host keeps does not depend on the
    // provider; the context must outlive it.
    pages.append(
        [&context = m_context](QWidget *parent) -> IOptionPage * { return new CDriveDefaultsPage(context, parent); });
    pages.append(
        [&context = m_context](QWidget *parent) -> IOptionPage * { return new CDriveLinkPage(context, parent); });
    pages.append(
        [&context = m_context](QWidget *parent) -> IOptionPage * { return new CDriveModelsPage(context, parent); });
}

const IItem *CUIProvider::GetViewItem(const QWidget *view) const
{
    return m_views.FindItem(view);
}
