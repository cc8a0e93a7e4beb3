#pragma once

#include "link/LineRun.h"

#include "host/CommissioningRecord.h"

#include <QString>

#include <vector>

class CDriveItem;
class IItem;
struct DriveContext;

// What the line's commands need of the project's drives and give back to
// them, without a window: which drives take part, the run's view of each,
// and the values read put into the project.
namespace LineWork {
// The project's drives that have connection settings of their own and a
// model; the others are not on the line.
std::vector<CDriveItem *> DrivesOf(const IItem &project);
// The drives as a run takes them: settings, model and the project's values.
std::vector<LineDrive> ToLineDrives(const std::vector<CDriveItem *> &drives);
// Puts every value read into its drive, all as one step of the project's
// history; the drives whose read did not finish keep their values. The
// number of drives read.
int ApplyRead(DriveContext &context, const IItem &project, const std::vector<CDriveItem *> &drives,
              const std::vector<LineDriveResult> &results);
// Adds the record of a run (LineProject::RecordOf) to the open project's
// history, which adds the time, the user and the computer; false when it
// takes none.
bool KeepRecord(const DriveContext &context, const CommissioningRecord &record);
// Why the drive's part of the run failed, in the user's words.
QString FaultText(const DriveContext &context, LinkFault fault, int exception);
} // namespace LineWork
