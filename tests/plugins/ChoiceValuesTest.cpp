/*
 * Checks how drive values with a choice list or a read-only flag are shown and edited in the
 * parameter view, and how they come out in reports, comparison, search and the write to a drive.
 * The fixture puts the model into place, then creates one drive of it in the open project. Tests
 * set numbers straight in the drive's property group or work the real widgets. Edits run in a
 * fixed order: openView, a key or a mouse click on a cell, a wait for the drop-down, the pick,
 * then settle. Only after that do the stored number and the undo history tell what the edit did.
 */
#include "ShellDoubles.h"

#include "explorer/ProjectSearchIndex.h"
#include "host/AppImpl.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "host/ISearchProvider.h"
#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/ValueDifference.h"
#include "project/INV_Project.h"
#include "report/ProjectReport.h"
#include "report/ReportFormats.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include "host/DriveCommands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

using VelmoraTest::child;

namespace {
const QString kControl = QStringLiteral("Control");
const QString kMode = QStringLiteral("C0.00");     // choices 0 Off, 1 Speed, 2 Torque; 0 to 3, default 1
const QString kFirmware = QStringLiteral("C0.02"); // read-only, default 100
// Column of the parameter table that holds the editable value; column 4 of the same table holds
// the default.
constexpr int kValueColumn = 2;
constexpr int kModeRow = 0;
constexpr int kFirmwareRow = 2;
constexpr int kHeatSinkRow = 3; // an input register

QString userModels()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/models");
}

// A drive of the fixture model T100 1.0 in the main window's project, whose
// values have a choice list, a read-only flag and an input register. The
// model lies in the user's model folder, as an imported one does.
class ChoiceValuesTest : public MainProjectTest
{
protected:
    void SetUp() override
    {
        // TearDown deletes this folder with its whole content, so set-up stops here unless the
        // path lies below the data home given by the environment.
        ASSERT_TRUE(userModels().startsWith(qEnvironmentVariable("XDG_DATA_HOME") + u'/'));
        ASSERT_TRUE(QDir().mkpath(userModels()));
        const QString model = userModels() + QStringLiteral("/T100_1.0.json");
        // QFile::copy does not overwrite: a model left by an aborted run would make the copy below
        // return false and fail the set-up.
        QFile::remove(model);
        ASSERT_TRUE(
            QFile::copy(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/models/T100_1.0.json"), model));
        // The model file has to be in the folder before CreateDrive asks for T100 1.0 by name, so
        // it is copied ahead of the rest of the set-up.
        MainProjectTest::SetUp();
        // An ASSERT in the base set-up returns only from that function. Without this check the
        // lines below would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        drive = creator->CreateDrive(QStringLiteral("Mixer"), QStringLiteral("T100"), QStringLiteral("1.0"));
        ASSERT_NE(drive, nullptr);
        mainProject->GetProjectItem()->AddChild(drive);
    }
    void TearDown() override
    {
        // The project goes first and the model folder last, so the model file stays in place as
        // long as the project using it does.
        MainProjectTest::TearDown();
        QDir(userModels()).removeRecursively();
    }

    IPropertyGroup *values(const IItem *of) const { return of->GetDriveData()->GetPropertyGroup(kControl); }
    // The fallback -1 lies outside the range 0 to 3 of C0.00, so a missing value cannot pass for a
    // stored one.
    int stored(const QString &code) const { return values(drive)->GetInt(code, -1); }
    // Opens the view of the Control group by way of the handler registered for the group's type,
    // as the shell does, and finds the table in the MDI window that became active. It needs
    // makeFrame first, since the view opens inside that frame. A function with a return value
    // cannot use ASSERT, so it may hand back null and the callers assert on it.
    QTableWidget *openView()
    {
        makeFrame();
        IItem *group = child(drive, kControl);
        IItem_UI_Handler *handler = CINV_Item_Factory::GetInstance().GetUIHandler(group->GetTypeKey());
        EXPECT_TRUE(handler && handler->OpenView(group));
        auto *area = qobject_cast<QMdiArea *>(frame->centralWidget());
        auto *table = area->activeSubWindow()->widget()->findChild<QTableWidget *>(QStringLiteral("parameters"));
        EXPECT_NE(table, nullptr);
        return table;
    }
    // Makes the value cell of the row current and gives the table the focus.
    static void goTo(QTableWidget *table, int row)
    {
        table->setFocus();
        table->setCurrentCell(row, kValueColumn);
    }
    // On the value cell of the row, through the window as a user's mouse.
    void doubleClick(const QTableWidget *table, int row) const
    {
        // visualItemRect gives viewport coordinates, while the click goes to the top-level window,
        // so the point is mapped from the viewport to the frame. Qt then finds the widget under
        // the point itself, and a widget covering the cell would get the click.
        const QPoint cell = table->visualItemRect(table->item(row, kValueColumn)).center();
        QTest::mouseDClick(frame->windowHandle(), Qt::LeftButton, {}, table->viewport()->mapTo(frame.get(), cell));
    }
    // The drop-down of the open edit, once its list shows.
    static QComboBox *openDropDown(QTableWidget *table)
    {
        // Looked up again at each poll, because the box does not exist until the edit has begun.
        // The box alone is not enough: its list must be visible before keys or clicks are sent to
        // it. On a time-out the result is null even if a box without an open list was found.
        QComboBox *box = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            box = table->findChild<QComboBox *>(QStringLiteral("choices"));
            return box && box->view()->isVisible();
        });
        return shown ? box : nullptr;
    }
    // Opens the drop-down of the row's value with the key; null when none shows.
    QComboBox *openWithKey(QTableWidget *table, int row, Qt::Key key) const
    {
        // Keyboard focus needs an active window. setFocus in goTo has no effect on the focus
        // widget of the application while the frame is inactive.
        frame->activateWindow();
        goTo(table, row);
        QTest::keyClick(table, key);
        return openDropDown(table);
    }
    // Lets the edit end: a closed list ends it on a later turn of the loop.
    static void settle(QTableWidget *table)
    {
        // qWaitFor runs the event loop while it polls, which lets the pending end of the edit
        // happen. Reading the stored value before this could still see the old number.
        EXPECT_TRUE(QTest::qWaitFor([table] { return !table->findChild<QComboBox *>(QStringLiteral("choices")); }))
            << "the edit ends once the list closes";
    }
    // The search entries of the drive as code=value, for example C0.00=Torque (2). They come from
    // the same provider interface that a project search uses, and are built anew on each call.
    QStringList entryValues() const
    {
        auto *provider = dynamic_cast<ISearchProvider *>(
            CINV_Item_Factory::GetInstance().GetUIHandler(drive->GetTypeKey()));
        QStringList texts;
        for (const SearchEntry &entry : provider->ListSearchEntries(drive))
            texts.append(entry.code + u'=' + entry.value);
        return texts;
    }

    IItem *drive = nullptr;
};

// One expectation: the interface language, the stored number and the text that should stand for
// it.
struct ShownCase
{
    bool korean;
    int value;
    const char16_t *shown;
};

TEST_F(ChoiceValuesTest, AValueShowsItsChoicesTextWithTheNumberInTheInterfaceLanguage)
{
    // Torque has no Korean text and keeps its English one; 3 is no choice.
    const ShownCase cases[] = {
        {false, 0, u"Off (0)"}, {false, 1, u"Speed (1)"}, {false, 2, u"Torque (2)"}, {false, 3, u"3"},
        {true, 0, u"정지 (0)"}, {true, 1, u"속도 (1)"},   {true, 2, u"Torque (2)"},  {true, 3, u"3"},
    };
    for (const ShownCase &shown : cases) {
        // The language and the number are both set before the values are listed, and the list is
        // fetched anew in each pass, so no text of the previous language can satisfy the check.
        services->SetKoreanInterface(shown.korean);
        values(drive)->SetInt(kMode, shown.value);
        const QList<ParameterValue> listed = drive->GetParameterValues();
        ASSERT_FALSE(listed.isEmpty());
        EXPECT_EQ(listed.first().shown, QString::fromUtf16(shown.shown)) << shown.korean << ' ' << shown.value;
        EXPECT_EQ(listed.first().value, QString::number(shown.value)) << "the number stays as a program reads it";
    }
    // Puts the interface back to English, which the texts expected elsewhere in these tests are
    // written in.
    services->SetKoreanInterface(false);
}

// The history lists stored values; the drive gives them as its views show them.
TEST_F(ChoiceValuesTest, AStoredValueIsShownAsTheViewsShowIt)
{
    // C0.01 is stored in tenths: 125 gives 12.5 Hz, and -5 gives -0.5 Hz with its sign and leading
    // zero. An unknown code, an unknown group and a stored text that is no number each give an
    // empty text instead of an error or the raw input.
    const struct
    {
        const char16_t *group, *code, *stored, *shown;
    } cases[] = {
        {u"Control", u"C0.00", u"2", u"Torque (2)"},
        {u"Control", u"C0.01", u"125", u"12.5 Hz"},
        {u"Control", u"C0.01", u"-5", u"-0.5 Hz"},
        {u"Control", u"C9.99", u"1", u""},
        {u"Motor", u"C0.00", u"1", u""},
        {u"Control", u"C0.00", u"one", u""},
    };
    const IDriveData *data = drive->GetDriveData();
    for (const auto &c : cases) {
        EXPECT_EQ(data->ShownValue(QString::fromUtf16(c.group), QString::fromUtf16(c.code),
                                   QString::fromUtf16(c.stored)),
                  QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.code).toStdString() << ' ' << QString::fromUtf16(c.stored).toStdString();
    }
}

TEST_F(ChoiceValuesTest, TheViewShowsTheChoiceAndTheDefaultsChoice)
{
    // 2 differs from the default 1, so the value column and the default column cannot pass by
    // showing the same text.
    values(drive)->SetInt(kMode, 2);
    const QTableWidget *table = openView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->item(kModeRow, kValueColumn)->text(), QStringLiteral("Torque (2)"));
    EXPECT_EQ(table->item(kModeRow, 4)->text(), QStringLiteral("Speed (1)"));
    EXPECT_TRUE(table->item(kModeRow, kValueColumn)->toolTip().contains(QStringLiteral("Speed (1)")));
    // The decoration marks a number without a choice; a value that matches a choice must not carry
    // it.
    EXPECT_TRUE(table->item(kModeRow, kValueColumn)->data(Qt::DecorationRole).isNull());
}

TEST_F(ChoiceValuesTest, F2OpensTheDropDownArrowsAndEnterPickAndUndoTakesThePickBack)
{
    QTableWidget *table = openView();
    ASSERT_NE(table, nullptr);
    // Taken before the edit. As history indices start at 0, this count is also the index of the
    // step that the pick will add.
    const int steps = history().count();
    QComboBox *box = openWithKey(table, kModeRow, Qt::Key_F2);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("Speed (1)")) << "the list starts at the stored value";
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->accessibleName(), QStringLiteral("Run mode")) << "a screen reader names the value it edits";
    // The list opens on Speed (1), so one Down highlights Torque (2). The stored value must stay 1
    // until Return, or moving through the list would write each value passed.
    QTest::keyClick(box->view(), Qt::Key_Down);
    EXPECT_EQ(stored(kMode), 1) << "an arrow only moves through the list";
    QTest::keyClick(box->view(), Qt::Key_Return);
    settle(table);
    EXPECT_EQ(stored(kMode), 2);
    EXPECT_EQ(table->item(kModeRow, kValueColumn)->text(), QStringLiteral("Torque (2)"));
    ASSERT_EQ(history().count(), steps + 1);
    EXPECT_EQ(history().text(steps), QStringLiteral("Change C0.00 of Mixer to Torque (2)"));
    // One undo has to restore both the group and the open view, which shows that the view follows
    // the history and not only its own edits.
    history().undo();
    EXPECT_EQ(stored(kMode), 1);
    EXPECT_EQ(table->item(kModeRow, kValueColumn)->text(), QStringLiteral("Speed (1)"));
}

TEST_F(ChoiceValuesTest, EnterOpensTheDropDownAndEscapeLeavesTheValueAndTheHistoryAsTheyWere)
{
    QTableWidget *table = openView();
    ASSERT_NE(table, nullptr);
    const int steps = history().count();
    QComboBox *box = openWithKey(table, kModeRow, Qt::Key_Return);
    ASSERT_NE(box, nullptr);
    // Up moves the highlight from Speed (1) to Off (0) first. If Escape took the highlighted
    // entry, the stored value would turn 0 and the check below would fail.
    QTest::keyClick(box->view(), Qt::Key_Up);
    QTest::keyClick(box->view(), Qt::Key_Escape);
    settle(table);
    EXPECT_EQ(table->findChild<QComboBox *>(QStringLiteral("choices")), nullptr) << "Escape ends the edit";
    EXPECT_EQ(stored(kMode), 1);
    EXPECT_EQ(history().count(), steps);
    EXPECT_EQ(table->item(kModeRow, kValueColumn)->text(), QStringLiteral("Speed (1)"));
}

TEST_F(ChoiceValuesTest, AClickOnAChoiceOfTheListTakesIt)
{
    QTableWidget *table = openView();
    ASSERT_NE(table, nullptr);
    frame->activateWindow();
    doubleClick(table, kModeRow);
    QComboBox *box = openDropDown(table);
    ASSERT_NE(box, nullptr);
    QAbstractItemView *list = box->view();
    // The rectangle of row 0 is in the coordinates of the list's viewport, so the click is sent to
    // that viewport and not to the list itself.
    const QPoint off = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, off);
    settle(table);
    EXPECT_EQ(stored(kMode), 0);
    EXPECT_EQ(table->item(kModeRow, kValueColumn)->text(), QStringLiteral("Off (0)"));
}

TEST_F(ChoiceValuesTest, ANumberThatNoChoiceHasIsMarkedKeptAndOfferedAsItIs)
{
    // 3 lies within the range 0 to 3 but has no text of its own, so it is a legal number without a
    // choice.
    values(drive)->SetInt(kMode, 3);
    QTableWidget *table = openView();
    ASSERT_NE(table, nullptr);
    const QTableWidgetItem *cell = table->item(kModeRow, kValueColumn);
    EXPECT_EQ(cell->text(), QStringLiteral("3"));
    EXPECT_FALSE(cell->data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(cell->toolTip().contains(QStringLiteral("3 is none of the choices of this value")))
        << qPrintable(cell->toolTip());

    // The drop-down opened and taken as it opened keeps the number.
    const int steps = history().count();
    QComboBox *box = openWithKey(table, kModeRow, Qt::Key_F2);
    ASSERT_NE(box, nullptr);
    // The three choices of the model and one extra entry for the stored number. Without the extra
    // entry the box would have to start on a real choice, and Return would replace the 3.
    EXPECT_EQ(box->count(), 4);
    EXPECT_EQ(box->currentText(), QStringLiteral("3 (not a choice)"));
    QTest::keyClick(box->view(), Qt::Key_Return);
    settle(table);
    EXPECT_EQ(stored(kMode), 3);
    EXPECT_EQ(history().count(), steps);
    // The stored number follows the name and the shown text stands near the end of the line. Here
    // both are 3, as there is no choice text to show, while the default still reads Speed (1).
    EXPECT_EQ(Report::ToCsv(Report::FromItem(drive, false))
                  .count(QStringLiteral(",C0.00,Run mode,3,,1,0,3,1,3,Speed (1)\r\n")),
              1);
}

TEST_F(ChoiceValuesTest, AReadOnlyValueShowsLockedAndNeitherKeysNorTheFilterTakeIt)
{
    // The group itself accepts the number; the lock under test belongs to the view.
    values(drive)->SetInt(kFirmware, 112); // as read from the drive
    QTableWidget *table = openView();
    ASSERT_NE(table, nullptr);
    for (const int row : {kFirmwareRow, kHeatSinkRow}) {
        const QTableWidgetItem *cell = table->item(row, kValueColumn);
        EXPECT_FALSE(cell->flags() & Qt::ItemIsEditable) << row;
        EXPECT_EQ(cell->data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Read-only")) << row;
        EXPECT_EQ(cell->foreground().color(), table->palette().color(QPalette::Disabled, QPalette::Text)) << row;
        EXPECT_TRUE(cell->toolTip().startsWith(QStringLiteral("Read-only: the drive sets this value"))) << row;
    }
    EXPECT_EQ(table->item(kFirmwareRow, kValueColumn)->text(), QStringLiteral("112"));
    // Read, not set: it is neither bold nor counted as changed from its default.
    EXPECT_TRUE(table->item(kFirmwareRow, kValueColumn)->data(Qt::FontRole).isNull());
    EXPECT_FALSE(drive->GetParameterValues().at(kFirmwareRow).changed);

    frame->activateWindow();
    const int steps = history().count();
    // F2 and Return open the drop-down on an editable value, and a digit stands for typing over
    // the cell. None of them may start an edit here.
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_7}) {
        // The cell is made current again for each key, since a key may have moved the current cell
        // and the check below looks only at that one.
        goTo(table, kFirmwareRow);
        QTest::keyClick(table, key);
        EXPECT_EQ(table->indexWidget(table->currentIndex()), nullptr) << "no editor opens for key " << key;
    }
    doubleClick(table, kFirmwareRow);
    EXPECT_EQ(table->indexWidget(table->currentIndex()), nullptr);
    EXPECT_EQ(stored(kFirmware), 112);
    EXPECT_EQ(history().count(), steps);
}

TEST_F(ChoiceValuesTest, ReportsListTheChoiceAndKeepTheNumberForPrograms)
{
    values(drive)->SetInt(kMode, 2);
    // The formats for people show the choice text. CSV and JSON carry both: the number 2 in its
    // usual place and Torque (2) in a field of its own, so a program reading the number is not
    // affected by texts.
    const ProjectReport report = Report::FromItem(drive, false);
    const QString csv = Report::ToCsv(report);
    EXPECT_TRUE(csv.contains(QStringLiteral(",C0.00,Run mode,2,,1,0,3,1,Torque (2),Speed (1)\r\n"))) << qPrintable(csv);
    EXPECT_TRUE(
        Report::ToMarkdown(report).contains(QStringLiteral("| C0.00 | Run mode | Torque (2) |  | Speed (1) |")));
    EXPECT_TRUE(Report::ToHtml(report).contains(QStringLiteral("<td>Torque (2)</td>")));
    EXPECT_TRUE(Report::ToTextLines(report).contains(QStringLiteral("\tC0.00\tRun mode\tTorque (2)\t")));
    const QByteArray json = Report::ToJson(report);
    EXPECT_TRUE(json.contains("\"value\": \"2\"")) << json.constData();
    EXPECT_TRUE(json.contains("\"valueText\": \"Torque (2)\""));
}

TEST_F(ChoiceValuesTest, TheComparisonShowsTheChoicesOfBothSides)
{
    IItem *other = creator->CreateDrive(QStringLiteral("Spare"), QStringLiteral("T100"), QStringLiteral("1.0"));
    mainProject->GetProjectItem()->AddChild(other);
    // Both drives come from the same model, so C0.00 is the only value that differs. The left side
    // has a choice and the right side, 3, has none.
    values(drive)->SetInt(kMode, 0);
    values(other)->SetInt(kMode, 3);
    const QList<ValueDifference> differences = drive->GetValueDifferences(other);
    ASSERT_EQ(differences.size(), 1);
    EXPECT_EQ(differences.first().code, kMode);
    EXPECT_EQ(differences.first().left, QStringLiteral("Off (0)"));
    EXPECT_EQ(differences.first().right, QStringLiteral("3"));
    EXPECT_EQ(differences.first().defaultValue, QStringLiteral("Speed (1)"));
}

TEST_F(ChoiceValuesTest, TheDetailsShowBothChoicesAndCopyAllButTheReadOnlyValue)
{
    IItem *other = creator->CreateDrive(QStringLiteral("Spare"), QStringLiteral("T100"), QStringLiteral("1.0"));
    mainProject->GetProjectItem()->AddChild(other);
    values(other)->SetInt(kMode, 2);
    values(other)->SetInt(kFirmware, 120);
    // Filled inside the modal window and read after it closes. The callback is queued before
    // CompareDetails, because that call does not return until the window is gone.
    QStringList rows;
    onModal<QDialog>([&rows](QDialog *window) {
        auto *table = window->findChild<QTableWidget *>();
        ASSERT_NE(table, nullptr);
        // Columns 1, 3, 4 and 6 are code, left value, right value and default. They are read
        // before the copy, which changes the list.
        for (int row = 0; row < table->rowCount(); ++row)
            rows.append(table->item(row, 1)->text() + u'|' + table->item(row, 3)->text() + u'|'
                        + table->item(row, 4)->text() + u'|' + table->item(row, 6)->text());
        // Selects the read-only row too, so the copy has to leave it out by itself.
        table->selectAll();
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Copy to &left"))
                button->click();
        }
        window->reject();
    });
    drive->CompareDetails(other);
    EXPECT_EQ(rows, QStringList(
                        {QStringLiteral("C0.00|Speed (1)|Torque (2)|Speed (1)"), QStringLiteral("C0.02|100|120|100")}));
    EXPECT_EQ(stored(kMode), 2);
    EXPECT_EQ(stored(kFirmware), 100) << "the drive alone sets a read-only value";
}

TEST_F(ChoiceValuesTest, TheSearchFindsAValueByItsChoicesText)
{
    values(drive)->SetInt(kMode, 2);
    EXPECT_TRUE(entryValues().contains(QStringLiteral("C0.00=Torque (2)")));
    ProjectSearchIndex index;
    index.Build(mainProject->GetProjectItem());
    // The query is lower case and only part of the word, so the match relies on the choice text
    // and ignores case. The stored number 2 could not give this hit.
    const std::vector<ProjectSearchIndex::Match> found = index.Find(QStringLiteral("torq"));
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(index.DriveName(found.front().drive), QStringLiteral("Mixer"));
    EXPECT_EQ(index.Entry(found.front().drive, found.front().entry).code, kMode);
}

TEST_F(ChoiceValuesTest, TheWriteToADriveAsksWithTheChoicesAndLeavesTheReadOnlyValueOut)
{
    DriveSimulator sim({QStringLiteral("--models"), userModels(), QStringLiteral("--model"), QStringLiteral("T100"),
                        QStringLiteral("--version"), QStringLiteral("1.0"), QStringLiteral("--trace")});
    ASSERT_TRUE(sim.Serving());
    // The drive's data must point at the simulator before Connect is called, or the connection
    // would go to whatever the settings name.
    sim.Aim(*drive->GetDriveData());
    ASSERT_EQ(drive->GetDriveData()->Connect(1), 1);
    // Two values are set here, but the question must count one: the simulated drive still reports
    // Speed (1) for C0.00, and C0.02 is read-only.
    values(drive)->SetInt(kMode, 2);
    values(drive)->SetInt(kFirmware, 112);

    // Clearing makes the write question the first one recorded. The answer is queued ahead because
    // OnCommand asks and goes on within the same call.
    prompts.clear();
    prompts.queueAnswer(IPromptService::IdYes);
    EXPECT_TRUE(drive->OnCommand(DriveCommands::kWrite));
    ASSERT_FALSE(prompts.shown().isEmpty());
    const QString question = prompts.shown().first().text;
    EXPECT_TRUE(question.startsWith(QStringLiteral("Write 1 value of Mixer into the drive?"))) << qPrintable(question);
    EXPECT_TRUE(question.contains(QStringLiteral("C0.00 Run mode: Speed (1) -> Torque (2)"))) << qPrintable(question);
    const QStringList requests = sim.Requests();
    // The written number 2 comes last in the trace line, after 100 for C0.00. The loop below looks
    // for 102, which belongs to C0.02; its trailing space keeps a longer number such as 1020 from
    // matching.
    EXPECT_TRUE(requests.contains(QStringLiteral("request 6 100 2"))) << qPrintable(requests.join(u'\n'));
    for (const QString &request : requests)
        EXPECT_FALSE(request.startsWith(QStringLiteral("request 6 102 "))) << "the read-only value is never sent";
}

} // namespace
