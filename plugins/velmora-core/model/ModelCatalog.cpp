#include "model/ModelCatalog.h"

#include "model/DriveModel.h"
#include "model/ModelFileReader.h"
#include "model/PluginLog.h"

#include <QDir>
#include <QVersionNumber>

#include <algorithm>

namespace {
bool modelLess(const CDriveModel &a, const CDriveModel &b)
{
    if (a.GetModel() != b.GetModel())
        return a.GetModel() < b.GetModel();
    const int byNumber = QVersionNumber::compare(QVersionNumber::fromString(a.GetVersion()),
                                                 QVersionNumber::fromString(b.GetVersion()));
    return byNumber != 0 ? byNumber < 0 : a.GetVersion() < b.GetVersion();
}
} // namespace

CModelCatalog::CModelCatalog() = default;
CModelCatalog::~CModelCatalog() = default;

void CModelCatalog::LoadFolder(const QString &folder)
{
    m_folder = folder;
    // A catalogue asked before it had its folder reads again from this one.
    m_models.clear();
    m_bRead = false;
}

const std::vector<std::unique_ptr<CDriveModel>> &CModelCatalog::models() const
{
    if (!m_bRead) {
        m_bRead = true;
        readFolder();
    }
    return m_models;
}

void CModelCatalog::readFolder() const
{
    // An empty path would mean the working directory.
    const QDir dir(m_folder);
    if (m_folder.isEmpty() || !dir.exists()) {
        qCWarning(lcVelmora) << "no drive model folder" << m_folder;
        return;
    }
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        CModelFileReader reader;
        std::unique_ptr<CDriveModel> model = reader.Read(path);
        if (model)
            insert(std::move(model), path);
        else
            qCWarning(lcVelmora) << "skipping the damaged model file" << path << ":" << reader.GetError();
    }
}

void CModelCatalog::insert(std::unique_ptr<CDriveModel> model, const QString &path) const
{
    const auto same = [&model](const auto &entry) {
        return entry->GetModel() == model->GetModel() && entry->GetVersion() == model->GetVersion();
    };
    if (std::any_of(m_models.begin(), m_models.end(), same)) {
        qCWarning(lcVelmora) << "skipping" << path << ": model" << model->GetModel() << model->GetVersion()
                             << "was read already";
        return;
    }
    const auto at = std::upper_bound(m_models.begin(), m_models.end(), model,
                                     [](const auto &a, const auto &b) { return modelLess(*a, *b); });
    m_models.insert(at, std::move(model));
}

int CModelCatalog::GetCount() const
{
    return static_cast<int>(models().size());
}

const IModelDescription *CModelCatalog::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? models()[static_cast<size_t>(index)].get() : nullptr;
}

const CDriveModel *CModelCatalog::Find(const QString &model, const QString &version) const
{
    for (const auto &entry : models()) {
        if (entry->GetModel() == model && entry->GetVersion() == version)
            return entry.get();
    }
    return nullptr;
}
