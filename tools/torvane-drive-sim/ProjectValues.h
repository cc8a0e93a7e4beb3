#pragma once

#include "dump/DriveDumpContent.h"

#include <QString>

#include <optional>

// The model, version and values of one drive of a project file, read with
// the core plug-in beside the program; the first drive when name is empty.
// Nothing, with the reason in error, when the file or the drive cannot be read.
std::optional<DriveDumpContent> ReadProjectDrive(const QString &path, const QString &name, QString &error);
