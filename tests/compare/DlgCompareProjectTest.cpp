/*
 * Tests the compare dialog without a main frame, on small trees of test items whose row texts can
 * be predicted exactly. The fixture prepares a left project P1 with two drives and a scripted
 * prompt service. A test adjusts these, calls open, then selects a source or a path and reads both
 * trees as lists of strings. What the dialog reads when it is shown, such as the left project or
 * the items of a direct comparison, has to be set before open.
 */
#include "CompareTestItems.h"

#include "compare/DlgCompareProject.h"
#include "compare/DlgSelectItem.h"
#include "compare/SidexSideCtrl.h"
#include "framework/ScriptedPromptService.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "resource.h"
#include "support/ModalDialog.h"
#include "support/QtPrinters.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace CompareTest;

namespace {

// One text per row of a tree, in order: "name state" with the indent of the row.
QStringList rowsOf(const QTreeWidget *tree)
{
    QStringList rows;
    // The iterator needs a non-const tree; the rows are just read.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            ++depth;
        // The indent is one blank per level. A missing item has no text, so at depth 2 its row
        // reads as three blanks and a 2: two of indent and one before the state.
        rows.append(QString(depth, u' ') + (*it)->text(0) + u' '
                    + QString::number((*it)->data(0, CSidexSideCtrl::kStateImageRole).toInt()));
    }
    return rows;
}

// What a screen reader hears of each row of a tree: "name|description".
QStringList spokenRowsOf(QTreeWidget *tree)
{
    QStringList rows;
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(tree);
    // Without an accessible interface the loop does not run and the list stays empty, which fails
    // the comparison in the test.
    for (int i = 0; view && i < view->childCount(); ++i) {
        QAccessibleInterface *row = view->child(i);
        // Leaves out accessible children that are not rows, such as header cells.
        if (row && row->role() == QAccessible::TreeItem)
            rows.append(row->text(QAccessible::Name) + u'|' + row->text(QAccessible::Description));
    }
    return rows;
}

class DlgCompareProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Prompt::install(&prompts);
        left.SetProjectItem(makeTree(u"P1[DriveA[G=1],DriveB[G=2]]"_qs).release());
        // makeTree gives drives neither a value nor a model. With "default", the value that
        // makeDrive also uses, a drive equals a fresh one until a test changes it. The two models
        // differ so that the requests to the creator can be told apart.
        for (int i = 0; i < 2; ++i) {
            ValueItem *drive = childOf(left.GetProjectItem(), i);
            drive->value = QStringLiteral("default");
            drive->data->model = std::make_unique<TestModel>(i == 0 ? u"K240"_qs : u"K280"_qs, u"1.6"_qs);
        }
        dialog.m_pLeftProject = &left;
    }
    // The prompt service is a member of the fixture, so it is taken out before it is destroyed.
    void TearDown() override { Prompt::install(nullptr); }

    static ProjectLinks links(IItemCreator *creator)
    {
        ProjectLinks made;
        made.creator = creator;
        return made;
    }
    void open()
    {
        dialog.show();
        // The control has to report to the dialog, otherwise choices in the selectors and trees
        // would not reach it.
        ASSERT_EQ(dialog.m_wndSideBySide->m_pEventSink, &dialog);
    }
    QStringList leftRows() const { return rowsOf(dialog.m_wndSideBySide->m_treeLeft); }
    QStringList rightRows() const { return rowsOf(dialog.m_wndSideBySide->m_treeRight); }
    QComboBox *leftSelector() const { return dialog.m_wndSideBySide->m_comboLeft; }
    QComboBox *rightSelector() const { return dialog.m_wndSideBySide->m_comboRight; }
    // Both trees hold the same nodes row by row.
    void expectPaired() const
    {
        QTreeWidgetItemIterator l(dialog.m_wndSideBySide->m_treeLeft);
        QTreeWidgetItemIterator r(dialog.m_wndSideBySide->m_treeRight);
        // The loop ends with the shorter tree; the check after it fails if the other one still has
        // rows.
        for (; *l && *r; ++l, ++r)
            EXPECT_EQ(CDlgCompareProject::NodeOf(*l), CDlgCompareProject::NodeOf(*r));
        EXPECT_FALSE(*l || *r);
    }

    CScriptedPromptService prompts;
    // Declared before left, which keeps a pointer to it. Members are destroyed in reverse order,
    // so the dialog goes first, then the project it refers to, then the creator.
    TestCreator creator;
    CINV_Project left{links(&creator)};
    CDlgCompareProject dialog;
};

TEST_F(DlgCompareProjectTest, OpensWithTheLeftProjectAloneAndEveryRowDifferent)
{
    open();
    // Without a right project there is nothing to match, so each row has state 2, and the right
    // tree repeats the structure with blank names.
    EXPECT_EQ(leftRows(), (QStringList{u"P1 2"_qs, u" DriveA 2"_qs, u"  G 2"_qs, u" DriveB 2"_qs, u"  G 2"_qs}));
    EXPECT_EQ(rightRows(), (QStringList{u" 2"_qs, u"  2"_qs, u"   2"_qs, u"  2"_qs, u"   2"_qs}));
    // One entry for the project and one for each of its two drives.
    EXPECT_EQ(leftSelector()->count(), 3);
    EXPECT_EQ(leftSelector()->currentText(), u"P1"_qs);
    EXPECT_EQ(rightSelector()->count(), 0);
    EXPECT_EQ(dialog.windowTitle(), Utils::LoadStringW(IDS_COMPARE_CAPTION));
    expectPaired();
}

TEST_F(DlgCompareProjectTest, TheTreesShowTheItemsAsTheInterfaceNamesThem)
{
    // The group G of DriveA; the G of DriveB keeps its name, so the expected rows differ in one
    // place.
    childOf(childOf(left.GetProjectItem(), 0), 0)->shownName = u"기본"_qs;
    open();
    EXPECT_EQ(leftRows(), (QStringList{u"P1 2"_qs, u" DriveA 2"_qs, u"  기본 2"_qs, u" DriveB 2"_qs, u"  G 2"_qs}));
}

TEST_F(DlgCompareProjectTest, ARowChosenOnEitherSideIsChosenOnBoth)
{
    open();
    dialog.OnSourceSelected(1);
    QTreeWidget *trees[] = {dialog.m_wndSideBySide->m_treeLeft, dialog.m_wndSideBySide->m_treeRight};
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        QTreeWidget *chosen = trees[side];
        QTreeWidget *other = trees[1 - side];
        // The side also picks the drive, so the second round chooses another row and the selection
        // left from the first cannot satisfy the check. In the right tree this row is the blank
        // one for the missing G.
        QTreeWidgetItem *row = chosen->topLevelItem(0)->child(side)->child(0);
        chosen->setCurrentItem(row);
        ASSERT_NE(other->currentItem(), nullptr);
        EXPECT_EQ(CDlgCompareProject::NodeOf(other->currentItem()), CDlgCompareProject::NodeOf(row));
        EXPECT_TRUE(other->currentItem()->isSelected());
    }
}

TEST_F(DlgCompareProjectTest, ANewSourceShowsBothProjectsAndTheSelectorsSaySo)
{
    open();
    // Leaves the left side on a drive, so that the new source has something to reset.
    leftSelector()->setCurrentIndex(1); // a drive
    dialog.OnSourceSelected(1);
    EXPECT_EQ(leftSelector()->currentIndex(), 0);
    EXPECT_EQ(leftSelector()->currentText(), u"P1"_qs);
    EXPECT_EQ(rightSelector()->currentText(), u"P1"_qs);
    EXPECT_TRUE(leftRows().first().startsWith(u"P1 "_qs));
    // Choosing a drive on each side again compares the two drives.
    leftSelector()->setCurrentIndex(1);
    rightSelector()->setCurrentIndex(1);
    EXPECT_EQ(leftRows().first(), u"DriveA 1"_qs);
}

TEST_F(DlgCompareProjectTest, DefaultValuesGiveEveryDriveFreshFromTheCreator)
{
    open();
    // Changed after open: the comparison made when the source is selected works on the current
    // values.
    childOf(left.GetProjectItem(), 1)->value = u"changed"_qs;
    dialog.OnSourceSelected(1);
    ASSERT_NE(dialog.GetRightProject(), nullptr);
    // One request for each drive, as name/model/version taken from the left drives.
    EXPECT_EQ(creator.drivesAskedFor, (QStringList{u"DriveA/K240/1.6"_qs, u"DriveB/K280/1.6"_qs}));
    // DriveA counts as equal although its G has no counterpart, because the drive's own value
    // decides. P1 is different because of DriveB.
    EXPECT_EQ(leftRows(), (QStringList{u"P1 2"_qs, u" DriveA 1"_qs, u"  G 2"_qs, u" DriveB 2"_qs, u"  G 2"_qs}));
    EXPECT_EQ(rightRows(), (QStringList{u"P1 2"_qs, u" DriveA 1"_qs, u"   2"_qs, u" DriveB 2"_qs, u"   2"_qs}));
    EXPECT_EQ(rightSelector()->currentText(), u"P1"_qs);
    // One differing value, "changed" against "default" of DriveB, and two items on one side, the G
    // of each drive.
    EXPECT_EQ(dialog.GetCountsText(), Utils::LoadStringW(IDS_COMPARE_COUNTS).arg(1).arg(2));
    expectPaired();
}

TEST_F(DlgCompareProjectTest, EveryRowSaysItsStateInWordsAndAMissingItemIsNamedByIt)
{
    open();
    childOf(left.GetProjectItem(), 1)->value = u"changed"_qs;
    dialog.OnSourceSelected(1);
    const QString differs = Utils::LoadStringW(IDS_A11Y_DIFFERS);
    const QString equal = Utils::LoadStringW(IDS_A11Y_EQUAL);
    const QString onlyLeft = Utils::LoadStringW(IDS_A11Y_ONLY_LEFT);
    EXPECT_EQ(spokenRowsOf(dialog.m_wndSideBySide->m_treeLeft),
              (QStringList{u"P1|"_qs + differs, u"DriveA|"_qs + equal, u"G|"_qs + onlyLeft, u"DriveB|"_qs + differs,
                           u"G|"_qs + onlyLeft}));
    // The blank rows have no name to speak, so the state stands in for it and appears twice.
    EXPECT_EQ(spokenRowsOf(dialog.m_wndSideBySide->m_treeRight),
              (QStringList{u"P1|"_qs + differs, u"DriveA|"_qs + equal, onlyLeft + u'|' + onlyLeft,
                           u"DriveB|"_qs + differs, onlyLeft + u'|' + onlyLeft}));
    EXPECT_EQ(dialog.m_wndSideBySide->m_treeLeft->accessibleName(), Utils::LoadStringW(IDS_A11Y_LEFT_TREE));
    EXPECT_EQ(rightSelector()->accessibleName(), Utils::LoadStringW(IDS_A11Y_RIGHT_SOURCE));
}

TEST_F(DlgCompareProjectTest, PathsOfTheSameDepthCompareTheNamedItems)
{
    open();
    dialog.OnSourceSelected(1);
    const QStringList whole = leftRows();
    leftSelector()->setCurrentIndex(1); // P1\DriveA, the right side has no stored path yet
    EXPECT_EQ(leftRows(), whole);
    // Both paths now name a drive, so the comparison runs even though the two drives have
    // different names.
    rightSelector()->setCurrentIndex(2); // P1\DriveB
    // Both have the default value; the group on the left only does not count.
    EXPECT_EQ(leftRows(), (QStringList{u"DriveA 1"_qs, u" G 2"_qs}));
    EXPECT_EQ(rightRows(), (QStringList{u"DriveB 1"_qs, u"  2"_qs}));
    const ValueItem *driveA = childOf(left.GetProjectItem(), 0);
    // The number of IsEqual calls tells whether a new comparison was run; it has to stay the same
    // through the next two steps.
    const int tested = driveA->equalCalls;
    dialog.OnRightPathChanged(u"P1\\DriveB"_qs); // the stored entry again
    // The left path has one part and the right one two, so nothing is compared and the former rows
    // stay.
    leftSelector()->setCurrentIndex(0);          // a project path against a drive path
    EXPECT_EQ(driveA->equalCalls, tested);
    EXPECT_EQ(rightRows().first(), u"DriveB 1"_qs);

    // A new source discards the chosen paths, including a pair that did not match.
    dialog.OnSourceSelected(1);
    EXPECT_EQ(leftSelector()->currentText(), u"P1"_qs);
    EXPECT_EQ(dialog.m_strLeftPath, u"P1"_qs);
    EXPECT_EQ(dialog.m_strRightPath, u"P1"_qs) << "the new project is shown whole";
    EXPECT_EQ(leftRows(), whole);
}

TEST_F(DlgCompareProjectTest, OnlyTwoSidedRowsOpenTheDetails)
{
    open();
    dialog.OnSourceSelected(1);
    QTreeWidget *tree = dialog.m_wndSideBySide->m_treeRight;
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0)); // G: left only
    dialog.OnItemDblClick(tree);
    tree->setCurrentItem(tree->topLevelItem(0)->child(1)); // DriveB on both sides
    dialog.OnItemDblClick(tree);
    const ValueItem *driveB = childOf(left.GetProjectItem(), 1);
    // The double click was in the right tree, yet the details are asked of the left item, with the
    // right one as its argument.
    EXPECT_EQ(driveB->detailsAskedWith, childOf(dialog.GetRightProject()->GetProjectItem(), 1));
    EXPECT_EQ(childOf(childOf(left.GetProjectItem(), 0), 0)->detailsAskedWith, nullptr);
}

TEST_F(DlgCompareProjectTest, FiltersKeepTheRowsPaired)
{
    // As the top item of its own text, DriveC gets no drive data. Without a model there is no
    // default drive for it, so it stays on the left side alone.
    left.GetProjectItem()->AddChild(makeTree(u"DriveC"_qs).release());
    open();
    childOf(left.GetProjectItem(), 0)->value = u"changed"_qs;
    dialog.OnSourceSelected(1);
    dialog.SetFilter(Comparison::Filter::Differing);
    // This filter drops the equal DriveB and also the rows on one side, G and DriveC.
    EXPECT_EQ(leftRows(), (QStringList{u"P1 2"_qs, u" DriveA 2"_qs}));
    expectPaired();
    dialog.GetFilterSelector()->setCurrentIndex(2);
    // The rows on one side are back. DriveB is equal but is listed too, above its own G.
    EXPECT_EQ(leftRows(),
              (QStringList{u"P1 2"_qs, u" DriveA 2"_qs, u"  G 2"_qs, u" DriveB 1"_qs, u"  G 2"_qs, u" DriveC 2"_qs}));
    EXPECT_EQ(rightRows().last(), u"  2"_qs);
    expectPaired();
    dialog.SetFilter(Comparison::Filter::All);
    EXPECT_EQ(leftRows().size(), 6);
    expectPaired();
}

TEST_F(DlgCompareProjectTest, NoOnlineDriveIsSaidAndChangesNothing)
{
    open();
    dialog.OnSourceSelected(2);
    EXPECT_EQ(prompts.messageTexts(), QStringList{Utils::LoadStringW(IDS_COMPARE_NO_ONLINE_DRIVE)});
    EXPECT_EQ(dialog.GetRightProject(), nullptr);
}

TEST_F(DlgCompareProjectTest, AnOnlineDriveIsChosenAndItsValuesCopied)
{
    open();
    ValueItem *driveB = childOf(left.GetProjectItem(), 1);
    // State 1 makes DriveB online while DriveA stays at 0, so one drive is offered.
    driveB->data->comm.state = 1;
    driveB->value = u"live"_qs;
    QStringList offered;
    onModal<CDlgSelectItem>([&offered](CDlgSelectItem *select) {
        offered = select->m_lstItems;
        select->accept();
    });
    dialog.OnSourceSelected(2);
    EXPECT_EQ(offered, QStringList{u"DriveB"_qs});
    ASSERT_NE(dialog.GetRightProject(), nullptr);
    const IItem *copy = dialog.GetRightProject()->GetProjectItem()->GetChildren().first();
    EXPECT_EQ(copy->GetName(), u"DriveB"_qs);
    // A drive fresh from the creator has the value "default", so "live" shows that the values were
    // copied over.
    EXPECT_EQ(static_cast<const ValueItem *>(copy)->value, u"live"_qs);
}

TEST_F(DlgCompareProjectTest, ANewConnectionWithoutATemporaryDriveChangesNothing)
{
    open();
    const QStringList before = leftRows();
    dialog.OnSourceSelected(3);
    // The temporary drive is asked for with empty name, model and version. The test creator
    // returns null for an empty model, which plays the failing case.
    EXPECT_EQ(creator.drivesAskedFor, QStringList{u"//"_qs});
    EXPECT_EQ(dialog.GetRightProject(), nullptr);
    EXPECT_EQ(leftRows(), before);
}

TEST_F(DlgCompareProjectTest, TheCloseButtonEndsTheDialog)
{
    open();
    auto *close = dialog.findChild<QPushButton *>(QString::number(IDC_COMPARE_CLOSE));
    ASSERT_NE(close, nullptr);
    close->click();
    // The dialog is shown without exec, so its result is read directly after the click.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DlgCompareProjectTest, TheTreesGrowWithTheDialogAndTheCloseButtonMoves)
{
    open();
    auto *close = dialog.findChild<QPushButton *>(QString::number(IDC_COMPARE_CLOSE));
    // Lets the pending layout finish, so that the geometry read next is the settled one; the same
    // holds after the resize.
    QApplication::processEvents();
    const QRect trees = dialog.m_wndSideBySide->geometry();
    const QRect button = close->geometry();
    dialog.resize(dialog.width() + 200, dialog.height() + 100);
    QApplication::processEvents();
    // The trees keep their top left corner and take all of the added size, while the button keeps
    // its size and moves with the corner.
    EXPECT_EQ(dialog.m_wndSideBySide->geometry(), trees.adjusted(0, 0, 200, 100));
    EXPECT_EQ(close->geometry(), button.translated(200, 100));
}

// A direct comparison takes two items set on the dialog in place of a source, and they have to be
// set before open.
class DirectCompareTest : public DlgCompareProjectTest
{
};

TEST_F(DirectCompareTest, ADriveWithItselfIsEqualEverywhere)
{
    IItem *drive = childOf(left.GetProjectItem(), 0);
    dialog.m_bDirect = 1;
    dialog.m_pDirectLeft = drive;
    dialog.m_pDirectRight = drive;
    open();
    // With the same item on both sides G has a counterpart as well, so both rows are equal, unlike
    // in a comparison with default values.
    EXPECT_EQ(leftRows(), (QStringList{u"DriveA 1"_qs, u" G 1"_qs}));
    EXPECT_EQ(dialog.windowTitle(), drive->GetDisplayName());
    // The pair of items is fixed here, so the selectors and the source button are hidden.
    EXPECT_TRUE(leftSelector()->isHidden());
    EXPECT_TRUE(rightSelector()->isHidden());
    EXPECT_TRUE(dialog.m_wndSideBySide->m_btnSource->isHidden());
}

TEST_F(DirectCompareTest, WithoutASecondItemTheRightSideHasTheModelsDefaults)
{
    dialog.m_bDirect = 1;
    dialog.m_pDirectLeft = childOf(left.GetProjectItem(), 1);
    open();
    EXPECT_EQ(creator.drivesAskedFor, QStringList{u"DriveB/K280/1.6"_qs});
    // The dialog puts the drive it had created into the right item, which was null before open.
    ASSERT_NE(dialog.m_pDirectRight, nullptr);
    // The blank second row is G, which the fresh drive does not have.
    EXPECT_EQ(rightRows(), (QStringList{u"DriveB 1"_qs, u"  2"_qs}));
}

TEST_F(DirectCompareTest, WithoutAModelEveryRowIsOneSided)
{
    // Without a model there is nothing to ask the creator for, so the right item stays null and
    // each row is on the left side alone.
    childOf(left.GetProjectItem(), 0)->data->model.reset();
    dialog.m_bDirect = 1;
    dialog.m_pDirectLeft = childOf(left.GetProjectItem(), 0);
    open();
    EXPECT_EQ(dialog.m_pDirectRight, nullptr);
    EXPECT_EQ(rightRows(), (QStringList{u" 2"_qs, u"  2"_qs}));
}

} // namespace
