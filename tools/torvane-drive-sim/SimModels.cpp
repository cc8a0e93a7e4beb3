/*
 * Finds the model for a simulated drive, either by reading one model file or by loading folders
 * into a catalogue and looking up model and version there.
 */
#include "SimModels.h"

#include "model/DriveModel.h"
#include "model/ModelFileReader.h"

#include "framework/Profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

const CDriveModel *CSimModels::FromFile(const QString &path, QString &error)
{
    CModelFileReader reader;
    // This object owns the model read, so the pointer returned is good only until the next call or
    // the end of this object.
    m_pFileModel = reader.Read(path);
    if (!m_pFileModel)
        error = reader.Describe(path);
    return m_pFileModel.get();
}

const CDriveModel *CSimModels::FromCatalogue(const QString &folder, const QString &model, const QString &version,
                                             QString &error)
{
    // A folder given is loaded instead of the two usual places, not in addition to them.
    if (!folder.isEmpty()) {
        m_catalog.LoadFolder(folder);
    } else {
        // The program's user folder, whatever this program is called.
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString user = QDir(data).filePath(QString::fromUtf16(Profile::kCompany) + u'/'
                                                 + QString::fromUtf16(Profile::kApplication) + u"/models");
        m_catalog.LoadFolders({{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmora-models")),
                                ModelOrigin::plugin},
                               {user, ModelOrigin::user}});
    }
    const CDriveModel *found = m_catalog.Find(model, version);
    // The message names the folder searched, or describes the usual places when none was given.
    if (!found)
        error = QStringLiteral("no model %1 %2 in %3")
                    .arg(model, version,
                         folder.isEmpty() ? QStringLiteral("the plug-in's or the user's model folder") : folder);
    return found;
}
