/*
 * Builds the root, project and drive items the host asks for, and hands each to the caller as a
 * raw pointer it then owns. Bad input gives null rather than a half-built item. A drive from a
 * dump takes the longest path: the reader parses the file, the catalogue supplies the model, a
 * drive is created with that model's defaults, and the stored values are laid over them. Each
 * refusal on that path goes through one helper, which logs the reason and keeps it for
 * GetDumpError.
 */
#include "items/ItemCreator.h"

#include "dump/DriveDumpReader.h"
#include "items/DriveContext.h"
#include "items/DriveData.h"
#include "items/DriveItem.h"
#include "items/ItemTypes.h"
#include "items/ProjectItem.h"
#include "model/ModelCatalog.h"
#include "model/PluginLog.h"

#include "pellux/NameHelper.h"

namespace {
// The name trimmed, or empty when it breaks the rule for names brought in.
QString usableName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // An empty result stands for a refusal, so callers need to test only for that.
    return ItemNames::Check(trimmed) == ItemNames::Fault::None ? trimmed : QString();
}
} // namespace

IItem *CItemCreator::CreateRoot(const QString &name)
{
    return new CItem(ItemTypes::Shared<ItemTypes::kRoot>(), name);
}

IItem *CItemCreator::CreateProject(const ProjectCreateInfo &info)
{
    const QString name = usableName(info.strName);
    if (name.isEmpty())
        return nullptr;
    auto *project = new CProjectItem(m_context, name);
    project->SetPath(info.strPath);
    return project;
}

// The case with all three texts empty must come first, since an empty name is refused further
// down. Without a catalogue every model counts as unknown.
IItem *CItemCreator::CreateDrive(const QString &name, const QString &model, const QString &version)
{
    // Nothing but connection settings: a drive made to find out which drive answers.
    if (name.isEmpty() && model.isEmpty() && version.isEmpty())
        return new CDriveItem(m_context);
    const CDriveModel *known = m_context.pCatalog ? m_context.pCatalog->Find(model, version) : nullptr;
    const QString usable = usableName(name);
    if (usable.isEmpty() || !known)
        return nullptr;
    return CDriveItem::Create(m_context, usable, *known).release();
}

IItem *CItemCreator::CreateDriveFromDump(const QString &path)
{
    // Cleared first, so that after a success GetDumpError doesn't repeat the reason of an earlier
    // failure.
    m_strDumpError.clear();
    CDriveDumpReader reader([this](PluginStringId id) { return m_context.Text(id); });
    const std::optional<DriveDumpContent> content = reader.Read(path);
    if (!content)
        return refuseDump(path, reader.GetError());
    const CDriveModel *model = m_context.pCatalog ? m_context.pCatalog->Find(content->model, content->version)
                                                  : nullptr;
    if (!model) {
        return refuseDump(path, m_context.Text(IDS_VELMORA_DUMP_MODEL_MISSING).arg(content->model, content->version));
    }
    std::unique_ptr<CDriveItem> drive = CDriveItem::Create(m_context, content->name, *model);
    // As stored, like a drive of a project file: parameters the dump lacks keep their defaults.
    for (const DriveDumpContent::Group &group : content->groups) {
        IPropertyGroup *values = drive->GetData().GetPropertyGroup(group.name);
        for (const DriveDumpContent::Value &value : group.values)
            values->SetInt(value.code, value.value);
    }
    return drive.release();
}

// Returns null always, so that a caller can record the reason and leave in one statement.
IItem *CItemCreator::refuseDump(const QString &path, const QString &reason)
{
    qCWarning(lcVelmora).noquote() << "cannot read the drive dump file" << path << ":" << reason;
    m_strDumpError = reason;
    return nullptr;
}
