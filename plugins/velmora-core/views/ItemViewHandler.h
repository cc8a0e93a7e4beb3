#pragma once

#include "host/ISearchProvider.h"
#include "pellux/IItem_UI_Handler.h"

class CViewRegistry;
struct DriveContext;

// Opens the document windows of drives and parameter groups; a drive opens
// the view of its first group. A drive's own command moves it to another
// version of its model, after the user saw what that does. It also lists a
// drive's values for the project search.
class CItemViewHandler : public IItem_UI_Handler, public ISearchProvider
{
public:
    CItemViewHandler(DriveContext &context, CViewRegistry &views) : m_context(context), m_views(views) {}

    // 1 when the user applied a move.
    int RunCommand(IItem *item) override;
    // 1 when a view was opened or brought forward.
    int OpenView(IItem *item) override;

    // ISearchProvider
    QList<SearchEntry> ListSearchEntries(const IItem *drive) const override;
    int OpenParameter(IItem *group, const QString &code) override;

private:
    DriveContext &m_context; // not owned: the factory's
    CViewRegistry &m_views;  // not owned: the factory's
};
