#include "ItemViewHandler.h"

#include "DriveContext.h"
#include "DriveItem.h"
#include "ParameterGroupItem.h"

namespace {
CParameterGroupItem *groupToOpen(IItem *item)
{
    if (auto *group = dynamic_cast<CParameterGroupItem *>(item))
        return group;
    if (dynamic_cast<CDriveItem *>(item)) {
        for (IItem *child : item->GetChildren()) {
            if (auto *group = dynamic_cast<CParameterGroupItem *>(child))
                return group;
        }
    }
    return nullptr;
}
} // namespace

int CItemViewHandler::OpenView(IItem *item)
{
    CParameterGroupItem *group = groupToOpen(item);
    return group && m_context.views.Open(*group, m_context) ? 1 : 0;
}
