/*
 * Compares English and Korean string tables, once for the shell's resource bundles and once for
 * the plug-in's folders. The suite setup mounts the two bundles, then the fixture of each test
 * reads both tables of its pair into maps keyed by ID. Three tests compare or scan those maps. The
 * last goes back to the folders, because a merged map can't show which file an ID came from.
 */
#include "pellux/Utils.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QResource>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The placeholders a text takes, in sorted order: %1, %2, %d, %s, ...
QStringList placeholders(const QString &text)
{
    // The %% branch consumes an escaped percent sign whole: "5%%d" gives "%%", not a false "%d".
    // Digits are taken greedily, so %10 is one placeholder and not %1.
    static const QRegularExpression pattern(QStringLiteral("%(\\d+|[sdux]|%)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured(0));
    // Sorting lets a translation reorder its arguments: "%2 of %1" equals "%1 / %2". Repeats stay,
    // so using %1 twice differs from using it once.
    found.sort();
    return found;
}

// A pair of string tables that must hold the same IDs: the shell's bundles,
// and the plug-in's own tables beside it.
struct TablePair
{
    const char *name;
    QString (*english)();
    QString (*korean)();
};

QString inBin(const char *folder)
{
    return TestEnvironment::binDir() + u'/' + QString::fromUtf8(folder);
}

const TablePair kTables[] = {
    {"shell", [] { return QStringLiteral(":/parity-en/strings"); },
     [] { return QStringLiteral(":/parity-ko/strings"); }},
    {"plugin", [] { return inBin("velmora-strings/en"); }, [] { return inBin("velmora-strings/ko"); }},
};

void PrintTo(const TablePair &param, std::ostream *out)
{
    *out << param.name;
}

class BundleParityTest : public ::testing::TestWithParam<TablePair>
{
protected:
    // Separate roots keep the bundles apart. This must run before a fixture is built, since its
    // fields read from these roots.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(QResource::registerResource(TestEnvironment::binDir() + QStringLiteral("/MainRes.rcc"),
                                                QStringLiteral("/parity-en")));
        ASSERT_TRUE(QResource::registerResource(TestEnvironment::binDir() + QStringLiteral("/MainRes_Kor.rcc"),
                                                QStringLiteral("/parity-ko")));
    }
    const QMap<unsigned, QString> english = Utils::ReadStringTable(GetParam().english());
    const QMap<unsigned, QString> korean = Utils::ReadStringTable(GetParam().korean());
};

TEST_P(BundleParityTest, BothBundlesHoldTheSameIds)
{
    // Two empty maps would compare equal, so a table that failed to load must stop the test here.
    ASSERT_FALSE(english.isEmpty());
    EXPECT_EQ(english.keys(), korean.keys());
    for (unsigned id : english.keys())
        EXPECT_TRUE(korean.contains(id)) << "Korean lacks " << id;
    for (unsigned id : korean.keys())
        EXPECT_TRUE(english.contains(id)) << "English lacks " << id;
}

TEST_P(BundleParityTest, TextsTakeTheSameArguments)
{
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        // An ID without a Korean text is left to the ID test; value() would give an empty string
        // and report a misleading mismatch.
        if (!korean.contains(it.key()))
            continue;
        EXPECT_EQ(placeholders(it.value()), placeholders(korean.value(it.key())))
            << "string " << it.key() << ": " << it.value().toStdString();
    }
}

TEST_P(BundleParityTest, NoTextIsEmpty)
{
    for (const auto *table : {&english, &korean}) {
        for (auto it = table->cbegin(); it != table->cend(); ++it)
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << "string " << it.key();
    }
}

// A table is read into one map, where an ID in two files would quietly lose
// one of its texts: each file is read alone here.
TEST_P(BundleParityTest, NoIdStandsInTwoFiles)
{
    for (const QString &folder : {GetParam().english(), GetParam().korean()}) {
        // Starts afresh for each folder, since an ID is expected once per language.
        QMap<unsigned, QString> fileOf;
        const QDir dir(folder);
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        for (const QString &name : files) {
            QTemporaryDir alone;
            ASSERT_TRUE(QFile::copy(dir.filePath(name), alone.filePath(name)));
            const QMap<unsigned, QString> table = Utils::ReadStringTable(alone.path());
            for (auto it = table.cbegin(); it != table.cend(); ++it) {
                EXPECT_FALSE(fileOf.contains(it.key()))
                    << "string " << it.key() << " in " << qPrintable(fileOf.value(it.key())) << " and "
                    << qPrintable(name) << " of " << qPrintable(folder);
                // Replaces the earlier file, so an ID in a, b and c is reported as a with b, then
                // b with c.
                fileOf.insert(it.key(), name);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, BundleParityTest, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TablePair> &info) { return info.param.name; });
} // namespace
