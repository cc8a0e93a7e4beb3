/*
 * Runs the whole application against the build's program folder and checks which commands are
 * enabled, how the recent project list behaves, and how the main window closes. Each test
 * constructs an application, calls InitInstance, works through the main frame or
 * OpenRecentProject, and ends with ExitInstance. Settings and project files carry state from one
 * application run to the next, so the recent-list tests first run one application to write
 * projects and then start another that reads the list. Questions and messages go through the
 * scripted prompts, where a test queues answers beforehand or reads the texts afterwards.
 */
#include "app/VelmoraMainApp.h"

#include "frame/MainFrame.h"
#include "framework/Exceptions.h"
#include "framework/RecentFileList.h"
#include "framework/ScriptedPromptService.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "project/SharedFile.h"
#include "resource.h"
#include "support/QtPrinters.h"
#include "support/StartupFixture.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// The application with its real main frame, from the build's program folder.
class StartupFrameTest : public StartupFixture
{
protected:
    // Project files written by the program, remembered in the recent list.
    QStringList rememberProjects(const QStringList &names)
    {
        // Newest first: for "Older" and "Newer" the result is {Newer, Older}, so files[0] belongs
        // to ID_FILE_MRU_FIRST and files[1] to the command after it.
        QStringList files;
        {
            // The block destroys this application before the settings below are written and before
            // the caller starts its own.
            CVelmoraMainApp app(TestEnvironment::binDir());
            EXPECT_TRUE(app.InitInstance(QStringList()));
            for (const QString &name : names) {
                const QString file = m_folder.filePath(name + QStringLiteral(".vmproj"));
                EXPECT_EQ(app.project()->Create(
                              {name, file, QStringLiteral("D1"), QStringLiteral("K240"), QStringLiteral("1.6")}),
                          1);
                files.prepend(file);
            }
            app.ExitInstance();
        }
        QSettings settings;
        // A size of 0 would leave the next application without a list; 4 gives valid offsets 0 to
        // 3.
        settings.setValue(QStringLiteral("Options/App.MRU"), 4);
        for (int i = 0; i < files.size(); ++i)
            settings.setValue(QStringLiteral("Recent Project List/Project%1").arg(i + 1), files[i]);
        m_prompts.clear();
        return files;
    }
    static bool enabled(CMainFrame &frame, unsigned id)
    {
        CCmdUI ui(id);
        ui.DoUpdate(frame, true);
        return ui.m_bEnabled;
    }
};

TEST_F(StartupFrameTest, TheApplicationsCommandsAreEnabled)
{
    CVelmoraMainApp app(TestEnvironment::binDir());
    ASSERT_TRUE(app.InitInstance(QStringList()));
    ASSERT_NE(app.mainFrame(), nullptr);
    for (unsigned id :
         {ID_APP_ABOUT, ID_APP_ABOUT_BOX, ID_HELP_MANUAL, ID_HELP, ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_PRINT_SETUP})
        EXPECT_TRUE(enabled(*app.mainFrame(), id)) << id;
    // With nothing open there is nothing to copy or paste onto.
    for (unsigned id : {ID_EDIT_COPY, ID_EDIT_PASTE})
        EXPECT_FALSE(enabled(*app.mainFrame(), id)) << id;
    app.ExitInstance();
}

TEST_F(StartupFrameTest, WithoutARecentListTheRecentCommandsAreDisabledAndRaiseOnUse)
{
    // Has to be set before InitInstance. With size 0 there is no list object at all, so
    // recentFileList() is null rather than empty.
    QSettings().setValue(QStringLiteral("Options/App.MRU"), 0);
    CVelmoraMainApp app(TestEnvironment::binDir());
    ASSERT_TRUE(app.InitInstance(QStringList()));
    ASSERT_EQ(app.recentFileList(), nullptr);
    for (unsigned id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id)
        EXPECT_FALSE(enabled(*app.mainFrame(), id)) << id;
    EXPECT_THROW(app.OpenRecentProject(ID_FILE_MRU_FIRST), CInvalidArgException);
    app.ExitInstance();
}

TEST_F(StartupFrameTest, RecentCommandsOpenTheirEntryAndRefuseIndexesOutsideTheList)
{
    const QStringList files = rememberProjects({QStringLiteral("Older"), QStringLiteral("Newer")});
    CVelmoraMainApp app(TestEnvironment::binDir());
    ASSERT_TRUE(app.InitInstance(QStringList()));
    CMainFrame &frame = *app.mainFrame();
    EXPECT_TRUE(enabled(frame, ID_FILE_MRU_FIRST));
    EXPECT_TRUE(enabled(frame, ID_FILE_MRU_FIRST + 1));
    // Two of the four places are filled, so offset 2 is inside the list but empty, which disables
    // its command.
    EXPECT_FALSE(enabled(frame, ID_FILE_MRU_FIRST + 2));
    // Offset 4 is the first one past the four places, and the next line tries the one just below
    // the range.
    EXPECT_THROW(app.OpenRecentProject(ID_FILE_MRU_FIRST + 4), CInvalidArgException);
    EXPECT_THROW(app.OpenRecentProject(ID_FILE_MRU_FIRST - 1), CInvalidArgException);

    // Through the frame's routing: the second entry opens and moves to the top.
    EXPECT_TRUE(frame.OnCommand(ID_FILE_MRU_FIRST + 1));
    EXPECT_EQ(app.project()->GetProjectPath(), files[1]);
    EXPECT_EQ((*app.recentFileList())[0], files[1]);
    EXPECT_EQ((*app.recentFileList())[1], files[0]);
    // An invalid index reaches the user as a message, not as a crash.
    m_prompts.clear();
    EXPECT_TRUE(frame.OnCommand(ID_FILE_MRU_LAST));
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{CInvalidArgException().GetErrorMessage()});
    app.ExitInstance();
    EXPECT_EQ(QSettings().value(QStringLiteral("Recent Project List/Project1")).toString(), files[1]);
}

TEST_F(StartupFrameTest, AnEntryThatNoLongerOpensLeavesTheList)
{
    const QStringList files = rememberProjects({QStringLiteral("Gone"), QStringLiteral("Here")});
    QFile::remove(files[1]);
    CVelmoraMainApp app(TestEnvironment::binDir());
    ASSERT_TRUE(app.InitInstance(QStringList()));
    // True here means only that the command was dealt with, so the failed open has to be seen from
    // HasProject().
    EXPECT_TRUE(app.OpenRecentProject(ID_FILE_MRU_FIRST + 1));
    EXPECT_FALSE(app.project()->HasProject());
    EXPECT_EQ((*app.recentFileList())[0], files[0]);
    EXPECT_EQ((*app.recentFileList())[1], QString());
    app.ExitInstance();
}

// Only a file that is gone is forgotten; the others stay where they were.
TEST_F(StartupFrameTest, AnEntryWhoseFileStillExistsStaysInTheList)
{
    struct Case
    {
        const char *what;
        // Makes the open of the second entry fail; returns what must stay alive meanwhile.
        std::function<std::shared_ptr<void>(CVelmoraMainApp &, const QString &)> prepare;
    };
    const Case cases[] = {
        {"save question cancelled",
         [this](CVelmoraMainApp &app, const QString &) {
             // A modified project makes the next open ask about saving, and the queued Cancel then
             // stops that open.
             app.project()->GetProjectItem()->MarkModified();
             m_prompts.queueAnswer(IPromptService::IdCancel);
             return std::shared_ptr<void>();
         }},
        {"held by another instance",
         [](CVelmoraMainApp &, const QString &file) {
             // The file stays held as long as the returned pointer lives. shared_ptr<void> still
             // deletes the real type, which lets the cases share one signature.
             return std::shared_ptr<void>(CSharedFile::OpenExclusiveWrite(file, CSharedFile::openExisting));
         }},
        {"damaged",
         [](CVelmoraMainApp &, const QString &file) {
             // The destructor closes and flushes the file when the lambda returns, so the open
             // that follows reads the damaged content.
             QFile damaged(file);
             EXPECT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
             damaged.write("not a project");
             return std::shared_ptr<void>();
         }},
    };
    for (const Case &c : cases) {
        const QStringList files = rememberProjects({QStringLiteral("Other"), QStringLiteral("Open")});
        CVelmoraMainApp app(TestEnvironment::binDir());
        ASSERT_TRUE(app.InitInstance(QStringList()));
        ASSERT_TRUE(app.OpenRecentProject(ID_FILE_MRU_FIRST));
        ASSERT_EQ(app.project()->GetProjectPath(), files[0]) << c.what;
        // Must outlive the open below, or the exclusive hold would end too early.
        const std::shared_ptr<void> keep = c.prepare(app, files[1]);
        EXPECT_TRUE(app.OpenRecentProject(ID_FILE_MRU_FIRST + 1)) << c.what;
        // Checks only that the second file did not become the project, not what remains open.
        EXPECT_NE(app.project()->GetProjectPath(), files[1]) << c.what;
        EXPECT_EQ((*app.recentFileList())[1], files[1]) << c.what;
        app.ExitInstance();
        QSettings().clear();
    }
}

TEST_F(StartupFrameTest, TheFrameIsTheMainWindowAndTheCloseRequestEndsTheLoop)
{
    CVelmoraMainApp app(TestEnvironment::binDir());
    ASSERT_TRUE(app.InitInstance(QStringList()));
    CMainFrame *frame = app.mainFrame();
    ASSERT_EQ(app.mainWindow(), frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Torvane"));
    // A zero timer fires only once the event loop runs, so the exit request arrives inside exec()
    // and not before it.
    QTimer::singleShot(0, frame, [frame] { frame->OnCommand(ID_APP_EXIT_PROGRAM); });
    // A guard in case the close request does not end the loop.
    QTimer guard;
    guard.setSingleShot(true);
    // Exit code 1 turns a hanging loop into a failed comparison with 0 after five seconds.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(app.ExitInstance(), 0);
}
} // namespace
