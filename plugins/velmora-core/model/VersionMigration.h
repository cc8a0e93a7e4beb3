#pragma once

#include "model/DriveState.h"

#include "host/IVersionChange.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDriveModel;
class CModelCatalog;

// The move of a drive's values to another version of its model. A group is
// a parameter group when any version of the model in the catalogue has it;
// other groups (the drive's connection settings) move unchanged. A value of
// a parameter that both versions have is kept, clamped to the new range
// when outside it; the new version's other parameters get their defaults,
// and the parameters it lacks are dropped.
namespace VersionMigration {
// The versions of the model in the catalogue, oldest first.
QStringList Versions(const CModelCatalog &catalog, const QString &model);
// The version to offer for one the catalogue lacks: the newest that is not
// newer, or the oldest when every one is; null when it lacks the model.
const CDriveModel *Nearest(const CModelCatalog &catalog, const QString &model, const QString &version);
// Every parameter of the move: those of the new version in its order, then
// the dropped ones in the drive's order.
QList<VersionChangeStep> Plan(const DriveState &from, const CDriveModel &to, const CModelCatalog &catalog);
// The drive after the move.
DriveState Apply(const DriveState &from, const CDriveModel &to, const CModelCatalog &catalog);
} // namespace VersionMigration
