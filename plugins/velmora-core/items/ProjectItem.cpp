#include "items/ProjectItem.h"

#include "items/ItemTypes.h"

CProjectItem::CProjectItem(const QString &name) : CItem(ItemTypes::Shared<ItemTypes::kProject>(), name) {}

int CProjectItem::CanPaste(const QString &typeKey) const
{
    return typeKey == QStringView(ItemTypes::kDrive) ? 1 : 0;
}
