#pragma once

#include "project/ProjectHistory.h"

#include <QString>

#include <memory>
#include <vector>

class CINV_Project;
class IItem;

// Snapshots taken from the open project and restored into it. A snapshot
// holds the whole tree; one of a drive restores that drive alone.
namespace ProjectSnapshots {

// A snapshot taken, renamed or deleted reaches the file with the next save,
// outside the undo history.
void MarkHistoryChanged(CINV_Project &project);

enum class TakeResult { taken, nameTaken, noName, notStored };
// A snapshot of drive (null: of the project) with the time and the user's name.
TakeResult Take(CINV_Project &project, const QString &name, const QString &note, const IItem *drive);

// Whether the project holds any of the snapshot's drives, so that a restore has something to set.
bool HasRestorableDrive(CINV_Project &project, const Snapshot &snapshot);
// What restoring the snapshot would change: before is now, after the snapshot.
std::vector<JournalChange> RestoreReport(CINV_Project &project, const Snapshot &snapshot);
// The snapshot's values and versions back in its drives (those of the
// project's drives that it holds), as one step of the undo history. False,
// with nothing changed, when none of its drives is in the project.
bool Restore(CINV_Project &project, const Snapshot &snapshot);

// A tree the project file holds (a snapshot's, a save's) as a project of its
// own, read by the same plug-in as like; null when it does not load.
std::unique_ptr<CINV_Project> ProjectOfTree(const CINV_Project &like, const QByteArray &tree);

} // namespace ProjectSnapshots
