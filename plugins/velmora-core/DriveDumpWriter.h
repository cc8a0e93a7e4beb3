#pragma once

#include "DriveDumpContent.h"

#include <QByteArray>
#include <QString>

class CDriveItem;

// Writes drive dump files (docs/file-formats.md, "Drive dump files"), the
// drive backups that CItemCreator::CreateDriveFromDump reads.
class CDriveDumpWriter
{
public:
    // The drive's name, model, version and every value it holds.
    static DriveDumpContent ContentOf(const CDriveItem &drive);
    // Empty, with the reason, when a text or a count does not fit the format.
    static QByteArray Encode(const DriveDumpContent &content, QString &error);
    // Through a temporary file beside the target, so a failed write leaves
    // an existing file as it was.
    static bool Write(const CDriveItem &drive, const QString &path, QString &error);
};
