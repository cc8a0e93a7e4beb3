/*
 * Turns a request on a tree item into a parameter window or a version change, and answers 1 when
 * something was done, otherwise 0. Both entry points find out the item's kind by dynamic cast, so
 * null or an item of another kind simply gives 0.
 */
#include "ItemViewHandler.h"

#include "DriveContext.h"
#include "DriveItem.h"
#include "MigrationDialog.h"
#include "ParameterGroupItem.h"
#include "VersionChangeCommand.h"

#include <QApplication>

namespace {
CParameterGroupItem *groupToOpen(IItem *item)
{
    if (auto *group = dynamic_cast<CParameterGroupItem *>(item))
        return group;
    // A drive stands for its first child that is a group; without one there is nothing to open.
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

int CItemViewHandler::RunCommand(IItem *item)
{
    auto *drive = dynamic_cast<CDriveItem *>(item);
    if (!drive || !drive->HasCommand())
        return 0;
    CMigrationDialog dialog(m_context, *drive, QApplication::activeWindow());
    const CDriveModel *to = dialog.exec() == QDialog::Accepted ? dialog.GetTarget() : nullptr;
    if (!to)
        return 0;
    CVersionChangeCommand::Run(m_context, *drive, *to);
    return 1;
}
