#pragma once

#include "views/ItemViewHandler.h"

class CViewRegistry;
struct DriveContext;

// Registers a creator for each of the plug-in's item types with Pellux, so a
// stored tree can be read back, and the view handler of drives and groups;
// takes them out again when destroyed: their code goes away with the
// plug-in's library.
class CItemTypeRegistration
{
public:
    CItemTypeRegistration(DriveContext &context, CViewRegistry &views);
    ~CItemTypeRegistration();

    CItemTypeRegistration(const CItemTypeRegistration &) = delete;
    CItemTypeRegistration &operator=(const CItemTypeRegistration &) = delete;

private:
    CItemViewHandler m_viewHandler;
};
