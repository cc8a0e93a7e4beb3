#pragma once

#include "link/LineRun.h"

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
// Why the drive's part of the run failed, in the user's words.
QString FaultText(const DriveContext &context, LinkFault fault, int exception);
} // namespace LineWork
