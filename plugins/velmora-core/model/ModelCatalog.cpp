/*
 * Keeps a sorted list of drive models read from JSON files in several folders. LoadFolders only
 * records the folders; the first call that needs the list reads them through entries(), and insert
 * settles which file counts when two describe the same model and version. Lookups by index or by
 * name all work on that one list, so an index holds only until LoadFolders is called again.
 */
#include "model/ModelCatalog.h"

#include "model/DriveModel.h"
#include "model/ModelFileReader.h"
#include "model/PluginLog.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVersionNumber>

#include <algorithm>

namespace {
bool modelLess(const CDriveModel &a, const CDriveModel &b)
{
    if (a.GetModel() != b.GetModel())
        return a.GetModel() < b.GetModel();
    // Versions compare as numbers, so 1.9 comes before 1.10. Those equal as numbers, such as 1.0
    // and 1.00, fall back to their text, which keeps the order definite.
    const int byNumber = QVersionNumber::compare(QVersionNumber::fromString(a.GetVersion()),
                                                 QVersionNumber::fromString(b.GetVersion()));
    return byNumber != 0 ? byNumber < 0 : a.GetVersion() < b.GetVersion();
}
} // namespace

CModelCatalog::CModelCatalog() = default;
CModelCatalog::~CModelCatalog() = default;

void CModelCatalog::LoadFolders(std::vector<ModelFolder> folders)
{
    // Sorting by origin sets the precedence insert relies on: a later origin replaces an earlier
    // one. The sort is stable, so folders of one origin keep the caller's order and the first of
    // them wins.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const ModelFolder &a, const ModelFolder &b) { return a.origin < b.origin; });
    m_folders = std::move(folders);
    // Models are set aside, not destroyed, so pointers handed out earlier by Find, GetAt or Models
    // stay valid after a reload.
    for (Entry &entry : m_entries)
        m_retired.push_back(std::move(entry.model));
    m_entries.clear();
    m_bRead = false;
}

std::vector<ModelFolder> CModelCatalog::StandardFolders(const QString &libraryFolder)
{
    // With an empty path, the names below would resolve against the working directory.
    if (libraryFolder.isEmpty())
        return {};
    const QDir library(libraryFolder);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // cleanPath works on the text alone, so the folder need not exist: a library in
    // /usr/lib/plugins leads to a folder below /usr/share.
    std::vector<ModelFolder> folders{{library.filePath(QStringLiteral("velmora-models")), ModelOrigin::plugin},
                                     {QDir::cleanPath(library.filePath(QStringLiteral("../../share/torvane/models"))),
                                      ModelOrigin::system}};
    if (!data.isEmpty())
        folders.push_back({QDir(data).filePath(QStringLiteral("models")), ModelOrigin::user});
    return folders;
}

void CModelCatalog::LoadFolder(const QString &folder)
{
    LoadFolders({{folder, ModelOrigin::plugin}});
}

QString CModelCatalog::FolderOf(ModelOrigin origin) const
{
    // Answers from the recorded folders without reading them; the folder itself may not exist yet.
    const auto found = std::find_if(m_folders.begin(), m_folders.end(),
                                    [origin](const ModelFolder &folder) { return folder.origin == origin; });
    return found == m_folders.end() ? QString() : found->path;
}

const std::vector<CModelCatalog::Entry> &CModelCatalog::entries() const
{
    if (!m_bRead) {
        // Set before reading, so the folders are read once per LoadFolders, even when they yield
        // no models.
        m_bRead = true;
        for (const ModelFolder &folder : m_folders)
            readFolder(folder);
    }
    return m_entries;
}

void CModelCatalog::readFolder(const ModelFolder &folder) const
{
    // An empty path would mean the working directory.
    const QDir dir(folder.path);
    if (folder.path.isEmpty() || !dir.exists()) {
        // Only the plug-in's own folder must be there; the others are made on demand.
        if (folder.origin == ModelOrigin::plugin)
            qCWarning(lcVelmora) << "no drive model folder" << folder.path;
        return;
    }
    // Sorting by name makes it predictable which of two files for the same model in a folder is
    // kept.
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        CModelFileReader reader;
        std::unique_ptr<CDriveModel> model = reader.Read(path);
        // A file that cannot be read costs only its own model; the loop goes on with the next.
        if (model)
            insert(std::move(model), {path, folder.origin, {}});
        else
            qCWarning(lcVelmora).noquote() << "skipping the damaged model file" << reader.Describe(path);
    }
}

void CModelCatalog::insert(std::unique_ptr<CDriveModel> model, ModelSource source) const
{
    const auto same = std::find_if(m_entries.begin(), m_entries.end(), [&model](const Entry &entry) {
        return entry.model->GetModel() == model->GetModel() && entry.model->GetVersion() == model->GetVersion();
    });
    // Within one origin the first file read stays, and the later one is only logged.
    if (same != m_entries.end() && same->source.origin == source.origin) {
        qCWarning(lcVelmora) << "skipping" << source.path << ": model" << model->GetModel() << model->GetVersion()
                             << "was read already";
        return;
    }
    if (same != m_entries.end()) {
        // Folders are read in rising precedence, so this one replaces the other.
        source.replaced = same->source.replaced;
        // The list grows with each replacement: if plugin, system and user folders all hold the
        // same model, the user's entry lists the plugin path, then the system path.
        source.replaced.append(same->source.path);
        // The entry keeps its place, as model and version, the sort keys, are unchanged. The old
        // model can be destroyed here because entries() has not yet returned it to a caller.
        same->model = std::move(model);
        same->source = std::move(source);
        return;
    }
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), model,
                                     [](const auto &a, const Entry &b) { return modelLess(*a, *b.model); });
    m_entries.insert(at, Entry{std::move(model), std::move(source)});
}

int CModelCatalog::GetCount() const
{
    return static_cast<int>(entries().size());
}

const IModelDescription *CModelCatalog::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? entries()[static_cast<size_t>(index)].model.get() : nullptr;
}

const ModelSource *CModelCatalog::GetSourceAt(int index) const
{
    // The pointer leads into the list itself, so unlike a model pointer it ends with the next
    // LoadFolders.
    return index >= 0 && index < GetCount() ? &entries()[static_cast<size_t>(index)].source : nullptr;
}

int CModelCatalog::IndexOf(const QString &model, const QString &version) const
{
    // The version must match as text: asking for 1.0 does not find 1.00, although they are equal
    // as numbers.
    const auto found = std::find_if(entries().begin(), entries().end(), [&](const Entry &entry) {
        return entry.model->GetModel() == model && entry.model->GetVersion() == version;
    });
    return found == entries().end() ? -1 : int(found - entries().begin());
}

QString CModelCatalog::UserFileName(const QString &model, const QString &version)
{
    // Path separators are replaced too, so the result is one file name and not a path: model "A/B
    // 5" with version "1.2" gives A_B_5_1.2.json.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString name = model + u'_' + version;
    return name.replace(unsafe, QStringLiteral("_")) + QStringLiteral(".json");
}

std::vector<const CDriveModel *> CModelCatalog::Models() const
{
    std::vector<const CDriveModel *> models;
    for (const Entry &entry : entries())
        models.push_back(entry.model.get());
    return models;
}

const CDriveModel *CModelCatalog::Find(const QString &model, const QString &version) const
{
    const int index = IndexOf(model, version);
    return index < 0 ? nullptr : entries()[size_t(index)].model.get();
}
