/*
 * Checks ApplyIntegrationFile, which reads a small XML record and either opens the project its
 * Path names or creates one from ProjectName, ModelID and Name. The tests write records into a
 * temporary folder, apply them to m_project and then compare the result (1 applied, 0 ignored),
 * the project's state, the messages caught by the scripted prompts and the tree rebuilds noted by
 * m_tree. The cases of a loop share these members, so a loop clears or replaces those whose
 * leftovers would falsify its checks. SetUp stops a test when the core plug-in gives no drive
 * factory.
 */
#include "app/IntegrationFile.h"

#include "framework/ScriptedPromptService.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "host/IAppFactory.h"
#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "resource.h"
#include "support/LoadedPlugin.h"
#include "support/QtPrinters.h"
#include "support/ShellStandIns.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace {
// The text goes in as it is, so a caller must escape & and < itself. An empty text gives
// "<Path></Path>", an element that is present but empty, which ApplyIntegrationFile treats
// differently from an absent one.
QString element(const char *name, const QString &text)
{
    const QString tag = QLatin1String(name);
    return u'<' + tag + u'>' + text + QStringLiteral("</") + tag + u'>';
}

class IntegrationFileTest : public ::testing::Test
{
protected:
    static CApplicationManager &plugins() { return LoadedPlugin::manager(); }
    static ProjectLinks links() { return LoadedPlugin::projectLinks(); }

    void SetUp() override
    {
        IAppFactory *factory = plugins().GetDriveFactory();
        ASSERT_NE(factory, nullptr) << "the core plug-in did not load";
        ASSERT_TRUE(m_folder.isValid());
        m_catalog = factory->GetModelCatalog();
        Prompt::install(&m_prompts);
        m_project = std::make_unique<CINV_Project>(links());
        m_project->attach(static_cast<IProjectOperation *>(&m_tree));
    }
    void TearDown() override
    {
        // The project goes first, while the prompts it may use are still installed; the pointer to
        // m_prompts is withdrawn before the fixture's members are destroyed.
        m_project.reset();
        Prompt::install(nullptr);
    }

    QString path(const QString &name) const { return m_folder.filePath(name); }
    QString write(const QByteArray &content)
    {
        // The counter gives in-1.xml, in-2.xml and so on, so the records of one test do not
        // overwrite each other.
        const QString file = path(QStringLiteral("in-%1.xml").arg(++m_nFiles));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return file;
    }
    QString fifo() const
    {
        // Opening a FIFO for reading waits until some process opens it for writing, and none does
        // here. encodeName gives the path in the bytes the system call takes.
        const QString file = path(QStringLiteral("fifo.xml"));
        EXPECT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        return file;
    }
    QString writeRoot(const QString &children)
    {
        return write((QStringLiteral("<IntProjData>") + children + QStringLiteral("</IntProjData>")).toUtf8());
    }
    // A project file made by the program itself.
    QString existingProject(const QString &name)
    {
        const QString file = path(name + QStringLiteral(".vmproj"));
        // A project object of its own writes the file and is gone on return, so m_project starts
        // without a trace of it. Messages of the creation are cleared, as the tests look at those
        // of ApplyIntegrationFile alone.
        CINV_Project maker(links());
        const ProjectCreateInfo info{name, file, QStringLiteral("Existing"), QStringLiteral("K240"),
                                     QStringLiteral("1.6")};
        EXPECT_EQ(maker.Create(info), 1);
        m_prompts.clear();
        return file;
    }
    IItem *firstDrive() const
    {
        // Null both without a project and for a project without drives, so that tests can assert
        // on it before they use the drive.
        IItem *project = m_project->GetProjectItem();
        return project && !project->GetChildren().isEmpty() ? project->GetChildren().first() : nullptr;
    }
    QString ignoredMessage(unsigned id, const QString &file, const QString &detail) const
    {
        return Utils::LoadStringW(id).arg(file, detail);
    }

    QTemporaryDir m_folder;
    CScriptedPromptService m_prompts;
    TreeStandIn m_tree;
    IModelCatalog *m_catalog = nullptr;
    std::unique_ptr<CINV_Project> m_project;
    int m_nFiles = 0;
};

TEST_F(IntegrationFileTest, AMissingProjectFileIsCreatedFromTheRecord)
{
    struct Case
    {
        QString modelId;
        QString model;
        QString version;
    };
    // ModelID is split at underscores: "K240_1.6" gives model K240 and version 1.6, and
    // "_K240__1.5_" leaves K240 and 1.5 out of five pieces.
    const Case cases[] = {
        {QStringLiteral("K240_1.6"), QStringLiteral("K240"), QStringLiteral("1.6")},
        {QStringLiteral("K280_2.0"), QStringLiteral("K280"), QStringLiteral("2.0")},
        // Empty pieces are dropped and blanks trimmed.
        {QStringLiteral("_K240__1.5_"), QStringLiteral("K240"), QStringLiteral("1.5")},
        {QStringLiteral(" K280 _ 2.1 "), QStringLiteral("K280"), QStringLiteral("2.1")},
    };
    for (const Case &c : cases) {
        m_prompts.clear();
        m_tree.rebuilt.clear();
        // m_nFiles is the number of records written so far: new-0.vmproj goes with in-1.xml,
        // new-1.vmproj with in-2.xml. With one name for all, the second case would find the file
        // and open it instead of creating it.
        const QString target = path(QStringLiteral("new-%1.vmproj").arg(m_nFiles));
        const QString file = writeRoot(element("Path", target) + element("ProjectName", QStringLiteral("Alpha"))
                                       + element("ModelID", c.modelId) + element("Handle", QStringLiteral("0x1F"))
                                       + element("Name", QStringLiteral("Pump")));
        // m_project is not replaced between the cases, so from the second on the record is applied
        // while the project of the case before is open.
        EXPECT_EQ(ApplyIntegrationFile(file, *m_project, &m_tree), 1);
        EXPECT_TRUE(m_prompts.messageTexts().isEmpty()) << m_prompts.messageTexts().join(u'|').toStdString();
        ASSERT_NE(firstDrive(), nullptr) << c.modelId.toStdString();
        EXPECT_EQ(m_project->GetProjectName(), QStringLiteral("Alpha"));
        EXPECT_EQ(m_project->GetProjectPath(), target);
        EXPECT_EQ(firstDrive()->GetName(), QStringLiteral("Pump"));
        const IModelDescription *model = firstDrive()->GetDriveData()->GetModelInfo();
        EXPECT_EQ(model->GetModel(), c.model);
        EXPECT_EQ(model->GetVersion(), c.version);
        EXPECT_TRUE(QFile::exists(target)) << "the initial write";
        EXPECT_EQ(m_tree.rebuilt, QList<IItem *>{m_project->GetProjectItem()});
    }
}

TEST_F(IntegrationFileTest, OrderAttributesAndOtherElementsDoNotMatterAndTextsKeepTheirLetters)
{
    const QString target = path(QStringLiteral("korean.vmproj"));
    // Name comes ahead of Path, an unknown element ahead of both, and the root and Path carry
    // attributes. The reader must also decode the entity for the ampersand and keep the Korean
    // letters of the UTF-8 text.
    const QString file = write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                              "<IntProjData version=\"2\"><Other/><Name>펌프</Name>"
                                              "<ModelID>K240_1.6</ModelID><ProjectName>시험 &amp; 검사</ProjectName>"
                                              "<Path kind=\"file\">%1</Path></IntProjData>")
                                   .arg(target)
                                   .toUtf8());
    ApplyIntegrationFile(file, *m_project, &m_tree);
    EXPECT_EQ(m_project->GetProjectName(), QStringLiteral("시험 & 검사"));
    ASSERT_NE(firstDrive(), nullptr);
    EXPECT_EQ(firstDrive()->GetName(), QStringLiteral("펌프"));
}

TEST_F(IntegrationFileTest, AnEmptyPathCreatesTheProjectWithoutAFile)
{
    // Path is there but empty, which is not the same as absent: a project is created and stays
    // new, with no file.
    const QString file = writeRoot(element("Path", QString()) + element("ProjectName", QStringLiteral("Alpha"))
                                   + element("ModelID", QStringLiteral("K240_1.6"))
                                   + element("Name", QStringLiteral("D1")));
    EXPECT_EQ(ApplyIntegrationFile(file, *m_project, &m_tree), 1);
    EXPECT_EQ(m_project->GetProjectName(), QStringLiteral("Alpha"));
    EXPECT_EQ(m_project->GetProjectPath(), QString());
    EXPECT_EQ(m_project->IsNew(), 1);
    // The record itself is the one file in the folder, so no project file was written under some
    // default name.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
}

TEST_F(IntegrationFileTest, AnExistingPathIsOpenedAndTheOtherElementsAreNotUsed)
{
    const QString existing = existingProject(QStringLiteral("Kept"));
    // Without ProjectName, ModelID and Name, which only a new project needs.
    const QString unused = element("ProjectName", QStringLiteral("Other"))
                           + element("ModelID", QStringLiteral("S100_1.0")) + element("Name", QStringLiteral("X"));
    for (const QString &children : QStringList{element("Path", existing), element("Path", existing) + unused}) {
        // A fresh project, or the second pass could succeed on what the first one left open.
        m_project = std::make_unique<CINV_Project>(links());
        m_tree.rebuilt.clear();
        EXPECT_EQ(ApplyIntegrationFile(writeRoot(children), *m_project, &m_tree), 1);
        EXPECT_TRUE(m_prompts.messageTexts().isEmpty());
        EXPECT_EQ(m_project->GetProjectName(), QStringLiteral("Kept"));
        EXPECT_EQ(m_project->GetProjectPath(), existing);
        EXPECT_EQ(m_project->IsNew(), 0);
        ASSERT_NE(firstDrive(), nullptr);
        EXPECT_EQ(firstDrive()->GetName(), QStringLiteral("Existing"));
        EXPECT_EQ(m_tree.rebuilt, QList<IItem *>{m_project->GetProjectItem()});
    }
}

TEST_F(IntegrationFileTest, AFileThatLacksAnElementIsIgnoredWithAMessageNamingIt)
{
    // This local hides the fixture's path(), hence this->path() here and below. The file named
    // does not exist, so the record asks for a new project and the other three elements are
    // required.
    const QString path = element("Path", this->path(QStringLiteral("never.vmproj")));
    const QString name = element("ProjectName", QStringLiteral("Alpha"));
    const QString model = element("ModelID", QStringLiteral("K240_1.6"));
    const QString drive = element("Name", QStringLiteral("D1"));
    struct Case
    {
        QByteArray content;
        QString missing;
    };
    // A document with another root, or with a comment and no root, counts as lacking IntProjData;
    // a file of no bytes is instead unreadable, as the next test shows. Several absent elements
    // are named in one message, in the order ProjectName, ModelID, Name.
    const Case cases[] = {
        {QByteArrayLiteral("<Other><Path>x</Path></Other>"), QStringLiteral("IntProjData")},
        {QByteArrayLiteral("<!-- nothing -->"), QStringLiteral("IntProjData")},
        {(QStringLiteral("<IntProjData>") + name + model + drive + QStringLiteral("</IntProjData>")).toUtf8(),
         QStringLiteral("Path")},
        // "Path" must be a child of the root.
        {(QStringLiteral("<IntProjData><Inner>") + path + QStringLiteral("</Inner>") + name + model + drive
          + QStringLiteral("</IntProjData>"))
             .toUtf8(),
         QStringLiteral("Path")},
        {(QStringLiteral("<IntProjData>") + path + model + drive + QStringLiteral("</IntProjData>")).toUtf8(),
         QStringLiteral("ProjectName")},
        {(QStringLiteral("<IntProjData>") + path + name + drive + QStringLiteral("</IntProjData>")).toUtf8(),
         QStringLiteral("ModelID")},
        {(QStringLiteral("<IntProjData>") + path + name + model + QStringLiteral("</IntProjData>")).toUtf8(),
         QStringLiteral("Name")},
        {(QStringLiteral("<IntProjData>") + path + QStringLiteral("</IntProjData>")).toUtf8(),
         QStringLiteral("ProjectName, ModelID, Name")},
    };
    for (const Case &c : cases) {
        m_prompts.clear();
        const QString file = write(c.content);
        EXPECT_EQ(ApplyIntegrationFile(file, *m_project, &m_tree), 0) << c.content.constData();
        EXPECT_EQ(m_prompts.messageTexts(), QStringList{ignoredMessage(IDS_INTEGRATION_MISSING, file, c.missing)})
            << c.content.constData();
        EXPECT_FALSE(m_project->HasProject());
        EXPECT_FALSE(QFile::exists(this->path(QStringLiteral("never.vmproj"))));
    }
    // Checked once at the end, as the list is not cleared in the loop: a rebuild in one of the
    // cases would still show.
    EXPECT_TRUE(m_tree.rebuilt.isEmpty());
}

TEST_F(IntegrationFileTest, AFileThatCannotBeReadIsIgnoredWithAMessageNamingIt)
{
    // A refusal has to come without waiting: a reader that blocked on the FIFO or read /dev/zero
    // to its end would hang the test, not fail it. The last file has 1024 * 1024 + 1 = 1048577
    // bytes.
    const QString cases[] = {
        path(QStringLiteral("missing.xml")),
        write(QByteArrayLiteral("<IntProjData><Path>x</Path>")), // not closed
        write(QByteArrayLiteral("<IntProjData><Path>x</Name></IntProjData>")),
        write(QByteArray()),
        m_folder.path(),             // a folder
        fifo(),                      // would block an ordinary open
        QStringLiteral("/dev/zero"), // would never end
        write(QByteArray(1024 * 1024 + 1, ' ')),
    };
    for (const QString &file : cases) {
        m_prompts.clear();
        EXPECT_EQ(ApplyIntegrationFile(file, *m_project, &m_tree), 0) << file.toStdString();
        ASSERT_EQ(m_prompts.messageTexts().size(), 1) << file.toStdString();
        const QString text = m_prompts.messageTexts().first();
        // The text up to the reason, which is the reader's own.
        const QString pattern = Utils::LoadStringW(IDS_INTEGRATION_UNREADABLE);
        // Cut at the place of the reason: a pattern "A %1: %2" and the file /x.xml give "A /x.xml:
        // " as the start to expect.
        const QString expected = pattern.left(pattern.indexOf(QStringLiteral("%2"))).arg(file);
        EXPECT_TRUE(text.startsWith(expected)) << text.toStdString();
        EXPECT_FALSE(m_project->HasProject());
    }
    EXPECT_TRUE(m_tree.rebuilt.isEmpty());
}

TEST_F(IntegrationFileTest, FailuresOfTheProjectAreReportedByTheProjectAndStartUpGoesOn)
{
    struct Case
    {
        QString path;
        QString modelId;
        bool projectOpen;
    };
    // In the last case 300 letters and ".vmproj" make a name of 307 bytes, where common Linux file
    // systems take 255.
    const Case cases[] = {
        // The plug-in makes no drive without a version.
        {path(QStringLiteral("a.vmproj")), QStringLiteral("K240"), false},
        {path(QStringLiteral("b.vmproj")), QStringLiteral("Z1_1.0"), false},
        // The initial write fails on a name longer than the file system
        // takes: the project stays open, unsaved, and nothing escapes.
        {path(QString(300, u'c') + QStringLiteral(".vmproj")), QStringLiteral("K240_1.6"), true},
    };
    for (const Case &c : cases) {
        m_prompts.clear();
        m_project = std::make_unique<CINV_Project>(links());
        const QString file = writeRoot(element("Path", c.path) + element("ProjectName", QStringLiteral("Alpha"))
                                       + element("ModelID", c.modelId) + element("Name", QStringLiteral("D1")));
        EXPECT_NO_THROW(ApplyIntegrationFile(file, *m_project, &m_tree));
        EXPECT_EQ(m_prompts.messageTexts().size(), 1) << c.modelId.toStdString();
        EXPECT_EQ(m_project->HasProject() != 0, c.projectOpen) << c.modelId.toStdString();
        EXPECT_FALSE(QFile::exists(c.path));
    }
}

// No project is left open that the caller believes written: the folders are
// made as the new-project dialog makes them, or the file is refused.
TEST_F(IntegrationFileTest, TheFoldersOfANewProjectAreMadeOrTheFileIsRefusedNamingTheFolder)
{
    // A plain file where a folder would be needed: nothing can be made beneath it, whatever the
    // user's rights.
    const QString blocker = write(QByteArrayLiteral("a file, not a folder"));
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so the old one is put back at the end,
    // before the temporary folder is removed.
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    struct Case
    {
        QString given;
        QString target;
        QString refusedFolder; // empty: the project is written
    };
    const Case cases[] = {
        {path(QStringLiteral("no/such/folder/c.vmproj")), path(QStringLiteral("no/such/folder/c.vmproj")), {}},
        // Relative to the folder the caller started us in, and kept absolute.
        {QStringLiteral("rel/d.vmproj"), path(QStringLiteral("rel/d.vmproj")), {}},
        {blocker + QStringLiteral("/sub/e.vmproj"), blocker + QStringLiteral("/sub/e.vmproj"),
         blocker + QStringLiteral("/sub")},
    };
    for (const Case &c : cases) {
        m_prompts.clear();
        m_tree.rebuilt.clear();
        m_project = std::make_unique<CINV_Project>(links());
        const QString file = writeRoot(element("Path", c.given) + element("ProjectName", QStringLiteral("Alpha"))
                                       + element("ModelID", QStringLiteral("K240_1.6"))
                                       + element("Name", QStringLiteral("D1")));
        const int applied = ApplyIntegrationFile(file, *m_project, &m_tree);
        if (c.refusedFolder.isEmpty()) {
            EXPECT_EQ(applied, 1) << c.given.toStdString();
            EXPECT_TRUE(m_prompts.messageTexts().isEmpty()) << m_prompts.messageTexts().join(u'|').toStdString();
            EXPECT_EQ(m_project->GetProjectPath(), c.target);
            EXPECT_TRUE(QFile::exists(c.target)) << c.given.toStdString();
        } else {
            EXPECT_EQ(applied, 0);
            // The message names the folder that could not be made, not the project file: with
            // in-1.xml as the blocker, that is in-1.xml/sub.
            EXPECT_EQ(m_prompts.messageTexts(),
                      QStringList{ignoredMessage(IDS_INTEGRATION_NO_FOLDER, file, c.refusedFolder)});
            EXPECT_FALSE(m_project->HasProject());
            EXPECT_FALSE(QFile::exists(c.target));
            EXPECT_TRUE(m_tree.rebuilt.isEmpty());
        }
    }
    QDir::setCurrent(previous);
}
} // namespace
