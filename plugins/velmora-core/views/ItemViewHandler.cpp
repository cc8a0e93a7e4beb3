#include "views/ItemViewHandler.h"

#include "items/DriveContext.h"
#include "items/DriveItem.h"
#include "items/ParameterGroupItem.h"
#include "items/VersionChangeCommand.h"
#include "model/ParameterInfo.h"
#include "model/PropertyGroup.h"
#include "views/MigrationDialog.h"
#include "views/ViewRegistry.h"

#include <QApplication>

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

// The group's values as its view shows them: a value never set shows its default.
void appendGroupEntries(const IPluginText &texts, const CParameterGroupItem &group, QList<SearchEntry> &entries)
{
    const ParameterGroupInfo *info = group.GetInfo();
    if (!info)
        return;
    const CPropertyGroup *values = group.GetValues();
    for (const ParameterInfo &parameter : info->parameters) {
        const int value = values ? values->GetInt(parameter.code, parameter.defaultValue) : parameter.defaultValue;
        entries.append({group.GetName(), info->name.en, info->name.ko, parameter.code, parameter.name.en,
                        parameter.name.ko, parameter.ShownText(value, texts)});
    }
}
} // namespace

int CItemViewHandler::OpenView(IItem *item)
{
    CParameterGroupItem *group = groupToOpen(item);
    return group && m_views.Open(*group) ? 1 : 0;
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
    DriveSteps::Apply(m_context, *drive, new CVersionChangeCommand(m_context, *drive, *to));
    return 1;
}

QList<SearchEntry> CItemViewHandler::ListSearchEntries(const IItem *drive) const
{
    QList<SearchEntry> entries;
    if (!dynamic_cast<const CDriveItem *>(drive))
        return entries;
    for (const IItem *child : drive->GetChildren()) {
        if (const auto *group = dynamic_cast<const CParameterGroupItem *>(child))
            appendGroupEntries(m_context, *group, entries);
    }
    return entries;
}

int CItemViewHandler::OpenParameter(IItem *group, const QString &code)
{
    auto *parameters = dynamic_cast<CParameterGroupItem *>(group);
    return parameters && m_views.OpenAt(*parameters, code) ? 1 : 0;
}
