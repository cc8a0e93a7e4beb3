/*
 * Makes new tree items on request and hands each back as a bare pointer without keeping a
 * reference to it. A request that is refused gives null, and nothing has been allocated by then.
 */
#include "ItemCreator.h"

#include "DriveContext.h"
#include "DriveItem.h"
#include "ItemTypes.h"
#include "ModelCatalog.h"
#include "PluginLog.h"
#include "ProjectItem.h"

IItem *CItemCreator::CreateRoot(const QString &name)
{
    return new CItem(QString::fromUtf16(ItemTypes::kRoot), name);
}

IItem *CItemCreator::CreateProject(const ProjectCreateInfo &info)
{
    if (info.strName.isEmpty())
        return nullptr;
    auto *project = new CProjectItem(info.strName);
    project->SetPath(info.strPath);
    return project;
}

IItem *CItemCreator::CreateDrive(const QString &name, const QString &model, const QString &version)
{
    // Model and version must match one catalog entry; a context without a catalog counts as an
    // unknown model.
    const CDriveModel *known = m_context.pCatalog ? m_context.pCatalog->Find(model, version) : nullptr;
    if (name.isEmpty() || !known)
        return nullptr;
    return CDriveItem::Create(m_context, name, *known).release();
}

IItem *CItemCreator::CreateDriveFromDump(const QString &path)
{
    qCWarning(lcVelmora) << "drive dump files cannot be read yet:" << path;
    return nullptr;
}
