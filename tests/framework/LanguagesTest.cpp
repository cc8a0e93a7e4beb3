/*
 * Checks that the language names offered follow from the bundle files in a folder, first with
 * temporary folders filled from a table, then with the build's own bin folder.
 */
#include "framework/Languages.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LanguagesTest, TheListOffersEachLanguageWhoseBundleIsInTheFolderInOrder)
{
    const struct
    {
        const char *name;
        QStringList bundles;
        QStringList expected;
    } cases[] = {
        {"both",
         {QStringLiteral("MainRes_Kor.rcc"), QStringLiteral("MainRes.rcc")},
         {QStringLiteral("English"), QStringLiteral("Korean")}},
        {"English only", {QStringLiteral("MainRes.rcc")}, {QStringLiteral("English")}},
        {"Korean only", {QStringLiteral("MainRes_Kor.rcc")}, {QStringLiteral("Korean")}},
        {"a folder of that name is no bundle", {QStringLiteral("MainRes.rcc/")}, {}},
        {"none", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        // A trailing slash in the table asks for a folder instead of an empty file: "MainRes.rcc/"
        // loses its last character and becomes a folder called MainRes.rcc.
        for (const QString &bundle : c.bundles) {
            if (bundle.endsWith(u'/'))
                QDir(folder.path()).mkdir(bundle.chopped(1));
            else
                QFile(folder.filePath(bundle)).open(QIODevice::WriteOnly);
        }
        // GetLanguageList appends, so the entry already there must survive. With both bundles the
        // result is before, English, Korean, although the Korean file was made first.
        QStringList list{QStringLiteral("before")};
        Languages::GetLanguageList(folder.path(), list);
        EXPECT_EQ(list, QStringList{QStringLiteral("before")} + c.expected);
    }
}

TEST(LanguagesTest, TheBuildOffersEnglishAndKorean)
{
    QStringList list;
    Languages::GetLanguageList(TestEnvironment::binDir(), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("English"), QStringLiteral("Korean")}));
}
