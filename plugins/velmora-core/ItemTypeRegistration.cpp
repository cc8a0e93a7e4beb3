/*
 * Ties the lifetime of the type registrations to one object: the constructor enters a creator per
 * type key and one shared view handler for two of them, and the destructor removes the same keys.
 * The object passes itself as the owner each time.
 */
#include "ItemTypeRegistration.h"

#include "items/DriveItem.h"
#include "items/ItemTypes.h"
#include "items/ParameterGroupItem.h"
#include "items/ProjectItem.h"

#include "pellux/INV_Item_Factory.h"

namespace {
// Must name every key the constructor registers, as the destructor walks only this list.
const char16_t *const kTypeKeys[] = {ItemTypes::kRoot, ItemTypes::kProject, ItemTypes::kDrive,
                                     ItemTypes::kParameterGroup};
} // namespace

CItemTypeRegistration::CItemTypeRegistration(DriveContext &context, CViewRegistry &views)
    : m_viewHandler(context, views)
{
    CINV_Item_Factory &factory = CINV_Item_Factory::GetInstance();
    factory.RegisterCreator(
        QString::fromUtf16(ItemTypes::kRoot),
        [] { return new CItem(ItemTypes::Shared<ItemTypes::kRoot>(), QString()); }, this);
    // The creator holds the context by reference and may run at any later time, so the context
    // must outlive this object.
    factory.RegisterCreator(
        QString::fromUtf16(ItemTypes::kProject), [&context] { return new CProjectItem(context, QString()); }, this);
    factory.RegisterCreator(
        QString::fromUtf16(ItemTypes::kDrive), [&context] { return new CDriveItem(context); }, this);
    factory.RegisterCreator(
        QString::fromUtf16(ItemTypes::kParameterGroup),
        [&context] { return new CParameterGroupItem(context, QString()); }, this);
    for (const char16_t *key : {ItemTypes::kDrive, ItemTypes::kParameterGroup})
        factory.RegisterUIHandler(QString::fromUtf16(key), &m_viewHandler, this);
}

CItemTypeRegistration::~CItemTypeRegistration()
{
    for (const char16_t *key : kTypeKeys)
        CINV_Item_Factory::GetInstance().Unregister(QString::fromUtf16(key), this);
}
