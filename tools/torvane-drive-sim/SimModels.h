#pragma once

#include "model/ModelCatalog.h"

#include <QString>

#include <memory>

class CDriveModel;

// The model a simulated drive is of: a model file of its own, or a model and
// version of a catalogue. The catalogue is the folder given, or the
// program's: the plug-in's models beside the simulator and the user's.
class CSimModels
{
public:
    // Null with error set when there is no such model or the file is damaged.
    const CDriveModel *FromFile(const QString &path, QString &error);
    const CDriveModel *FromCatalogue(const QString &folder, const QString &model, const QString &version,
                                     QString &error);

private:
    CModelCatalog m_catalog;
    std::unique_ptr<CDriveModel> m_pFileModel;
};
