/*
 * Drives the project search inside a shown main frame. A query goes in through the panel's field,
 * matchRow looks up the wanted row in the panel's model, and the match is opened by simulated
 * mouse or key input. The outcome is then read from two places, the parameter table of the active
 * document window and the item selected in the tree. SetUp stores and opens the project first, and
 * the tests build on that.
 */
#include "app/ProjectDialogs.h"
#include "explorer/ExplorerPane.h"
#include "explorer/ExplorerTree.h"
#include "explorer/INV_TreeManipulator.h"
#include "explorer/ProjectSearchModel.h"
#include "explorer/ProjectSearchPanel.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "support/ProgramFrameFixture.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Both parameters opened below, P2.00 and P2.01, are expected to select the group of this name.
const QString kAcceleration = QStringLiteral("Acceleration/Deceleration");

// The main frame on the real core plug-in with a project of a pump
// (K240 1.6) and a fan (K280 2.0).
class ProjectSearchFromFrameTest : public ShownFrameFixture
{
protected:
    void SetUp() override
    {
        ShownFrameFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before m_frame is used.
        if (HasFatalFailure())
            return;
        openInFrame(storeProject(QStringLiteral("plant.vmproj"),
                                 {{QStringLiteral("Pump")},
                                  {QStringLiteral("Fan"), QStringLiteral("K280"), QStringLiteral("2.0")}}));
        // Qt gives the keyboard focus to widgets of the active window, and the focus checks depend
        // on it.
        QApplication::setActiveWindow(m_frame.get());
    }

    ProjectSearchPanel &search() const { return *m_frame->explorerPane()->GetSearch(); }

    // The row of the match of the drive and code, after the query was entered; -1 when not listed.
    int matchRow(const QString &query, const QString &drive, const QString &code)
    {
        // insert adds text at the cursor, so the last query has to go first. searchNow then fills
        // the model at once, without the wait for the search delay.
        search().field()->clear();
        search().field()->insert(query);
        search().searchNow();
        const ProjectSearchModel &model = search().model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, ProjectSearchModel::kDrive).data() == drive
                && model.index(row, ProjectSearchModel::kCode).data() == code)
                return row;
        }
        return -1;
    }

    // The active document window's parameter table, or null.
    QTableWidget *activeTable() const
    {
        QMdiSubWindow *window = m_frame->documentArea()->activeSubWindow();
        return window ? window->widget()->findChild<QTableWidget *>(QStringLiteral("parameters")) : nullptr;
    }
};

// One way to open a match: open gets the results list and the row, and how names the case in
// failure messages.
struct OpenCase
{
    const char *how;
    QString drive;
    QString code;
    std::function<void(QTableView &, int row)> open;
};

TEST_F(ProjectSearchFromFrameTest, ADoubleClickOrEnterOnAMatchOpensTheParameterWithItsRowSelected)
{
    const OpenCase cases[] = {
        {"double click", QStringLiteral("Fan"), QStringLiteral("P2.01"),
         [this](QTableView &list, int row) {
             const QModelIndex match = list.model()->index(row, 0);
             // The list was just shown: its rows have their places once it is laid out.
             ASSERT_TRUE(QTest::qWaitFor([&] {
                 list.scrollTo(match);
                 // childAt names the widget that a click at this point would reach, so the wait
                 // lasts until the row's centre really lies on the list.
                 return m_frame->childAt(list.viewport()->mapTo(m_frame.get(), list.visualRect(match).center()))
                        == list.viewport();
             }));
             // Computed again after the wait, as layout and scrolling may have moved the row.
             const QPoint point = list.viewport()->mapTo(m_frame.get(), list.visualRect(match).center());
             // Sent to the window instead of the list, so that Qt finds the widget under the point
             // itself.
             QTest::mouseDClick(m_frame->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
         }},
        {"Enter", QStringLiteral("Pump"), QStringLiteral("P2.00"),
         [](QTableView &list, int row) {
             list.setFocus();
             list.setCurrentIndex(list.model()->index(row, 0));
             QTest::keyClick(&list, Qt::Key_Return);
         }},
    };
    for (const OpenCase &c : cases) {
        const int row = matchRow(c.code, c.drive, c.code);
        ASSERT_GE(row, 0) << c.how;
        c.open(*search().results(), row);

        QTableWidget *table = activeTable();
        ASSERT_NE(table, nullptr) << c.how;
        EXPECT_TRUE(table->parentWidget()->windowTitle().startsWith(c.drive)) << c.how;
        // currentRow is -1 when no cell is current, which has to be ruled out before item is asked
        // for that row.
        const int current = table->currentRow();
        ASSERT_GE(current, 0) << c.how;
        EXPECT_EQ(table->item(current, 0)->text(), c.code) << c.how;
        EXPECT_TRUE(table->selectionModel()->isRowSelected(current, {})) << c.how;
        EXPECT_EQ(m_model->treeManipulator().GetSelectedItem()->GetName(), kAcceleration) << c.how;
        EXPECT_EQ(m_model->treeManipulator().GetSelectedItem()->GetParent()->GetName(), c.drive) << c.how;
    }
}

TEST_F(ProjectSearchFromFrameTest, CtrlFInTheMainWindowPutsTheCursorInTheSearchField)
{
    ExplorerTree *tree = m_frame->explorerPane()->GetTree();
    // The shortcut has to work while the focus is outside the search panel.
    tree->setFocus();
    ASSERT_TRUE(tree->hasFocus());
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(search().field()->hasFocus());
}

} // namespace
