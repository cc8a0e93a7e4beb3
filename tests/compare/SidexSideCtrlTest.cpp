/*
 * Exercises the control that shows two trees side by side: coupled scrolling, double clicks, the
 * source menu, the path selectors and the layout. Each tree knows the other as its buddy and
 * passes on certain scroll requests, while user actions go to an event sink that may be null. The
 * fixture fills and shows one control for the interactive tests; layout and pairing are checked on
 * controls that are never shown.
 */
#include "compare/ISidexSideCtrlEvent.h"
#include "compare/SidexSideCtrl.h"
#include "framework/CommandAction.h"
#include "pellux/Utils.h"
#include "resource.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Keeps the calls in order and by type, so a test sees a missing report, a doubled one and one
// sent to the wrong handler.
class RecordingSink : public ISidexSideCtrlEvent
{
public:
    void OnSourceSelected(int kind) override { kinds.append(kind); }
    void OnItemDblClick(QTreeWidget *tree) override { clicked.append(tree); }
    void OnLeftPathChanged(const QString &path) override { leftPaths.append(path); }
    void OnRightPathChanged(const QString &path) override { rightPaths.append(path); }

    QList<int> kinds;
    QList<QTreeWidget *> clicked;
    QStringList leftPaths;
    QStringList rightPaths;
};

class SidexSideCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        control.resize(600, 300);
        for (QTreeWidget *tree :
             {static_cast<QTreeWidget *>(control.m_treeLeft), static_cast<QTreeWidget *>(control.m_treeRight)}) {
            // 200 rows with one child each, all expanded, make 400 lines, far more than the 300
            // pixels of height can show, so both bars have room to move.
            for (int i = 0; i < 200; ++i) {
                auto *row = new QTreeWidgetItem(tree, {QStringLiteral("Row %1").arg(i)});
                new QTreeWidgetItem(row, {QStringLiteral("Child %1").arg(i)});
            }
            tree->expandAll();
        }
        control.show();
        // Scroll ranges and row positions depend on a finished layout, so the tests wait until the
        // window is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    }

    QScrollBar *leftBar() const { return control.m_treeLeft->verticalScrollBar(); }
    QScrollBar *rightBar() const { return control.m_treeRight->verticalScrollBar(); }

    CSidexSideCtrl control;
    // Not attached here; a test that wants reports sets m_pEventSink itself.
    RecordingSink sink;
};

TEST_F(SidexSideCtrlTest, AThumbDragMovesOnlyThePartnersBarUntilItEnds)
{
    ASSERT_GT(leftBar()->maximum(), 100);
    // Pressing the slider first makes the next move a thumb drag; a position set without it would
    // not count as one.
    leftBar()->setSliderDown(true);
    leftBar()->setSliderPosition(80);
    EXPECT_EQ(leftBar()->value(), 80);
    // A Qt slider can hold a position that differs from its value. The partner's thumb follows at
    // once, but its value, which moves the rows, waits for the release.
    EXPECT_EQ(rightBar()->sliderPosition(), 80);
    EXPECT_EQ(rightBar()->value(), 0); // the partner's rows have not moved yet
    leftBar()->setSliderDown(false);
    EXPECT_EQ(rightBar()->value(), 80);
    // Equal bar values are not enough; the top visible row must be the same in both trees.
    EXPECT_EQ(control.m_treeLeft->itemAt(1, 1)->text(0), control.m_treeRight->itemAt(1, 1)->text(0));
}

TEST_F(SidexSideCtrlTest, WheelAndScrollBarRequestsScrollBothTreesByTheSameAmount)
{
    for (CBuddyTreeCtrl *tree : {control.m_treeLeft, control.m_treeRight}) {
        // Read anew for each tree, since the second wheel turn starts where the first one ended.
        const int before = leftBar()->value();
        const QPointF at(20, 20);
        // An angle delta of -120 is one notch of a common wheel, turned downwards.
        QWheelEvent wheel(at, tree->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(tree->viewport(), &wheel);
        EXPECT_GT(leftBar()->value(), before);
        EXPECT_EQ(leftBar()->value(), rightBar()->value());
    }
    const int before = rightBar()->value();
    // Started from the right bar, so the coupling is shown to work in both directions for bar
    // requests.
    rightBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(rightBar()->value(), before);
    EXPECT_EQ(leftBar()->value(), rightBar()->value());
}

TEST_F(SidexSideCtrlTest, KeyboardScrollingIsNotMirrored)
{
    control.m_treeLeft->setFocus();
    // End moves the current row from the first to the last one, which forces the left tree to
    // scroll into view.
    control.m_treeLeft->setCurrentItem(control.m_treeLeft->topLevelItem(0));
    QTest::keyClick(control.m_treeLeft, Qt::Key_End);
    EXPECT_GT(leftBar()->value(), 0);
    EXPECT_EQ(rightBar()->value(), 0);
}

TEST_F(SidexSideCtrlTest, ADoubleClickGoesToTheSinkAndNeverCollapsesTheRow)
{
    for (CBuddyTreeCtrl *tree : {control.m_treeLeft, control.m_treeRight}) {
        for (bool withSink : {true, false}) {
            control.m_pEventSink = withSink ? &sink : nullptr;
            sink.clicked.clear();
            QTreeWidgetItem *row = tree->topLevelItem(0);
            // Each pass starts from an expanded row, so its state afterwards shows what the double
            // click did.
            row->setExpanded(true);
            const QPoint at = tree->visualItemRect(row).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
            // A widget that is not native has no window handle, so the event goes to the top-level
            // window, with the point mapped into its coordinates.
            QTest::mouseDClick(tree->viewport()->windowHandle() ? tree->viewport()->windowHandle()
                                                                : tree->window()->windowHandle(),
                               Qt::LeftButton, {}, tree->viewport()->mapTo(tree->window(), at));
            // With a sink the double click is handed over and the row stays open; without one the
            // tree's usual toggling collapses it.
            EXPECT_EQ(row->isExpanded(), withSink);
            // Qt 6.4 compares two empty lists with memcmp on null pointers.
            if (withSink) {
                EXPECT_EQ(sink.clicked, QList<QTreeWidget *>{tree});
            } else {
                EXPECT_TRUE(sink.clicked.isEmpty());
            }
        }
    }
}

TEST_F(SidexSideCtrlTest, EachSourceEntryGivesItsKind)
{
    control.m_pEventSink = &sink;
    // The kinds do not follow the menu IDs in any order, so each pair is listed. Command 0 stands
    // for closing the menu without a choice, which is reported as kind 0, just like the file
    // entry.
    const std::pair<unsigned, int> entries[] = {{ID_COMPARE_SOURCE_ONLINE, 2},
                                                {ID_COMPARE_SOURCE_DEFAULTS, 1},
                                                {ID_COMPARE_SOURCE_CONNECT, 3},
                                                {ID_COMPARE_SOURCE_FILE, 0},
                                                {0, 0}};
    ASSERT_NE(control.SourceMenu(), nullptr);
    for (const auto &entry : entries) {
        // A plain name: clang 14 cannot capture a structured binding.
        const unsigned command = entry.first;
        const int kind = entry.second;
        sink.kinds.clear();
        // The click below does not return while the menu is open, so the choice is queued
        // beforehand and runs in the menu's own event loop.
        QTimer::singleShot(0, [command] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction *action : menu->actions()) {
                const auto *entry = dynamic_cast<CCommandAction *>(action);
                if (entry && entry->commandId() == command) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            // Reached when no entry matches; without it the menu would stay open and block the
            // click.
            menu->close();
        });
        control.m_btnSource->click();
        EXPECT_EQ(sink.kinds, QList<int>{kind}) << command;
    }
    EXPECT_EQ(control.m_btnSource->text(), Utils::LoadStringW(IDS_COMPARE_SOURCE));
}

TEST_F(SidexSideCtrlTest, PathSelectorsReportTheUsersChoiceOnly)
{
    control.m_pEventSink = &sink;
    const QStringList paths{QStringLiteral("P"), QStringLiteral("P\\A"), QStringLiteral("P\\B")};
    // Filling selects the first entry without a report, because the sink is meant to hear of the
    // user's choices alone.
    FillPathSelector(control.m_comboLeft, paths);
    FillPathSelector(control.m_comboRight, paths);
    EXPECT_EQ(control.m_comboLeft->currentText(), QStringLiteral("P"));
    EXPECT_TRUE(sink.leftPaths.isEmpty());
    control.m_comboLeft->setCurrentIndex(2);
    control.m_comboRight->setCurrentIndex(1);
    EXPECT_EQ(sink.leftPaths, QStringList{QStringLiteral("P\\B")});
    EXPECT_EQ(sink.rightPaths, QStringList{QStringLiteral("P\\A")});
    FillPathSelector(control.m_comboLeft, {});
    // An empty list leaves nothing selected, so the index is -1 and not 0.
    EXPECT_EQ(control.m_comboLeft->currentIndex(), -1);
}

TEST(SidexSideLayoutTest, HalvesAreEqualAndAnOddWidthLeavesTheLastColumnEmpty)
{
    for (int width : {600, 601}) {
        CSidexSideCtrl control;
        control.resize(width, 300);
        // Called directly, since a widget that was never shown does not get its resize event yet.
        control.RecalcLayout();
        // For 601 the half is 300: the trees cover columns 0 to 599 and column 600 stays empty,
        // while the button is placed from the right edge and starts at 501.
        const int half = width / 2;
        EXPECT_EQ(control.m_comboLeft->geometry(), QRect(0, 0, half, 22));
        EXPECT_EQ(control.m_comboRight->geometry(), QRect(half, 0, half - 100, 22));
        EXPECT_EQ(control.m_btnSource->geometry(), QRect(width - 100, -1, 100, 22));
        EXPECT_EQ(control.m_treeLeft->geometry(), QRect(0, 26, half, 274));
        EXPECT_EQ(control.m_treeRight->geometry(), QRect(half, 26, half, 274));
        // QRect::right() is the last column inside the rectangle, hence the 1 added.
        EXPECT_EQ(control.m_treeRight->geometry().right() + 1, 2 * half);
    }
}

TEST(SidexSideLayoutTest, TheTreesArePairedAndHaveTheStateImages)
{
    CSidexSideCtrl control;
    EXPECT_EQ(control.m_treeLeft->GetBuddy(), control.m_treeRight);
    EXPECT_EQ(control.m_treeRight->GetBuddy(), control.m_treeLeft);
    EXPECT_EQ(control.m_treeLeft->objectName(), QString::number(IDC_SIDE_TREE_LEFT));
    // Index 0 means no state and has no picture; 1 and 2 are the states a compared row can show.
    EXPECT_TRUE(control.StateIcon(0).isNull());
    for (int index : {1, 2}) {
        const QIcon icon = control.StateIcon(index);
        EXPECT_FALSE(icon.pixmap(QSize(11, 11), 1.0).isNull()) << index;
        // At a ratio of 2.0 the pixmap may hold more pixels, but it must still take up 11 by 11
        // units in the tree.
        EXPECT_EQ(icon.pixmap(QSize(11, 11), 2.0).deviceIndependentSize(), QSizeF(11, 11)) << index;
    }
}

} // namespace
