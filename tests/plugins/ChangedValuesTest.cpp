/*
 * Checks how values that differ from a model's defaults are marked: bold text and a tooltip in the
 * parameter table, a filter that hides the other rows, and a count in the drive's badge. Values
 * are changed in two ways, by setting a table cell's text as an edit would, or by storing the raw
 * integer in the drive's data. Each test starts with one new drive, a listening client and a main
 * frame, and opens the views it needs in the frame's MDI area.
 */
#include "ShellDoubles.h"

#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/ParameterValue.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

using VelmoraTest::child;

namespace {
const QString kAccel = QStringLiteral("Acceleration/Deceleration");
constexpr int kCodeColumn = 0;
constexpr int kValueColumn = 2;

// Values that differ from the model's defaults, as the parameter views and
// the drive's label show them, on a drive "Pump" of a K240 1.6. Its accel
// group starts with P2.00 (default 5.0 s), P2.01 (10.0 s) and P2.02 (0).
class ChangedValuesTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A failed ASSERT in the base set-up returns from that function only, so without this
        // check the code below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        drive = addDrive(QStringLiteral("Pump"));
        drive->GetDriveData()->GetComm()->AddNotifyClient(&client);
        makeFrame();
    }

    // The group's view, opened and active.
    QWidget *openView(const QString &group)
    {
        IItem *item = child(drive, group);
        EXPECT_EQ(CINV_Item_Factory::GetInstance().GetUIHandler(item->GetTypeKey())->OpenView(item), 1);
        // Takes the widget of the active subwindow, so it relies on OpenView having made the
        // item's view the active one.
        return qobject_cast<QMdiArea *>(frame->centralWidget())->activeSubWindow()->widget();
    }
    static QTableWidget *table(const QWidget *view)
    {
        return view->findChild<QTableWidget *>(QStringLiteral("parameters"));
    }
    static QCheckBox *changedOnly(const QWidget *view)
    {
        return view->findChild<QCheckBox *>(QStringLiteral("changedOnly"));
    }
    static bool noneChangedShown(const QWidget *view)
    {
        // isHidden tells whether the label itself was hidden, whereas isVisible would also be
        // false whenever a parent window is not shown.
        return !view->findChild<QLabel *>(QStringLiteral("noneChanged"))->isHidden();
    }
    // The codes of the rows the view shows.
    static QStringList shownCodes(const QWidget *view)
    {
        QStringList codes;
        const QTableWidget *rows = table(view);
        for (int row = 0; row < rows->rowCount(); ++row) {
            // Filtered rows are hidden, not removed, so row numbers stay fixed: P2.01 is row 1
            // with the filter on or off.
            if (!rows->isRowHidden(row))
                codes.append(rows->item(row, kCodeColumn)->text());
        }
        return codes;
    }
    // Bypasses the view and takes the raw integer without its decimal point: 250 in P2.01 stands
    // for 25.0 s, as its default of 10.0 s is stored as 100.
    void store(const QString &group, const QString &code, int value)
    {
        drive->GetDriveData()->GetPropertyGroup(group)->SetInt(code, value);
    }
    qsizetype changedInList() const
    {
        const QList<ParameterValue> values = drive->GetParameterValues();
        return std::count_if(values.cbegin(), values.cend(), [](const ParameterValue &value) { return value.changed; });
    }

    IItem *drive = nullptr;
    NotifyStandIn client;
};

TEST_F(ChangedValuesTest, AChangedValueIsBoldAndItsTooltipGivesTheDefaultUntilItIsSetBack)
{
    const QWidget *view = openView(kAccel);
    const struct
    {
        int row;
        const char *typed;
        const char *backToDefault;
        const char *tooltip;
    } cases[] = {
        {0, "12.5", "5", "Default: 5.0 s"},
        // Without a unit
        {2, "1", "0", "Default: 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QTableWidgetItem *value = table(view)->item(c.row, kValueColumn);
        EXPECT_FALSE(value->font().bold());
        EXPECT_TRUE(value->toolTip().isEmpty());

        // Sets the text as an edit would. The same item is read again afterwards, so the view has
        // to update it in place and not put a new one in the cell.
        value->setText(QString::fromUtf8(c.typed));
        EXPECT_TRUE(value->font().bold());
        EXPECT_EQ(value->toolTip(), QString::fromUtf8(c.tooltip));
        EXPECT_FALSE(table(view)->item(1, kValueColumn)->font().bold()) << "the unchanged row stays plain";

        // "5" is typed where the default reads "5.0 s", so the comparison with the default must go
        // by value and not by text.
        value->setText(QString::fromUtf8(c.backToDefault));
        EXPECT_FALSE(value->font().bold());
        EXPECT_TRUE(value->toolTip().isEmpty());
    }
}

TEST_F(ChangedValuesTest, AValueStoredBeforeTheViewOpensIsMarked)
{
    store(kAccel, QStringLiteral("P2.01"), 250);
    const QWidget *view = openView(kAccel);
    EXPECT_TRUE(table(view)->item(1, kValueColumn)->font().bold());
    EXPECT_EQ(table(view)->item(1, kValueColumn)->toolTip(), QStringLiteral("Default: 10.0 s"));
    EXPECT_FALSE(table(view)->item(0, kValueColumn)->font().bold());
}

TEST_F(ChangedValuesTest, TheFilterShowsOnlyChangedRowsAndAnEditBackToTheDefaultHidesTheRow)
{
    store(kAccel, QStringLiteral("P2.01"), 250);
    const QWidget *view = openView(kAccel);
    const int rowCount = table(view)->rowCount();
    ASSERT_GT(rowCount, 2);
    EXPECT_FALSE(changedOnly(view)->isChecked());
    EXPECT_EQ(shownCodes(view).size(), rowCount);

    changedOnly(view)->click();
    EXPECT_EQ(shownCodes(view), QStringList{QStringLiteral("P2.01")});
    EXPECT_FALSE(noneChangedShown(view));

    // The edit turns 250 back into the default 100 while the filter is on, so the only row left
    // must vanish at once and the notice take its place.
    table(view)->item(1, kValueColumn)->setText(QStringLiteral("10.0"));
    EXPECT_EQ(drive->GetDriveData()->GetPropertyGroup(kAccel)->GetInt(QStringLiteral("P2.01"), -1), 100);
    EXPECT_TRUE(shownCodes(view).isEmpty());
    EXPECT_TRUE(noneChangedShown(view));

    changedOnly(view)->click();
    EXPECT_EQ(shownCodes(view).size(), rowCount);
    EXPECT_FALSE(noneChangedShown(view));
}

TEST_F(ChangedValuesTest, ANewViewStartsWithTheLastFilterAndTheShortcutTogglesIt)
{
    store(QStringLiteral("Basic"), QStringLiteral("P0.01"), 2500);
    // Ticks the filter in one view; the Basic view opened next must start with it although it was
    // never clicked there.
    changedOnly(openView(kAccel))->click();

    QWidget *basic = openView(QStringLiteral("Basic"));
    EXPECT_TRUE(changedOnly(basic)->isChecked());
    EXPECT_EQ(shownCodes(basic), QStringList{QStringLiteral("P0.01")});

    frame->activateWindow();
    // The shortcut needs an active window and a focused widget, and activation may take a while,
    // hence the wait before the key press.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    table(basic)->setFocus();
    QTest::keyClick(table(basic), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(changedOnly(basic)->isChecked());
    EXPECT_EQ(shownCodes(basic).size(), table(basic)->rowCount());

    // A third view opens unfiltered, so a change made by the shortcut is remembered just as a
    // click is.
    EXPECT_FALSE(changedOnly(openView(QStringLiteral("Motor")))->isChecked());
}

TEST_F(ChangedValuesTest, TheDriveBadgeCountsTheChangedValuesAsTheValueListDoesAndTheLabelKeepsTheName)
{
    const QWidget *view = openView(kAccel);
    EXPECT_EQ(drive->GetBadge(), QString());

    const struct
    {
        int row;
        const char *typed;
        const char *badge;
    } edits[] = {
        {0, "12.5", "1 changed"},
        {1, "20", "2 changed"},
        {0, "5.0", "1 changed"},
        {1, "10", ""},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.badge);
        // Cleared before each edit, so the check below proves exactly one notice per edit. The
        // slash inside the group's name is part of the expected text.
        client.changed.clear();
        table(view)->item(edit.row, kValueColumn)->setText(QString::fromUtf8(edit.typed));
        EXPECT_EQ(client.changed, QStringList{QStringLiteral("Pump/") + kAccel}) << "the explorer is told";
        EXPECT_EQ(drive->GetBadge(), QString::fromUtf8(edit.badge));
        EXPECT_EQ(drive->GetLabel(), QStringLiteral("Pump")) << "the count is never part of the name";
    }
    EXPECT_EQ(changedInList(), 0);

    // The two stored values lie in different groups, so a badge of 2 shows that the count runs
    // over the whole drive.
    store(kAccel, QStringLiteral("P2.00"), 70);
    store(QStringLiteral("Basic"), QStringLiteral("P0.00"), 1);
    EXPECT_EQ(drive->GetBadge(), QStringLiteral("2 changed"));
    EXPECT_EQ(changedInList(), 2);
    EXPECT_EQ(drive->GetName(), QStringLiteral("Pump"));
    services->SetKoreanInterface(true);
    // No value changes between the two languages, so the badge's text has to follow the language
    // setting by itself.
    EXPECT_EQ(drive->GetBadge(), QStringLiteral("변경 2개"));
}

TEST_F(ChangedValuesTest, MakerValuesCountOnlyInMakerMode)
{
    store(QStringLiteral("Maker"), QStringLiteral("P9.00"), 900);
    EXPECT_EQ(drive->GetBadge(), QString());
    // The value was stored while the mode was off; switching it on must bring it into the count
    // without another edit.
    services->SetMakerMode(true);
    EXPECT_EQ(drive->GetBadge(), QStringLiteral("1 changed"));
    services->SetMakerMode(false);
}
} // namespace
