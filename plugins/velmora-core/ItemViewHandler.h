#pragma once

#include "host/ISearchProvider.h"
#include "pellux/IItem_UI_Handler.h"

struct DriveContext;

// Opens the document windows of drives and parameter groups; a drive opens
// the view of its first group. The items have no commands of their own.
// It also lists a drive's values for the project search.
class CItemViewHandler : public IItem_UI_Handler, public ISearchProvider
{
public:
    explicit CItemViewHandler(DriveContext &context) : m_context(context) {}

    int RunCommand(IItem *) override { return 0; }
    // 1 when a view was opened or brought forward.
    int OpenView(IItem *item) override;

    // ISearchProvider
    QList<SearchEntry> ListSearchEntries(const IItem *drive) const override;
    int OpenParameter(IItem *group, const QString &code) override;

private:
    DriveContext &m_context; // not owned: the factory's
};
