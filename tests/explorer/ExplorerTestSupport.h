#pragma once

#include "explorer/ExplorerPane.h"
#include "explorer/INV_TreeManipulator.h"
#include "framework/ScriptedPromptService.h"
#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "host/IObserverEvent.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/Item.h"
#include "project/INV_Project.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class CAppImpl;
class QLineEdit;
class QTreeWidgetItem;

namespace ExplorerTest {

inline const QString kProjectKey = QStringLiteral("TEST#PROJECT");
inline const QString kGroupKey = QStringLiteral("TEST#GROUP");
QString driveKey();
// "D1" to "D<count>".
QStringList driveNames(int count);

// Records the clients that register with it.
class TestComm : public ICommObject
{
public:
    int GetState() const override { return 0; }
    void ProjectClosing() override {}
    void DriveActivated() override { ++activations; }
    void AddNotifyClient(ICommNotifyClient *client) override { clients.append(client); }

    QList<ICommNotifyClient *> clients;
    int activations = 0;
};

class TestDriveData : public IDriveData
{
public:
    explicit TestDriveData(IItem *owner) : m_pOwner(owner) {}
    IItem *GetOwnerItem() const override { return m_pOwner; }
    const IModelDescription *GetModelInfo() const override { return nullptr; }
    ICommObject *GetComm() const override { return &comm; }
    IPropertyGroup *GetPropertyGroup(const QString &) override { return nullptr; }
    int ReadAll(int) override { return 0; }
    int CopyValuesTo(IDriveData *) const override { return 0; }
    int Connect(int) override { return 0; }
    int DetectDrive(QString &, QString &) override { return 0; }
    int EditConnection() override { return 0; }
    int Disconnect() override { return 0; }

    mutable TestComm comm;

private:
    IItem *m_pOwner;
};

// An item whose answers a test sets. Its label differs from its name, so a
// test sees which of the two a node shows.
class TestItem : public CItem
{
public:
    TestItem(const QString &typeKey, const QString &name) : CItem(typeKey, name) {}

    QString GetLabel() const override
    {
        if (onLabel)
            onLabel();
        return u'[' + GetName() + u']';
    }
    QString GetCommandText() const override { return commandText; }
    int HasCommand() const override { return hasCommand; }
    int Activate() override
    {
        ++activations;
        return activate;
    }
    int CanDelete() const override { return canDelete; }
    int CanRename() const override { return canRename; }
    int CanCopy() const override { return canCopy; }
    int CanPaste(const QString &typeKey) const override { return typeKey == pasteKey ? 1 : 0; }
    IDriveData *GetDriveData() const override { return data.get(); }
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI &ui) override;
    bool HandlesCommand(unsigned id) const override { return id == ownCommand; }

    // Gives the item a drive data object with a recording communication object.
    TestComm &withComm();

    int canDelete = 1;
    int canRename = 1;
    int canCopy = 1;
    int activate = 1;
    int hasCommand = 0;
    QString commandText;
    QString pasteKey;
    unsigned ownCommand = 0; // a command the item carries out itself
    int ownCommandRuns = 0;
    int activations = 0;
    std::function<void()> onLabel; // called whenever the label is asked for
    std::unique_ptr<TestDriveData> data;
};

// Records every application event.
class EventRecorder : public ISubjectEvent
{
public:
    struct Seen
    {
        QString name;
        quint32 value = 0; // unsigned events
        QString text;      // pair events of type 1
    };
    void OnEvent(IObserverEvent *event) override;
    QStringList names() const;
    QList<Seen> named(const QString &name) const;

    QList<Seen> seen;
};

// Opens views and runs commands of the test type keys, and counts them.
class TestUIHandler : public IItem_UI_Handler
{
public:
    int RunCommand(IItem *item) override
    {
        commands.append(item);
        return 1;
    }
    int OpenView(IItem *item) override
    {
        views.append(item);
        return 1;
    }
    QList<IItem *> commands;
    QList<IItem *> views;
};

} // namespace ExplorerTest

// A pane docked in a main window that is shown and active, wired with a
// manipulator of its own to the host services of the loaded core plug-in,
// with scripted prompts and an event recorder.
class ExplorerFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A project item "Alpha" of test items with one test drive per name,
    // each holding one group "<drive>.G"; then the tree is rebuilt.
    void makeTestProject(const QStringList &drives);
    ExplorerTest::TestItem *testItem(const QString &name) const;
    // A project of the real plug-in with one drive; then the tree is rebuilt.
    void makeRealProject(const QString &name, const QString &drive, CINV_Project &target);
    // A new manipulator keeps the tree of the target project.
    void showProject(CINV_Project &target);
    CINV_TreeManipulator &manipulator() const { return *m_pManipulator; }

    QTreeWidgetItem *nodeOf(const IItem *item) const;
    void select(const IItem *item);
    QString selectedName() const;
    QLineEdit *editor() const;
    // The tree as indented labels, one line per node.
    QStringList treeText() const;

    CAppImpl &services() const;

    CScriptedPromptService prompts;
    ExplorerTest::EventRecorder events;
    ExplorerTest::TestUIHandler uiHandler;
    std::unique_ptr<CINV_Project> project;
    std::unique_ptr<QMainWindow> window;
    CExplorerPane *pane = nullptr; // owned by the window

private:
    void detachManipulator();

    std::unique_ptr<CINV_TreeManipulator> m_pManipulator;
    CINV_Project *m_pShown = nullptr;
};
