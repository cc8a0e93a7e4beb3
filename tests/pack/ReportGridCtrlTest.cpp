/*
 * Exercises the report grid as a tree of three levels: a header per category, the object rows
 * below it, and one preview line as the child of each object row. The fixture fills a grid with
 * three rows in two categories, shows it in a real window and collects the keys that double clicks
 * report. Tests reach cells through the group and row helpers, which build model indexes from
 * positions. They cover grouping, selection, mouse input, saved column state and the texts offered
 * to accessibility tools.
 */
#include "pack/ReportGridCtrl.h"

#include "support/QtPrinters.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QHeaderView>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {
struct Row
{
    QString object;
    QString category;
    QString description;
};

class ReportGridCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window owns the layout and the grid through Qt's parent links. Resetting this
        // pointer therefore destroys the grid as well.
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        grid = new CReportGridCtrl(window.get());
        QObject::connect(grid, &CReportGridCtrl::RowDoubleClicked, [this](int key) { keys.append(key); });
        layout->addWidget(grid);
        window->resize(400, 400);
        // The four cells are marker, object, category and handler, in column order. The
        // description is passed apart from them and becomes the preview line.
        for (const Row &row : rows)
            grid->AddRow({QStringLiteral("+"), row.object, row.category, QStringLiteral("Handler ") + row.object},
                         row.description);
        window->show();
        // Clicks are sent to the native window at positions taken from the laid out rows, so the
        // window must be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QModelIndex group(int number) const { return grid->model()->index(number, 0); }
    // Takes the header's position and then the position below it: row(0, 1) is "K240 1.6",
    // although that row was added third.
    QModelIndex row(int groupNumber, int number) const { return grid->model()->index(number, 0, group(groupNumber)); }
    void doubleClick(const QPoint &viewportPoint)
    {
        // The event goes to the window, not straight to the viewport, so Qt finds the widget under
        // the point as it does for a real mouse. That is why the point is mapped to window
        // coordinates.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                           grid->viewport()->mapTo(window.get(), viewportPoint));
    }
    void doubleClick(const QModelIndex &index) { doubleClick(grid->visualRect(index).center()); }

    // The two K240 rows are not neighbours, so grouping has to gather them under one header.
    const QList<Row> rows{
        {QStringLiteral("K240 1.5"), QStringLiteral("K240 drives"), QStringLiteral("Compact drive")},
        {QStringLiteral("S100 1.0"), QStringLiteral("S100 drives"), QStringLiteral("Servo drive")},
        {QStringLiteral("K240 1.6"), QStringLiteral("K240 drives"), QStringLiteral("Newer compact drive")},
    };
    std::unique_ptr<QWidget> window;
    CReportGridCtrl *grid = nullptr;
    QList<int> keys; // of every double click the grid reported
};

TEST_F(ReportGridCtrlTest, RowsFallUnderOneHeaderPerCategoryShowingExactlyItsTextInListOrder)
{
    // Watches the model for broken index and parent rules while the test runs, and reports them as
    // warnings, not as failures.
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(grid->GetGroupTexts(), (QStringList{QStringLiteral("K240 drives"), QStringLiteral("S100 drives")}));
    ASSERT_EQ(grid->model()->rowCount(group(0)), 2);
    EXPECT_EQ(grid->GetRowText(row(0, 0), CReportGridCtrl::ObjectColumn), QStringLiteral("K240 1.5"));
    EXPECT_EQ(grid->GetRowText(row(0, 1), CReportGridCtrl::ObjectColumn), QStringLiteral("K240 1.6"));
    EXPECT_EQ(grid->GetRowText(row(0, 1), CReportGridCtrl::HandlerColumn), QStringLiteral("Handler K240 1.6"));
    EXPECT_EQ(grid->GetRowText(row(1, 0), CReportGridCtrl::CategoryColumn), QStringLiteral("S100 drives"));
    // The preview line below each row, in its own colour.
    const QModelIndex preview = grid->model()->index(0, 0, row(1, 0));
    EXPECT_EQ(preview.data().toString(), QStringLiteral("Servo drive"));
    EXPECT_EQ(preview.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(58, 129, 221));
    EXPECT_TRUE(grid->isExpanded(row(1, 0)));
}

TEST_F(ReportGridCtrlTest, TwoOfTheFourColumnsShow)
{
    // Category and Handler are hidden but still exist in the model, so GetRowText can read them.
    const struct
    {
        int column;
        bool hidden;
        QString title;
    } columns[] = {{0, false, QStringLiteral("Kind")},
                   {1, false, QStringLiteral("Object")},
                   {2, true, QStringLiteral("Category")},
                   {3, true, QStringLiteral("Handler")}};
    ASSERT_EQ(grid->model()->columnCount(), 4);
    for (const auto &c : columns) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(grid->isColumnHidden(c.column), c.hidden);
        // The title is read from the tooltip role because the first column has an image for a
        // heading and an empty display text.
        EXPECT_EQ(grid->model()->headerData(c.column, Qt::Horizontal, Qt::ToolTipRole).toString(), c.title);
    }
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QString()) << "an image, no text";
    EXPECT_EQ(grid->columnWidth(0), 20);
}

TEST_F(ReportGridCtrlTest, EveryObjectRowHasAKeyAboveZeroAndHeadersNone)
{
    // Zero means "not an object row", so a real key must never be zero.
    EXPECT_EQ(grid->GetRowKey(group(0)), 0);
    EXPECT_EQ(grid->GetRowKey(grid->model()->index(0, 0, row(0, 0))), 0) << "a preview line";
    QList<int> keys{grid->GetRowKey(row(0, 0)), grid->GetRowKey(row(0, 1)), grid->GetRowKey(row(1, 0))};
    for (int key : keys)
        EXPECT_GT(key, 0);
    // Sorting puts equal keys side by side, which is the only place adjacent_find looks.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "distinct";
}

TEST_F(ReportGridCtrlTest, SelectingByShownIndexCountsHeadersAndRows)
{
    // Shown indexes skip the preview lines: 0 is the K240 header, 1 and 2 its rows, 3 the S100
    // header and 4 its row. Index 5 is past the end and is refused.
    ASSERT_TRUE(grid->SelectRow(1));
    EXPECT_EQ(grid->GetCurrentRow(), row(0, 0)) << "the first row below the first header";
    ASSERT_TRUE(grid->SelectRow(4));
    EXPECT_EQ(grid->GetCurrentRow(), row(1, 0));
    // Selecting a header succeeds, but leaves no current object row.
    EXPECT_TRUE(grid->SelectRow(3));
    EXPECT_FALSE(grid->GetCurrentRow().isValid()) << "a header is no object row";
    EXPECT_FALSE(grid->SelectRow(5));
}

TEST_F(ReportGridCtrlTest, ADoubleClickOnAnObjectRowOrItsPreviewSendsItsKey)
{
    doubleClick(row(1, 0));
    // A preview line has no key of its own, so the click reports that of the row above it.
    doubleClick(grid->model()->index(0, 0, row(0, 1)));
    EXPECT_EQ(keys, (QList<int>{grid->GetRowKey(row(1, 0)), grid->GetRowKey(row(0, 1))}));
    // A tree view folds an item on a double click by default; object rows must be exempt from
    // that, or the preview would vanish.
    EXPECT_TRUE(grid->isExpanded(row(1, 0))) << "a row keeps its preview line";
}

TEST_F(ReportGridCtrlTest, ADoubleClickOnAHeaderFoldsItAndSendsNothing)
{
    doubleClick(group(1));
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_FALSE(grid->isExpanded(group(1)));
    doubleClick(group(1));
    EXPECT_TRUE(grid->isExpanded(group(1)));
    EXPECT_TRUE(keys.isEmpty());
}

TEST_F(ReportGridCtrlTest, ADoubleClickOnEmptySpaceSendsNothing)
{
    // The last preview line is the lowest item. The two asserts make sure that the point 20 pixels
    // below it is inside the viewport and on no item.
    const QRect last = grid->visualRect(grid->model()->index(0, 0, row(1, 0)));
    const QPoint below(last.center().x(), last.bottom() + 20);
    ASSERT_LT(below.y(), grid->viewport()->height());
    ASSERT_FALSE(grid->indexAt(below).isValid());
    doubleClick(below);
    EXPECT_TRUE(keys.isEmpty());
}

TEST_F(ReportGridCtrlTest, TheStateIsSavedWhenTheGridGoes)
{
    // Removed first, so that a state left by an earlier run cannot pass the test, and again at the
    // end for the grids that come later.
    QSettings().remove(CReportGridCtrl::StateKey());
    grid->setColumnWidth(1, 170);
    // Destroys the grid, which saves its state as it goes. The grid pointer must not be used after
    // this.
    window.reset();
    CReportGridCtrl restored;
    ASSERT_TRUE(restored.header()->restoreState(QSettings().value(CReportGridCtrl::StateKey()).toByteArray()));
    EXPECT_EQ(restored.columnWidth(1), 170);
    EXPECT_TRUE(restored.isColumnHidden(2));
    QSettings().remove(CReportGridCtrl::StateKey());
}
} // namespace

TEST_F(ReportGridCtrlTest, EveryVisibleCellReadsAsTheObjectOrTheCategoryItStandsFor)
{
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface *table = view->tableInterface();
    ASSERT_NE(table, nullptr);
    QStringList spoken;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        // A preview line is one cell wide.
        for (const int column : {int(CReportGridCtrl::MarkerColumn), int(CReportGridCtrl::ObjectColumn)}) {
            // There is no second cell on a preview line, so the lookup gives null and an empty
            // text stands in: "Compact drive|".
            QAccessibleInterface *cell = table->cellAt(r, column);
            cells.append(cell ? cell->text(QAccessible::Name) : QString());
        }
        spoken.append(cells.join(u'|'));
    }
    // The marker cell speaks the object's name and not its "+", and both cells of a header speak
    // the category.
    EXPECT_EQ(spoken, (QStringList{u"K240 drives|K240 drives"_qs, u"K240 1.5|K240 1.5"_qs, u"Compact drive|"_qs,
                                   u"K240 1.6|K240 1.6"_qs, u"Newer compact drive|"_qs, u"S100 drives|S100 drives"_qs,
                                   u"S100 1.0|S100 1.0"_qs, u"Servo drive|"_qs}));
}
