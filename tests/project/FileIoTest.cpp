/*
 * Tests how FileIo replaces a file through a temporary beside it: which leftovers of earlier saves
 * it clears away, how long its temporary names get, and what the check before a save reports. The
 * tests set up real links, FIFOs, locks and permissions in a temporary folder, call FileIo in this
 * process and then compare contents and listings. Locks taken through CSharedFile play the part of
 * another user of the file and last as long as their variables.
 */
#include "project/FileIo.h"

#include "framework/Exceptions.h"
#include "project/SharedFile.h"
#include "support/FileBytes.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileIoTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QString write(const QString &path, const QByteArray &bytes) { return FileBytes::write(path, bytes); }

    static QByteArray read(const QString &path) { return FileBytes::read(path); }

    QStringList files() const
    {
        // QDir::System is needed to list FIFOs, which would otherwise escape the counts.
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Turns an exception into a value for tables: none means that work() returned normally.
    // Exceptions of other types pass through and fail the test.
    static CFileException::Cause failure(const std::function<void()> &work)
    {
        try {
            work();
        } catch (const CFileException &e) {
            return e.m_cause;
        }
        return CFileException::none;
    }

    QTemporaryDir m_dir;
};

TEST_F(FileIoTest, ReplaceRemovesOnlyStaleTemporariesOfItsOwnTarget)
{
    const QString target = write(path(QStringLiteral("p.vmproj")), "old");
    const QString outside = write(path(QStringLiteral("outside")), "keep");
    // TemporaryPrefix gives a bare file name, so it is joined to the folder here. Each name below
    // that starts with ours looks like a temporary of p.vmproj, and only the kind of file or a
    // lock sets it apart from the stale one.
    const QString ours = path(FileIo::TemporaryPrefix(target));
    const QString stale = write(ours + QStringLiteral("stale"), QByteArray(4096, 's'));
    const QString live = write(ours + QStringLiteral("live"), "being written");
    const QString hardLink = ours + QStringLiteral("linked");
    // The hard link is a regular file that shares its data with outside, so writing to or
    // truncating it would damage a file that has nothing to do with the save.
    ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QString symLink = ours + QStringLiteral("symlink");
    ASSERT_TRUE(QFile::link(outside, symLink));
    const QString fifo = ours + QStringLiteral("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Carries the prefix of another target, q.vmproj, while the next file has p.vmproj in its name
    // but not the current prefix. Neither may be removed.
    const QString otherTarget = write(path(FileIo::TemporaryPrefix(path(QStringLiteral("q.vmproj"))) + u'x'), "q");
    const QString oldStyle = write(path(QStringLiteral("p.vmproj.~save1x")), "x");
    // A save in progress holds its temporary under the exclusive lock.
    const auto saving = CSharedFile::OpenExclusiveWrite(live, CSharedFile::openExisting);

    FileIo::ReplaceAtomically(target, "new");

    EXPECT_EQ(read(target), "new");
    EXPECT_FALSE(QFileInfo::exists(stale));
    // exists() follows a symbolic link and would report on outside, so isSymLink() is asked first
    // about the link itself.
    for (const QString &kept : {live, hardLink, symLink, fifo, otherTarget, oldStyle})
        EXPECT_TRUE(QFileInfo(kept).isSymLink() || QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_EQ(read(outside), "keep");
    EXPECT_EQ(read(live), "being written");
    // The target, outside and the six kept files make 8; one more would be a temporary left by
    // this save.
    EXPECT_EQ(files().size(), 8) << files().join(u' ').toStdString();
}

TEST_F(FileIoTest, TemporaryNamesStayShortBesideTheLongestNames)
{
    // 255 bytes is the longest name a Linux file system takes; a Korean
    // syllable takes three of them.
    QStringList names;
    // ".vmproj" has 7 characters, so each name is exactly length bytes long, from 244 up to the
    // limit. A temporary name formed by adding to the longest ones would not fit.
    for (int length = 244; length <= 255; ++length)
        names << QString(length - 7, u'a') + QStringLiteral(".vmproj");
    // 85 syllables of three bytes are 255 bytes in only 85 characters, which catches a limit
    // counted in characters.
    names << QString(85, u'한');
    for (const QString &name : names) {
        const QString target = path(name);
        ASSERT_LE(QFile::encodeName(name).size(), 255);
        // The first call creates the target and the second replaces an existing one.
        FileIo::ReplaceAtomically(target, "first");
        FileIo::ReplaceAtomically(target, "second");
        EXPECT_EQ(read(target), "second") << name.size();
        EXPECT_LT(FileIo::TemporaryPrefix(target).size(), 32);
        EXPECT_EQ(files(), QStringList{name});
        // The listing above must hold a single name, so the target goes before the next round.
        QFile::remove(target);
    }
}

TEST_F(FileIoTest, CheckReplaceableSaysWhatASaveWouldMeetAndChangesNothing)
{
    const QString existing = write(path(QStringLiteral("existing.vmproj")), "old");
    const QString readOnly = write(path(QStringLiteral("readonly.vmproj")), "old");
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner));
    const QString held = write(path(QStringLiteral("held.vmproj")), "old");
    // Must stay in scope until the loop is over, or the held case would find the file free.
    const auto hold = CSharedFile::OpenHold(held);
    const struct
    {
        const char *what;
        QString target;
        CFileException::Cause cause;
    } cases[] = {
        {"missing", path(QStringLiteral("new.vmproj")), CFileException::none},
        {"existing", existing, CFileException::none},
        {"read-only", readOnly, CFileException::accessDenied},
        {"held", held, CFileException::sharingViolation},
        {"name too long", path(QString(256, u'n')), CFileException::badPath},
        {"missing folder", path(QStringLiteral("none/new.vmproj")), CFileException::fileNotFound},
    };
    // Taken when all files exist, so that a probe file left by a check would show up as a
    // difference.
    const QStringList before = files();
    for (const auto &c : cases) {
        EXPECT_EQ(failure([&] { FileIo::CheckReplaceable(c.target); }), c.cause) << c.what;
        EXPECT_EQ(files(), before) << c.what;
    }
    for (const QString &old : {existing, readOnly, held})
        EXPECT_EQ(read(old), "old");
}

} // namespace
