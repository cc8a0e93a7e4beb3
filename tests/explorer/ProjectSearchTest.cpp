/*
 * Exercises the search panel of the explorer pane, mostly on a real project of two drives. type
 * enters a query and runs the search at once, rows reads the model back as text, and openMatch is
 * checked against the selection in the tree. Some tests change the project while a query is shown:
 * they skip type after the change and wait, so that the panel has to follow by itself. Others
 * cover the keyboard path between field, list and tree.
 */
#include "ExplorerTestSupport.h"

#include "explorer/ExplorerTree.h"
#include "explorer/ProjectSearchModel.h"
#include "explorer/ProjectSearchPanel.h"
#include "host/AppImpl.h"
#include "host/IItemCreator.h"
#include "pellux/Utils.h"
#include "resource.h"
#include "support/IdleUntil.h"
#include "support/QtPrinters.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {
const QString kBasic = QStringLiteral("Basic");

// A project of the real plug-in: "Pump 1" (K240 1.6) with the command
// frequency set to 123.45 Hz, and "Fan 2" (K280 2.0) at its defaults.
class ProjectSearchTest : public ExplorerFixture
{
protected:
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        // The base SetUp returns alone after a fatal failure, so this one has to stop by itself
        // before it uses the project.
        if (HasFatalFailure())
            return;
        makeRealProject(QStringLiteral("Plant"), QStringLiteral("Pump 1"), *project);
        IItem *plant = project->GetProjectItem();
        plant->AddChild(project->GetItemCreator()->CreateDrive(QStringLiteral("Fan 2"), QStringLiteral("K280"),
                                                               QStringLiteral("2.0")));
        // The value is stored in hundredths: 12345 is shown as 123.45.
        pump()->GetDriveData()->GetPropertyGroup(kBasic)->SetInt(QStringLiteral("P0.01"), 12345);
        // The fan went straight into the project item, so the tree has to be rebuilt to show it.
        manipulator().RebuildTree(nullptr);
    }

    ProjectSearchPanel &search() const { return *pane->GetSearch(); }
    // The pump is the first child because it was there before the fan was added. The project item
    // must have a child, since first does not allow an empty list.
    IItem *pump() const { return project->GetProjectItem()->GetChildren().first(); }

    // Enters the query as a paste does (the test keyboard has no Hangul)
    // and runs the search that waits for the delay.
    void type(const QString &query)
    {
        QLineEdit *field = search().field();
        field->clear();
        field->insert(query);
        search().searchNow();
    }
    // The matches, one line each: drive, group, code, name and value.
    QStringList rows() const
    {
        const ProjectSearchModel &model = search().model();
        QStringList lines;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            // All columns are joined in the model's order, so a match of a drive alone has four
            // empty cells and reads "Pump 1||||".
            for (int column = 0; column < model.columnCount(); ++column)
                cells.append(model.index(row, column).data().toString());
            lines.append(cells.join(u'|'));
        }
        return lines;
    }
    bool listShown() const
    {
        // isHidden tells a widget's own state and not that of its parent, so both are asked; a
        // blank query hides the parent.
        return !search().results()->isHidden() && !search().results()->parentWidget()->isHidden();
    }
};

struct QueryCase
{
    QString query;
    QStringList expected; // every row the query lists, in order
};

TEST_F(ProjectSearchTest, FindsParametersByCodeNameInEitherLanguageAndValueIgnoringCase)
{
    const QString pump = QStringLiteral("Pump 1");
    const QString fan = QStringLiteral("Fan 2");
    // Starts with the separator, so that a drive's name put in front completes the row: "Pump
    // 1|Basic|P0.02|Maximum frequency|60.00".
    const QString maximum = QStringLiteral("|Basic|P0.02|Maximum frequency|60.00");
    const QString command = QStringLiteral("|Basic|P0.01|Command frequency|");
    const QStringList bothMaximum = {pump + maximum, fan + maximum};
    // Korean queries find the same rows, which still show the English names. Blanks around a query
    // do not count. The value 123.45 finds the pump alone, since the fan's command frequency
    // stands at 0.00.
    const QueryCase cases[] = {
        {QStringLiteral("P0.02"), bothMaximum},
        {QStringLiteral("p0.02"), bothMaximum},
        {QStringLiteral("최대 주파수"), bothMaximum},
        {QStringLiteral("  MAXIMUM frequency "), bothMaximum},
        {QStringLiteral("123.45"), {pump + command + QStringLiteral("123.45")}},
        {QStringLiteral("지령 주파수"),
         {pump + command + QStringLiteral("123.45"), fan + command + QStringLiteral("0.00")}},
    };
    for (const QueryCase &c : cases) {
        type(c.query);
        EXPECT_EQ(rows(), c.expected) << qPrintable(c.query);
        EXPECT_TRUE(listShown()) << qPrintable(c.query);
    }
}

// The clear button comes with the first text; empty, a field with the button
// gives it no room, so the field lays its text out the same either way.
TEST_F(ProjectSearchTest, TheFieldTakesTheRoomOfOneWithAClearButtonEmptyAndWithText)
{
    QLineEdit *field = search().field();
    QLineEdit reference;
    // The size hint depends on the font, so the two fields are comparable only with the same one.
    reference.setFont(field->font());
    reference.setClearButtonEnabled(true);
    // Empty comes twice, so the size is also checked after a text has been taken out again.
    for (const QString &text : {QString(), QStringLiteral("frequency"), QString()}) {
        reference.setText(text);
        field->setText(text);
        EXPECT_EQ(field->sizeHint(), reference.sizeHint()) << qPrintable(text);
    }
    EXPECT_TRUE(field->isClearButtonEnabled());
}

TEST_F(ProjectSearchTest, FindsDrivesByNameAndGroupsByTheirNameInEitherLanguage)
{
    type(QStringLiteral("pump"));
    // The drive's name finds the drive itself and not the parameters below it.
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Pump 1||||")});

    // The Korean name of the motor group is also the start of its parameters' names.
    type(QStringLiteral("전동기"));
    const QStringList found = rows();
    EXPECT_TRUE(found.contains(QStringLiteral("Pump 1|Motor|||")));
    EXPECT_TRUE(found.contains(QStringLiteral("Fan 2|Motor|||")));
    EXPECT_TRUE(found.contains(QStringLiteral("Pump 1|Motor|P1.01|Motor rated voltage|380")));
}

TEST_F(ProjectSearchTest, AnEmptyQueryListsNothingAndAQueryWithoutMatchesSaysSo)
{
    // The list is filled first, so that the blank query has something to clear.
    type(QStringLiteral("P0"));
    ASSERT_FALSE(rows().isEmpty());

    for (const QString &blank : {QString(), QStringLiteral("   ")}) {
        type(blank);
        EXPECT_TRUE(rows().isEmpty()) << qPrintable(blank);
        EXPECT_TRUE(search().results()->parentWidget()->isHidden()) << qPrintable(blank);
    }

    type(QStringLiteral("no such parameter"));
    EXPECT_TRUE(rows().isEmpty());
    // Unlike a blank query, one without matches leaves a message on show.
    EXPECT_FALSE(search().status()->isHidden());
    EXPECT_EQ(search().status()->text(), Utils::LoadStringW(IDS_SEARCH_NO_MATCHES));
    // The comparison above would also hold if the string failed to load and both sides were empty.
    EXPECT_FALSE(search().status()->text().isEmpty());
}

TEST_F(ProjectSearchTest, ResultsFollowTheTreeAndValueChangesWhileAQueryIsShown)
{
    type(QStringLiteral("Pump"));
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(search().status()->text(), QStringLiteral("1 match"));
    // The value stands beside the code, before the long names.
    const QHeaderView *header = search().results()->horizontalHeader();
    // visualIndex gives a column's place on the screen. It may differ from the column number in
    // the model, whose order rows uses.
    EXPECT_EQ(header->visualIndex(ProjectSearchModel::kValue), header->visualIndex(ProjectSearchModel::kCode) + 1);
    EXPECT_LT(header->visualIndex(ProjectSearchModel::kValue), header->visualIndex(ProjectSearchModel::kName));
    EXPECT_LT(header->visualIndex(ProjectSearchModel::kValue), header->visualIndex(ProjectSearchModel::kGroup));

    // A new drive reaches the tree through the tree operation; the list follows by itself.
    IItem *added = project->GetItemCreator()->CreateDrive(QStringLiteral("Pump 3"), QStringLiteral("K240"),
                                                          QStringLiteral("1.6"));
    // AddItem shows an item that already belongs to the project, so AddChild comes first.
    project->GetProjectItem()->AddChild(added);
    manipulator().AddItem(project->GetProjectItem(), added);
    // No call of searchNow here: the second row has to come from the panel's own update.
    EXPECT_TRUE(QTest::qWaitFor([this] { return rows().size() == 2; }));
    EXPECT_EQ(rows().last(), QStringLiteral("Pump 3||||"));

    // A value changed as a parameter view changes it: the list on show follows too.
    type(QStringLiteral("234.56"));
    // The value must not be found yet, or the wait below would end at once and prove nothing.
    ASSERT_TRUE(rows().isEmpty());
    // 23456 hundredths are shown as 234.56, the query that is already in the field.
    pump()->GetDriveData()->GetPropertyGroup(kBasic)->SetInt(QStringLiteral("P0.01"), 23456);
    services().SetProjectModified();
    EXPECT_TRUE(idleUntil([this] { return !rows().isEmpty(); }));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Pump 1|Basic|P0.01|Command frequency|234.56")});
}

TEST_F(ProjectSearchTest, AClosedDriveThatGetsItsGroupsShownLeavesTheIndexAsItIs)
{
    // With more than 1000 drives the tree shows them closed, so the group of D7 has no node at
    // first.
    makeTestProject(ExplorerTest::driveNames(1001));
    type(QStringLiteral("D1000"));
    ASSERT_EQ(rows().size(), 1);
    // Renamed behind the tree's back: only a new read of the project sees it.
    testItem(QStringLiteral("D7"))->SetName(QStringLiteral("Renamed"));
    // Selecting the group makes its node, which changes the tree but not the project.
    ASSERT_EQ(manipulator().SelectItem(testItem(QStringLiteral("D7.G"))), 1);
    // Twice the delay leaves time for an update, so the empty result below is not just a matter of
    // one still waiting.
    QTest::qWait(ProjectSearchPanel::kSearchDelayMs * 2);
    type(QStringLiteral("Renamed"));
    EXPECT_TRUE(rows().isEmpty()) << "showing a drive's groups changes nothing in the project";
    // A change of a label is one.
    manipulator().OnItemChanged(testItem(QStringLiteral("Renamed")));
    type(QStringLiteral("Renamed"));
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(ProjectSearchTest, FindCommandFocusesTheFieldAndEscapeClearsItAndReturnsToTheTree)
{
    search().field()->setText(QStringLiteral("old"));
    pane->GetTree()->setFocus();
    ASSERT_TRUE(pane->OnCommand(ID_EXPLORER_FIND));
    EXPECT_TRUE(search().field()->hasFocus());
    // The whole old query is selected, so the keys typed next replace it.
    EXPECT_EQ(search().field()->selectedText(), QStringLiteral("old"));

    QTest::keyClicks(search().field(), QStringLiteral("P0.02"));
    search().searchNow();
    ASSERT_FALSE(rows().isEmpty());
    QTest::keyClick(search().field(), Qt::Key_Escape);
    EXPECT_TRUE(search().field()->text().isEmpty());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(pane->GetTree()->hasFocus());
}

TEST_F(ProjectSearchTest, DownOrEnterInTheFieldMovesToTheFirstMatchAndEscapeComesBack)
{
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) {
        type(QStringLiteral("P0.0"));
        ASSERT_GT(rows().size(), 1);
        search().field()->setFocus();
        // Without a current row beforehand, row 0 below can only come from the key.
        search().results()->setCurrentIndex({});
        QTest::keyClick(search().field(), key);
        EXPECT_TRUE(search().results()->hasFocus()) << key;
        EXPECT_EQ(search().results()->currentIndex().row(), 0) << key;
        // Escape in the list goes back to the field and keeps the query, whereas Escape in the
        // field clears it.
        QTest::keyClick(search().results(), Qt::Key_Escape);
        EXPECT_TRUE(search().field()->hasFocus()) << key;
        EXPECT_EQ(search().field()->text(), QStringLiteral("P0.0")) << key;
    }

    // Without matches the field keeps the focus.
    type(QStringLiteral("no such parameter"));
    QTest::keyClick(search().field(), Qt::Key_Return);
    EXPECT_TRUE(search().field()->hasFocus());
}

TEST_F(ProjectSearchTest, OpeningADriveOrGroupMatchSelectsItInTheTree)
{
    type(QStringLiteral("Fan"));
    ASSERT_EQ(rows().size(), 1);
    EXPECT_TRUE(search().openMatch(0));
    EXPECT_EQ(selectedName(), QStringLiteral("Fan 2"));

    type(QStringLiteral("Motor"));
    // The query also finds the fan's group and parameters, so the row is looked up by its whole
    // text; indexOf gives -1 when it is not there.
    const qsizetype group = rows().indexOf(QStringLiteral("Pump 1|Motor|||"));
    ASSERT_GE(group, 0);
    EXPECT_TRUE(search().openMatch(int(group)));
    EXPECT_EQ(selectedName(), QStringLiteral("Motor"));
    // The fan has a group of the same name, so the parent has to tell which one was selected.
    EXPECT_EQ(manipulator().GetSelectedItem()->GetParent(), pump());
}

TEST_F(ProjectSearchTest, AMatchWhoseDriveWasDeletedOpensNothing)
{
    type(QStringLiteral("Fan"));
    ASSERT_EQ(rows().size(), 1);
    IItem *fan = project->GetProjectItem()->GetChildren().last();
    // Gone from the project before the list could follow.
    manipulator().RemoveItem(fan);
    // TakeChild hands the item to the caller, who deletes it. The row on show now stands for an
    // item that is gone.
    delete project->GetProjectItem()->TakeChild(fan);
    EXPECT_FALSE(search().openMatch(0));
    // There was one match, so row 5 is out of range and is refused as well.
    EXPECT_FALSE(search().openMatch(5));
}

} // namespace
