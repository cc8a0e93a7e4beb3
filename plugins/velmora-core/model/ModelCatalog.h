#pragma once

#include "host/IModelCatalog.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CDriveModel;

// Where a folder of model files comes from, in rising precedence: a model
// and version in a later one replaces the same in an earlier one.
enum class ModelOrigin { plugin, system, user };

struct ModelFolder
{
    QString path;
    ModelOrigin origin = ModelOrigin::plugin;
};

// The file a model of the catalogue was read from, and the files of the
// same model and version that it replaces.
struct ModelSource
{
    QString path;
    ModelOrigin origin = ModelOrigin::plugin;
    QStringList replaced;
};

// The drive models of the model files in a few folders, ordered by model
// name and then by version number (so "K240 1.5" comes before "K240 1.6").
class CModelCatalog : public IModelCatalog
{
public:
    CModelCatalog();
    ~CModelCatalog() override;

    // Takes the models from every "*.json" file of the folders; a damaged
    // file or a second file of one model and version in one folder is
    // skipped with a log line. The files are read when the catalogue is
    // first asked, so start-up does not wait for them. Called again (after
    // an import, say), it reads anew; the models read before stay alive, as
    // drives may still point to them.
    void LoadFolders(std::vector<ModelFolder> folders);
    // The plug-in's models beside its library (folder), the system's under
    // the installed tree's share/torvane/models/ (the library lies in
    // PREFIX/libexec/torvane/), the user's under the application data folder.
    static std::vector<ModelFolder> StandardFolders(const QString &libraryFolder);
    void LoadFolder(const QString &folder);
    const std::vector<ModelFolder> &GetFolders() const { return m_folders; }
    // The folder of that origin; empty when the catalogue has none.
    QString FolderOf(ModelOrigin origin) const;

    int GetCount() const override;
    const IModelDescription *GetAt(int index) const override;
    // Null for an index out of range.
    const ModelSource *GetSourceAt(int index) const;
    // -1 for an unknown model or version.
    int IndexOf(const QString &model, const QString &version) const;
    // The name of a model file in the user's folder: letters, digits, dot,
    // minus and underscore only, so that no model name leads out of it.
    static QString UserFileName(const QString &model, const QString &version);
    // Null for an unknown model or version (exact comparison).
    const CDriveModel *Find(const QString &model, const QString &version) const;
    // Every model, in the catalogue's order.
    std::vector<const CDriveModel *> Models() const;

private:
    struct Entry
    {
        std::unique_ptr<CDriveModel> model;
        ModelSource source;
    };

    const std::vector<Entry> &entries() const;
    void readFolder(const ModelFolder &folder) const;
    void insert(std::unique_ptr<CDriveModel> model, ModelSource source) const;

    std::vector<ModelFolder> m_folders;
    mutable bool m_bRead = false; // the folders' files are read once, by the first caller
    mutable std::vector<Entry> m_entries;
    std::vector<std::unique_ptr<CDriveModel>> m_retired; // read before the last LoadFolders
};
