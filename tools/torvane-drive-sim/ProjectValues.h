#pragma once

#include "dump/DriveDumpReader.h"

#include <QString>

#include <optional>

// The reasons a dump is refused, from the plug-in's English table beside the program.
CDriveDumpReader::TextSource DumpTexts();

// The model, version and values of one drive of a project file, read with
// the core plug-in beside the program; the first drive when name is empty.
// The plug-in writes the drive as a dump, which is read back: a project's
// drive and its dump file give the simulator the same values.
// Nothing, with the reason in error, when the file or the drive cannot be read.
std::optional<DriveDumpContent> ReadProjectDrive(const QString &path, const QString &name, QString &error);
