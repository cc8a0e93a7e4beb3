/*
 * Checks the window that compares two drives or groups in detail and copies selected values from
 * the right side to the left. showDetails queues a callback that works the modal window, then
 * calls CompareDetails, which blocks until the callback closes it, and returns what was seen
 * before and after the copy. The tests set differing numbers first, then check the rows, the
 * stored values, the notifications and the undo history. A copy is possible only when the left
 * side belongs to the open project.
 */
#include "ShellDoubles.h"

#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/ValueDifference.h"
#include "project/INV_Project.h"
#include "support/ModalDialog.h"
#include "support/QtPrinters.h"

#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

using VelmoraTest::child;

namespace {
// The stored key of the group, which is also its English name. The slash belongs to the name and
// is not a path separator.
const QString kAccel = QStringLiteral("Acceleration/Deceleration");

int valueOf(const IItem *drive, const QString &code)
{
    return drive->GetDriveData()->GetPropertyGroup(kAccel)->GetInt(code, -1);
}

// What the detail window showed, and the state of its copy button.
struct DetailsSeen
{
    QStringList rows; // the cells of each row joined by '|'
    // The two flags start opposite to what a successful copy gives, so a callback that did not run
    // or stopped early fails the checks of the first test.
    bool copyEnabledBeforeSelection = true;
    bool copyEnabledAfterSelection = false;
    QStringList rowsAfterCopy;
};

QStringList rowsOf(const QTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        // Each cell needs an item, also where its text is empty. A row comes out as
        // group|code|name|left|right|unit|default.
        for (int column = 0; column < table->columnCount(); ++column)
            cells.append(table->item(row, column)->text());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// Opens the item's detail window with the other item, selects every row,
// presses the copy button and closes the window.
DetailsSeen showDetails(IItem *left, const IItem *right)
{
    DetailsSeen seen;
    // Capturing seen by reference works because CompareDetails returns only after the window has
    // closed, while this function is still on the stack.
    onModal<QDialog>([&seen](QDialog *window) {
        auto *table = window->findChild<QTableWidget *>();
        QPushButton *copy = nullptr;
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Copy to &left"))
                copy = button;
        }
        ASSERT_TRUE(table && copy);
        seen.rows = rowsOf(table);
        seen.copyEnabledBeforeSelection = copy->isEnabled();
        table->selectAll();
        seen.copyEnabledAfterSelection = copy->isEnabled();
        // click() does nothing on a disabled button, so this helper also serves the case in which
        // copying is not allowed.
        copy->click();
        // Read while the window is still open, to show that the list itself follows the copy.
        seen.rowsAfterCopy = rowsOf(table);
        window->reject();
    });
    left->CompareDetails(right);
    return seen;
}

class CompareDetailsTest : public MainProjectTest
{
protected:
    void SetUp() override
    {
        MainProjectTest::SetUp();
        if (HasFatalFailure())
            return;
        other = makeDrive(QStringLiteral("Pump"));
        // 125 is shown as 12.5 against the 5.0 (stored 50) of the project's drive. The fixture's
        // drive is not added to the project.
        other->GetDriveData()->GetPropertyGroup(kAccel)->SetInt(QStringLiteral("P2.00"), 125);
    }

    IItem *other = nullptr;
};

TEST_F(CompareDetailsTest, ListsTheDifferenceAndCopiesItIntoTheOpenProject)
{
    // From the group's row and from the drive's row.
    const std::pair<std::function<IItem *()>, std::function<const IItem *()>> pairs[] = {
        {[this] { return child(mine(), kAccel); }, [this] { return child(other, kAccel); }},
        {[this] { return mine(); }, [this] { return other; }},
    };
    for (const auto &[left, right] : pairs) {
        // The previous pass has copied 125 into this drive. Setting it back to 50 and marking the
        // project saved makes each pass show its own difference and its own change mark.
        mine()->GetDriveData()->GetPropertyGroup(kAccel)->SetInt(QStringLiteral("P2.00"), 50);
        mainProject->GetProjectItem()->MarkSaved();
        const int notified = notify.count;
        const DetailsSeen seen = showDetails(left(), right());
        EXPECT_EQ(seen.rows, QStringList{kAccel + QStringLiteral("|P2.00|Acceleration time|5.0|12.5|s|5.0")});
        EXPECT_FALSE(seen.copyEnabledBeforeSelection);
        EXPECT_TRUE(seen.copyEnabledAfterSelection);
        EXPECT_TRUE(seen.rowsAfterCopy.isEmpty());
        EXPECT_EQ(valueOf(mine(), QStringLiteral("P2.00")), 125);
        EXPECT_EQ(mainProject->GetProjectItem()->IsModified(), 1);
        // One copy sends one notification.
        EXPECT_EQ(notify.count, notified + 1);
    }
}

TEST_F(CompareDetailsTest, AnOpenViewAndTheTreeAreToldOfTheCopiedValue)
{
    makeFrame();
    NotifyStandIn client;
    // The client hears of changes through the drive's communication object, as drive name/group
    // name. The open view has to follow the same copy without being reopened.
    mine()->GetDriveData()->GetComm()->AddNotifyClient(&client);
    IItem *group = child(mine(), kAccel);
    IItem_UI_Handler *handler = CINV_Item_Factory::GetInstance().GetUIHandler(group->GetTypeKey());
    ASSERT_TRUE(handler && handler->OpenView(group));
    auto *area = qobject_cast<QMdiArea *>(frame->centralWidget());
    const auto *view = area->activeSubWindow()->widget()->findChild<QTableWidget *>(QStringLiteral("parameters"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->item(0, 2)->text(), QStringLiteral("5.0"));
    showDetails(group, child(other, kAccel));
    EXPECT_EQ(view->item(0, 2)->text(), QStringLiteral("12.5"));
    EXPECT_EQ(client.changed, QStringList{QStringLiteral("Pump/") + kAccel});
}

TEST_F(CompareDetailsTest, ACopyToLeftIsOneStepThatUndoTakesBackWhole)
{
    // The right side of a comparison: a drive of another project.
    IItem *otherProject = keep(creator->CreateProject({QStringLiteral("Line 4"), {}, {}, {}, {}}));
    IItem *their = creator->CreateDrive(QStringLiteral("Pump"), QStringLiteral("K240"), QStringLiteral("1.6"));
    otherProject->AddChild(their);
    their->GetDriveData()->GetPropertyGroup(kAccel)->SetInt(QStringLiteral("P2.00"), 125);
    IPropertyGroup *theirs = their->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"));
    theirs->SetInt(QStringLiteral("P0.01"), 2500);
    theirs->SetInt(QStringLiteral("P0.02"), 5000);
    // A value of no model: the copy brings it, its undo takes it away again.
    theirs->SetInt(QStringLiteral("X0.99"), 7);
    IPropertyGroup *basic = mine()->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"));
    // Kept to compare after the undo, since the test does not set this value on the left side
    // itself.
    const int frequency = basic->GetInt(QStringLiteral("P0.01"), -1);
    const int steps = history().count();

    showDetails(mine(), their);
    ASSERT_EQ(history().count(), steps + 1);
    // The four are P2.00, P0.01, P0.02 and X0.99. The source is named with its project, as both
    // drives are called Pump.
    EXPECT_EQ(history().text(steps), QStringLiteral("Copy 4 values from Pump (Line 4) to Pump"));
    EXPECT_EQ(valueOf(mine(), QStringLiteral("P2.00")), 125);
    EXPECT_EQ(basic->GetInt(QStringLiteral("P0.01"), -1), 2500);
    EXPECT_EQ(mine()->IsEqual(their), 1);

    history().undo();
    EXPECT_EQ(valueOf(mine(), QStringLiteral("P2.00")), 50);
    EXPECT_EQ(basic->GetInt(QStringLiteral("P0.01"), -1), frequency);
    EXPECT_FALSE(basic->GetNames().contains(QStringLiteral("X0.99")));
    // count() includes undone steps and index() is the position after the undo. A difference of 1
    // means that a single command covered the four values.
    EXPECT_EQ(history().count() - history().index(), 1) << "the copy came back as one step";
    history().redo();
    EXPECT_EQ(mine()->IsEqual(their), 1);
}

TEST_F(CompareDetailsTest, ALeftSideOutsideTheOpenProjectIsNotChanged)
{
    // This drive has the default 50 and belongs to no open project. The difference is still
    // listed, but the button stays disabled even with a row selected.
    IItem *loose = makeDrive(QStringLiteral("Pump"));
    const int notified = notify.count;
    const DetailsSeen seen = showDetails(loose, other);
    EXPECT_EQ(seen.rows.size(), 1);
    EXPECT_FALSE(seen.copyEnabledAfterSelection);
    EXPECT_EQ(seen.rowsAfterCopy, seen.rows);
    EXPECT_EQ(valueOf(loose, QStringLiteral("P2.00")), 50);
    EXPECT_EQ(notify.count, notified);
}

TEST_F(CompareDetailsTest, ValuesOnOneSideOnlyAreListedAsNotSet)
{
    IItem *older = makeDrive(QStringLiteral("Pump"), QStringLiteral("K240"), QStringLiteral("1.5"));
    const DetailsSeen seen = showDetails(mine(), older);
    ASSERT_FALSE(seen.rows.isEmpty());
    // The row for the models has no group, code, unit or default, which gives two leading and two
    // trailing separators around the name and the two models.
    EXPECT_EQ(seen.rows.first(),
              QStringLiteral("Model and version").prepend(u"||") + QStringLiteral("|K240 1.6|K240 1.5||"));
    // P2.04 exists only in the newer model version on the left, so the right cell reads (not set)
    // while unit and default come from the left model.
    EXPECT_TRUE(seen.rows.contains(kAccel + QStringLiteral("|P2.04|S-curve ratio|40|") + QStringLiteral("(not set)")
                                   + QStringLiteral("|%|40")))
        << qPrintable(seen.rows.join(u'\n'));
}

TEST_F(CompareDetailsTest, AParameterOnlyTheRightModelHasIsNamedFromIt)
{
    // The mirrored case: the left model does not know P1.08, so name and default can come only
    // from the right one.
    IItem *newer = makeDrive(QStringLiteral("Fan"), QStringLiteral("K280"), QStringLiteral("2.0"));
    const DetailsSeen seen = showDetails(mine(), newer);
    EXPECT_TRUE(seen.rows.contains(QStringLiteral("Motor|P1.08|Motor cooling type|(not set)|0||0")))
        << qPrintable(seen.rows.join(u'\n'));
}

TEST_F(CompareDetailsTest, TheGroupIsNamedInTheInterfacesLanguage)
{
    // Korean comes first, so the last pass leaves the interface in English.
    for (const bool korean : {true, false}) {
        SCOPED_TRACE(korean);
        services->SetKoreanInterface(korean);
        const QList<ValueDifference> differences = mine()->GetValueDifferences(other);
        ASSERT_EQ(differences.size(), 1);
        EXPECT_EQ(differences.first().group, kAccel) << "the key stays the stored name";
        EXPECT_EQ(differences.first().groupName, korean ? QStringLiteral("가감속") : kAccel);
    }
}

} // namespace
