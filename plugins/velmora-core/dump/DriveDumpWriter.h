#pragma once

#include "dump/DriveDumpContent.h"

#include <QByteArray>
#include <QString>

struct DriveState;

// Writes drive dump files (docs/file-formats.md, "Drive dump files"), the
// drive backups that CItemCreator::CreateDriveFromDump reads.
class CDriveDumpWriter
{
public:
    // The drive's name, model, version and every value it holds, in every
    // group: also those the model hides or lacks.
    static DriveDumpContent ContentOf(const QString &name, const DriveState &drive);
    // Empty, with the reason, when a text or a count does not fit the format.
    static QByteArray Encode(const DriveDumpContent &content, QString &error);
};
