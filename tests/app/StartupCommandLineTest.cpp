/*
 * Checks what start-up opens: a project named on the command line, a project described by an
 * integration file, the last project of the recent list, or nothing. The tests prepare files and
 * settings first, then start the program with an argument list and compare the open project, the
 * recent list and the recorded prompts. Files to open are made by a complete earlier run of the
 * same program. Settings have to be in place before InitInstance, which acts on them.
 */
#include "app/VelmoraMainApp.h"

#include "framework/RecentFileList.h"
#include "framework/ScriptedPromptService.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "support/QtPrinters.h"
#include "support/StartupFixture.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Start-up from the build's own program folder, with the real plug-in.
class StartupCommandLineTest : public StartupFixture
{
protected:
    // A project file written by the program.
    QString makeProject(const QString &name)
    {
        // A complete run of its own, ended before the test builds its program object, so that two
        // programs are not alive together.
        CVelmoraMainApp app(TestEnvironment::binDir());
        EXPECT_TRUE(app.InitInstance(QStringList()));
        const QString file = path(name + QStringLiteral(".vmproj"));
        EXPECT_EQ(app.project()->Create(
                      {name, file, QStringLiteral("D1"), QStringLiteral("K240"), QStringLiteral("1.6")}),
                  1);
        app.ExitInstance();
        // Prompts from this preparing run must not show up in what the test checks later.
        m_prompts.clear();
        return file;
    }
    QString integrationFile(const QString &target, const QString &projectName)
    {
        // The file is closed when "out" is destroyed at the return, so its content is complete
        // before the program reads it.
        const QString file = path(QStringLiteral("proxy.xml"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // The two-argument arg() replaces both marks in one pass, so a percent sign in the path
        // cannot be taken for a mark. ModelID joins model and version with an underscore, here
        // K280 and 2.0.
        out.write(QStringLiteral("<IntProjData><Path>%1</Path><ProjectName>%2</ProjectName>"
                                 "<ModelID>K280_2.0</ModelID><Name>D1</Name></IntProjData>")
                      .arg(target, projectName)
                      .toUtf8());
        return file;
    }
    void rememberRecent(const QString &entry)
    {
        // A positive length is needed for the program to have a recent list at all; the tests read
        // entry 0 of it without further checks.
        QSettings().setValue(QStringLiteral("Options/App.MRU"), 4);
        QSettings().setValue(QStringLiteral("Options/App.OpenRecent"), 1);
        QSettings().setValue(QStringLiteral("Recent Project List/Project1"), entry);
    }
};

TEST_F(StartupCommandLineTest, TheHostServicesReachTheProgramsProjectAndTree)
{
    CVelmoraMainApp app(TestEnvironment::binDir());
    ASSERT_TRUE(app.InitInstance(QStringList()));
    ASSERT_NE(app.project(), nullptr);
    EXPECT_FALSE(app.project()->HasProject());
    CAppImpl &services = *app.plugins()->GetAppImpl();
    EXPECT_NE(services.GetProjectOperation(), nullptr);
    EXPECT_NE(services.GetShellUI(), nullptr);

    const ProjectCreateInfo info{QStringLiteral("Held"), path(QStringLiteral("held.vmproj")), QStringLiteral("D"),
                                 QStringLiteral("K240"), QStringLiteral("1.6")};
    ASSERT_EQ(app.project()->Create(info), 1);
    // A new project may already count as modified. Clearing the mark makes the check after
    // SetProjectModified meaningful.
    app.project()->GetProjectItem()->MarkSaved();
    services.SetProjectModified();
    EXPECT_EQ(app.project()->GetProjectItem()->IsModified(), 1) << "a change the plug-in reports marks the project";
    app.ExitInstance();
    // The exit lets go of the plug-in manager, so the services reference taken above must not be
    // used from here on.
    EXPECT_EQ(app.plugins(), nullptr);
}

TEST_F(StartupCommandLineTest, AProjectPathOnTheCommandLineIsOpenedWithoutJoiningTheRecentList)
{
    const QString file = makeProject(QStringLiteral("Named"));
    QSettings().setValue(QStringLiteral("Options/App.MRU"), 4);
    CVelmoraMainApp app(TestEnvironment::binDir());
    ASSERT_TRUE(app.InitInstance({file}));
    EXPECT_EQ(app.project()->GetProjectPath(), file);
    EXPECT_EQ(app.project()->GetProjectName(), QStringLiteral("Named"));
    ASSERT_NE(app.recentFileList(), nullptr);
    // An unused entry reads as an empty string, which shows that the named project was not added.
    EXPECT_EQ((*app.recentFileList())[0], QString());
    app.ExitInstance();
}

TEST_F(StartupCommandLineTest, AProjectPathOnTheCommandLineWinsOverReopeningTheLastProject)
{
    const QString last = makeProject(QStringLiteral("Last"));
    const QString named = makeProject(QStringLiteral("Named"));
    // Stored after both preparing runs, because those start without arguments and would themselves
    // reopen the remembered project.
    rememberRecent(last);
    CVelmoraMainApp app(TestEnvironment::binDir());
    ASSERT_TRUE(app.InitInstance({named}));
    EXPECT_EQ(app.project()->GetProjectPath(), named);
    EXPECT_EQ(app.project()->GetProjectName(), QStringLiteral("Named"));
    EXPECT_EQ((*app.recentFileList())[0], last);
    // Looks at prompts of every kind, not just messages: opening the named project must not raise
    // a question either.
    EXPECT_TRUE(m_prompts.shown().isEmpty()) << m_prompts.messageTexts().join(u'|').toStdString();
    app.ExitInstance();
}

TEST_F(StartupCommandLineTest, TheIntegrationFileIsAppliedAndTheLastProjectIsNotReopened)
{
    const QString last = makeProject(QStringLiteral("Last"));
    rememberRecent(last);
    const QString target = path(QStringLiteral("fromProxy.vmproj"));
    CVelmoraMainApp app(TestEnvironment::binDir());
    // The argument is the fixed prefix directly followed by the path of the integration file. The
    // target project does not exist yet; this start has to create it.
    ASSERT_TRUE(app.InitInstance({QStringLiteral("-DriveProxy:") + integrationFile(target, QStringLiteral("Proxy"))}));
    EXPECT_EQ(app.project()->GetProjectName(), QStringLiteral("Proxy"));
    EXPECT_EQ(app.project()->GetProjectPath(), target);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(m_prompts.messageTexts().isEmpty()) << m_prompts.messageTexts().join(u'|').toStdString();
    EXPECT_EQ((*app.recentFileList())[0], last);
    app.ExitInstance();
}

TEST_F(StartupCommandLineTest, TheLastProjectIsReopenedWhenAskedAndForgottenWhenItNoLongerOpens)
{
    struct Case
    {
        bool exists;
        bool openRecent;
        bool opened;
        bool entryKept;
    };
    // Row 2 has a good file but reopening is switched off, so nothing opens and the entry stays.
    // In row 3 the file is missing, so nothing opens and the entry is dropped from the list.
    const Case cases[] = {
        {true, true, true, true},
        {true, false, false, true},
        {false, true, false, false},
    };
    for (const Case &c : cases) {
        // For the missing project only a path is made up; no file is written.
        const QString last = c.exists ? makeProject(QStringLiteral("Last")) : path(QStringLiteral("gone.vmproj"));
        rememberRecent(last);
        // Has to follow rememberRecent, which sets this option to 1.
        QSettings().setValue(QStringLiteral("Options/App.OpenRecent"), c.openRecent ? 1 : 0);
        CVelmoraMainApp app(TestEnvironment::binDir());
        // The start succeeds even when the remembered project cannot be opened.
        ASSERT_TRUE(app.InitInstance(QStringList()));
        EXPECT_EQ(app.project()->GetProjectPath(), c.opened ? last : QString()) << last.toStdString();
        EXPECT_EQ((*app.recentFileList())[0], c.entryKept ? last : QString()) << last.toStdString();
        app.ExitInstance();
        // Otherwise the next round's makeProject would start with the remembered entry and
        // reopening switched on, and would not begin empty.
        QSettings().clear();
    }
}
} // namespace
