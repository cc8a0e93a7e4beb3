#pragma once

#include "host/IModelCatalog.h"

#include <QString>

#include <memory>
#include <vector>

class CDriveModel;

// The drive models of the model files in one folder, ordered by model name
// and then by version number (so "K240 1.5" comes before "K240 1.6").
class CModelCatalog : public IModelCatalog
{
public:
    CModelCatalog();
    ~CModelCatalog() override;

    // Takes the models from every "*.json" file of the folder; a damaged
    // file or a second file of the same model and version is skipped with a
    // log line. The files are read when the catalogue is first asked, so
    // start-up does not wait for them.
    void LoadFolder(const QString &folder);

    int GetCount() const override;
    const IModelDescription *GetAt(int index) const override;
    // Null for an unknown model or version (exact comparison).
    const CDriveModel *Find(const QString &model, const QString &version) const;

private:
    const std::vector<std::unique_ptr<CDriveModel>> &models() const;
    void readFolder() const;
    void insert(std::unique_ptr<CDriveModel> model, const QString &path) const;

    QString m_folder;
    mutable bool m_bRead = false; // the folder's files are read once, by the first caller
    mutable std::vector<std::unique_ptr<CDriveModel>> m_models;
};
