/*
 * Tests the parameter view through the shell doubles: an item's UI handler opens a sub-window in
 * the frame's document area, the test edits, filters or zooms its table, and then compares cell
 * texts, stored integers, the message label and the change notifications. The fixture adds one
 * drive in SetUp. A test that looks at views calls makeFrame first, because the helpers
 * dereference the frame and the active sub-window without a check. The zoom and the changed-only
 * filter carry over to views opened later, so tests that alter them reset them at the end.
 */
#include "ShellDoubles.h"

#include "host/Contract.h"
#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "host/ISearchProvider.h"
#include "host/IZoomView.h"
#include "host/ShellMessageEvent.h"
#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardPaths>
#include <QTableWidget>

using VelmoraTest::child;

namespace {
// The same text is the node's name below the drive, the key of its property group and the tail of
// the view's title.
const QString kAccel = QStringLiteral("Acceleration/Deceleration");

class ParameterViewTest : public ShellTest
{
protected:
    // A failed ASSERT in the base SetUp merely returns from that function, so the failure has to
    // be asked for here; otherwise addDrive would run on a shell that is not fully set up.
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        drive = addDrive(QStringLiteral("Pump"));
        // The edit tests compare this client's list with "Pump/Acceleration/Deceleration", so it
        // has to be registered before a test body changes a value.
        drive->GetDriveData()->GetComm()->AddNotifyClient(&client);
    }

    // Returns 0 both when the type key has no handler and when the handler opens nothing. A test
    // that must tell the two apart asks the factory itself.
    int openView(IItem *item)
    {
        IItem_UI_Handler *handler = CINV_Item_Factory::GetInstance().GetUIHandler(item->GetTypeKey());
        return handler ? handler->OpenView(item) : 0;
    }
    // Needs the frame of makeFrame. The cast gives null if the central widget is not a QMdiArea.
    QMdiArea *area() const { return qobject_cast<QMdiArea *>(frame->centralWidget()); }
    QStringList titles() const
    {
        // subWindowList uses creation order by default, so the titles come in the order the views
        // were opened, whichever is active.
        QStringList list;
        for (const QMdiSubWindow *window : area()->subWindowList())
            list.append(window->widget()->windowTitle());
        return list;
    }
    QWidget *activeView() const { return area()->activeSubWindow()->widget(); }
    // Searched in the active view at each call, so the result changes as soon as another view
    // comes to the front.
    QTableWidget *table() const { return activeView()->findChild<QTableWidget *>(QStringLiteral("parameters")); }
    QString message() const { return activeView()->findChild<QLabel *>(QStringLiteral("message"))->text(); }
    // The row of the accel group's first parameter, P2.00 (0.0 to 6000.0 s, one decimal, default 5.0).
    QTableWidgetItem *accelValue()
    {
        // Opening a group that already has a view brings that view to the front, so this works
        // with or without an open view. Column 2 holds the value, and the returned item belongs to
        // the table.
        openView(child(drive, kAccel));
        return table()->item(0, 2);
    }
    int accelStored() const
    {
        // Values are stored as integers without the decimal point: 5.0 s is 50. The fallback -1
        // lies below the parameter's minimum, so a missing value cannot pass for a legal one.
        return drive->GetDriveData()->GetPropertyGroup(kAccel)->GetInt(QStringLiteral("P2.00"), -1);
    }

    IItem *drive = nullptr;
    NotifyStandIn client;
};
} // namespace

TEST_F(ParameterViewTest, WithoutTheFramesDocumentAreaNothingOpens)
{
    EXPECT_EQ(openView(drive), 0);
    // Activate answers 1 although no view can open, so its result does not tell whether one did.
    EXPECT_EQ(drive->Activate(), 1);
    EXPECT_EQ(child(drive, kAccel)->Activate(), 1);
    EXPECT_EQ(CINV_Item_Factory::GetInstance().GetUIHandler(project->GetTypeKey()), nullptr);
}

TEST_F(ParameterViewTest, ADriveOpensItsFirstGroupAndEachGroupHasOneView)
{
    makeFrame();
    EXPECT_EQ(openView(drive), 1);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Pump - Basic")});
    EXPECT_EQ(openView(child(drive, kAccel)), 1);
    // The second request for the drive brings "Pump - Basic" back to the front instead of adding a
    // third window: the list keeps its two titles and the active view changes.
    EXPECT_EQ(openView(drive), 1);
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("Pump - Basic"), QStringLiteral("Pump - ") + kAccel}));
    EXPECT_EQ(activeView()->windowTitle(), QStringLiteral("Pump - Basic"));
}

TEST_F(ParameterViewTest, TheTableShowsCodeNameValueUnitDefaultAndRange)
{
    makeFrame();
    accelValue();
    QStringList row;
    // Going by columnCount makes an added or dropped column fail the comparison too.
    for (int column = 0; column < table()->columnCount(); ++column)
        row.append(table()->item(0, column)->text());
    EXPECT_EQ(row, (QStringList{QStringLiteral("P2.00"), QStringLiteral("Acceleration time"), QStringLiteral("5.0"),
                                QStringLiteral("s"), QStringLiteral("5.0"), QStringLiteral("0.0 to 6000.0")}));
    EXPECT_EQ(table()->item(0, 0)->flags() & Qt::ItemIsEditable, 0);
    EXPECT_NE(table()->item(0, 2)->flags() & Qt::ItemIsEditable, 0);
}

TEST_F(ParameterViewTest, AnEditInRangeIsStoredMarksTheProjectAndRelabelsTheNode)
{
    makeFrame();
    QTableWidgetItem *value = accelValue();
    // setText changes the table's model as a finished edit does, and the view's handler has run by
    // the time it returns. With one decimal, 12.5 is stored as 125.
    value->setText(QStringLiteral("12.5"));
    EXPECT_EQ(accelStored(), 125);
    EXPECT_EQ(value->text(), QStringLiteral("12.5"));
    EXPECT_EQ(notify.count, 1);
    EXPECT_EQ(client.changed, QStringList{QStringLiteral("Pump/") + kAccel});
    EXPECT_TRUE(message().isEmpty());

    // The maximum itself is allowed, and the decimal may be left out: 6000 becomes 60000 tenths.
    value->setText(QStringLiteral("6000"));
    EXPECT_EQ(accelStored(), 60000);
    value->setText(QStringLiteral("6000.0"));
    // The two notifications belong to 12.5 and 6000. Typing 6000.0 gives 60000 again and adds
    // none.
    EXPECT_EQ(notify.count, 2) << "the same value again is no change";
}

TEST_F(ParameterViewTest, AnEditOutOfRangeOrNotANumberIsRefusedAndTheValueStays)
{
    makeFrame();
    QTableWidgetItem *value = accelValue();
    // 6000.1 and -1 are valid numbers outside the range. 12.55 would need half a tenth, so it
    // fails as a number before the range matters. The 20 digits of the last case exceed a 64-bit
    // integer, and it too is reported as not a number.
    const struct
    {
        const char *typed;
        // Compared as a beginning, which lets the last case leave out the closing sentence.
        const char *message;
    } cases[] = {
        {"6000.1", "P2.00: 6000.1 is out of range. Enter a value from 0.0 to 6000.0. The value stays 5.0."},
        {"-1", "P2.00: -1 is out of range. Enter a value from 0.0 to 6000.0. The value stays 5.0."},
        {"12.55", "P2.00: \"12.55\" is not a number with at most 1 decimal places. The value stays 5.0."},
        {"abc", "P2.00: \"abc\" is not a number with at most 1 decimal places. The value stays 5.0."},
        {"", "P2.00: \"\" is not a number with at most 1 decimal places. The value stays 5.0."},
        {"99999999999999999999", "P2.00: \"99999999999999999999\" is not a number with at most 1 decimal places."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        value->setText(QString::fromUtf8(c.typed));
        EXPECT_TRUE(message().startsWith(QString::fromUtf8(c.message))) << qPrintable(message());
        // Each refusal puts the old text back, so the next case starts from 5.0 again.
        EXPECT_EQ(value->text(), QStringLiteral("5.0"));
        EXPECT_EQ(accelStored(), 50);
    }
    // A refused edit neither marks the project as changed nor reaches the drive's clients.
    EXPECT_EQ(notify.count, 0);
    EXPECT_TRUE(client.changed.isEmpty());
}

// A drive of a user model whose torque limit the drive keeps in steps of 0.5
// (one decimal, scale 5). The model file is there before the catalogue is read.
class ScaledValueViewTest : public ParameterViewTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(userFolder()));
        QFile file(userFolder() + QStringLiteral("/STEP_1.0.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The numbers are in tenths because of the one decimal: default 1500 is 150.0, max 3000 is
        // 300.0 and scale 5 is a step of 0.5.
        file.write(R"({"format": "Velmora drive model", "formatVersion": 2, "model": "STEP", "version": "1.0",
            "groups": [{"name": {"en": "Limits"}, "parameters": [
            {"code": "L0", "name": {"en": "Torque limit"}, "decimals": 1, "scale": 5, "default": 1500, "min": 0,
             "max": 3000, "register": 16}]}]})");
        // Closing writes out the buffered text, so the base SetUp on the next line finds a
        // complete file.
        file.close();
        ParameterViewTest::SetUp();
    }
    void TearDown() override
    {
        ParameterViewTest::TearDown();
        // Removes the whole models folder, so that a later test does not find the STEP model in
        // its catalogue.
        QDir(userFolder()).removeRecursively();
    }
    static QString userFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/models");
    }
};

// A typed value off the step is refused and names the step.
TEST_F(ScaledValueViewTest, AValueOffItsScalesStepIsRefusedAndTheStepIsNamed)
{
    IItem *stepped = addDrive(QStringLiteral("Stepped"), QStringLiteral("STEP"), QStringLiteral("1.0"));
    ASSERT_NE(stepped, nullptr);
    makeFrame();
    openView(child(stepped, QStringLiteral("Limits")));
    QTableWidgetItem *value = table()->item(0, 2);
    ASSERT_NE(value, nullptr);
    // 152.6 is 1526 tenths, which leaves 1 when divided by 5. It is within the range, so the step
    // alone refuses it.
    value->setText(QStringLiteral("152.6"));
    EXPECT_EQ(message(), QStringLiteral("L0: 152.6 is no multiple of 0.5, the step the drive keeps this value in. "
                                        "The value stays 150.0."));
    EXPECT_EQ(value->text(), QStringLiteral("150.0"));
    value->setText(QStringLiteral("152.5"));
    // 152.5 is 1525, or 305 steps of 5. The group keeps 1525; the division by the scale belongs to
    // the registers, not to the stored value.
    EXPECT_EQ(stepped->GetDriveData()->GetPropertyGroup(QStringLiteral("Limits"))->GetInt(QStringLiteral("L0"), -1),
              1525);
}

TEST_F(ParameterViewTest, TheViewClosesWhenItsItemIsDeleted)
{
    makeFrame();
    addDrive(QStringLiteral("Fan"));
    openView(child(drive, kAccel));
    openView(child(project, QStringLiteral("Fan")));
    ASSERT_EQ(area()->subWindowList().size(), 2);
    // This deletes Pump, so the drive member must not be used below; Fan is fetched through the
    // project instead.
    ASSERT_EQ(doProcess(QString::fromUtf16(ObjectRequest::kDelete), project, {}, 0), 1);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Fan - Basic")});

    // Hiding the maker group closes its view too.
    services->SetMakerMode(true);
    IItem *fan = child(project, QStringLiteral("Fan"));
    // The Maker child is looked up after this call, because setting the mode alone is not relied
    // on to bring the node.
    fan->Notify(4099, 0, 0);
    openView(child(fan, QStringLiteral("Maker")));
    ASSERT_EQ(area()->subWindowList().size(), 2);
    services->SetMakerMode(false);
    fan->Notify(4099, 0, 0);
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Fan - Basic")});
}

TEST_F(ParameterViewTest, TheZoomScalesFontAndRowsAndANewViewStartsAtTheLastZoom)
{
    makeFrame();
    openView(drive);
    QWidget *basic = activeView();
    // Font and row height are measured at zoom 100, which the ASSERT below confirms; at another
    // zoom the factors 1.5 and 3 / 2 would not hold.
    const double basePoints = table()->font().pointSizeF();
    const int baseRows = table()->verticalHeader()->defaultSectionSize();
    ASSERT_EQ(dynamic_cast<IZoomView *>(basic)->GetZoom(), 100);

    CShellMessageEvent zoom(ShellMessage::kZoom, 150, 0);
    // sendEvent delivers at once and leaves ownership with the caller, so the event can live on
    // the stack.
    EXPECT_TRUE(QCoreApplication::sendEvent(basic, &zoom));
    EXPECT_EQ(dynamic_cast<IZoomView *>(basic)->GetZoom(), 150);
    EXPECT_DOUBLE_EQ(table()->font().pointSizeF(), basePoints * 1.5);
    // Multiplying first matters in integer arithmetic: 3 / 2 alone would be 1. A height of 25
    // gives 37.
    EXPECT_EQ(table()->verticalHeader()->defaultSectionSize(), baseRows * 3 / 2);

    openView(child(drive, kAccel));
    ASSERT_NE(activeView(), basic);
    EXPECT_EQ(dynamic_cast<IZoomView *>(activeView())->GetZoom(), 150);
    EXPECT_DOUBLE_EQ(table()->font().pointSizeF(), basePoints * 1.5);

    CShellMessageEvent beyond(ShellMessage::kZoom, 500, 0);
    QCoreApplication::sendEvent(activeView(), &beyond);
    EXPECT_EQ(dynamic_cast<IZoomView *>(activeView())->GetZoom(), 200) << "the slider's highest zoom";
    CShellMessageEvent natural(ShellMessage::kZoom, 100, 0);
    QCoreApplication::sendEvent(activeView(), &natural); // later views start at 100 % again
}

TEST_F(ParameterViewTest, AnIntegerParameterSaysThatItTakesWholeNumbers)
{
    makeFrame();
    openView(drive);
    QTableWidgetItem *controlMode = table()->item(0, 2); // P0.00, no decimals
    controlMode->setText(QStringLiteral("0.7"));
    // Without decimals the message speaks of a whole number instead of a count of decimal places.
    EXPECT_TRUE(message().startsWith(QStringLiteral("P0.00: \"0.7\" is not a whole number"))) << qPrintable(message());
    EXPECT_EQ(controlMode->text(), QStringLiteral("0"));
}

TEST_F(ParameterViewTest, TheValueColumnFitsAValueAfterAnEdit)
{
    makeFrame();
    QTableWidgetItem *value = accelValue();
    // Squeezes the column to 4 pixels first, so that the check below passes only if the edit
    // itself widens it.
    table()->setColumnWidth(2, 4);
    value->setText(QStringLiteral("6000"));
    // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, hence the
    // pointer to the base class.
    const QAbstractItemView *view = table();
    EXPECT_GE(table()->columnWidth(2), view->sizeHintForColumn(2));
}

TEST_F(ParameterViewTest, OpeningAParameterSelectsItsRowWithTheValueAsTheCurrentCell)
{
    makeFrame();
    IItem *group = child(drive, kAccel);
    // The object that opens views also serves the search. The cast gives null if the handler does
    // not implement both interfaces.
    auto *provider = dynamic_cast<ISearchProvider *>(
        CINV_Item_Factory::GetInstance().GetUIHandler(group->GetTypeKey()));
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(provider->OpenParameter(group, QStringLiteral("P2.01")), 1);
    ASSERT_EQ(titles().size(), 1);
    const QModelIndex current = table()->currentIndex();
    EXPECT_EQ(table()->item(current.row(), 0)->text(), QStringLiteral("P2.01"));
    EXPECT_EQ(current.column(), 2);
    EXPECT_TRUE(table()->selectionModel()->isRowSelected(current.row(), {}));

    // A code the group does not have opens the same view and leaves its row alone.
    EXPECT_EQ(provider->OpenParameter(group, QStringLiteral("P9.99")), 0);
    EXPECT_EQ(titles().size(), 1);
    EXPECT_EQ(table()->currentIndex(), current);
}

TEST_F(ParameterViewTest, OpeningAParameterThatTheFilterHidesShowsAllValues)
{
    makeFrame();
    IItem *group = child(drive, kAccel);
    ASSERT_EQ(openView(group), 1);
    auto *changedOnly = activeView()->findChild<QCheckBox *>(QStringLiteral("changedOnly"));
    ASSERT_NE(changedOnly, nullptr);
    changedOnly->setChecked(true);
    // Row 1 still has its default, so the filter hides it. Without this the test would not show
    // that opening a parameter lifts the filter.
    ASSERT_TRUE(table()->isRowHidden(1));

    auto *provider = dynamic_cast<ISearchProvider *>(
        CINV_Item_Factory::GetInstance().GetUIHandler(group->GetTypeKey()));
    ASSERT_EQ(provider->OpenParameter(group, QStringLiteral("P2.01")), 1);
    EXPECT_FALSE(changedOnly->isChecked());
    EXPECT_FALSE(table()->isRowHidden(table()->currentRow()));
    EXPECT_EQ(table()->item(table()->currentRow(), 0)->text(), QStringLiteral("P2.01"));
    changedOnly->setChecked(false); // later views start with every value
}

// As a read from a drive without range checks may leave it.
TEST_F(ParameterViewTest, AValueOutOfRangeIsMarkedAndShownAmongTheChangedOnes)
{
    makeFrame();
    // Writing to the group directly bypasses the range check of the view. 65535 tenths are 6553.5,
    // above the maximum of 6000.0.
    drive->GetDriveData()->GetPropertyGroup(kAccel)->SetInt(QStringLiteral("P2.00"), 65535);
    QTableWidgetItem *cell = accelValue();
    EXPECT_EQ(cell->text(), QStringLiteral("6553.5"));
    EXPECT_FALSE(cell->data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(cell->toolTip().contains(QStringLiteral("Outside the model's range 0.0 to 6000.0")))
        << qPrintable(cell->toolTip());
    auto *changedOnly = activeView()->findChild<QCheckBox *>(QStringLiteral("changedOnly"));
    ASSERT_NE(changedOnly, nullptr);
    changedOnly->setChecked(true);
    EXPECT_FALSE(table()->isRowHidden(0));
    changedOnly->setChecked(false); // later views start with every value
    // The neighbour within its range carries no mark, so the decoration is not simply put on each
    // row.
    QTableWidgetItem *inRange = table()->item(1, 2);
    EXPECT_TRUE(inRange->data(Qt::DecorationRole).isNull());
}

TEST_F(ParameterViewTest, ANarrowViewCutsTheNameAndKeepsCodeAndValueInSight)
{
    makeFrame();
    openView(child(drive, kAccel));
    QMdiSubWindow *window = area()->activeSubWindow();
    const QAbstractItemView *view = table();
    for (int width : {900, 320, 260}) {
        SCOPED_TRACE(width);
        // A maximized sub-window would not take the size set on the next line.
        window->showNormal();
        window->resize(width, 300);
        // Lets pending resize and layout events reach the table before its columns are measured.
        QCoreApplication::processEvents();
        const QHeaderView *header = table()->horizontalHeader();
        // The right edge of the value column in viewport coordinates. If it passed the viewport's
        // width, part of the value would be out of sight.
        const int valueEnd = header->sectionViewportPosition(2) + header->sectionSize(2);
        EXPECT_LE(valueEnd, table()->viewport()->width());
        EXPECT_GE(table()->columnWidth(2), view->sizeHintForColumn(2));
        // The name is the column that gets cut, so its tooltip has to carry the full text.
        EXPECT_EQ(table()->item(0, 1)->toolTip(), table()->item(0, 1)->text());
    }
}
