#pragma once

#include "pellux/IItem_UI_Handler.h"

struct DriveContext;

// Opens the document windows of drives and parameter groups; a drive opens
// the view of its first group. The items have no commands of their own.
class CItemViewHandler : public IItem_UI_Handler
{
public:
    explicit CItemViewHandler(DriveContext &context) : m_context(context) {}

    int RunCommand(IItem *) override { return 0; }
    // 1 when a view was opened or brought forward.
    int OpenView(IItem *item) override;

private:
    DriveContext &m_context; // not owned: the factory's
};
