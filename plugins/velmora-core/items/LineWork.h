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
// The drive as a run takes it: its settings, its model and every value the
// project holds for it.
LineDrive ToLineDrive(const CDriveItem &drive);
std::vector<LineDrive> ToLineDrives(const std::vector<CDriveItem *> &drives);
// How many TCP drives a run reaches at once, as the option page says.
int ParallelDrives();
// Puts every value read into its drive, all as one step of the project's
// history; the drives whose read did not finish keep their values. The
// number of drives read.
int ApplyRead(DriveContext &context, const IItem &project, const std::vector<CDriveItem *> &drives,
              const std::vector<LineDriveResult> &results);
// The record of a read or a write over the line, for the project's history:
// who ran it where and, per drive, its connection, what answered and each
// value read into the project (project value before, drive's after) or
// written (drive's value before, the project's after) with what came of it.
CommissioningRecord RecordOf(const DriveContext &context, const CLineRun &run, const std::vector<CDriveItem *> &drives);
// Adds the record to the open project's history; false when it takes none.
bool KeepRecord(const DriveContext &context, const CommissioningRecord &record);
// Why the drive's part of the run failed, in the user's words.
QString FaultText(const DriveContext &context, LinkFault fault, int exception);
} // namespace LineWork
