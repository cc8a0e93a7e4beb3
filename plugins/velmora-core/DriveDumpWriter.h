#pragma once

#include "DriveDumpContent.h"

#include <QByteArray>
#include <QString>

class CDriveItem;
class IAppImpl;

// Writes drive dump files (docs/file-formats.md, "Drive dump files"), the
// drive backups that CItemCreator::CreateDriveFromDump reads.
class CDriveDumpWriter
{
public:
    // The drive's name, model, version and every value it holds.
    static DriveDumpContent ContentOf(const CDriveItem &drive);
    // Empty, with the reason, when a text or a count does not fit the format.
    static QByteArray Encode(const DriveDumpContent &content, QString &error);
    // Through the host's file writing (IAppImpl::WriteFile), so a failed
    // write leaves an existing file as it was. False with the reason also
    // when the file was written but its folder could not be synced.
    static bool Write(const CDriveItem &drive, const QString &path, IAppImpl &host, QString &error);
};
