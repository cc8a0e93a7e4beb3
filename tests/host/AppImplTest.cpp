/*
 * Checks the host services object by handing it small receivers, panes and projects that count or
 * log what reaches them. Each test builds its own CAppImpl, so registrations, images and string
 * tables do not carry over from one test to the next. Events go out through broadcast(), and the
 * logs are read right after it returns. A change of the project needs both a notify receiver and
 * an attached project before it has an effect, and the tests add these one at a time. The plug-in
 * string tests write real table files into a temporary folder and read them back through the
 * services.
 */
#include "host/AppImpl.h"

#include "framework/ScriptedPromptService.h"
#include "host/IAppNotify.h"
#include "host/IObserverEvent.h"
#include "host/IProjectAccess.h"
#include "host/IProjectOperation.h"
#include "host/IUndoHistory.h"
#include "pellux/Item.h"
#include "pellux/VisualThemeManager.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Appends its tag to a list shared by several receivers, so the list shows both who was reached
// and in which order. The list belongs to the test and must outlive the receiver.
class Receiver : public ISubjectEvent
{
public:
    Receiver(QStringList *order, QString tag) : m_order(order), m_tag(std::move(tag)) {}
    void OnEvent(IObserverEvent *) override { m_order->append(m_tag); }

private:
    QStringList *m_order;
    QString m_tag;
};

// A plug-in pane that also receives events.
class ReceivingPane : public QDockWidget, public ISubjectEvent
{
public:
    void OnEvent(IObserverEvent *) override { ++events; }
    int events = 0;
};

// The event and its value live on this stack frame, so delivery has to be finished when Broadcast
// returns. A receiver must not keep the event pointer.
void broadcast(CAppImpl &services)
{
    quint32 value = 0;
    CUnsignedEvent event(QStringLiteral("Test"), &value);
    services.Broadcast(&event);
}

// Registration runs look, status, pane, but delivery follows the names: "Drive::Monitor",
// "Drive::StatusBar", "OBSSERVER::AppLookAndFeel". The null receiver under "Another" sorts before
// them all, so it also shows that a null entry is passed over and does not end the round.
TEST(AppImplTest, BroadcastReachesReceiversInNameOrder)
{
    CAppImpl services;
    QStringList order;
    Receiver lookAndFeel(&order, QStringLiteral("look")), statusBar(&order, QStringLiteral("status")),
        pane(&order, QStringLiteral("pane"));
    services.RegisterObserver(QStringLiteral("OBSSERVER::AppLookAndFeel"), &lookAndFeel);
    services.RegisterObserver(QStringLiteral("Drive::StatusBar"), &statusBar);
    services.RegisterObserver(QStringLiteral("Another"), nullptr);
    services.RegisterObserver(QStringLiteral("Drive::Monitor"), &pane);
    broadcast(services);
    EXPECT_EQ(order, (QStringList{QStringLiteral("pane"), QStringLiteral("status"), QStringLiteral("look")}));
}

// The second registration is dropped, not queued: once the name is unregistered, another broadcast
// reaches nobody and the list stays at one entry.
TEST(AppImplTest, TakenNameKeepsItsFirstReceiver)
{
    CAppImpl services;
    QStringList order;
    Receiver first(&order, QStringLiteral("first")), second(&order, QStringLiteral("second"));
    services.RegisterObserver(QStringLiteral("Drive::StatusBar"), &first);
    services.RegisterObserver(QStringLiteral("Drive::StatusBar"), &second);
    broadcast(services);
    EXPECT_EQ(order, QStringList{QStringLiteral("first")});
    services.UnregisterObserver(QStringLiteral("Drive::StatusBar"));
    broadcast(services);
    EXPECT_EQ(order.size(), 1);
}

// RegisterPane answers 1 for a new name and 0 for a taken one. A pane that is also an
// ISubjectEvent gets events without a separate RegisterObserver call, while a plain dock widget is
// simply left out. Showing a pane under an unknown name does nothing.
TEST(AppImplTest, PanesRegisterOnceAndReceiveEventsWhenTheyAreReceivers)
{
    CAppImpl services;
    auto *receiving = new ReceivingPane;
    auto *plain = new QDockWidget;
    auto *duplicate = new ReceivingPane;
    EXPECT_EQ(services.RegisterPane(QStringLiteral("Monitor"), receiving), 1);
    EXPECT_EQ(services.RegisterPane(QStringLiteral("Plain"), plain), 1);
    EXPECT_EQ(services.RegisterPane(QStringLiteral("Monitor"), duplicate), 0);
    EXPECT_EQ(services.FindPane(QStringLiteral("Monitor")), receiving);
    EXPECT_EQ(services.FindPane(QStringLiteral("Missing")), nullptr);
    services.ShowPane(QStringLiteral("Missing"));
    broadcast(services);
    EXPECT_EQ(receiving->events, 1);
    EXPECT_EQ(duplicate->events, 0);
    delete duplicate; // never registered, so still the caller's
}

// The QPointer turns null when the pane is deleted, which proves the deletion without touching
// freed memory. DestroyPanes clears the other receivers too: the status bar's receiver still
// exists here, yet its name is gone and the last broadcast does not reach it.
TEST(AppImplTest, DestroyPanesDeletesThemAndLeavesNoReceiver)
{
    CAppImpl services;
    QPointer<QDockWidget> pane = new ReceivingPane;
    QStringList order;
    Receiver statusBar(&order, QStringLiteral("status"));
    services.RegisterPane(QStringLiteral("Monitor"), pane);
    services.RegisterObserver(QStringLiteral("Drive::StatusBar"), &statusBar);
    services.DestroyPanes();
    EXPECT_TRUE(pane.isNull());
    EXPECT_FALSE(services.HasPanes());
    EXPECT_FALSE(services.HasObserver(QStringLiteral("Drive::StatusBar")));
    broadcast(services);
    EXPECT_TRUE(order.isEmpty());
}

class Notify : public IAppNotify
{
public:
    void OnModified() override { ++calls; }
    int calls = 0;
};

// Owns its item and lends it out as a bare pointer, so the project must stay alive while it is
// attached. The item is public to let a test read and reset its modified mark.
class OpenProject : public IProjectAccess
{
public:
    IItem *GetProjectItem() const override { return item.get(); }
    std::unique_ptr<CItem> item = std::make_unique<CItem>(QStringLiteral("TEST#PROJECT"), QStringLiteral("P"));
};

// Walks through the combinations: neither receiver nor project, a receiver alone, both, then a
// project alone. Only with both does the call count rise to 1 and the item become modified.
TEST(AppImplTest, SetProjectModifiedMarksTheProjectAndTellsTheReceiver)
{
    CAppImpl services;
    Notify notify;
    OpenProject project;
    services.SetProjectModified();
    services.SetAppNotify(&notify);
    services.SetProjectModified();
    EXPECT_EQ(notify.calls, 0) << "no project yet";

    services.attach(&project);
    services.SetProjectModified();
    EXPECT_EQ(notify.calls, 1);
    EXPECT_EQ(project.item->IsModified(), 1);

    // MarkSaved first clears the mark set above; otherwise the final check could not tell an old
    // mark from a new one.
    services.SetAppNotify(nullptr);
    project.item->MarkSaved();
    services.SetProjectModified();
    EXPECT_EQ(project.item->IsModified(), 0) << "nothing happens without a receiver";
}

// A history that only says whether a step is being replayed.
class ReplayFlag : public IUndoHistory
{
public:
    void Push(QUndoCommand *) override {}
    bool IsReplaying() const override { return replaying; }
    bool replaying = false;
};

// Adds a history to the project and counts the reports of changes made outside it. The base class
// overrides neither method, so tests that use it run with the interface's defaults.
class ProjectWithHistory : public OpenProject
{
public:
    IUndoHistory *GetUndoHistory() const override { return history.get(); }
    void ChangedOutsideHistory() override { ++changesOutside; }

    std::unique_ptr<ReplayFlag> history = std::make_unique<ReplayFlag>();
    int changesOutside = 0;
};

// A change during a replay still marks the item and tells the receiver, but it is not reported to
// the project as one from outside the history. The two calls therefore give two notifications and
// one outside change.
TEST(AppImplTest, OnlyAChangeOutsideAStepLeavesTheHistorysSavedStateBehind)
{
    CAppImpl services;
    Notify notify;
    ProjectWithHistory project;
    services.SetAppNotify(&notify);
    EXPECT_EQ(services.GetUndoHistory(), nullptr) << "no project yet";
    services.attach(&project);
    EXPECT_EQ(services.GetUndoHistory(), project.history.get());

    project.history->replaying = true;
    services.SetProjectModified();
    EXPECT_EQ(project.changesOutside, 0);
    project.history->replaying = false;
    services.SetProjectModified();
    EXPECT_EQ(project.changesOutside, 1);
    EXPECT_EQ(notify.calls, 2);
    EXPECT_EQ(project.item->IsModified(), 1);
}

// An index is the position at which the image was added. "first" takes 0 even without an image, so
// "DRIVE" gets 1 and can be told from the 0 that an unknown key yields.
TEST(AppImplTest, ImageIndexByTypeKey)
{
    CAppImpl services;
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    services.AddImage(QStringLiteral("first"), nullptr, QColor());
    services.AddImage(QStringLiteral("DRIVE"), &red, QColor(Qt::magenta));
    EXPECT_EQ(services.GetImageIndex(QStringLiteral("DRIVE")), 1);
    EXPECT_EQ(services.GetImageIndex(QStringLiteral("never registered")), 0);
    // Asking for an unknown key leaves an entry for it in the index map, although no image is
    // added.
    EXPECT_EQ(services.GetImageIndices().count(QStringLiteral("never registered")), 1u);
    // Adding under a known key appends a new image and points the key at it. The earlier image
    // keeps its place, so indices already handed out stay valid: three calls, three images.
    services.AddImage(QStringLiteral("DRIVE"), &red, QColor());
    EXPECT_EQ(services.GetImageIndex(QStringLiteral("DRIVE")), 2);
    EXPECT_EQ(services.GetImageList().GetImageCount(), 3);
}

// Reads the answers through the const interface, as a plug-in would see them. Maker mode starts
// off, and the shell and project operation are null because this object was given neither.
TEST(AppImplTest, FixedAnswersAndServices)
{
    CAppImpl services;
    const IAppImpl &asInterface = services;
    EXPECT_FALSE(asInterface.FixedFalse());
    EXPECT_TRUE(asInterface.FixedTrue(0));
    EXPECT_FALSE(asInterface.IsMakerMode());
    services.SetMakerMode(true);
    EXPECT_TRUE(asInterface.IsMakerMode());
    EXPECT_EQ(asInterface.GetThemeManager(), &CVisualThemeManager::GetInstance());
    EXPECT_EQ(asInterface.GetShellUI(), nullptr);
    EXPECT_EQ(asInterface.GetProjectOperation(), nullptr);
}

// The services look up the prompt service at each call and do not keep the one they saw first. The
// installation is shared by the process, so it is undone before the local prompts object goes
// away.
TEST(AppImplTest, ThePromptServiceIsTheInstalledOne)
{
    CAppImpl services;
    CScriptedPromptService prompts;
    Prompt::install(&prompts);
    EXPECT_EQ(&services.GetPromptService(), &prompts);
    Prompt::install(nullptr);
    EXPECT_EQ(&services.GetPromptService(), &Prompt::service());
}

// A plug-in's string tables: "<folder>/en/*.txt" and "<folder>/ko/*.txt".
class PluginStringsTest : public ::testing::Test
{
protected:
    // A table line is an identifier, a tab and the text. The Korean table leaves out 2, so a
    // fallback to the English text would be noticed.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        write(QStringLiteral("en/texts.txt"), "# English\n1\tOne\n2\tTwo\n");
        write(QStringLiteral("ko/texts.txt"), "1\t하나\n");
    }
    // Creates the language folder when needed and replaces a file that already exists, which
    // EachFolderIsReadOnce relies on.
    void write(const QString &name, const char *content)
    {
        QDir(m_folder.path()).mkpath(QFileInfo(name).path());
        QFile file(m_folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QString text(unsigned id) { return services.LoadPluginString(m_folder.path(), id); }

    QTemporaryDir m_folder;
    CAppImpl services;
};

TEST_F(PluginStringsTest, TextsComeFromTheTableOfTheInterfaceLanguage)
{
    EXPECT_FALSE(services.IsKoreanInterface());
    EXPECT_EQ(text(1), QStringLiteral("One"));
    EXPECT_EQ(text(2), QStringLiteral("Two"));
    EXPECT_EQ(text(3), QString());
    // The language can change after a table has been used; the next lookup already follows it.
    services.SetKoreanInterface(true);
    EXPECT_TRUE(services.IsKoreanInterface());
    EXPECT_EQ(text(1), QStringLiteral("하나"));
    EXPECT_EQ(text(2), QString()) << "a text missing from the Korean table is not taken from another";
}

// The file on disk changes between two lookups, but the second still answers from the table read
// before. A folder that does not exist gives an empty text, not a failure.
TEST_F(PluginStringsTest, EachFolderIsReadOnce)
{
    EXPECT_EQ(text(1), QStringLiteral("One"));
    write(QStringLiteral("en/texts.txt"), "1\tChanged\n");
    EXPECT_EQ(text(1), QStringLiteral("One"));
    EXPECT_EQ(services.LoadPluginString(m_folder.filePath(QStringLiteral("missing")), 1), QString());
}

TEST_F(PluginStringsTest, AFolderThatIsNotAbsoluteIsRefused)
{
    const QString previous = QDir::currentPath();
    // With the current directory moved here, "." names a folder that does hold the tables, so an
    // empty answer can only come from the refusal. The directory is put back before the checks,
    // and the absolute path then finds the text.
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    const QString relative = services.LoadPluginString(QStringLiteral("."), 1);
    QDir::setCurrent(previous);
    EXPECT_EQ(relative, QString());
    EXPECT_EQ(text(1), QStringLiteral("One"));
}
} // namespace
