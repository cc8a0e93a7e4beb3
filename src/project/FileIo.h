#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

class CSharedFile;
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

// Writes bytes to a temporary file beside path, syncs it, renames it over
// path and syncs the folder, so a failure or a power loss leaves the old file
// as it was. An existing target is taken under the exclusive lock first: a
// file that someone holds fails with sharingViolation, a read-only one with
// accessDenied; what is no regular file (a folder, a device, a FIFO) with
// accessDenied too. A symbolic link is followed: the file it names is
// replaced and the link stays; a link that names no file fails with badPath.
// A failure before the rename leaves the old file byte for byte; when only
// the folder's sync after the rename fails, CFolderSyncException says that
// the new file is in place. Temporaries that an earlier save of the same target left behind
// (killed, power lost) are removed first; one that is still being written is
// locked and stays.
void ReplaceAtomically(const QString &path, QByteArrayView bytes);
// The same with the bytes given as pieces, written one after the other.
// held, when given, is the caller's open hold on the target (CFileLock): its
// shared lock is made the exclusive one for the replace instead of a new open
// taking it, and it is shared again when the replace fails, so no other
// program can take the file in between.
void ReplaceAtomically(const QString &path, const std::vector<QByteArrayView> &pieces, CSharedFile *held = nullptr);

// Throws what ReplaceAtomically would throw before it writes anything: the
// target is held or read-only, its folder takes no new file, or a missing
// target's name is one the file system refuses. Leaves nothing behind and
// never changes an existing target.
void CheckReplaceable(const QString &path);

// How the name of every save temporary beside target begins: short whatever
// the length of target's name, and the same for every save of that target.
QString TemporaryPrefix(const QString &target);

} // namespace FileIo
