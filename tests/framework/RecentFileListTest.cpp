/*
 * Checks the recent file list in memory and in QSettings. Add puts a path in front, Remove closes
 * the gap, and WriteList and ReadList carry the entries to and from numbered keys. Lists here have
 * three slots, and an unused slot reads as an empty string, so GetSize tells the number of slots
 * and not of paths.
 */
#include "framework/RecentFileList.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

namespace {
const QString kSection = QStringLiteral("Recent Project List");
const QString kFormat = QStringLiteral("Project%d");

class RecentFileListTest : public ::testing::Test
{
protected:
    // Written entries outlive a test in the settings, so the section is cleared before each one.
    void SetUp() override { QSettings().remove(kSection); }
    // Three slots, and display names of at most 30 characters. With 0 as the first argument, entry
    // 0 is stored as Project1.
    CRecentFileList list{0, kSection, kFormat, 3, 30};
};

TEST_F(RecentFileListTest, MostRecentFirstAndReaddedPathMovesToTop)
{
    list.Add(QStringLiteral("/p/a.vmproj"));
    list.Add(QStringLiteral("/p/b.vmproj"));
    list.Add(QStringLiteral("/p/c.vmproj"));
    // The list is c, b, a before this call and a, c, b after it.
    list.Add(QStringLiteral("/p/a.vmproj"));
    EXPECT_EQ(list[0], QStringLiteral("/p/a.vmproj"));
    EXPECT_EQ(list[1], QStringLiteral("/p/c.vmproj"));
    EXPECT_EQ(list[2], QStringLiteral("/p/b.vmproj"));
    list.Add(QStringLiteral("/p/d.vmproj")); // the oldest falls off
    EXPECT_EQ(list[2], QStringLiteral("/p/c.vmproj"));
    EXPECT_EQ(list.GetSize(), 3);
}

// A re-added path that is not the oldest entry tells moving to the top apart
// from dropping the oldest: each fault leaves a different list. One letter
// per path, in the order added and in list order; '.' is an empty entry.
TEST_F(RecentFileListTest, ReaddedPathMovesAndOnlyANewPathDropsTheOldest)
{
    struct Case
    {
        const char *what;
        const char *added;
        const char *expected;
    };
    const Case cases[] = {
        {"middle entry moves up, nothing drops", "abcb", "bca"},
        {"newest entry stays where it is", "abcc", "cba"},
        {"re-added before the list is full", "aba", "ab."},
        {"new path drops the oldest", "abcd", "dcb"},
    };
    for (const Case &c : cases) {
        // A new list for each row, because paths of an earlier row would change the result. For
        // "abcb" the list is c, b, a after three calls, then b moves up and gives "bca".
        CRecentFileList fresh(0, kSection, kFormat, 3, 30);
        for (const QChar name : QString::fromLatin1(c.added))
            fresh.Add(QStringLiteral("/p/") + name);
        QString entries;
        for (int i = 0; i < fresh.GetSize(); ++i)
            entries += fresh[i].isEmpty() ? QStringLiteral(".") : fresh[i].section(u'/', -1);
        EXPECT_EQ(entries, QString::fromLatin1(c.expected)) << c.what;
    }
}

// The program may be started from another folder next time.
TEST_F(RecentFileListTest, APathIsStoredAbsoluteAndClean)
{
    list.Add(QStringLiteral("rel/./a.vmproj"));
    list.Add(QStringLiteral("/p/x/../b.vmproj"));
    EXPECT_EQ(list[0], QStringLiteral("/p/b.vmproj"));
    EXPECT_EQ(list[1], QDir::currentPath() + QStringLiteral("/rel/a.vmproj"));
    // The absolute spelling must match the entry made from "rel/./a.vmproj". If it counted as new,
    // the list would hold that file at both 0 and 2.
    list.Add(QDir::currentPath() + QStringLiteral("/rel/a.vmproj"));
    EXPECT_EQ(list[0], QDir::currentPath() + QStringLiteral("/rel/a.vmproj"));
    EXPECT_EQ(list[2], QString()) << "the same file under two spellings is one entry";
    list.WriteList();
    EXPECT_EQ(QSettings().value(kSection + QStringLiteral("/Project1")).toString(), list[0]);
}

TEST_F(RecentFileListTest, RemoveShiftsUpAndLeavesAnEmptyEntry)
{
    list.Add(QStringLiteral("/p/a.vmproj"));
    list.Add(QStringLiteral("/p/b.vmproj"));
    // Entry 0 is the newest path, b, so a moves up from entry 1.
    list.Remove(0);
    EXPECT_EQ(list[0], QStringLiteral("/p/a.vmproj"));
    EXPECT_TRUE(list[1].isEmpty());
    list.Remove(7); // out of range: nothing
    EXPECT_EQ(list[0], QStringLiteral("/p/a.vmproj"));
}

TEST_F(RecentFileListTest, WritesNumberedEntriesFromOneAndReadsThemBack)
{
    list.Add(QStringLiteral("/p/a.vmproj"));
    list.Add(QStringLiteral("/p/b.vmproj"));
    list.WriteList();
    QSettings settings;
    EXPECT_EQ(settings.value(kSection + QStringLiteral("/Project1")).toString(), QStringLiteral("/p/b.vmproj"));
    EXPECT_EQ(settings.value(kSection + QStringLiteral("/Project2")).toString(), QStringLiteral("/p/a.vmproj"));
    // The unused third slot leaves no key behind.
    EXPECT_FALSE(settings.contains(kSection + QStringLiteral("/Project3")));

    // A second list on the same section shows that the entries come from the settings and not from
    // the first object.
    CRecentFileList again(0, kSection, kFormat, 3, 30);
    again.ReadList();
    EXPECT_EQ(again[0], QStringLiteral("/p/b.vmproj"));
    EXPECT_EQ(again[1], QStringLiteral("/p/a.vmproj"));
    EXPECT_TRUE(again[2].isEmpty());
}

TEST_F(RecentFileListTest, DisplayNameFitsThirtyCharactersAndKeepsTheFileName)
{
    // This path has 58 characters. Its last part takes 16 with the slash, which leaves 14 for the
    // dots and whatever is kept of the start.
    list.Add(QStringLiteral("/home/engineer/projects/plant-north/line-3/conveyor.vmproj"));
    list.Add(QStringLiteral("/p/short.vmproj"));
    EXPECT_EQ(list.GetDisplayName(0), QStringLiteral("/p/short.vmproj"));
    const QString shortened = list.GetDisplayName(1);
    EXPECT_LE(shortened.size(), 30);
    EXPECT_TRUE(shortened.endsWith(QStringLiteral("/conveyor.vmproj"))) << shortened.toStdString();
    EXPECT_TRUE(shortened.contains(QStringLiteral("...")));
}
} // namespace
