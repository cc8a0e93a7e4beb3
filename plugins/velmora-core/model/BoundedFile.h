#pragma once

#include <QByteArray>
#include <QString>

// A data file of the plug-in read whole (a drive model, a drive dump): what is
// no regular file is refused before it is opened, as a FIFO would block the
// open and a device may never end, and no more than the limit is read,
// whatever size the file reports.
namespace BoundedFile {
enum class Outcome { read, notAFile, notOpened, tooLarge };
// bytes: the file's bytes once read; error: the system's text when not opened.
Outcome Read(const QString &path, qint64 limit, QByteArray &bytes, QString &error);
} // namespace BoundedFile
