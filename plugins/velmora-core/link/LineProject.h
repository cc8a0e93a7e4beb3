#pragma once

#include "host/CommissioningRecord.h"
#include "link/LineRun.h"

class IDriveData;

// Between a project's drives and a line run: what a drive gives the run,
// and what a run leaves in the project's history. Through the contract's
// drive data, so the program and the command line share it.
namespace LineProject {
// The drive's own settings are stored (the connection dialog stores them all).
bool HasConnectionSettings(IDriveData &data);
// The drive with its stored settings over defaults and its values on the
// link; model null when the catalogue has none of the drive's.
LineDrive DriveOf(const QString &name, IDriveData &data, const CDriveModel *model, const ConnectionSettings &defaults);
// "host:port unit U" or "device unit U".
QString ConnectionText(const ConnectionSettings &settings);
// The values read that differ from the drive's project values, as ChangeOf takes them.
std::vector<LinkValue> ReadChanges(const LineDrive &drive, const LineDriveResult &result);
// The record of a read or a write; time, user and computer are left to the history.
CommissioningRecord RecordOf(const CLineRun &run);
} // namespace LineProject
