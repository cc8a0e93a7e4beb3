#pragma once

#include "ItemViewHandler.h"

struct DriveContext;

// Registers a creator for each of the plug-in's item types with Pellux, so a
// stored tree can be read back, and the view handler of drives and groups;
// takes them out again when destroyed: their code goes away with the
// plug-in's library.
class CItemTypeRegistration
{
public:
    explicit CItemTypeRegistration(DriveContext &context);
    ~CItemTypeRegistration();

    CItemTypeRegistration(const CItemTypeRegistration &) = delete;
    CItemTypeRegistration &operator=(const CItemTypeRegistration &) = delete;

private:
    CItemViewHandler m_viewHandler;
};
