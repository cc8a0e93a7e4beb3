#include "frame/MainFrame.h"

#include "app/ProgramModel.h"
#include "components/ComponentRegistry.h"
#include "components/ControlTable.h"
#include "components/OCXManager.h"
#include "components/PlugInToolManager.h"
#include "explorer/ClipboardHelper.h"
#include "explorer/ExplorerPane.h"
#include "explorer/ExplorerTree.h"
#include "frame/AppLookAndFeel.h"
#include "frame/DlgCustomizeToolbars.h"
#include "frame/RibbonStatusBarEx.h"
#include "frame/UI_ClassicLayout.h"
#include "frame/UI_LayoutManager.h"
#include "frame/UI_RibbionLayout.h"
#include "framework/AppOptionKeys.h"
#include "framework/CommandAction.h"
#include "framework/Exceptions.h"
#include "framework/RecentFileList.h"
#include "framework/ScriptedPromptService.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "host/Contract.h"
#include "host/IAppFactory.h"
#include "host/IItemCreator.h"
#include "host/ShellMessageEvent.h"
#include "pack/RibbonBar.h"
#include "pack/RibbonPanel.h"
#include "pack/StatusPane.h"
#include "pack/VisualManager.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "pellux/ObjectHandlerFactory.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "project/IProjectUI.h"
#include "resource.h"
#include "support/IdleUntil.h"
#include "support/ProgramFrameFixture.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

// Stands in for the new-project dialog.
class NewProjectAnswer : public IProjectUI
{
public:
    // Fills the caller's info even when the answer is 0, so only the return value tells the frame
    // whether to go on.
    int RunNewProject(IModelCatalog *, ProjectCreateInfo &info) override
    {
        info = next;
        return answer;
    }
    int RunOptions(const QList<OptionPageFactory> &) override { return 0; }
    void RunCompare(CINV_Project *) override {}
    void CloseAllDocuments() override {}

    // Copied out at each run and not used up, so a second New gets the same data unless the test
    // changes a field in between.
    ProjectCreateInfo next;
    int answer = 1; // 0: the dialog is cancelled
};

// The main frame on the real core plug-in, with scripted prompts.
class MainFrameTest : public ProgramFrameFixture
{
protected:
    // A fatal failure in the base SetUp returns from that function only. The check keeps a frame
    // from being made on a fixture that is not ready.
    void SetUp() override
    {
        ProgramFrameFixture::SetUp();
        if (!HasFatalFailure())
            makeFrame(kWorkspaceSection);
    }

    // Replaced gives the window a fixed size of 1200 x 800, so that tests do not depend on the
    // screen. Kept leaves the placement the frame chose itself, for the test that measures it.
    enum class FirstPlacement { Replaced, Kept };
    // Hides the base version of the same name and hands it m_dialogs, so a frame made here gets
    // the scripted project dialog. A test may call it again to play another program start on the
    // settings stored so far.
    void makeFrame(const QString &section, FirstPlacement placement = FirstPlacement::Replaced,
                   COCXManager *controls = nullptr)
    {
        ProgramFrameFixture::makeFrame(m_dialogs, section, controls);
        if (placement == FirstPlacement::Replaced)
            m_frame->resize(1200, 800);
        m_frame->show();
    }

    QString path(const QString &name) const { return m_folder.filePath(name + QStringLiteral(".vmproj")); }

    // A new project through the frame's New command.
    void newProject(const QString &name, const QString &file)
    {
        // An empty file leaves the new project without a path, and it counts as changed from the
        // start. With a file given, the command writes it at once and the project starts
        // unchanged.
        m_dialogs.next = {name, file, QStringLiteral("Axis 1"), QStringLiteral("K240"), QStringLiteral("1.6")};
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(m_frame->OnCommand(ID_PROJECT_NEW));
        ASSERT_TRUE(project().HasProject());
    }
    // A saved project file that is no longer open.
    QString savedProject(const QString &name)
    {
        const QString file = path(name);
        newProject(name, file);
        // Saving first leaves nothing unsaved, so the close that follows needs no queued answer.
        m_frame->OnCommand(ID_PROJECT_SAVE);
        m_frame->OnCommand(ID_PROJECT_CLOSE);
        // The save above put the file on the recent list. A fresh, empty list takes its place, so
        // that a test sees only the entries its own steps add.
        m_recent = CRecentFileList(0, QStringLiteral("Recent Project List"), QStringLiteral("Project%d"), 4);
        m_prompts.clear();
        return file;
    }

    // Puts a single update query to the frame and reads the result back. No menu or button is
    // consulted, so the answer is the rule as it stands now and not the last state some widget was
    // given.
    bool enabled(unsigned id)
    {
        CCmdUI ui(id);
        ui.DoUpdate(*m_frame, true);
        return ui.m_bEnabled;
    }
    // Counts the top level only: an open project gives 1 however many drives hang below it, and no
    // project gives 0.
    int treeNodes() const { return m_frame->explorerPane()->GetTree()->topLevelItemCount(); }
    QString driveText() const
    {
        const CRibbonStatusBarEx *bar = m_frame->statusBarEx();
        return bar->elementText(bar->indexOf(ID_STATUS_DRIVE));
    }
    // The status colour once the posted change has run.
    QColor stateColour() const
    {
        QCoreApplication::processEvents();
        return VisualManager::instance().stateColor();
    }
    // Needs an open project that has a current drive.
    QString driveDisplayName() { return project().GetCurrentDrive()->GetDisplayName(); }
    // The title as the window system shows it, the changed mark resolved.
    QString shownTitle() const { return m_frame->windowHandle()->title(); }
    QString messagePaneText() const
    {
        const CRibbonStatusBarEx *bar = m_frame->statusBarEx();
        return bar->elementText(bar->indexOf(ID_STATUS_MESSAGE));
    }
    void showStatusTip(const QString &tip)
    {
        // Qt sends this event when the pointer passes over an action, and one with an empty text
        // when it leaves. Sending it directly means the pane can be read right after the call.
        QStatusTipEvent event(tip);
        QApplication::sendEvent(m_frame.get(), &event);
    }
    QString changedPaneText() const
    {
        const CRibbonStatusBarEx *bar = m_frame->statusBarEx();
        return bar->elementText(bar->indexOf(ID_STATUS_CHANGED));
    }

    // The frame keeps using this one object, so a test can change the next answer between two
    // commands.
    NewProjectAnswer m_dialogs;
};

TEST_F(MainFrameTest, UpdateRulesFollowTheProjectAndTheLayout)
{
    struct Case
    {
        unsigned id;
        bool withoutProject;
        bool withProject;
    };
    // Each row holds the id, the state expected without a project and the state expected with one.
    // The ribbon command is off in both columns because the ribbon is the layout in use, and the
    // classic one is on in both for the same reason.
    const Case cases[] = {
        {ID_PROJECT_NEW, true, true},
        {ID_PROJECT_OPEN, true, true},
        {ID_PROJECT_IMPORT_DUMP, true, true},
        {ID_APP_EXIT_PROGRAM, true, true},
        {ID_PROJECT_CLOSE, false, true},
        {ID_PROJECT_SAVE, false, true},
        {ID_PROJECT_SAVE_AS, false, true},
        {ID_PROJECT_COMPARE, false, true},
        {ID_PROJECT_TAKE_SNAPSHOT, false, true},
        {ID_VIEW_HISTORY, true, true},
        {ID_VIEW_RIBBON, false, false},
        {ID_VIEW_CLASSIC, true, true},
        {ID_STATUS_ZOOM_PANE, true, true},
        {ID_STATUS_ZOOM_SLIDER, true, true},
        {ID_DRIVE_INFORMATION, true, true},
        {ID_DRIVE_CONNECTION_STATE, true, true},
        {ID_TOOLS_OPTIONS, true, true},
        {ID_TOOLBAR_CUSTOMIZE, true, true},
        {ID_VIEW_EXPLORER, true, true},
        // The new project's item is selected: it is not copied, and the clipboard holds nothing to paste.
        {ID_EDIT_COPY, false, false},
        {ID_EDIT_PASTE, false, false},
    };
    // The clipboard is shared with the desktop and with earlier tests, and content left there
    // could enable the paste command.
    QGuiApplication::clipboard()->clear();
    for (const Case &c : cases)
        EXPECT_EQ(enabled(c.id), c.withoutProject) << c.id;
    newProject(QStringLiteral("Rules"), QString());
    for (const Case &c : cases)
        EXPECT_EQ(enabled(c.id), c.withProject) << c.id;
}

TEST_F(MainFrameTest, OtherStatusElementsKeepTheirStateAndReachNoOtherTarget)
{
    for (unsigned id : {ID_STATUS_DRIVE, ID_STATUS_INFO, ID_STATUS_PROGRESS}) {
        // Both starting states are tried, since a handler that forced one fixed state would pass
        // unnoticed if only that state were tested. The handled flag shows that the query was
        // claimed although its state was left alone.
        for (bool before : {false, true}) {
            CCmdUI ui(id);
            ui.m_bEnabled = before;
            ui.DoUpdate(*m_frame, true);
            EXPECT_TRUE(ui.m_bHandled) << id;
            EXPECT_EQ(ui.m_bEnabled, before) << id;
        }
    }
}

TEST_F(MainFrameTest, LayoutCommandsSwitchAndStoreTheStyle)
{
    // Style 2 is the ribbon and style 1 the classic layout. The test must start from the ribbon,
    // or the first switch would prove nothing.
    ASSERT_EQ(m_frame->layoutManager()->GetCurrentStyle(), 2);
    EXPECT_TRUE(m_frame->OnCommand(ID_VIEW_CLASSIC));
    EXPECT_EQ(m_frame->layoutManager()->GetCurrentStyle(), 1);
    // The default of 0 is neither style, so an option that was not set fails here instead of
    // passing by accident.
    EXPECT_EQ(CAppOptions::GetInstance().GetOpt(QStringLiteral("App.UIStyle"), 0), 1u);
    EXPECT_TRUE(enabled(ID_VIEW_RIBBON));
    EXPECT_FALSE(enabled(ID_VIEW_CLASSIC));
    EXPECT_TRUE(m_frame->OnCommand(ID_VIEW_RIBBON));
    EXPECT_EQ(m_frame->layoutManager()->GetCurrentStyle(), 2);
    EXPECT_EQ(CAppOptions::GetInstance().GetOpt(QStringLiteral("App.UIStyle"), 0), 2u);
}

// The classic layout's menu bar and toolbars are made when it is first shown.
TEST_F(MainFrameTest, OnlyTheShownLayoutIsBuiltAtStartUp)
{
    ASSERT_EQ(m_frame->layoutManager()->GetCurrentStyle(), 2);
    // findChildren returns hidden widgets too, so an empty list shows that the menu bar has not
    // been made, not merely that it is out of sight.
    EXPECT_TRUE(m_frame->findChildren<QMenuBar *>().isEmpty());
    EXPECT_TRUE(m_frame->OnCommand(ID_VIEW_CLASSIC));
    EXPECT_EQ(m_frame->findChildren<QMenuBar *>().size(), 1);
}

TEST_F(MainFrameTest, Message1282ShowsAndHidesTheRibbonsContextCategories)
{
    auto *ribbon = static_cast<CUI_RibbionLayout *>(m_frame->layoutManager()->GetLayout(2))->ribbonBar();
    ASSERT_FALSE(ribbon->isContextVisible(1));
    // With 0 as its first number the message leaves context 1 hidden, although its second number
    // is 1. With 1 as the first number, the second shows the context (1) or hides it (0).
    CShellMessageEvent other(ShellMessage::kShowContextCategory, 0, 1);
    QCoreApplication::sendEvent(m_frame.get(), &other);
    EXPECT_FALSE(ribbon->isContextVisible(1));
    CShellMessageEvent show(ShellMessage::kShowContextCategory, 1, 1);
    QCoreApplication::sendEvent(m_frame.get(), &show);
    EXPECT_TRUE(ribbon->isContextVisible(1));
    CShellMessageEvent hide(ShellMessage::kShowContextCategory, 1, 0);
    QCoreApplication::sendEvent(m_frame.get(), &hide);
    EXPECT_FALSE(ribbon->isContextVisible(1));
}

TEST_F(MainFrameTest, NewAndCloseShowTheProjectInTreeStatusTextAndColour)
{
    newProject(QStringLiteral("Alpha"), QString());
    EXPECT_EQ(treeNodes(), 1);
    // Checked on its own because two empty texts would satisfy the comparison below.
    EXPECT_FALSE(driveText().isEmpty());
    EXPECT_EQ(driveText(), driveDisplayName());
    EXPECT_EQ(stateColour(), CAppLookAndFeel::ColorOfState(CMainFrame::kStateProjectOpen));
    EXPECT_EQ(shownTitle(), QStringLiteral("Alpha* - Torvane")); // a new project is changed

    m_prompts.queueAnswer(IPromptService::IdNo); // do not save the changes
    EXPECT_TRUE(m_frame->OnCommand(ID_PROJECT_CLOSE));
    EXPECT_FALSE(project().HasProject());
    EXPECT_EQ(treeNodes(), 0);
    EXPECT_EQ(driveText(), QString());
    EXPECT_EQ(stateColour(), CAppLookAndFeel::ColorOfState(CMainFrame::kStateNoProject));
    EXPECT_EQ(shownTitle(), QStringLiteral("Torvane"));
}

TEST_F(MainFrameTest, TheTitleNamesTheProjectAndTheActiveDocument)
{
    newProject(QStringLiteral("Plant"), path(QStringLiteral("Plant")));
    // The document area wraps the widget in a sub-window that owns it, so the test does not delete
    // it.
    auto *view = new QWidget;
    view->setWindowTitle(QStringLiteral("Pump - Basic"));
    m_frame->documentArea()->addSubWindow(view)->show();
    m_frame->documentArea()->setActiveSubWindow(m_frame->documentArea()->subWindowList().first());
    m_frame->appImpl()->SetProjectModified();
    // The parts are the project with its mark, the document and the program. The document's title
    // holds a separator of its own and is taken over whole, which gives "Plant*", "Pump - Basic"
    // and "Torvane" in a row.
    EXPECT_TRUE(idleUntil([this] { return shownTitle() == QStringLiteral("Plant* - Pump - Basic - Torvane"); }))
        << qPrintable(shownTitle());
    m_frame->documentArea()->closeAllSubWindows();
    // Without a document the middle part goes, while the mark stays because the project is still
    // unsaved.
    EXPECT_TRUE(idleUntil([this] { return shownTitle() == QStringLiteral("Plant* - Torvane"); }))
        << qPrintable(shownTitle());
}

TEST_F(MainFrameTest, TheChangedMarkFollowsTheProjectInTitleAndStatusBar)
{
    const QString file = path(QStringLiteral("Marked"));
    newProject(QStringLiteral("Marked"), file);
    // New wrote the file: nothing is unsaved yet.
    EXPECT_EQ(shownTitle(), QStringLiteral("Marked - Torvane"));
    EXPECT_EQ(changedPaneText(), QString());

    m_frame->appImpl()->SetProjectModified();
    EXPECT_TRUE(idleUntil([this] { return shownTitle() == QStringLiteral("Marked* - Torvane"); }));
    EXPECT_EQ(changedPaneText(), QStringLiteral("Changed"));
    // The mark is a plain text, not a command that nothing enables, so it is never drawn greyed.
    EXPECT_TRUE(m_frame->statusBarEx()->pane(ID_STATUS_CHANGED)->isEnabled());
    // Unlike a change reported from outside, a save has to update the title and the pane before
    // the command returns, so nothing is awaited here.
    m_frame->OnCommand(ID_PROJECT_SAVE);
    EXPECT_EQ(shownTitle(), QStringLiteral("Marked - Torvane"));
    EXPECT_EQ(changedPaneText(), QString());

    // A change reported by the plug-in through the host services shows once the window falls idle.
    m_frame->appImpl()->SetProjectModified();
    // The project item is changed at once and only the display lags behind. Checking it first
    // tells a lost report from a late display.
    ASSERT_TRUE(project().GetProjectItem()->IsModified());
    EXPECT_TRUE(idleUntil([this] { return shownTitle() == QStringLiteral("Marked* - Torvane"); }));
    EXPECT_EQ(changedPaneText(), QStringLiteral("Changed"));

    // The new file is called Elsewhere, yet the title still says Marked: it shows the project's
    // name, which Save As does not take from the file name.
    m_prompts.queuePath(path(QStringLiteral("Elsewhere")));
    m_frame->OnCommand(ID_PROJECT_SAVE_AS);
    EXPECT_EQ(shownTitle(), QStringLiteral("Marked - Torvane"));
    EXPECT_EQ(changedPaneText(), QString());
}

TEST_F(MainFrameTest, ReadyComesBackAfterAStatusTipACommandAndALayoutSwitch)
{
    const QString ready = Utils::LoadStringW(IDS_IDLE_MESSAGE);
    ASSERT_EQ(ready, QStringLiteral("Ready"));
    EXPECT_EQ(messagePaneText(), ready);
    showStatusTip(QStringLiteral("Opens a project"));
    EXPECT_EQ(messagePaneText(), QStringLiteral("Opens a project"));
    showStatusTip(QString());
    EXPECT_EQ(messagePaneText(), ready);

    // The order matters. The frame starts in the ribbon, whose command is disabled while that
    // layout is in use, so the switch to the classic layout comes before the switch back.
    const unsigned commands[] = {ID_PROJECT_NEW, ID_VIEW_CLASSIC, ID_VIEW_RIBBON};
    for (const unsigned id : commands) {
        SCOPED_TRACE(id);
        // No empty tip follows, so the command itself has to bring the idle text back.
        showStatusTip(QStringLiteral("A tip that outlives its command"));
        // Answers a question about unsaved changes should the command ask one, so that the loop
        // can treat its commands alike.
        m_prompts.queueAnswer(IPromptService::IdNo);
        m_frame->OnCommand(id);
        EXPECT_EQ(messagePaneText(), ready);
    }
}

TEST_F(MainFrameTest, CancelledCloseKeepsEverything)
{
    newProject(QStringLiteral("Kept"), QString());
    // Cancel stops the whole close, whereas No would let it go on and drop the changes.
    m_prompts.queueAnswer(IPromptService::IdCancel);
    m_frame->OnCommand(ID_PROJECT_CLOSE);
    EXPECT_TRUE(project().HasProject());
    EXPECT_EQ(treeNodes(), 1);
    EXPECT_EQ(driveText(), driveDisplayName());
}

TEST_F(MainFrameTest, AnOpenOfAMissingFileKeepsTheOpenProjectAsItWas)
{
    newProject(QStringLiteral("Before"), path(QStringLiteral("Before")));
    // The change gives the frame a reason to ask about saving. If it asked before it looked for
    // the file, the prompt count below would be 2 instead of 1.
    m_frame->appImpl()->SetProjectModified();
    ASSERT_EQ(stateColour(), CAppLookAndFeel::ColorOfState(CMainFrame::kStateProjectOpen));
    const QString drive = driveText();
    ASSERT_FALSE(drive.isEmpty());

    m_prompts.clear();
    // The handler takes over the string. It returns 0 when the file was not opened and 1 when it
    // was.
    EXPECT_EQ(m_frame->OnOpenProjectRequest(0, std::make_unique<QString>(path(QStringLiteral("missing")))), 0);
    EXPECT_EQ(m_prompts.shown().size(), 1) << "the reason, and no question to save first";
    EXPECT_TRUE(project().HasProject());
    EXPECT_TRUE(project().GetProjectItem()->IsModified());
    EXPECT_EQ(treeNodes(), 1);
    EXPECT_EQ(driveText(), drive);
    EXPECT_EQ(stateColour(), CAppLookAndFeel::ColorOfState(CMainFrame::kStateProjectOpen));
}

TEST_F(MainFrameTest, AProjectFileDroppedOnTheWindowIsOpened)
{
    const QString file = savedProject(QStringLiteral("Dropped"));
    const QPoint centre = m_frame->rect().center();
    // The text file has to come first. After the project file has been opened its path would still
    // be the current one, and the check that the text file opened nothing would fail.
    for (const QString &offered : {QString(m_folder.filePath(QStringLiteral("notes.txt"))), file}) {
        SCOPED_TRACE(offered.toStdString());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(offered)});
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_frame.get(), &enter);
        const bool wanted = offered == file;
        EXPECT_EQ(enter.isAccepted(), wanted);
        // Sent even when the enter event was refused, so the drop handler has to judge the file
        // itself and cannot rely on the earlier answer.
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_frame.get(), &drop);
        EXPECT_EQ(project().GetProjectPath() == file, wanted);
    }
    EXPECT_EQ(treeNodes(), 1);
}

TEST_F(MainFrameTest, OpeningTheOpenProjectAgainChangesNothing)
{
    const QString file = savedProject(QStringLiteral("Same"));
    // The first open goes through the message handler, the second below through the Open command
    // and its file dialog, which returns the path that is already open.
    ASSERT_EQ(m_frame->OnOpenProjectRequest(1, std::make_unique<QString>(file)), 1);
    m_prompts.queuePath(file);
    m_frame->OnCommand(ID_PROJECT_OPEN);
    EXPECT_EQ(project().GetProjectPath(), file);
    // A second load on top of the first would show up here as two top-level nodes.
    EXPECT_EQ(treeNodes(), 1);
    EXPECT_EQ(driveText(), driveDisplayName());
}

TEST_F(MainFrameTest, OpenRequestTouchesTheRecentListOnlyWithWParamZero)
{
    struct Case
    {
        quintptr wParam;
        bool listed;
    };
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        // Each round gets a file of its own, Opened1 and then Opened0, and an emptied recent list,
        // so the first round cannot affect what the second finds.
        const QString file = savedProject(QStringLiteral("Opened%1").arg(c.wParam));
        EXPECT_EQ(m_frame->OnOpenProjectRequest(c.wParam, std::make_unique<QString>(file)), 1);
        EXPECT_EQ(project().GetProjectPath(), file);
        EXPECT_EQ(treeNodes(), 1);
        EXPECT_EQ(driveText(), driveDisplayName());
        // A free slot of the list reads as an empty text, which is what the round with wParam 1
        // expects.
        EXPECT_EQ(m_recent[0], c.listed ? file : QString()) << c.wParam;
        m_frame->OnCommand(ID_PROJECT_CLOSE);
    }
}

TEST_F(MainFrameTest, SaveJoinsTheRecentListAndSaveAsDoesNot)
{
    const QString first = path(QStringLiteral("First"));
    newProject(QStringLiteral("First"), first);
    // New with a path leaves the project unchanged. Without this mark the check after the save
    // would pass even if the save never cleared it.
    project().GetProjectItem()->MarkModified();
    m_frame->OnCommand(ID_PROJECT_SAVE);
    EXPECT_EQ(m_recent[0], first);
    EXPECT_FALSE(project().GetProjectItem()->IsModified());

    const QString other = path(QStringLiteral("Other"));
    m_prompts.queuePath(other);
    project().GetProjectItem()->MarkModified();
    m_frame->OnCommand(ID_PROJECT_SAVE_AS);
    EXPECT_EQ(project().GetProjectPath(), other);
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_FALSE(project().GetProjectItem()->IsModified());
    EXPECT_EQ(m_recent[0], first);
    // Looking at slot 0 alone would miss an entry that Save As added behind the first one.
    EXPECT_EQ(m_recent[1], QString());
}

TEST_F(MainFrameTest, ASaveThatThrowsShowsTheExceptionsOwnText)
{
    const QString file = path(QStringLiteral("Locked"));
    newProject(QStringLiteral("Locked"), file);
    m_frame->OnCommand(ID_PROJECT_SAVE);
    // Removes the entry made by the successful save, so the empty slot checked below shows that
    // the failed save added none.
    m_recent.Remove(0);
    // Makes the next write fail with access denied. This needs an account that is bound by file
    // permissions; root could write all the same.
    QFile::setPermissions(file, QFile::ReadOwner);
    m_prompts.clear();
    // The command still counts as handled: the exception ends inside it as a message and does not
    // reach the caller.
    EXPECT_TRUE(m_frame->OnCommand(ID_PROJECT_SAVE));
    // The expected text is built from the same cause, error number and path, so the test does not
    // repeat the wording and fails if the frame shows a general message instead.
    const QString expected = CFileException(CFileException::accessDenied, EACCES, file).GetErrorMessage();
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{expected});
    EXPECT_EQ(m_recent[0], QString());
    EXPECT_TRUE(project().HasProject());
    // Gives the write permission back, since on some systems a read-only file would hinder the
    // removal of the folder.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(MainFrameTest, ImportNamesTheProjectAfterItsDriveAndMakesTheDriveCurrent)
{
    IItemCreator *creator = project().GetItemCreator();
    const QString dump = m_folder.filePath(QStringLiteral("axis.dmp"));
    {
        // CreateDrive hands over ownership. The drive is gone at the end of this block, before the
        // import, so what the project shows later can only have come from the dump file.
        std::unique_ptr<IItem> drive(
            creator->CreateDrive(QStringLiteral("Dumped"), QStringLiteral("K240"), QStringLiteral("1.6")));
        ASSERT_TRUE(CObjectHandlerFactory::GetInstance().DoProcess(QString::fromUtf16(kDriveObjectHandler),
                                                                   QString::fromUtf16(ObjectRequest::kDump),
                                                                   drive.get(), dump, 0));
    }
    // Queued paths are used up in order: this one answers the choice of the dump, the next one the
    // choice of where to save.
    m_prompts.queuePath(dump);
    m_prompts.queuePath(path(QStringLiteral("Imported"))); // the Save As right after
    m_frame->OnCommand(ID_PROJECT_IMPORT_DUMP);
    ASSERT_TRUE(project().HasProject());
    // The name is the one stored with the drive, and neither the dump file "axis" nor the project
    // file "Imported" has a say in it.
    EXPECT_EQ(project().GetProjectName(), QStringLiteral("Dumped"));
    EXPECT_EQ(driveText(), driveDisplayName());
    EXPECT_EQ(treeNodes(), 1);
    EXPECT_EQ(stateColour(), CAppLookAndFeel::ColorOfState(CMainFrame::kStateProjectOpen));
    EXPECT_EQ(project().GetProjectPath(), path(QStringLiteral("Imported")));
    // Asserted because the lines below read the second entry. The first is the choice of the dump
    // file.
    ASSERT_EQ(m_prompts.shown().size(), 2);
    EXPECT_EQ(m_prompts.shown()[1].kind, CScriptedPromptService::SaveFile);
    EXPECT_EQ(m_prompts.shown()[1].caption, QStringLiteral("Dumped.vmproj")); // the proposed name
}

TEST_F(MainFrameTest, ADamagedDumpKeepsTheOpenProjectAndShowsTheReason)
{
    // The project has no file and counts as changed, so the frame would ask about saving if it set
    // out to close it before it had read the dump.
    newProject(QStringLiteral("Kept"), QString());
    const QString dump = m_folder.filePath(QStringLiteral("broken.dmp"));
    QFile broken(dump);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a drive dump");
    // Closing writes out the buffered text, so the import finds the content and not an empty file.
    broken.close();
    m_prompts.queuePath(dump);
    m_frame->OnCommand(ID_PROJECT_IMPORT_DUMP);
    ASSERT_EQ(m_prompts.messageTexts().size(), 1); // no question about the open project
    EXPECT_EQ(m_prompts.messageTexts().first(),
              QStringLiteral("Failed to create project!!\n\nThe reason: the file is not a drive dump file."));
    EXPECT_EQ(project().GetProjectName(), QStringLiteral("Kept"));
    EXPECT_EQ(treeNodes(), 1);
    EXPECT_EQ(driveText(), driveDisplayName());
    EXPECT_EQ(stateColour(), CAppLookAndFeel::ColorOfState(CMainFrame::kStateProjectOpen));
}

TEST_F(MainFrameTest, NewProjectAsksBeforeItClosesTheOpenProject)
{
    // Three outcomes are tried in turn on this project: the dialog cancelled, the dialog accepted
    // but the save question cancelled, and both accepted. Only the last may replace it.
    newProject(QStringLiteral("Kept"), QString());
    m_dialogs.answer = 0;
    m_frame->OnCommand(ID_PROJECT_NEW);
    EXPECT_TRUE(m_prompts.shown().isEmpty()); // not even the save question
    EXPECT_EQ(project().GetProjectName(), QStringLiteral("Kept"));
    EXPECT_EQ(treeNodes(), 1);

    m_dialogs.answer = 1;
    // Only the name differs from the first project; the other fields stay as newProject filled
    // them.
    m_dialogs.next.strName = QStringLiteral("Next");
    m_prompts.queueAnswer(IPromptService::IdCancel); // the save question after OK
    m_frame->OnCommand(ID_PROJECT_NEW);
    EXPECT_EQ(project().GetProjectName(), QStringLiteral("Kept"));

    m_prompts.queueAnswer(IPromptService::IdNo);
    m_frame->OnCommand(ID_PROJECT_NEW);
    EXPECT_EQ(project().GetProjectName(), QStringLiteral("Next"));
    EXPECT_EQ(treeNodes(), 1);
    EXPECT_EQ(driveText(), driveDisplayName());
}

TEST_F(MainFrameTest, ClipboardKeysInTheExplorerRunCopyAndPasteBeforeTheWindowsShortcuts)
{
    EXPECT_EQ(m_frame->commands().action(ID_EDIT_COPY)->shortcuts(),
              QKeySequence::listFromString(QStringLiteral("Ctrl+C; Ctrl+Ins")));
    EXPECT_EQ(m_frame->commands().action(ID_EDIT_PASTE)->shortcuts(),
              QKeySequence::listFromString(QStringLiteral("Ctrl+V; Shift+Ins")));
    newProject(QStringLiteral("Keys"), QString());
    ExplorerTree *tree = m_frame->explorerPane()->GetTree();
    QTreeWidgetItem *projectNode = tree->topLevelItem(0);
    tree->setFocus();
    // The drive is selected because the project node itself cannot be copied.
    tree->selectNode(projectNode->child(0));
    QTest::keyClick(tree, Qt::Key_C, Qt::ControlModifier);
    // A fresh helper reads the type from the clipboard, so the result cannot come from state that
    // the tree keeps for itself.
    CClipboardHelper header;
    header.ReadTypeKey();
    EXPECT_EQ(header.GetTypeKey(), project().GetCurrentDrive()->GetTypeKey());

    // The project has to be selected to receive the drive. Its children go from 1 to 2, and the
    // tree must follow the model.
    tree->selectNode(projectNode);
    QTest::keyClick(tree, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(project().GetProjectItem()->GetChildren().size(), 2);
    EXPECT_EQ(projectNode->childCount(), 2);
}

TEST_F(MainFrameTest, EveryDialogAndTheFirstPlacementFitTheAvailableScreenArea)
{
    const QRect area = m_frame->screen()->availableGeometry();
    {
        QDialog dialog(m_frame.get());
        // The dialog starts 50 pixels from the bottom right corner at twice the width and height
        // of the area, so both its place and its size have to be corrected before it fits.
        dialog.setGeometry(area.right() - 50, area.bottom() - 50, area.width() * 2, area.height() * 2);
        dialog.show();
        EXPECT_TRUE(area.contains(dialog.frameGeometry()));
    }

    QSettings().clear(); // no stored placement: the first one
    makeFrame(kWorkspaceSection, FirstPlacement::Kept);
    EXPECT_TRUE(area.contains(m_frame->frameGeometry()));
    // A 1600 x 1000 screen at twice the scale holds the window with every pane of the first start.
    const QSize smallest = m_frame->minimumSizeHint().expandedTo(m_frame->minimumSize());
    // At twice the scale 1600 x 1000 pixels are 800 x 500 in Qt's units. The larger of the
    // layout's hint and the set minimum counts for each direction.
    EXPECT_LE(smallest.width(), 800) << smallest.width();
    EXPECT_LE(smallest.height(), 500) << smallest.height();
}

TEST_F(MainFrameTest, F6MovesTheFocusRoundTheAreasAndCtrlTabSwitchesDocuments)
{
    newProject(QStringLiteral("Keys"), QString());
    auto *first = new QPlainTextEdit;
    auto *second = new QPlainTextEdit;
    m_frame->documentArea()->addSubWindow(first)->show();
    m_frame->documentArea()->addSubWindow(second)->show();
    m_frame->documentArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
    ExplorerTree *tree = m_frame->explorerPane()->GetTree();
    // A widget reports focus only inside the active window, so the frame is activated before the
    // focus is set and checked.
    QApplication::setActiveWindow(m_frame.get());
    tree->setFocus();
    ASSERT_TRUE(tree->hasFocus());

    // Where the focus goes, pane by pane: the document, the plug-in's panes,
    // and round to the explorer; Shift+F6 goes back the same way.
    QList<QWidget *> forward;
    // The test for an empty list lets the first step run while the tree still has the focus. After
    // that the loop ends when the focus is back at the tree, or after 8 steps if it never returns.
    for (int i = 0; i < 8 && (forward.isEmpty() || !tree->hasFocus()); ++i) {
        // The key goes to whichever widget has the focus at that moment, as it would from a
        // keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        forward.append(QApplication::focusWidget());
    }
    ASSERT_GE(forward.size(), 2);
    EXPECT_EQ(forward.first(), first) << "the active document comes after the explorer";
    EXPECT_EQ(forward.last(), tree) << "round to the explorer";
    QTest::keyClick(tree, Qt::Key_F6, Qt::ShiftModifier);
    // One step back from the tree has to reach the stop just before it. In a round of document,
    // pane and tree the size is 3, and index 1 is the pane.
    EXPECT_EQ(QApplication::focusWidget(), forward.at(forward.size() - 2));

    QTest::keyClick(first, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(m_frame->documentArea()->currentSubWindow()->widget(), second);
    // Qt reports Tab with Shift held as Backtab, so the way back needs this key and not Key_Tab.
    QTest::keyClick(second, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_frame->documentArea()->currentSubWindow()->widget(), first);
    EXPECT_EQ(first->toPlainText(), QString()) << "no tab typed";
}

TEST_F(MainFrameTest, CtrlWAndCtrlF4CloseTheActiveDocumentOnly)
{
    newProject(QStringLiteral("Keys"), QString());
    QMdiArea *area = m_frame->documentArea();
    QList<QPointer<QPlainTextEdit>> documents;
    // Two shortcuts close one document each, so three are needed for one to remain and for the
    // second round to have others to compare.
    for (int i = 0; i < 3; ++i) {
        documents.append(new QPlainTextEdit);
        area->addSubWindow(documents.last())->show();
    }
    QApplication::setActiveWindow(m_frame.get());
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)}) {
        SCOPED_TRACE(qPrintable(key.toString()));
        // Counted anew in each round: 3 and then 2, so the rounds expect 2 and 1 to be left.
        const int before = int(area->subWindowList().size());
        QWidget *active = area->currentSubWindow()->widget();
        active->setFocus();
        QTest::keySequence(active, key);
        // The sub-window may leave the list only after further events have run, so the count is
        // awaited.
        EXPECT_TRUE(idleUntil([&] { return int(area->subWindowList().size()) == before - 1; }))
            << area->subWindowList().size();
        // The closed widget may be deleted by now. Its pointer serves only as an address to
        // compare and must not be followed.
        for (QMdiSubWindow *left : area->subWindowList())
            EXPECT_NE(left->widget(), active);
    }
    EXPECT_TRUE(project().HasProject()) << "the project stays open";
}

TEST_F(MainFrameTest, TheTabKeyDoesNothingInTheWindowButWorksInItsDialogs)
{
    auto *editor = new QPlainTextEdit;
    m_frame->documentArea()->addSubWindow(editor)->show();
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(editor->toPlainText(), QString());

    // The dialog has the frame as its parent, so a rule that went by the chain of parents alone
    // would take the Tab key from it as well.
    QDialog dialog(m_frame.get());
    auto *dialogEditor = new QPlainTextEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(dialogEditor);
    dialog.show();
    QTest::keyClick(dialogEditor, Qt::Key_Tab);
    EXPECT_EQ(dialogEditor->toPlainText(), QStringLiteral("\t"));
}

TEST_F(MainFrameTest, WindowStateIsKeptForTheNextStart)
{
    CExplorerPane *pane = m_frame->explorerPane();
    ASSERT_EQ(m_frame->dockWidgetArea(pane), Qt::LeftDockWidgetArea);
    // Left is the place of a first start, so finding the pane on the right after the restart can
    // only come from the stored state.
    m_frame->addDockWidget(Qt::RightDockWidgetArea, pane);
    ASSERT_TRUE(m_frame->OnCloseRequest());
    EXPECT_TRUE(QSettings().contains(kWorkspaceSection + QStringLiteral("/MainWindow/State2")));

    makeFrame(kWorkspaceSection);
    EXPECT_EQ(m_frame->dockWidgetArea(m_frame->explorerPane()), Qt::RightDockWidgetArea);
}

TEST_F(MainFrameTest, TheHistoryPanesPlaceIsKeptForTheNextStartAsThePanesAre)
{
    ASSERT_FALSE(m_frame->historyPane()->isVisibleTo(m_frame.get())) << "out of the way at the first start";
    // The pane is hidden at first, and the command shows it. Both its place and the fact that it
    // is shown must come back.
    m_frame->OnCommand(ID_VIEW_HISTORY);
    m_frame->addDockWidget(Qt::BottomDockWidgetArea, m_frame->historyPane());
    ASSERT_TRUE(m_frame->OnCloseRequest());

    makeFrame(kWorkspaceSection);
    EXPECT_EQ(m_frame->dockWidgetArea(m_frame->historyPane()), Qt::BottomDockWidgetArea);
    // Asks whether the pane would be seen when the frame is, so a pane that was restored but left
    // hidden fails here.
    EXPECT_TRUE(m_frame->historyPane()->isVisibleTo(m_frame.get()));
}

TEST_F(MainFrameTest, WindowStateIsKeptPerLayout)
{
    // Each layout closes with the explorer in a place of its own; a layout that
    // has closed no window yet starts with the first-time placement.
    struct Placement
    {
        quint32 style;
        Qt::DockWidgetArea area;
    };
    const Placement placements[] = {
        {Opt::kUIStyleRibbon, Qt::RightDockWidgetArea},
        {Opt::kUIStyleClassic, Qt::BottomDockWidgetArea},
    };
    // The style is set before the frame is made because the frame picks its layout while it is
    // being created.
    auto startWith = [this](quint32 style) {
        CAppOptions::GetInstance().Set(Opt::kUIStyle, style);
        makeFrame(kWorkspaceSection);
        ASSERT_EQ(m_frame->layoutManager()->GetCurrentStyle(), int(style));
    };
    for (const Placement &p : placements) {
        startWith(p.style);
        // In the second round the ribbon has already stored the right-hand place. The classic
        // layout must still start on the left, which shows that it does not borrow the other one's
        // state.
        EXPECT_EQ(m_frame->dockWidgetArea(m_frame->explorerPane()), Qt::LeftDockWidgetArea) << p.style;
        m_frame->addDockWidget(p.area, m_frame->explorerPane());
        ASSERT_TRUE(m_frame->OnCloseRequest());
    }
    // Read back only after both layouts have closed. A single shared state would hold the last
    // place, the bottom, and the ribbon's check for the right would fail.
    for (const Placement &p : placements) {
        startWith(p.style);
        EXPECT_EQ(m_frame->dockWidgetArea(m_frame->explorerPane()), p.area) << p.style;
    }
}

// A style without a layout would show no menu, toolbar or ribbon from which to switch.
TEST_F(MainFrameTest, AStoredStyleWithoutALayoutShowsTheRibbonWithItsPlacement)
{
    // Stores a place for the ribbon that differs from a first start, so the checks below can tell
    // the ribbon with its own state from a ribbon without any.
    m_frame->addDockWidget(Qt::RightDockWidgetArea, m_frame->explorerPane());
    ASSERT_TRUE(m_frame->OnCloseRequest());
    // Only 1 and 2 have a layout. The values tried lie just below them, just above them and at the
    // top of the 32-bit range.
    for (quint32 stored : {0u, 3u, 0xFFFFFFFFu}) {
        CAppOptions::GetInstance().SetOpt(QStringLiteral("App.UIStyle"), stored);
        makeFrame(kWorkspaceSection);
        auto *ribbon = static_cast<CUI_RibbionLayout *>(m_frame->layoutManager()->GetLayout(2));
        EXPECT_EQ(m_frame->layoutManager()->GetCurrentStyle(), 2) << stored;
        EXPECT_TRUE(ribbon->ribbonBar()->isVisible()) << stored;
        EXPECT_EQ(m_frame->dockWidgetArea(m_frame->explorerPane()), Qt::RightDockWidgetArea) << stored;
        EXPECT_TRUE(enabled(ID_VIEW_CLASSIC)) << stored;
        EXPECT_TRUE(m_frame->OnCommand(ID_VIEW_CLASSIC)) << stored;
        EXPECT_EQ(m_frame->layoutManager()->GetCurrentStyle(), 1) << stored;
    }
}

TEST_F(MainFrameTest, CloseRequestCancelledKeepsTheWindowAndWritesNoState)
{
    newProject(QStringLiteral("Unsaved"), QString());
    m_prompts.queueAnswer(IPromptService::IdCancel);
    EXPECT_FALSE(m_frame->close());
    EXPECT_TRUE(m_frame->isVisible());
    // The state may be written only once the user has agreed to close, so a cancelled request
    // leaves no key behind.
    EXPECT_FALSE(QSettings().contains(kWorkspaceSection + QStringLiteral("/MainWindow/State2")));
    // The project is still unsaved, so the second attempt asks again. This time No lets the window
    // and the project go.
    m_prompts.queueAnswer(IPromptService::IdNo);
    EXPECT_TRUE(m_frame->close());
    EXPECT_FALSE(project().HasProject());
}

TEST_F(MainFrameTest, HiddenToolbarButtonsAreAppliedAndKept)
{
    // The command returns with the dialog still open, which is why the test can find it among the
    // frame's children and work on it.
    ASSERT_TRUE(m_frame->OnCommand(ID_TOOLBAR_CUSTOMIZE));
    auto *dialog = m_frame->findChild<CDlgCustomizeToolbars *>();
    ASSERT_NE(dialog, nullptr);
    QTreeWidgetItem *standard = dialog->buttonTree()->topLevelItem(0);
    ASSERT_NE(standard, nullptr);
    QTreeWidgetItem *open = nullptr;
    for (int i = 0; i < standard->childCount(); ++i) {
        // Each button's item carries its command id as user data, so the search does not depend on
        // texts or on the order of the buttons.
        if (standard->child(i)->data(0, Qt::UserRole).toUInt() == ID_PROJECT_OPEN)
            open = standard->child(i);
    }
    ASSERT_NE(open, nullptr);
    open->setCheckState(0, Qt::Unchecked);
    dialog->accept();

    // Looks up the frame, its layout and its action at each call, so the same check also serves
    // the second frame made below.
    auto shows = [this](unsigned command) {
        auto *classic = static_cast<CUI_ClassicLayout *>(m_frame->layoutManager()->GetLayout(1));
        return classic->toolBar(IDR_TOOLBAR_STANDARD)->actions().contains(m_frame->commands().action(command));
    };
    EXPECT_FALSE(shows(ID_PROJECT_OPEN));
    EXPECT_TRUE(shows(ID_PROJECT_NEW));
    // The new frame has to build its toolbar from the stored choice. The Save button shows that
    // the others are still there.
    makeFrame(kWorkspaceSection);
    EXPECT_FALSE(shows(ID_PROJECT_OPEN));
    EXPECT_TRUE(shows(ID_PROJECT_SAVE));
}

TEST_F(MainFrameTest, TheViewMenuListsThePluginsPanesAndTheirEntriesShowAndHideThem)
{
    auto *classic = static_cast<CUI_ClassicLayout *>(m_frame->layoutManager()->GetLayout(1));
    QMenu *view = nullptr;
    // The menu is recognised by the explorer command it holds, not by its title or position.
    for (QAction *popup : classic->menuBar()->actions()) {
        if (popup->menu() && popup->menu()->actions().contains(m_frame->commands().action(ID_VIEW_EXPLORER)))
            view = popup->menu();
    }
    ASSERT_NE(view, nullptr);
    auto entry = [this](unsigned id) { return m_frame->commands().action(id); };
    for (int show = 0; show < 2; ++show) { // the entries are made anew at each show
        // Emitting the signal by hand has the entries made without a popup on the screen.
        Q_EMIT view->aboutToShow();
        const QList<QAction *> entries = view->actions();
        // Each pane's entry goes right below the separator, so the last one comes first.
        const qsizetype at = entries.indexOf(entry(ID_TOOL_WINDOW_FIRST + 1));
        // The separator stands right above the pane entries, with at least one other entry above
        // it. If this position were 5, the separator would be at 4 and the first pane at 6.
        ASSERT_GE(at, 2);
        EXPECT_TRUE(entries[at - 1]->isSeparator());
        EXPECT_EQ(entries.indexOf(entry(ID_TOOL_WINDOW_FIRST)), at + 1);
        EXPECT_FALSE(entries.contains(entry(ID_TOOL_WINDOWS_PLACEHOLDER)));
        EXPECT_EQ(entry(ID_TOOL_WINDOW_FIRST)->text(), QStringLiteral("Drive Monitor"));
        EXPECT_EQ(entry(ID_TOOL_WINDOW_FIRST + 1)->text(), QStringLiteral("Link traffic"));
        Q_EMIT view->aboutToHide();
    }
    QDockWidget *monitor = m_frame->plugInTools().GetTool(ID_TOOL_WINDOW_FIRST);
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(monitor->isVisible());
    EXPECT_TRUE(entry(ID_TOOL_WINDOW_FIRST)->isChecked());
    entry(ID_TOOL_WINDOW_FIRST)->trigger();
    EXPECT_FALSE(monitor->isVisible());
    // The check mark is read only after the update has run, since that is the step that brings the
    // actions in line with the panes.
    m_frame->commands().updateAll();
    EXPECT_FALSE(entry(ID_TOOL_WINDOW_FIRST)->isChecked());
    entry(ID_TOOL_WINDOW_FIRST)->trigger();
    EXPECT_TRUE(monitor->isVisible());
    m_frame->commands().updateAll();
    EXPECT_TRUE(entry(ID_TOOL_WINDOW_FIRST)->isChecked());
    EXPECT_TRUE(enabled(ID_TOOL_WINDOW_FIRST));
    // The plug-in's two panes use the first id and the one after it. The next id belongs to no
    // pane, so its command stays disabled.
    EXPECT_FALSE(enabled(ID_TOOL_WINDOW_FIRST + 2));
}

TEST_F(MainFrameTest, TheViewMenuChecksEveryPaneWhileItIsShown)
{
    const struct
    {
        unsigned command;
        QDockWidget *pane;
    } cases[] = {
        {ID_VIEW_EXPLORER, m_frame->explorerPane()},
        {ID_VIEW_UNDO_HISTORY, m_frame->undoHistoryPane()},
        {ID_VIEW_HISTORY, m_frame->historyPane()},
        {ID_TOOL_WINDOW_FIRST, m_frame->plugInTools().GetTool(ID_TOOL_WINDOW_FIRST)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_NE(c.pane, nullptr);
        QAction *entry = m_frame->commands().action(c.command);
        // Two toggles cover both directions whether a pane starts shown or, like the history pane,
        // hidden, and they leave it as it was found.
        for (int toggle = 0; toggle < 2; ++toggle) {
            const bool wasShown = c.pane->isVisible();
            entry->trigger();
            m_frame->commands().updateAll();
            EXPECT_NE(c.pane->isVisible(), wasShown);
            EXPECT_TRUE(entry->isCheckable());
            EXPECT_FALSE(entry->isIconVisibleInMenu()); // the menu shows a check mark, not a framed icon
            EXPECT_EQ(entry->isChecked(), c.pane->isVisible());
        }
    }
}

TEST_F(MainFrameTest, TheStandardToolbarAndItsCustomizationOfferTheEditCommands)
{
    auto *classic = static_cast<CUI_ClassicLayout *>(m_frame->layoutManager()->GetLayout(1));
    const QList<QAction *> shown = classic->toolBar(IDR_TOOLBAR_STANDARD)->actions();
    ASSERT_TRUE(m_frame->OnCommand(ID_TOOLBAR_CUSTOMIZE));
    auto *dialog = m_frame->findChild<CDlgCustomizeToolbars *>();
    ASSERT_NE(dialog, nullptr);
    QTreeWidgetItem *standard = dialog->buttonTree()->topLevelItem(0);
    ASSERT_NE(standard, nullptr);
    QList<unsigned> offered;
    // Collects the command ids that the dialog offers for the standard toolbar. A command must be
    // in this list as well as on the toolbar, or a user could not hide it or bring it back.
    for (int i = 0; i < standard->childCount(); ++i)
        offered.append(standard->child(i)->data(0, Qt::UserRole).toUInt());
    for (unsigned command : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_COPY, ID_EDIT_PASTE}) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(shown.contains(m_frame->commands().action(command)));
        EXPECT_TRUE(offered.contains(command));
    }
    // This test only reads the lists, so the dialog is dismissed and no choice of buttons is
    // applied.
    dialog->reject();
}

TEST_F(MainFrameTest, CreationRegistersTheControlsOfThePluginsViewsFirst)
{
    // The table gives each text as data and a length. The length is passed on, so the conversion
    // does not depend on a terminating zero.
    const QString file = QString::fromUtf16(Controls::kTable[0].file.data(), Controls::kTable[0].file.size());
    const QString clsid = QString::fromUtf16(Controls::kTable[0].clsid.data(), Controls::kTable[0].clsid.size());
    // The test control is copied under the file name that the table gives for its first entry, so
    // the manager set up on this folder can find it by that name.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TEST_CONTROLS_DIR "/test_control_registering.ocx"), m_folder.filePath(file)));
    COCXManager controls(m_folder.path());
    // Making the frame is the step under test. The lookup below finds the program id only if the
    // control has been registered by the time this returns.
    makeFrame(kWorkspaceSection, FirstPlacement::Replaced, &controls);
    EXPECT_EQ(ComponentRegistry::ProgIDFromCLSID(clsid),
              QString::fromUtf16(Controls::kTable[0].progId.data(), Controls::kTable[0].progId.size()));
}

TEST_F(MainFrameTest, TheRibbonsViewCategoryHasAButtonPerPluginPane)
{
    RibbonBar *bar = static_cast<CUI_RibbionLayout *>(m_frame->layoutManager()->GetLayout(2))->ribbonBar();
    QList<QAction *> shown;
    // Collects the buttons of every category and panel, so the count of 1 below means that the
    // pane's button occurs once in the whole ribbon.
    for (int category = 0; category < bar->categoryCount(); ++category) {
        for (RibbonPanel *panel : bar->panels(category)) {
            for (QToolButton *button : panel->findChildren<QToolButton *>())
                shown.append(button->defaultAction());
        }
    }
    const QAction *monitor = m_frame->commands().action(ID_TOOL_WINDOW_FIRST);
    EXPECT_EQ(shown.count(monitor), 1);
    EXPECT_EQ(monitor->iconText(), QStringLiteral("Drive Monitor"));
    EXPECT_FALSE(shown.contains(m_frame->commands().action(ID_TOOL_WINDOWS_PLACEHOLDER)));
    // The pane is visible at the start, so a single trigger has to hide it.
    m_frame->commands().action(ID_TOOL_WINDOW_FIRST)->trigger();
    EXPECT_FALSE(m_frame->plugInTools().GetTool(ID_TOOL_WINDOW_FIRST)->isVisible());
}

// --- language commit ---

class CommitLanguageTest : public ::testing::Test
{
protected:
    // Both the stored settings and the options held in memory are cleared, because either could
    // carry a language over from another test. TearDown does the same for the tests that follow.
    void SetUp() override
    {
        QSettings().clear();
        CAppOptions::GetInstance().Clear();
    }
    void TearDown() override
    {
        QSettings().clear();
        CAppOptions::GetInstance().Clear();
    }
};

TEST_F(CommitLanguageTest, WritesOnlyAPendingOtherLanguage)
{
    struct Case
    {
        const char16_t *pending; // null: never set
        bool written;
    };
    // Nothing pending, an empty text and the language already in use must write nothing. Only
    // Korean against the current English is a change.
    const Case cases[] = {{nullptr, false}, {u"", false}, {u"English", false}, {u"Korean", true}};
    for (const Case &c : cases) {
        // The check below looks at all stored keys, so anything left over from the previous round
        // would count as a write.
        QSettings().clear();
        CAppOptions &options = CAppOptions::GetInstance();
        options.Clear();
        // Setting an option changes only the copy in memory. The first three cases depend on this,
        // since they expect the stored settings to stay empty.
        options.SetOptStr(QStringLiteral("App.Language"), QStringLiteral("English"));
        if (c.pending)
            options.SetOptStr(QStringLiteral("App.SetLanguage"), QString::fromUtf16(c.pending));
        CMainFrame::CommitLanguage();
        QSettings stored;
        EXPECT_EQ(stored.allKeys().isEmpty(), !c.written) << stored.allKeys().join(u',').toStdString();
        if (c.written) {
            EXPECT_EQ(stored.value(QStringLiteral("Options/App.Language")).toString(), QStringLiteral("Korean"));
            // After the commit the pending language has to read as empty, so that the next start
            // finds nothing left to commit.
            EXPECT_EQ(stored.value(QStringLiteral("Options/App.SetLanguage")).toString(), QString());
        }
    }
}
} // namespace
