/*
 * Drives the add-object dialog with simulated mouse clicks and typed text, first alone and then
 * through the explorer's add command. The fixture builds a project with one drive and asks the
 * object handler factory which objects the project item can take; open() hands that list to a
 * dialog of its own. Tests of the command instead meet the dialog while it runs modally and blocks
 * them. They therefore arm whenShown() before triggering the command, its work runs inside the
 * modal event loop, and the results are checked once the command has returned.
 */
#include "ExplorerTestSupport.h"

#include "explorer/DlgAddObject.h"
#include "explorer/ExplorerTree.h"
#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "host/Contract.h"
#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "pack/ReportGridCtrl.h"
#include "pellux/ObjectHandlerFactory.h"
#include "pellux/Utils.h"
#include "resource.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ExplorerTest;

namespace {
// Child widgets carry their decimal control id as object name, so the id becomes the key for
// findChild(); name(1) is "1", the OK button.
QString name(int id)
{
    return QString::number(id);
}

CReportGridCtrl *gridOf(const QDialog &dialog)
{
    return dialog.findChild<CReportGridCtrl *>(name(IDC_ADD_OBJECT_GRID));
}

QLineEdit *nameField(const QDialog &dialog)
{
    return dialog.findChild<QLineEdit *>(name(IDC_ADD_OBJECT_NAME));
}

void pressOk(QDialog &dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton *>(name(1)), Qt::LeftButton);
}

// Selects the row of the object, as a click on it would.
bool chooseObject(const QDialog &dialog, const QString &object)
{
    CReportGridCtrl *grid = gridOf(dialog);
    // The index counts group headers as well as objects, and SelectRow() returning false past the
    // last row ends the search. On a match the row stays selected, which is what the callers need.
    for (int index = 0; grid->SelectRow(index); ++index) {
        if (grid->GetRowText(grid->GetCurrentRow(), CReportGridCtrl::ObjectColumn) == object)
            return true;
    }
    return false;
}

void doubleClickRow(QDialog &dialog, const QModelIndex &row)
{
    CReportGridCtrl *grid = gridOf(dialog);
    // The click is sent to the native window, so Qt routes it to the widget under that point as it
    // would a real one. The row's centre must therefore be in dialog coordinates, and the dialog
    // must have been shown, since windowHandle() is null before that.
    const QPoint at = grid->viewport()->mapTo(&dialog, grid->visualRect(row).center());
    QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {}, at);
}

class AddObjectTest : public ExplorerFixture
{
protected:
    void SetUp() override
    {
        // The base class comes first because it provides the project that the next lines fill and
        // query.
        ExplorerFixture::SetUp();
        makeRealProject(QStringLiteral("Line"), QStringLiteral("Pump"), *project);
        CObjectHandlerFactory::GetInstance().GetObjectList(project->GetProjectItem(), objects);
        ASSERT_FALSE(objects.isEmpty());
    }
    void TearDown() override
    {
        // The callback was made for this fixture's window, so it is withdrawn, and the dialog
        // destroyed, before the base class tears down.
        manipulator().SetAddObjectDialog(nullptr);
        dialog.reset();
        ExplorerFixture::TearDown();
    }
    // The dialog over the project item's objects, shown as AddObject runs it.
    void open()
    {
        dialog = std::make_unique<CDlgAddObject>();
        dialog->m_lstObjects = objects;
        dialog->show();
        dialog->activateWindow();
        // Activation is asynchronous, and the focus checks mean nothing until the window is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Works the modal add-object dialog once it shows, as a user would.
    void whenShown(const std::function<void(QDialog &)> &work)
    {
        // Owned by the fixture, so a timer whose dialog never appears ends with the test.
        auto *timer = new QTimer(&m_timerOwner);
        timer->setInterval(10);
        // The work is captured by copy, since the caller's temporary function object is gone by
        // the time the timer fires.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, work] {
            // With no modal widget, or one of another type, nothing happens and the next tick, 10
            // ms later, looks again.
            if (auto *shown = qobject_cast<CDlgAddObject *>(QApplication::activeModalWidget())) {
                // Stopped before the work runs: the work may spin the event loop, and another tick
                // would then start it a second time.
                timer->stop();
                work(*shown);
            }
        });
        timer->start();
    }
    // A drive of another model than the project's first, under a typed name.
    void addServoDrive(QDialog &shown)
    {
        ASSERT_TRUE(chooseObject(shown, QStringLiteral("S100 1.0")));
        nameField(shown)->setText(QStringLiteral("Servo"));
        pressOk(shown);
    }
    void expectServoDriveAdded()
    {
        IItem *line = project->GetProjectItem();
        // The drive from SetUp is the first child, so a successful add makes two, with the new one
        // last.
        ASSERT_EQ(line->GetChildren().size(), 2);
        IItem *added = line->GetChildren().last();
        EXPECT_EQ(added->GetName(), QStringLiteral("Servo"));
        EXPECT_EQ(added->GetDriveData()->GetModelInfo()->GetModel(), QStringLiteral("S100"));
        EXPECT_EQ(selectedName(), QStringLiteral("Servo")) << "the tree shows what was added";
        EXPECT_TRUE(treeText().contains(QStringLiteral("  Servo")));
        EXPECT_EQ(line->IsModified(), 1);
    }

    QList<CObjectProperty> objects;
    // Stays null in the tests that go through the command, which runs a dialog of its own.
    std::unique_ptr<CDlgAddObject> dialog;
    QObject m_timerOwner;
};

TEST_F(AddObjectTest, TheObjectsShowGroupedByModelWithTheFirstOfTheFirstCategoryChosen)
{
    open();
    CReportGridCtrl *grid = gridOf(*dialog);
    ASSERT_NE(grid, nullptr);
    QStringList categories;
    // Takes each category once, in the order of its first object; the grid's groups must follow
    // the same order.
    for (const CObjectProperty &object : objects) {
        if (!categories.contains(object.GetCategory()))
            categories.append(object.GetCategory());
    }
    EXPECT_EQ(grid->GetGroupTexts(), categories);
    EXPECT_EQ(categories.first(), QStringLiteral("K240 drives"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add Object"));
    EXPECT_EQ(grid->GetRowText(grid->GetCurrentRow(), CReportGridCtrl::ObjectColumn), objects.first().GetObject());
    EXPECT_EQ(nameField(*dialog)->text(), QStringLiteral("NewDrive"));
    // The proposal is fully selected and focused, so typing replaces it without a click.
    EXPECT_EQ(nameField(*dialog)->selectedText(), QStringLiteral("NewDrive"));
    EXPECT_EQ(QApplication::focusWidget(), nameField(*dialog));
}

TEST_F(AddObjectTest, OkGivesTheChosenRowAndTheNameEvenWhenEmptied)
{
    open();
    ASSERT_TRUE(chooseObject(*dialog, QStringLiteral("K280 2.0")));
    // The dialog does not insist on a name: OK still closes it and GetNewName() gives an empty
    // string.
    nameField(*dialog)->clear();
    pressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetChosenObject(), QStringLiteral("K280 2.0"));
    EXPECT_EQ(dialog->GetChosenCategory(), QStringLiteral("K280 drives"));
    EXPECT_EQ(dialog->GetChosenHandler(), QString::fromUtf16(kDriveObjectHandler));
    EXPECT_EQ(dialog->GetNewName(), QString());
}

TEST_F(AddObjectTest, ADoubleClickOnARowClosesWithThatRowAsOkDoes)
{
    open();
    CReportGridCtrl *grid = gridOf(*dialog);
    // The parent index is the third group header and the child its first object. The assertion
    // confirms the row before it is clicked.
    const QModelIndex servo = grid->model()->index(0, 0, grid->model()->index(2, 0));
    ASSERT_EQ(grid->GetRowText(servo, CReportGridCtrl::ObjectColumn), QStringLiteral("S100 1.0"));
    doubleClickRow(*dialog, servo);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetChosenObject(), QStringLiteral("S100 1.0"));
    EXPECT_EQ(dialog->GetNewName(), QStringLiteral("NewDrive"));
}

TEST_F(AddObjectTest, AHeaderChosenWithOkKeepsTheDialogOpen)
{
    open();
    CReportGridCtrl *grid = gridOf(*dialog);
    // Row 0 is the first group's header, not an object, so OK has nothing to return and the chosen
    // object stays empty.
    ASSERT_TRUE(grid->SelectRow(0));
    pressOk(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->GetChosenObject(), QString());
    doubleClickRow(*dialog, grid->model()->index(1, 0));
    EXPECT_TRUE(dialog->isVisible()) << "a header's double click only folds it";
}

TEST_F(AddObjectTest, TheExplorersCommandAddsADriveOfAnotherModel)
{
    manipulator().SetAddObjectDialog(AddObjectDialogFor(window.get()));
    // The project item is selected because the new drive is expected among its children.
    select(project->GetProjectItem());
    whenShown([this](QDialog &shown) { addServoDrive(shown); });
    ASSERT_TRUE(pane->OnCommand(ID_EXPLORER_ADD_OBJECT));
    expectServoDriveAdded();
}

TEST_F(AddObjectTest, TheContextMenusEntryAddsADriveOfAnotherModel)
{
    manipulator().SetAddObjectDialog(AddObjectDialogFor(window.get()));
    CCommandManager commands(pane);
    // The hook is handed the popup and picks the entry by command id; the cast passes over actions
    // that are not commands, such as separators. Triggering the entry runs the modal dialog from
    // within the hook.
    manipulator().SetPopupMenuHook(&commands, [](QMenu &popup, const QPoint &) {
        for (QAction *action : popup.actions()) {
            auto *command = dynamic_cast<CCommandAction *>(action);
            if (command && command->commandId() == ID_EXPLORER_ADD_OBJECT)
                action->trigger();
        }
    });
    whenShown([this](QDialog &shown) { addServoDrive(shown); });
    ExplorerTree *tree = pane->GetTree();
    const QPoint at = tree->visualItemRect(nodeOf(project->GetProjectItem())).center();
    // The real cursor goes to the same spot as the click, so code that reads either position finds
    // the same item.
    QCursor::setPos(tree->viewport()->mapToGlobal(at));
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, at);
    // The hook refers to the local command manager, so it is removed before that goes out of
    // scope.
    manipulator().SetPopupMenuHook(nullptr, nullptr);
    expectServoDriveAdded();
}

TEST_F(AddObjectTest, ANameInUseAddsNothingAndSaysWhy)
{
    manipulator().SetAddObjectDialog(AddObjectDialogFor(window.get()));
    select(project->GetProjectItem());
    whenShown([](QDialog &shown) {
        // "Pump" is the drive made in SetUp. The object row is left at its initial choice, so only
        // the name can stop the add.
        nameField(shown)->setText(QStringLiteral("Pump"));
        pressOk(shown);
    });
    ASSERT_TRUE(pane->OnCommand(ID_EXPLORER_ADD_OBJECT));
    EXPECT_EQ(project->GetProjectItem()->GetChildren().size(), 1);
    ASSERT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_TRUE(prompts.messageTexts().first().contains(QStringLiteral("\"Pump\" already exists")));
}

// The proposed name is free among the item's children, so OK on it adds a drive.
TEST_F(AddObjectTest, TheProposedNameIsOneThatNoDriveHasYet)
{
    manipulator().SetAddObjectDialog(AddObjectDialogFor(window.get()));
    const QString proposal = Utils::LoadStringW(IDS_ADD_OBJECT_NEW_NAME);
    // Giving the existing drive the proposed name forces the dialog to look for another one, which
    // is the proposal with " (2)" appended.
    project->GetProjectItem()->GetChildren().first()->SetName(proposal);
    select(project->GetProjectItem());
    QString proposed;
    // Capturing by reference works because the dialog is finished, and the text stored, before
    // OnCommand() returns and the local is read.
    whenShown([&proposed](QDialog &shown) {
        proposed = nameField(shown)->text();
        pressOk(shown);
    });
    ASSERT_TRUE(pane->OnCommand(ID_EXPLORER_ADD_OBJECT));
    EXPECT_EQ(proposed, proposal + QStringLiteral(" (2)"));
    ASSERT_EQ(project->GetProjectItem()->GetChildren().size(), 2);
    EXPECT_EQ(project->GetProjectItem()->GetChildren().last()->GetName(), proposed);
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}
} // namespace
