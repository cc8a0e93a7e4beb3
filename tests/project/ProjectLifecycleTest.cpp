#include "project/INV_Project.h"

#include "ReadOnlyMount.h"

#include "framework/AppOptionKeys.h"
#include "framework/Exceptions.h"
#include "framework/ScriptedPromptService.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "host/Contract.h"
#include "host/IItemCreator.h"
#include "host/IObserverEvent.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "pellux/ObjectHandlerFactory.h"
#include "pellux/Utils.h"
#include "project/FileLock.h"
#include "project/INV_ProjectUtil.h"
#include "project/IProjectUI.h"
#include "project/SharedFile.h"
#include "project/UndoHistory.h"
#include "project/WorkspaceFile.h"
#include "resource.h"
#include "support/FileBytes.h"
#include "support/LoadedPlugin.h"
#include "support/PrivateTempFolder.h"
#include "support/PromptFixture.h"
#include "support/QtPrinters.h"
#include "support/ShellStandIns.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Stands in for the dialogs.
class FakeUI : public IProjectUI
{
public:
    // Fills info even when the answer is 0, so a caller has to look at the return value before it
    // uses the data.
    int RunNewProject(IModelCatalog *, ProjectCreateInfo &info) override
    {
        info = newProject;
        return newProjectAnswer;
    }
    // Records just how many pages were handed over; the factories are not run, so no page is
    // built.
    int RunOptions(const QList<OptionPageFactory> &pages) override
    {
        pluginPages.append(int(pages.size()));
        return optionsAnswer;
    }
    void RunCompare(CINV_Project *) override {}
    void CloseAllDocuments() override { ++documentsClosed; }

    ProjectCreateInfo newProject;
    int newProjectAnswer = 0;
    QList<int> pluginPages; // per run of the options
    int optionsAnswer = 0;
    int documentsClosed = 0;
};

// Turns each event into one line of text, so that a test can compare a whole sequence of events as
// a list of strings: the bare name for a plain event, and the name, a blank and the value for a
// CPairEvent.
class EventLog : public ISubjectEvent
{
public:
    void OnEvent(IObserverEvent *event) override
    {
        QString entry = event->GetName();
        // The pair's value is read as the address of a QString, so the log may be registered only
        // where pair events carry one. The text is copied into the entry, which therefore stays
        // valid after the event is gone. An empty value still leaves the blank behind the name.
        if (auto *pair = dynamic_cast<CPairEvent *>(event))
            entry += u' ' + *reinterpret_cast<const QString *>(pair->m_pData->value);
        entries.append(entry);
    }
    QStringList entries;
};

class ProjectLifecycleTest : public PromptFixture
{
protected:
    static CApplicationManager &plugins() { return LoadedPlugin::manager(); }
    static ProjectLinks links() { return LoadedPlugin::projectLinks(); }

    void SetUp() override
    {
        PromptFixture::SetUp();
        ASSERT_NE(project.GetItemCreator(), nullptr) << "the core plug-in did not load";
        project.attach(static_cast<IProjectUI *>(&ui));
        project.attach(static_cast<IProjectOperation *>(&tree));
        // The services come from a static accessor and are not part of the fixture, while events
        // dies with it. Registration here must therefore be matched by the removal in TearDown, or
        // the next test would raise events into a destroyed log.
        services().RegisterObserver(QStringLiteral("test-log"), &events);
    }
    void TearDown() override
    {
        services().UnregisterObserver(QStringLiteral("test-log"));
        PromptFixture::TearDown();
    }
    static CAppImpl &services() { return *plugins().GetAppImpl(); }

    // With an empty file the path stays empty and the project lives in memory until it is saved;
    // otherwise file is a bare name inside the scratch folder. Model and version form a pair that
    // the plug-in accepts, and tests spoil one of the two to make a creation fail.
    ProjectCreateInfo info(const QString &file) const
    {
        return {QStringLiteral("Plant"), file.isEmpty() ? QString() : path(file), QStringLiteral("Conveyor"),
                QStringLiteral("K240"), QStringLiteral("1.6")};
    }
    QStringList leftovers() const
    {
        return QDir(m_folder.path()).entryList({QStringLiteral("*.~tmpx")}, QDir::Files | QDir::Hidden);
    }
    // QDir::System is needed for FIFOs to be listed on Unix; without it the test that places one
    // beside the project would not notice its removal. Sorting by name lets two listings be
    // compared directly.
    QStringList folderContents() const
    {
        return QDir(m_folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QByteArray read(const QString &path) { return FileBytes::read(path); }
    // A saved project at file, closed again.
    void savedProject(const QString &file)
    {
        // Created without a path, so SaveAs has to ask and takes the one queued next. A failed
        // ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(project.Create(info(QString())), 1);
        m_prompts.queuePath(file);
        ASSERT_EQ(project.SaveAs(), 1);
        // With the changed mark cleared, Close has nothing to ask, and no answer is queued for it.
        project.GetProjectItem()->MarkSaved();
        ASSERT_EQ(project.Close(), 1);
        // Empties the record, so that tests can compare the messages of their own calls with an
        // exact list.
        m_prompts.clear();
    }
    // Opens file in a project of its own, as chosen in the file dialog (so
    // also while it is held), and gives the first drive's name.
    QString driveOf(const QString &file)
    {
        // A new project for each call reads from disk, so the name returned is the one in the file
        // and not the one in the fixture's tree.
        CINV_Project reader(links());
        m_prompts.queuePath(file);
        // The empty path makes Open take the queued one. Failure is reported by a marker text,
        // because gtest's ASSERT macros need a function that returns void; the marker then shows
        // up in the caller's comparison.
        if (reader.Open(QString(), 0) != 1 || !reader.GetCurrentDrive())
            return QStringLiteral("<no project>");
        return reader.GetCurrentDrive()->GetName();
    }

    FakeUI ui;
    TreeStandIn tree;
    EventLog events;
    CINV_Project project{links()};
};

TEST_F(ProjectLifecycleTest, CreateWithAPathWritesTheFileAndHoldsIt)
{
    ASSERT_EQ(project.Create(info(QStringLiteral("plant.vmproj"))), 1);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("plant.vmproj"))));
    // The file exists, yet the project counts as new until its first Save. Closing such a project
    // with No deletes the file, as a later test shows.
    EXPECT_EQ(project.IsNew(), 1);
    EXPECT_EQ(project.NeedsSaveAs(), 0);
    EXPECT_EQ(project.GetProjectItem()->IsModified(), 0) << "the file holds all of it";
    EXPECT_EQ(project.GetProjectName(), QStringLiteral("Plant"));
    ASSERT_NE(project.GetCurrentDrive(), nullptr);
    EXPECT_EQ(project.GetCurrentDrive()->GetName(), QStringLiteral("Conveyor"));
    EXPECT_EQ(project.GetLock().isLocked(), 1);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(ProjectLifecycleTest, CreateWithoutAPathWritesNothingAndCloseWithNoDeletesNothing)
{
    ASSERT_EQ(project.Create(info(QString())), 1);
    EXPECT_EQ(project.IsNew(), 1);
    // Nothing is on disk, so the project counts as changed from the start, and the Close below
    // asks although no one edited anything.
    EXPECT_EQ(project.GetProjectItem()->IsModified(), 1);
    EXPECT_TRUE(QDir(m_folder.path()).isEmpty());
    m_prompts.queueAnswer(IPromptService::IdNo);
    EXPECT_EQ(project.Close(), 1);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{Utils::LoadStringW(IDS_ASK_SAVE_CHANGES)});
    EXPECT_EQ(project.HasProject(), 0);
    EXPECT_EQ(ui.documentsClosed, 1);
    EXPECT_EQ(tree.count(QStringLiteral("ClearTree")), 1);
}

TEST_F(ProjectLifecycleTest, UnknownModelFailsWithTheMessage)
{
    ProjectCreateInfo bad = info(QStringLiteral("bad.vmproj"));
    // The model name stays valid, so the refusal is due to the version alone.
    bad.strVersion = QStringLiteral("9.9");
    EXPECT_EQ(project.Create(bad), 0);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{QStringLiteral("Failed to create project!!")});
    EXPECT_EQ(project.HasProject(), 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("bad.vmproj"))));
}

// The real item creator, except that it makes no roots.
class RootlessCreator : public IItemCreator
{
public:
    // Keeps a reference, so real must outlive this object.
    explicit RootlessCreator(IItemCreator &real) : m_real(real) {}
    IItem *CreateRoot(const QString &) override { return nullptr; }
    IItem *CreateProject(const ProjectCreateInfo &info) override { return m_real.CreateProject(info); }
    IItem *CreateDrive(const QString &name, const QString &model, const QString &version) override
    {
        return m_real.CreateDrive(name, model, version);
    }
    IItem *CreateDriveFromDump(const QString &path) override { return m_real.CreateDriveFromDump(path); }
    QString GetDumpError() const override { return m_real.GetDumpError(); }

private:
    IItemCreator &m_real;
};

TEST_F(ProjectLifecycleTest, RefusedCreationShowsTheMessageAndLeavesNoProject)
{
    // Must be declared before rootlessProject, whose links hold its address: locals are destroyed
    // in reverse order, so the project goes first.
    RootlessCreator rootless(*project.GetItemCreator());
    ProjectLinks withoutRoots = links();
    withoutRoots.creator = &rootless;
    CINV_Project rootlessProject(withoutRoots);
    // Each row breaks one thing. The first has good names and differs only in its creator; the
    // others use the fixture's project with one bad name. The name of blanks is not empty as
    // given, but trimming leaves nothing of it.
    const struct
    {
        const char *what;
        CINV_Project *target;
        QString projectName;
        QString driveName;
    } cases[] = {
        {"a creator that makes no root", &rootlessProject, QStringLiteral("Plant"), QStringLiteral("Conveyor")},
        {"a project name of blanks", &project, QStringLiteral(" \t "), QStringLiteral("Conveyor")},
        {"a drive name with a colon", &project, QStringLiteral("Plant"), QStringLiteral("Line:1")},
        {"a drive name of 101 characters", &project, QStringLiteral("Plant"), QString(101, u'x')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the message of the previous row; the comparison below expects exactly one.
        m_prompts.clear();
        ProjectCreateInfo refused = info(QStringLiteral("refused.vmproj"));
        refused.strName = c.projectName;
        refused.strDriveName = c.driveName;
        EXPECT_EQ(c.target->Create(refused), 0);
        EXPECT_EQ(m_prompts.messageTexts(), QStringList{QStringLiteral("Failed to create project!!")});
        EXPECT_EQ(c.target->HasProject(), 0);
        EXPECT_EQ(c.target->GetRoot(), nullptr);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("refused.vmproj"))));
    }
}

TEST_F(ProjectLifecycleTest, CreationTrimsTheNames)
{
    ProjectCreateInfo padded = info(QString());
    padded.strName = QStringLiteral("  Plant ");
    padded.strDriveName = QStringLiteral("\tConveyor  ");
    ASSERT_EQ(project.Create(padded), 1);
    EXPECT_EQ(project.GetProjectName(), QStringLiteral("Plant"));
    // The root item carries the project's name as well and must get the trimmed form, not the text
    // as typed.
    EXPECT_EQ(project.GetRoot()->GetName(), QStringLiteral("Plant"));
    EXPECT_EQ(project.GetCurrentDrive()->GetName(), QStringLiteral("Conveyor"));
}

TEST_F(ProjectLifecycleTest, AProjectFileOpensWithTheNamesItHolds)
{
    // Names that no rename or creation would give, as an older file may hold them.
    const QString projectName = QStringLiteral(" Plant: old ");
    const QString driveName = QString(120, u'x') + QStringLiteral("/\\");
    const QString file = path(QStringLiteral("plant.vmproj"));
    ASSERT_EQ(project.Create(info(QStringLiteral("plant.vmproj"))), 1);
    // SetName on the items goes past the checks that creation makes. The project name has outer
    // blanks and a colon; the drive name has 120 letters and two slashes, 122 characters.
    project.GetProjectItem()->SetName(projectName);
    project.GetCurrentDrive()->SetName(driveName);
    ASSERT_EQ(project.Save(), 1);

    // Covers the case that Close asks. The save above ended the project's time as a new one, so No
    // leaves the file in place.
    m_prompts.queueAnswer(IPromptService::IdNo);
    project.Close();
    ASSERT_TRUE(QFile::exists(file));

    // The first project had to be closed before this: while it held the file, opening it here
    // would raise the question about read-only use.
    CINV_Project reader(links());
    ASSERT_EQ(reader.Open(file, 1), 1);
    EXPECT_EQ(reader.GetProjectName(), projectName);
    EXPECT_EQ(reader.GetCurrentDrive()->GetName(), driveName);
}

TEST_F(ProjectLifecycleTest, NewFileClosedWithNoIsDeletedButOnceSavedItStays)
{
    const QString file = path(QStringLiteral("plant.vmproj"));
    project.Create(info(QStringLiteral("plant.vmproj")));
    // Without the changed mark Close would have nothing to ask, and the No that leads to the
    // deletion would not be given.
    project.GetProjectItem()->MarkModified();
    m_prompts.queueAnswer(IPromptService::IdNo);
    project.Close();
    EXPECT_FALSE(QFile::exists(file));

    project.Create(info(QStringLiteral("plant.vmproj")));
    // Nothing has changed since Create wrote the file, but Save still ends the new state. That is
    // the one difference from the first half, and it decides whether No deletes the file.
    ASSERT_EQ(project.Save(), 1);
    EXPECT_EQ(project.IsNew(), 0);
    project.GetProjectItem()->MarkModified();
    m_prompts.queueAnswer(IPromptService::IdNo);
    project.Close();
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(ProjectLifecycleTest, OpenReadsWhatWasSavedAndLeavesNoLocalFile)
{
    const QString file = path(QStringLiteral("plant.vmproj"));
    project.Create(info(QStringLiteral("plant.vmproj")));
    project.Save();
    project.Close();

    CINV_Project reader(links());
    ASSERT_EQ(reader.Open(file, 1), 1);
    EXPECT_EQ(reader.GetProjectName(), QStringLiteral("Plant"));
    EXPECT_EQ(reader.GetProjectPath(), file);
    ASSERT_EQ(reader.GetProjectItem()->GetChildren().size(), 1);
    // No drive was chosen here; opening a project makes its drive the current one.
    EXPECT_EQ(reader.GetCurrentDrive()->GetName(), QStringLiteral("Conveyor"));
    EXPECT_EQ(reader.GetProjectItem()->IsModified(), 0);
    EXPECT_EQ(reader.GetLock().isLocked(), 1);
    EXPECT_EQ(reader.IsNew(), 0);
    EXPECT_TRUE(leftovers().isEmpty());

    // The same path again changes nothing.
    EXPECT_EQ(reader.Open(file, 1), 0);
    EXPECT_EQ(reader.GetProjectName(), QStringLiteral("Plant"));
}

TEST_F(ProjectLifecycleTest, AFileThatIsGoneOrDamagedIsRefusedBeforeTheOpenProjectCloses)
{
    const QString damaged = path(QStringLiteral("damaged.vmproj"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a project");
    file.close();
    for (const QString &target : {path(QStringLiteral("gone.vmproj")), damaged}) {
        SCOPED_TRACE(target.toStdString());
        // In the second pass the project of the first is still open, and Create replaces it
        // without a queued answer.
        ASSERT_EQ(project.Create(info(QString())), 1);
        // Counted after Create, because replacing the earlier project may clear the tree as well;
        // only a clearing done by Open would then change the number.
        const qsizetype cleared = tree.count(QStringLiteral("ClearTree"));
        m_prompts.clear();
        EXPECT_EQ(project.Open(target, 1), 0);
        ASSERT_EQ(m_prompts.shown().size(), 1) << "only the reason, no question to save";
        EXPECT_NE(m_prompts.messageTexts().first(), Utils::LoadStringW(IDS_ASK_SAVE_CHANGES));
        EXPECT_EQ(project.GetProjectName(), QStringLiteral("Plant"));
        EXPECT_EQ(project.GetProjectItem()->IsModified(), 1);
        EXPECT_EQ(tree.count(QStringLiteral("ClearTree")), cleared);
    }
}

TEST_F(ProjectLifecycleTest, ReadOnlyFileOpensWithoutTheLock)
{
    const QString file = path(QStringLiteral("plant.vmproj"));
    project.Create(info(QStringLiteral("plant.vmproj")));
    project.Save();
    project.Close();
    // Done after Close, so the project that wrote the file no longer holds it. The contents stay
    // readable, which is enough for Open to succeed; a lock that cannot be had is not treated as
    // an error.
    QFile::setPermissions(file, QFile::ReadOwner);

    CINV_Project reader(links());
    ASSERT_EQ(reader.Open(file, 1), 1);
    EXPECT_EQ(reader.GetLock().isLocked(), 0);
}

// Every kind of reader lock another program may take makes a save fail; the
// project keeps its own hold all the while, so once the reader is gone no
// other program can replace the file behind the project's back.
TEST_F(ProjectLifecycleTest, AFailedSaveKeepsTheHoldOnTheProjectFile)
{
    const struct
    {
        const char *what;
        // Returns true if the lock was obtained. The lambdas below capture nothing, so they
        // convert to this plain function pointer.
        bool (*lock)(int fd);
    } readers[] = {
        {"flock", [](int fd) { return ::flock(fd, LOCK_SH | LOCK_NB) == 0; }},
        {"OFD lock",
         [](int fd) {
             // The word struct is required because flock also names the function. The empty braces
             // zero the fields: start and length 0 make the lock cover the file from its first
             // byte to its end, however far it grows, and an OFD lock demands that l_pid is 0.
             struct flock fl
             {
             };
             fl.l_type = F_RDLCK;
             fl.l_whence = SEEK_SET;
             // An OFD lock belongs to the open file description, not to the process, as a flock
             // lock does too. That lets one process play both the project and the other program;
             // classic F_SETLK locks of the same process would not conflict with each other.
             return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
         }},
    };
    const QString file = path(QStringLiteral("kept.vmproj"));
    savedProject(file);
    ASSERT_EQ(project.Open(file, 1), 1);
    for (const auto &reader : readers) {
        const QByteArray before = read(file);
        project.GetProjectItem()->MarkModified();
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // The lock has to be granted while the project holds the file, so the project's own hold
        // leaves room for shared readers. It is the replacing of the file that a reader prevents.
        ASSERT_TRUE(reader.lock(fd)) << reader.what;
        EXPECT_THROW(project.Save(), CFileException) << reader.what;
        ::close(fd);
        EXPECT_EQ(read(file), before) << reader.what;
        EXPECT_EQ(project.GetLock().isLocked(), 1) << reader.what;
        // The reader's lock went with its descriptor just above, so the hold found here can only
        // be the project's. Checked before that close, this line could pass on the reader's
        // account.
        EXPECT_EQ(CFileLock::IsHeldElsewhere(file), 1) << reader.what;
        EXPECT_THROW(CSharedFile::LockForReplace(file), CFileException) << reader.what << ": another save got in";
    }
    // With no reader left the same save goes through, and the hold must be there again on the file
    // as it now stands.
    EXPECT_EQ(project.Save(), 1);
    EXPECT_EQ(project.GetLock().isLocked(), 1);
    EXPECT_EQ(CFileLock::IsHeldElsewhere(file), 1);
}

TEST_F(ProjectLifecycleTest, AProjectHeldElsewhereOpensReadOnlyOnlyWhenTheUserSaysSo)
{
    const QString file = path(QStringLiteral("held.vmproj"));
    savedProject(file);
    CINV_Project other(links()); // another window that holds the file
    ASSERT_EQ(other.Open(file, 1), 1) << m_prompts.messageTexts().join(u'|').toStdString();
    ASSERT_EQ(other.GetLock().isLocked(), 1);
    const QByteArray before = read(file);
    const QString question = Utils::LoadStringW(IDS_PROJECT_HELD_OPEN).arg(file);
    // Makes sure that the resource text has a place for the path; without one, arg would insert
    // nothing and the comparisons below would prove less.
    ASSERT_TRUE(question.contains(file));

    ASSERT_EQ(project.Create(info(QString())), 1);
    m_prompts.clear();
    m_prompts.queueAnswer(IPromptService::IdNo);
    // The question about the held file comes before the open project is touched: No ends the call
    // with one message shown and no question about saving.
    EXPECT_EQ(project.Open(file, 1), 0);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{question});
    EXPECT_EQ(project.GetProjectName(), QStringLiteral("Plant")) << "the open project stays";
    EXPECT_EQ(project.GetProjectItem()->IsModified(), 1);

    m_prompts.clear();
    // The order matters: the read-only question is asked first, and only after a Yes does the open
    // project have to make way, which brings up the question about its changes.
    m_prompts.queueAnswer(IPromptService::IdYes); // open read-only
    m_prompts.queueAnswer(IPromptService::IdNo);  // the created project is not saved
    ASSERT_EQ(project.Open(file, 1), 1);
    EXPECT_EQ(project.GetProjectPath(), file);
    EXPECT_EQ(project.GetLock().isLocked(), 0);
    // The project has a path, but without the lock it may not write there, so Save has to behave
    // like SaveAs.
    EXPECT_EQ(project.NeedsSaveAs(), 1);

    // Saving asks for a path and refuses the held one.
    m_prompts.clear();
    m_prompts.queuePath(file);
    m_prompts.queuePath(QString()); // then cancelled
    // The held path is refused with a message and the dialog comes up again; the empty path then
    // counts as a cancel, which gives 0.
    EXPECT_EQ(project.Save(), 0);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{Utils::LoadStringW(IDS_PROJECT_HELD_SAVE).arg(file)});
    EXPECT_EQ(read(file), before);

    const QString copy = path(QStringLiteral("copy.vmproj"));
    m_prompts.queuePath(copy);
    EXPECT_EQ(project.Save(), 1);
    EXPECT_EQ(project.GetProjectPath(), copy);
    // Saving under a new name ends the read-only state: the copy is held, though the original was
    // not.
    EXPECT_EQ(project.GetLock().isLocked(), 1);
}

TEST_F(ProjectLifecycleTest, ContainerWithoutContentsOpensNothingAndSaysNothing)
{
    const QString other = path(QStringLiteral("other.txt"));
    // The temporary QFile creates an empty file and closes it at the end of the statement; it only
    // has to exist so that it can be packed.
    QFile(other).open(QIODevice::WriteOnly);
    {
        CWorkspaceFile container;
        // The container is well formed, but its single entry is not named "contents", the entry
        // that holds the project. This case is silent, unlike a damaged container, which shows a
        // message.
        container.SetEntry(QStringLiteral("notes"), other);
        container.Save(path(QStringLiteral("empty.vmproj")));
    }
    EXPECT_EQ(project.Open(path(QStringLiteral("empty.vmproj")), 1), 0);
    EXPECT_EQ(project.HasProject(), 0);
    EXPECT_TRUE(m_prompts.messageTexts().isEmpty());
    EXPECT_EQ(project.GetLock().isLocked(), 0);
}

TEST_F(ProjectLifecycleTest, DamagedOrMissingFileShowsAMessageAndStaysEmpty)
{
    QFile damaged(path(QStringLiteral("damaged.vmproj")));
    damaged.open(QIODevice::WriteOnly);
    damaged.write("not a project at all");
    damaged.close();
    for (const QString &name : {QStringLiteral("damaged.vmproj"), QStringLiteral("missing.vmproj")}) {
        m_prompts.clear();
        EXPECT_EQ(project.Open(path(name), 1), 0);
        // Counts the message without comparing its text, as the two causes may be worded
        // differently.
        EXPECT_EQ(m_prompts.messageTexts().size(), 1) << name.toStdString();
        EXPECT_EQ(project.HasProject(), 0);
    }
}

TEST_F(ProjectLifecycleTest, SaveAsAsksAgainForAPathBeyond255Characters)
{
    project.Create(info(QString()));
    const QString stem = m_folder.path() + u'/';
    // ".vmproj" has 7 characters, so the filler takes up what is left of the wanted length. With a
    // stem of 20 characters that is 256 - 20 - 7 = 229 letters, and 20 + 229 + 7 = 256, one too
    // many; the second path gets 228 and ends at 255.
    const QString tooLong = stem + QString(256 - stem.size() - 7, u'a') + QStringLiteral(".vmproj");
    const QString longest = stem + QString(255 - stem.size() - 7, u'b') + QStringLiteral(".vmproj");
    ASSERT_EQ(tooLong.size(), 256);
    m_prompts.queuePath(tooLong);
    m_prompts.queuePath(longest);
    ASSERT_EQ(project.SaveAs(), 1);
    // One message for two paths: 256 characters are refused and the dialog asks again, while 255
    // are accepted. The limit is inclusive.
    EXPECT_EQ(m_prompts.messageTexts(),
              QStringList{
                  Utils::LoadStringW(IDS_NAME_TOO_LONG).arg(Utils::LoadStringW(IDS_LABEL_PROJECT_PATH)).arg(255)});
    EXPECT_EQ(project.GetProjectPath(), longest);
    EXPECT_TRUE(QFile::exists(longest));
    EXPECT_EQ(project.NeedsSaveAs(), 0);
}

TEST_F(ProjectLifecycleTest, CloseWithYesWhoseSaveIsCancelledKeepsTheProjectOpen)
{
    project.Create(info(QString()));
    m_prompts.queueAnswer(IPromptService::IdYes); // the save dialog is then cancelled
    EXPECT_EQ(project.Close(), 0);
    EXPECT_EQ(project.HasProject(), 1);
    // The tree is cleared only once the closing can no longer be called off, so a cancelled save
    // leaves it as it was.
    EXPECT_EQ(tree.count(QStringLiteral("ClearTree")), 0);
}

TEST_F(ProjectLifecycleTest, CancelKeepsEverything)
{
    project.Create(info(QStringLiteral("plant.vmproj")));
    project.GetProjectItem()->MarkModified();
    m_prompts.queueAnswer(IPromptService::IdCancel);
    EXPECT_EQ(project.Close(), 0);
    EXPECT_EQ(project.HasProject(), 1);
    // A cancelled Close must not have let go of the file, or another program could take it while
    // the project is still open.
    EXPECT_EQ(project.GetLock().isLocked(), 1);
}

TEST_F(ProjectLifecycleTest, RenameAndCurrentDriveRaiseTheirEvents)
{
    project.Create(info(QString()));
    project.Rename(QStringLiteral("Plant North"));
    EXPECT_EQ(project.GetProjectName(), QStringLiteral("Plant North"));
    IItem *drive = project.GetCurrentDrive();
    project.SetCurrentDrive(drive);
    project.SetCurrentDrive(nullptr);
    // The exact list shows three things: creation logged nothing here, setting the drive that is
    // already current still raises the event, and no drive at all gives an empty text after the
    // blank.
    EXPECT_EQ(events.entries, (QStringList{QStringLiteral("OBSSERVER::PROJECT::RENAME"),
                                           QStringLiteral("Drive::StatusBar ") + drive->GetDisplayName(),
                                           QStringLiteral("Drive::StatusBar ")}));
}

TEST_F(ProjectLifecycleTest, NewProjectRunsTheDialogAndCreates)
{
    EXPECT_EQ(project.NewProject(), 0); // dialog cancelled
    ui.newProject = info(QStringLiteral("new.vmproj"));
    ui.newProjectAnswer = 1;
    EXPECT_EQ(project.NewProject(), 1);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("new.vmproj"))));
}

TEST_F(ProjectLifecycleTest, NewProjectKeepsTheOpenProjectUntilTheNewOneCanReplaceIt)
{
    ASSERT_EQ(project.Create(info(QString())), 1);
    ui.newProjectAnswer = 1;
    ui.newProject = info(QString());
    ui.newProject.strModel = QStringLiteral("Unknown");
    m_prompts.clear();
    EXPECT_EQ(project.NewProject(), 0);
    // Just the failure is shown and no question about the unsaved project: the new project is made
    // first, and the open one is closed only when there is something to replace it.
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{QStringLiteral("Failed to create project!!")});
    EXPECT_EQ(project.GetProjectName(), QStringLiteral("Plant"));
    EXPECT_EQ(tree.count(QStringLiteral("ClearTree")), 0);
}
TEST_F(ProjectLifecycleTest, ImportFollowedByACancelledSaveAsKeepsTheImportOpen)
{
    // A dump written by the plug-in from a drive of a project.
    project.Create(info(QString()));
    const QString dump = path(QStringLiteral("pump.dmp"));
    // The dump comes from the plug-in's own handler, so the import below reads a genuine file and
    // should give back the drive's name.
    ASSERT_EQ(CObjectHandlerFactory::GetInstance().DoProcess(QString::fromUtf16(kDriveObjectHandler),
                                                             QString::fromUtf16(ObjectRequest::kDump),
                                                             project.GetCurrentDrive(), dump, 0),
              1);
    m_prompts.queueAnswer(IPromptService::IdNo); // close the created project without saving
    m_prompts.queuePath(dump);
    ASSERT_EQ(project.ImportDump(), 1);
    EXPECT_EQ(project.IsNew(), 1);
    // The dump's path does not become the project's path, so a first save has to ask where to
    // write.
    EXPECT_EQ(project.NeedsSaveAs(), 1);
    EXPECT_EQ(project.GetCurrentDrive()->GetName(), QStringLiteral("Conveyor"));

    EXPECT_EQ(project.SaveAs(), 0); // dialog cancelled
    EXPECT_EQ(project.HasProject(), 1);
    EXPECT_EQ(project.NeedsSaveAs(), 1);
    // A cancelled SaveAs must not clear the changed mark, or Close would drop the import without
    // asking.
    EXPECT_EQ(project.GetProjectItem()->IsModified(), 1) << "the imported drive is saved nowhere";
    m_prompts.clear();
    EXPECT_EQ(project.Save(), 0); // asks for a path again
    // shown() counts file dialogs as well as messages, so this also rules out a message beside the
    // dialog.
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_EQ(m_prompts.shown().first().kind, CScriptedPromptService::SaveFile);

    // Closing asks, and Cancel keeps the import.
    m_prompts.clear();
    m_prompts.queueAnswer(IPromptService::IdCancel);
    EXPECT_EQ(project.Close(), 0);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{Utils::LoadStringW(IDS_ASK_SAVE_CHANGES)});
    EXPECT_EQ(project.GetCurrentDrive()->GetName(), QStringLiteral("Conveyor"));
}

TEST_F(ProjectLifecycleTest, ForeignDumpShowsTheReasonAndKeepsTheOpenProject)
{
    ASSERT_EQ(project.Create(info(QString())), 1);
    const QString dump = path(QStringLiteral("foreign.dmp"));
    QFile file(dump);
    file.open(QIODevice::WriteOnly);
    file.write("MZ this is something else entirely");
    file.close();
    m_prompts.clear();
    m_prompts.queuePath(dump);
    EXPECT_EQ(project.ImportDump(), 0);
    // A failed import adds its reason after a blank line, where a failed Create shows the first
    // sentence alone.
    EXPECT_EQ(m_prompts.messageTexts(),
              QStringList{
                  QStringLiteral("Failed to create project!!\n\nThe reason: the file is not a drive dump file.")});
    EXPECT_EQ(project.GetProjectName(), QStringLiteral("Plant"));
    EXPECT_EQ(tree.count(QStringLiteral("ClearTree")), 0);
}

// Scratch files live in a private folder, so a project may bear the names
// that they once had beside it.
TEST_F(ProjectLifecycleTest, ProjectsNamedLikeScratchFilesAreSavedOpenedAndKept)
{
    for (const QString &name : {QStringLiteral("x.~tmpx"), QStringLiteral("contents.~tmpx")}) {
        const QString file = path(name);
        savedProject(file);
        const QByteArray saved = read(file);
        EXPECT_EQ(driveOf(file), QStringLiteral("Conveyor")) << name.toStdString();
        EXPECT_EQ(read(file), saved) << name.toStdString();

        ASSERT_EQ(project.Open(file, 1), 1) << name.toStdString();
        project.GetProjectItem()->MarkModified();
        ASSERT_EQ(project.Save(), 1);
        // The second save replaces a file that the first one has just written, and must work under
        // the same hold.
        ASSERT_EQ(project.Save(), 1);
        // Reads the file while the project still holds it, so the check covers what is on disk
        // before Close.
        EXPECT_EQ(driveOf(file), QStringLiteral("Conveyor")) << name.toStdString();
        ASSERT_EQ(project.Close(), 1);
        QFile::remove(file);
    }
}

// Hard links and FIFOs at the names where scratch files once lay beside the
// project are neither written through nor waited for.
TEST_F(ProjectLifecycleTest, LinksAndFifosBesideTheProjectAreUntouched)
{
    const QString file = path(QStringLiteral("plant.vmproj"));
    savedProject(file);
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    QFile out(victim);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("keep");
    out.close();
    const QByteArray linked = QFile::encodeName(path(QStringLiteral("contents.~tmpx")));
    // A hard link shares its contents with the victim, so a write through this name would show up
    // in the other folder. Both folders must be on one file system, since link fails across two.
    ASSERT_EQ(::link(QFile::encodeName(victim).constData(), linked.constData()), 0);
    // Opening a FIFO for writing waits until someone reads from it, so a scratch file opened under
    // this name would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("plant.~tmpx"))).constData(), 0600), 0);
    const QStringList before = folderContents();

    ASSERT_EQ(project.Open(file, 1), 1);
    project.GetProjectItem()->MarkModified();
    ASSERT_EQ(project.Save(), 1);
    ASSERT_EQ(project.Close(), 1);

    EXPECT_EQ(read(victim), "keep");
    EXPECT_EQ(folderContents(), before);
    struct stat st
    {
    };
    // The listing compares names only; this checks that the entry is still a FIFO and was not
    // replaced by a plain file of the same name.
    ASSERT_EQ(::lstat(QFile::encodeName(path(QStringLiteral("plant.~tmpx"))).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(driveOf(file), QStringLiteral("Conveyor"));
}

// Open, save and a refused open leave nothing in the temporary location.
TEST_F(ProjectLifecycleTest, ScratchFoldersGoWithEveryOpenAndSave)
{
    // Must stand before the first save, so that scratch folders made from here on land where
    // entries() can see them.
    const PrivateTempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = path(QStringLiteral("plant.vmproj"));
    savedProject(file);
    EXPECT_EQ(temp.entries(), QStringList());
    ASSERT_EQ(project.Open(file, 1), 1);
    // Checked while the project is still open: the scratch folder has to go when Open ends, not
    // when the project is closed.
    EXPECT_EQ(temp.entries(), QStringList());
    ASSERT_EQ(project.Close(), 1);

    // Cut inside the XML: extracted, then refused.
    const QString cut = path(QStringLiteral("cut.vmproj"));
    {
        CWorkspaceFile container;
        // The container itself is sound and the entry has the right name, so Open gets as far as
        // reading the XML. That reaches the cleanup after a failure late in the process.
        container.SetEntryData(QStringLiteral("contents"), "<unfinished");
        container.Save(cut);
    }
    EXPECT_EQ(project.Open(cut, 1), 0);
    EXPECT_EQ(temp.entries(), QStringList());
    EXPECT_EQ(folderContents(), (QStringList{QStringLiteral("cut.vmproj"), QStringLiteral("plant.vmproj")}));
}

// A project on a medium or in a folder that cannot be written opens without
// the lock and can be saved elsewhere.
TEST_F(ProjectLifecycleTest, ProjectInAReadOnlyFolderOpensAndSavesElsewhere)
{
    const QString folder = path(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/plant.vmproj");
    // Has to come before the mount below, while the folder can still be written.
    savedProject(file);
    ReadOnlyMount mount(folder);
    if (mount.path().isEmpty())
        GTEST_SKIP() << "no read-only folder can be made here";
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    ASSERT_EQ(project.Open(file, 0), 1) << m_prompts.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(project.GetCurrentDrive()->GetName(), QStringLiteral("Conveyor"));
    // The lock is checked only for a real mount; where the folder was made read-only in some other
    // way, its state is left open.
    if (mount.isMount()) {
        EXPECT_EQ(project.GetLock().isLocked(), 0);
    }
    const QString copy = path(QStringLiteral("copy.vmproj"));
    m_prompts.queuePath(copy);
    ASSERT_EQ(project.SaveAs(), 1);
    EXPECT_EQ(project.GetProjectPath(), copy);
    // Neither the open nor the save elsewhere may leave anything beside the original.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(driveOf(copy), QStringLiteral("Conveyor"));
}

// Agreeing to replace a file and then failing to create the project keeps
// the old file; a creation that succeeds replaces it.
TEST_F(ProjectLifecycleTest, FailedCreationKeepsTheFileThatWasToBeReplaced)
{
    const QString file = path(QStringLiteral("plant.vmproj"));
    savedProject(file);
    const QByteArray old = read(file);
    m_prompts.queueAnswer(IPromptService::IdYes);
    // Agreeing to the replacement just gives leave to use the path. The old bytes must survive
    // both this call and the failed Create, which the comparison below checks in one go.
    ASSERT_EQ(CINV_ProjectUtil::PrepareFile(file), 1);
    ProjectCreateInfo bad = info(QStringLiteral("plant.vmproj"));
    bad.strVersion = QStringLiteral("9.9");
    EXPECT_EQ(project.Create(bad), 0);
    EXPECT_EQ(read(file), old);

    ProjectCreateInfo good = info(QStringLiteral("plant.vmproj"));
    // A different drive name tells the new file from the old one, which holds Conveyor.
    good.strDriveName = QStringLiteral("Mixer");
    ASSERT_EQ(project.Create(good), 1);
    EXPECT_EQ(driveOf(file), QStringLiteral("Mixer"));
    EXPECT_EQ(folderContents(), QStringList{QStringLiteral("plant.vmproj")});
}
TEST_F(ProjectLifecycleTest, OptionsClosedWithOkAreStoredAndCancelledOnesAreNot)
{
    const QString stored = QStringLiteral("Options/App.Theme");
    // A value stored by an earlier run would make the check after the cancelled dialog fail, so
    // the key is removed before the test and again at its end.
    QSettings().remove(stored);
    // Changes the option in memory; the first check below shows that this alone stores nothing and
    // that it takes a dialog closed with OK.
    CAppOptions::GetInstance().Set(Opt::kTheme, QStringLiteral("Aqua"));
    // The fixture's project does not serve here: this one gets its links from the drive factory
    // and the UI providers, which supply the option pages being counted.
    CINV_Project withPages(ProjectLinks::FromFactory(plugins().GetDriveFactory(), plugins().GetUIProviders()));
    withPages.attach(static_cast<IProjectUI *>(&ui));
    withPages.ShowOptions();
    EXPECT_FALSE(QSettings().contains(stored)) << "cancelled";
    ui.optionsAnswer = 1;
    withPages.ShowOptions();
    EXPECT_EQ(QSettings().value(stored).toString(), QStringLiteral("Aqua"));
    EXPECT_EQ(ui.pluginPages, (QList<int>{3, 3})) << "the core plug-in's three pages, each time";
    QSettings().remove(stored);
}
} // namespace

// --- the history of steps ---

TEST_F(ProjectLifecycleTest, StepsSetTheChangedMarkFromTheSavedState)
{
    // The file is saved and opened again so that the history starts from an unchanged state, which
    // a created project without a path does not have.
    savedProject(path(QStringLiteral("plant.vmproj")));
    ASSERT_EQ(project.Open(path(QStringLiteral("plant.vmproj")), 0), 1);
    IItem *drive = project.GetCurrentDrive();
    ASSERT_NE(drive, nullptr);
    const auto modified = [this] { return project.GetProjectItem()->IsModified(); };
    QUndoStack &steps = project.undoHistory().stack();
    // The first function does the step, the second takes it back. Pushing runs the first at once,
    // as QUndoStack does, so the drive is already called Belt when the mark is checked.
    project.undoHistory().Push(new CUndoStep(
        QStringLiteral("rename"), [drive] { drive->SetName(QStringLiteral("Belt")); },
        [drive] { drive->SetName(QStringLiteral("Conveyor")); }));
    EXPECT_EQ(modified(), 1);
    steps.undo();
    EXPECT_EQ(modified(), 0) << "back at the state opened";
    steps.redo();
    ASSERT_EQ(project.Save(), 1);
    // The save moved the clean point from position 0 to position 1. Undoing now leads away from
    // the saved state, so the very position that was unchanged a moment ago counts as changed.
    steps.undo();
    EXPECT_EQ(modified(), 1) << "before the save";
    steps.redo();
    EXPECT_EQ(modified(), 0) << "back at the save";

    // Undo and redo return to position 1, where the save was made, but the file lacks the outside
    // change. From here on no position in the history may count as unchanged.
    project.ChangedOutsideHistory();
    steps.undo();
    steps.redo();
    EXPECT_EQ(modified(), 1) << "a change that was no step stays";
}

TEST_F(ProjectLifecycleTest, ReplacingOrClosingTheTreeEmptiesTheHistory)
{
    const QString file = path(QStringLiteral("plant.vmproj"));
    savedProject(file);
    // The reference is used across several projects, so the history must be emptied in place and
    // not replaced by another object.
    const QUndoStack &steps = project.undoHistory().stack();
    const auto pushStep = [this] {
        project.undoHistory().Push(new CUndoStep(
            QStringLiteral("step"), [] {}, [] {}));
    };

    ASSERT_EQ(project.Create(info(QString())), 1);
    pushStep();
    ASSERT_EQ(project.Create(info(QString())), 1);
    EXPECT_EQ(steps.count(), 0);
    // The stack is empty and still not clean: there is no saved state to go back to, so undoing
    // later steps must not clear the changed mark.
    EXPECT_FALSE(steps.isClean()) << "a created project stays changed whatever is undone";

    pushStep();
    m_prompts.queueAnswer(IPromptService::IdNo);
    ASSERT_EQ(project.Open(file, 1), 1);
    EXPECT_EQ(steps.count(), 0);
    // A project read from a file does match a saved state, so the emptied stack is clean, in
    // contrast to the created one above.
    EXPECT_TRUE(steps.isClean());

    // The step makes the opened project count as changed, which is why Close asks and an answer is
    // queued.
    pushStep();
    m_prompts.queueAnswer(IPromptService::IdNo);
    ASSERT_EQ(project.Close(), 1);
    EXPECT_EQ(steps.count(), 0);
}

TEST_F(ProjectLifecycleTest, AStepThatTakesTheCurrentDriveAwayMakesTheFirstDriveCurrent)
{
    ASSERT_EQ(project.Create(info(QString())), 1);
    IItem *mixer = project.GetItemCreator()->CreateDrive(QStringLiteral("Mixer"), QStringLiteral("K240"),
                                                         QStringLiteral("1.6"));
    ASSERT_NE(mixer, nullptr);
    // From here the tree holds the drive; the raw pointer stays in use below as the key for taking
    // it out again.
    project.GetProjectItem()->AddChild(mixer);
    project.SetCurrentDrive(mixer);
    // Drops the event raised by choosing the mixer, so that a match further down can only come
    // from the step.
    events.entries.clear();
    // Owns the drive while it is out of the tree: TakeChild hands it over, and undoing releases it
    // to AddChild again, so it has one owner at a time. The step refers to this local variable, so
    // it may be undone only while the test body runs.
    std::unique_ptr<IItem> taken;
    project.undoHistory().Push(new CUndoStep(
        QStringLiteral("take"), [&] { taken.reset(project.GetProjectItem()->TakeChild(mixer)); },
        [&] { project.GetProjectItem()->AddChild(taken.release()); }));
    ASSERT_NE(project.GetCurrentDrive(), nullptr);
    // Pushing has already taken the mixer out. The drive made by Create is the first one left, so
    // the project falls back to it and does not keep a pointer to an item outside the tree.
    EXPECT_EQ(project.GetCurrentDrive()->GetName(), QStringLiteral("Conveyor"));
    // Looks for the entry anywhere in the log, since the step may raise other events as well. The
    // status bar has to learn of the new current drive although no one called SetCurrentDrive.
    EXPECT_TRUE(events.entries.contains(QString::fromUtf16(Events::kStatusBar) + u' '
                                        + project.GetCurrentDrive()->GetDisplayName()))
        << events.entries.join(u'\n').toStdString();
}
