/*
 * Checks that the manager loads and registers just those control files whose class is not yet
 * registered. The tests copy small control files into a temporary program folder under the names
 * from the control table, run RegisterAll or Register, and look at two results: the notes that
 * loaded controls leave in the settings, and the ProgID found for a class ID. Both the notes and
 * the settings are cleared around each test, as they outlast a manager object.
 */
#include "components/OCXManager.h"

#include "components/ComponentRegistry.h"
#include "components/ControlTable.h"
#include "support/PromptFixture.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString text(std::u16string_view view)
{
    return QString::fromUtf16(view.data(), view.size());
}

QString fileOfRow(int row)
{
    // Rows are counted from 1 and the table from 0, so row 3 is element 2; row 0 is not a valid
    // argument here.
    return text(Controls::kTable[size_t(row - 1)].file);
}

QString clsidOfRow(int row)
{
    return text(Controls::kTable[size_t(row - 1)].clsid);
}

QString progIdOfRow(int row)
{
    return text(Controls::kTable[size_t(row - 1)].progId);
}

QStringList noted(const QString &what)
{
    // A key that was never written gives an empty list, which the tests read as no control loaded
    // or registered.
    return QSettings().value(QStringLiteral("ControlFixture/") + what).toStringList();
}

class OCXManagerTest : public PromptFixture
{
protected:
    void SetUp() override
    {
        PromptFixture::SetUp();
        // Clears what an aborted run may have left behind, after the base fixture is set up;
        // TearDown goes in reverse order.
        QSettings().clear();
    }
    void TearDown() override
    {
        QSettings().clear();
        PromptFixture::TearDown();
    }

    // A control file in the program folder under the given name.
    void install(const QString &fileName, const QString &kind = QStringLiteral("registering"))
    {
        const QString fixture = QStringLiteral(TEST_CONTROLS_DIR "/test_control_%1.ocx").arg(kind);
        // QFile::copy does not overwrite, so installing the same name twice in one test fails
        // here.
        ASSERT_TRUE(QFile::copy(fixture, path(fileName))) << qPrintable(fileName);
    }
    void installAllRows()
    {
        for (int row = 1; row <= int(Controls::kTable.size()); ++row)
            install(fileOfRow(row));
    }
    static void registerRowsExcept(int missingRow)
    {
        // Rows start at 1, so passing 0 leaves none out.
        for (int row = 1; row <= int(Controls::kTable.size()); ++row) {
            if (row != missingRow)
                ComponentRegistry::RegisterClass(clsidOfRow(row), progIdOfRow(row));
        }
    }
    // A new manager for each call acts like a new program start, with no memory of the previous
    // run.
    void registerAll() { COCXManager(m_folder.path()).RegisterAll(); }
};
} // namespace

TEST_F(OCXManagerTest, WhenEveryControlIsRegisteredNoFileIsLoaded)
{
    installAllRows();
    registerRowsExcept(0);
    registerAll();
    EXPECT_TRUE(noted(QStringLiteral("Loaded")).isEmpty());
}

TEST_F(OCXManagerTest, OnlyTheMissingRowsFileIsLoadedAndRegistered)
{
    installAllRows();
    registerRowsExcept(3);
    registerAll();
    EXPECT_EQ(noted(QStringLiteral("Loaded")), QStringList{QStringLiteral("FPSPR70.ocx")});
    EXPECT_EQ(noted(QStringLiteral("Registered")), QStringList{QStringLiteral("FPSPR70.ocx")});
    EXPECT_EQ(ComponentRegistry::ProgIDFromCLSID(clsidOfRow(3)), QStringLiteral("FPSpreadADO.fpSpread"));
}

TEST_F(OCXManagerTest, MissingFilesAreSkippedSilentlyAndTheRestRegistered)
{
    install(fileOfRow(5));
    registerAll();
    EXPECT_EQ(noted(QStringLiteral("Loaded")), QStringList{fileOfRow(5)});
    // A row must lack a ProgID exactly when it is not row 5, the one file present.
    for (int row = 1; row <= int(Controls::kTable.size()); ++row)
        EXPECT_EQ(ComponentRegistry::ProgIDFromCLSID(clsidOfRow(row)).isEmpty(), row != 5) << row;
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(OCXManagerTest, RegistrationRunsAgainAtTheNextStartOnlyForWhatIsStillMissing)
{
    installAllRows();
    registerAll();
    EXPECT_EQ(noted(QStringLiteral("Registered")).size(), qsizetype(Controls::kTable.size()));
    // Drops the notes but not the registrations, so a file loaded by the second run would stand
    // out.
    QSettings().remove(QStringLiteral("ControlFixture"));
    registerAll();
    EXPECT_TRUE(noted(QStringLiteral("Loaded")).isEmpty());
}

TEST_F(OCXManagerTest, AFileWithoutTheEntryIsLoadedAndLeftUnregistered)
{
    // This kind loads but offers nothing to register with, so it is noted as loaded and its class
    // stays unknown.
    install(fileOfRow(1), QStringLiteral("silent"));
    registerAll();
    EXPECT_EQ(noted(QStringLiteral("Loaded")), QStringList{fileOfRow(1)});
    EXPECT_TRUE(noted(QStringLiteral("Registered")).isEmpty());
    EXPECT_TRUE(ComponentRegistry::ProgIDFromCLSID(clsidOfRow(1)).isEmpty());
    EXPECT_TRUE(m_prompts.shown().isEmpty());
}

TEST_F(OCXManagerTest, AnyProgIdCountsAsRegistered)
{
    install(fileOfRow(1));
    // The name differs from the one in the table; that the class ID has a ProgID at all is enough
    // to skip the file.
    ComponentRegistry::RegisterClass(clsidOfRow(1), QStringLiteral("Some.OtherName"));
    registerAll();
    EXPECT_FALSE(noted(QStringLiteral("Loaded")).contains(fileOfRow(1)));
}

TEST_F(OCXManagerTest, FilesOutsideTheProgramFolderAreNeverLoaded)
{
    // One beside the program folder, reachable by a relative name, and one
    // in the working directory.
    install(QStringLiteral("outside.ocx"));
    const QString programFolder = path(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(programFolder));
    install(fileOfRow(2));
    const QString previous = QDir::currentPath();
    // Now both files could be found: the first through the parent of the program folder, the
    // second by its bare name in the working directory.
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    COCXManager manager(programFolder);
    manager.Register(QStringLiteral("../outside.ocx"));
    manager.Register(fileOfRow(2));
    // The working directory belongs to the whole process, so it is restored before the check and
    // later tests are not affected.
    QDir::setCurrent(previous);
    EXPECT_TRUE(noted(QStringLiteral("Loaded")).isEmpty());
}
