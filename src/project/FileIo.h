#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QFile;

// Whole-file reads and writes of the workspace container; every failure is a
// CFileException (framework/Exceptions.h) with errno and the path.
namespace FileIo {

// At most maxSize bytes from the current position of an open file.
QByteArray ReadUpTo(QFile &file, qint64 maxSize);

// Creates or truncates a file in place and writes bytes into it; a failed
// write removes the file. A symbolic link at the path is refused (badPath),
// so the write cannot land elsewhere.
void WriteLocal(const QString &path, QByteArrayView bytes);

// Writes bytes to a new file beside path and renames it over path, so a
// failure leaves the old file as it was. An existing target is taken under
// the exclusive lock first: a file that someone holds fails with
// sharingViolation, a read-only one with accessDenied. A symbolic link is
// followed; the file it points to is replaced.
void ReplaceAtomically(const QString &path, QByteArrayView bytes);

} // namespace FileIo
