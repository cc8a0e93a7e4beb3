/*
 * Drives the history pane as a user would: pick a scope, select a row, press a command button,
 * then check the rows, the details, the project and the prompts. Most tests start from
 * commissionAndChangeThrice, which builds a journal of four saves and one snapshot with fixed
 * times, so that row numbers are known. Answers, paths and dialog actions have to be queued before
 * the press that needs them, because the command asks for them while the click is still running.
 * The pane reads the same project that the fixture changes, so tests refresh it after changes made
 * behind its back.
 */
#include "HistoryFixture.h"
#include "history/DlgSnapshot.h"
#include "history/HistoryPane.h"
#include "project/ProjectSnapshots.h"
#include "project/UndoHistory.h"
#include "support/ModalDialog.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUndoStack>

namespace {

const QString kCode = QStringLiteral("P0.01");

class HistoryPaneTest : public HistoryFixture
{
protected:
    // The snapshot "as commissioned" of Pump, then three saves that change P0.01; a minute apart.
    void commissionAndChangeThrice()
    {
        // This save records the new drive and becomes the oldest row. The snapshot follows before
        // any change, so it holds P0.01 at 0.
        ASSERT_EQ(project.Save(), 1);
        ASSERT_EQ(ProjectSnapshots::Take(project, QStringLiteral("as commissioned"), QStringLiteral("line 4"), drive()),
                  ProjectSnapshots::TakeResult::taken);
        for (const int value : {1000, 2000, 3000}) {
            setValue(kCode, value);
            ASSERT_EQ(project.Save(), 1);
        }
        // The saves above run within moments of each other, so the times are set by hand to make
        // the order certain. The first save is at the start, the snapshot 60 s later, and the
        // saves of 1000, 2000 and 3000 at 120, 180 and 240 s. Starting a day ago keeps anything a
        // test saves afterwards newer than these.
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
        std::vector<JournalEntry> &journal = history().journal;
        ASSERT_EQ(journal.size(), 4u);
        journal[0].time = start;
        history().snapshots.at(0).time = start.addSecs(60);
        for (std::size_t i = 1; i < journal.size(); ++i)
            journal[i].time = start.addSecs(60 * qint64(i + 1));
    }
    QStringList titles() const
    {
        QStringList shown;
        // Only the first line of a row is its title; the lines below it carry details such as the
        // user.
        for (int i = 0; i < pane.GetList()->count(); ++i)
            shown.append(pane.GetList()->item(i)->text().section(u'\n', 0, 0));
        return shown;
    }
    QStringList details() const
    {
        QStringList shown;
        for (int i = 0; i < pane.GetDetails()->count(); ++i)
            shown.append(pane.GetDetails()->item(i)->text());
        return shown;
    }
    QStringList buttons() const
    {
        QStringList texts;
        for (const QPushButton *button : pane.GetCommandButtons())
            texts.append(button->text());
        return texts;
    }
    void press(const QString &text)
    {
        // The text must match in full, including the & of the shortcut. The loop ends right after
        // the click, since a command can change which buttons there are, and pending events are
        // handled before the test looks at the result.
        for (QPushButton *button : pane.GetCommandButtons()) {
            if (button->text() == text) {
                button->click();
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }
    void select(const QString &title)
    {
        const QStringList shown = titles();
        ASSERT_TRUE(shown.contains(title)) << shown.join(u'|').toStdString();
        // Takes the first row with this title, which is the newest. Several saves share the title
        // "Save", so tests that mean a certain save set the row number instead.
        pane.GetList()->setCurrentRow(int(shown.indexOf(title)));
    }
    void showScope(const QString &drive)
    {
        // The refresh comes first so that a drive added since the last one can be found in the
        // scope list.
        pane.Refresh();
        pane.GetScope()->setCurrentIndex(pane.GetScope()->findText(drive));
    }

    CHistoryPane pane{project};
};

const QString kSnapshot = QStringLiteral("Snapshot \"as commissioned\"");
const QString kSave = QStringLiteral("Save");

TEST_F(HistoryPaneTest, SnapshotsAndSavesAreListedNewestFirstAndASaveShowsEachValueBeforeAndAfter)
{
    commissionAndChangeThrice();
    pane.Refresh();
    // Newest first: the saves at 240, 180 and 120 s, the snapshot at 60 s, and the first save at
    // the bottom.
    EXPECT_EQ(titles(), (QStringList{kSave, kSave, kSave, kSnapshot, kSave}));
    EXPECT_TRUE(pane.GetList()->item(0)->text().contains(HistoryUserName()));

    pane.GetList()->setCurrentRow(0);
    EXPECT_EQ(details(), QStringList{QStringLiteral("Pump: Basic/P0.01 20.00 Hz → 30.00 Hz")});
    EXPECT_EQ(buttons(), QStringList{QStringLiteral("Compare with &this save")});
    pane.GetList()->setCurrentRow(4);
    EXPECT_EQ(details(), QStringList{QStringLiteral("Drive Pump added")});

    select(kSnapshot);
    EXPECT_EQ(details().value(0), QStringLiteral("Of drive Pump"));
    EXPECT_EQ(details().value(2), QStringLiteral("Note: line 4"));
    EXPECT_EQ(buttons(), (QStringList{QStringLiteral("&Compare"), QStringLiteral("&Restore..."),
                                      QStringLiteral("Re&name..."), QStringLiteral("&Delete...")}));
}

TEST_F(HistoryPaneTest, ADrivesScopeListsOnlyItsSnapshotsAndTheSavesThatChangedIt)
{
    commissionAndChangeThrice();
    IItem *fan = project.GetItemCreator()->CreateDrive(QStringLiteral("Fan"), QStringLiteral("K240"),
                                                       QStringLiteral("1.6"));
    project.GetProjectItem()->AddChild(fan);
    ASSERT_EQ(project.Save(), 1);
    // Fan was added after Pump, so it is the drive at index 1. Its scope then has two saves: the
    // one that added it and the one that wrote 700.
    setValue(kCode, 700, 1);
    ASSERT_EQ(project.Save(), 1);

    showScope(QStringLiteral("Fan"));
    EXPECT_EQ(titles(), (QStringList{kSave, kSave}));
    pane.GetList()->setCurrentRow(0);
    EXPECT_EQ(details(), QStringList{QStringLiteral("Fan: Basic/P0.01 0.00 Hz → 7.00 Hz")});
    showScope(QStringLiteral("Pump"));
    EXPECT_EQ(titles(), (QStringList{kSave, kSave, kSave, kSnapshot, kSave}));
    showScope(QStringLiteral("Whole project"));
    // Six saves and one snapshot: the four saves and the snapshot of the common start, and the two
    // for Fan.
    EXPECT_EQ(titles().size(), 7);
}

TEST_F(HistoryPaneTest, RestoreShowsWhatChangesFirstAndIsOneStepThatUndoTakesBack)
{
    commissionAndChangeThrice();
    // Not saved, so the 35.00 Hz in the prompt below shows that a restore compares with the open
    // project and not with the last save.
    setValue(kCode, 3500);
    pane.Refresh();
    select(kSnapshot);

    m_prompts.queueAnswer(IPromptService::IdNo);
    press(QStringLiteral("&Restore..."));
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_TRUE(m_prompts.shown().front().text.contains(QStringLiteral("Pump: Basic/P0.01 35.00 Hz → 0.00 Hz")))
        << m_prompts.shown().front().text.toStdString();
    EXPECT_EQ(valueOf(drive(), kCode), 3500) << "No restores nothing";

    // Empties the list of shown prompts, so that later checks do not see the one answered with No.
    m_prompts.clear();
    m_prompts.queueAnswer(IPromptService::IdYes);
    press(QStringLiteral("&Restore..."));
    EXPECT_EQ(valueOf(drive(), kCode), 0);
    QUndoStack &steps = project.undoHistory().stack();
    EXPECT_EQ(steps.undoText(), QStringLiteral("Restore snapshot \"as commissioned\""));
    steps.undo();
    EXPECT_EQ(valueOf(drive(), kCode), 3500);

    // Back at the snapshot's values, a restore has nothing to do and says so.
    steps.redo();
    m_prompts.clear();
    press(QStringLiteral("&Restore..."));
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_TRUE(m_prompts.shown().front().text.contains(QStringLiteral("changes nothing")));
}

TEST_F(HistoryPaneTest, CompareWithASaveGivesTheProjectAsThatSaveWroteItAndCompareASnapshotItsTree)
{
    commissionAndChangeThrice();
    pane.Refresh();
    pane.GetList()->setCurrentRow(1); // the save that wrote 2000
    press(QStringLiteral("Compare with &this save"));
    ASSERT_NE(ui.against, nullptr);
    EXPECT_EQ(ui.compared, &project);
    EXPECT_EQ(valueOf(ui.against->GetProjectItem()->GetChildren().value(0), kCode), 2000);

    select(kSnapshot);
    press(QStringLiteral("&Compare"));
    ASSERT_NE(ui.against, nullptr);
    // The recorder held the project of the first comparison until this press, so the 0 here, after
    // 2000 above, shows that a new one has taken its place.
    EXPECT_EQ(valueOf(ui.against->GetProjectItem()->GetChildren().value(0), kCode), 0);
    EXPECT_EQ(valueOf(drive(), kCode), 3000) << "the open project is not touched";
}

TEST_F(HistoryPaneTest, DeleteAsksFirstAndRenameRefusesANameThatIsTaken)
{
    commissionAndChangeThrice();
    ASSERT_EQ(ProjectSnapshots::Take(project, QStringLiteral("factory"), {}, drive()),
              ProjectSnapshots::TakeResult::taken);
    // Two days back is before the start of the other rows, which lies one day back.
    history().snapshots.back().time = QDateTime::currentDateTimeUtc().addDays(-2);
    pane.Refresh();

    select(kSnapshot);
    // Set up before the press, because the rename dialog is modal and press returns only when it
    // has closed. The action tries the taken name, sees the dialog stay open, and then closes it
    // with a free one.
    onModal<CDlgSnapshot>([this](CDlgSnapshot *dialog) {
        dialog->GetName()->setText(QStringLiteral("factory"));
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible()) << "a taken name keeps the dialog open";
        EXPECT_TRUE(m_prompts.shown().back().text.contains(QStringLiteral("exists already")));
        dialog->GetName()->setText(QStringLiteral("after start-up"));
        dialog->accept();
    });
    press(QStringLiteral("Re&name..."));
    EXPECT_NE(history().FindSnapshot(QStringLiteral("after start-up"), QStringLiteral("Pump")), nullptr);
    EXPECT_EQ(history().FindSnapshot(QStringLiteral("as commissioned"), QStringLiteral("Pump")), nullptr);
    EXPECT_TRUE(titles().contains(QStringLiteral("Snapshot \"after start-up\"")));

    select(QStringLiteral("Snapshot \"factory\""));
    // Drops the prompt about the taken name, so that front() below is the question of the delete.
    m_prompts.clear();
    m_prompts.queueAnswer(IPromptService::IdNo);
    press(QStringLiteral("&Delete..."));
    EXPECT_EQ(history().snapshots.size(), 2u);
    EXPECT_TRUE(m_prompts.shown().front().text.startsWith(QStringLiteral("Delete snapshot \"factory\"?")));
    // Clears the modified mark left by the steps before, so that the mark checked below can only
    // come from the delete.
    project.GetProjectItem()->MarkSaved();
    m_prompts.queueAnswer(IPromptService::IdYes);
    press(QStringLiteral("&Delete..."));
    EXPECT_EQ(history().FindSnapshot(QStringLiteral("factory"), QStringLiteral("Pump")), nullptr);
    EXPECT_EQ(project.GetProjectItem()->IsModified(), 1) << "the delete reaches the file with the next save";
    EXPECT_FALSE(titles().contains(QStringLiteral("Snapshot \"factory\"")));
}

} // namespace

namespace {
CommissioningRecord writtenRecord()
{
    CommissioningRecord record;
    record.kind = CommissioningRecord::writeAll;
    record.time = QDateTime::currentDateTimeUtc();
    record.user = QStringLiteral("anna");
    record.computer = QStringLiteral("bench-7");
    // One drive that was written and one that was never reached, which has no model, version or
    // values. The values are raw texts: the pane shows "1234" as 12.34 Hz.
    record.drives = {{QStringLiteral("Pump"),
                      QStringLiteral("127.0.0.1:1502 unit 1"),
                      QStringLiteral("K240"),
                      QStringLiteral("1.6"),
                      CommissioningDrive::done,
                      QString(),
                      {{QStringLiteral("Basic/P0.01"), QStringLiteral("0"), QStringLiteral("1234"),
                        CommissioningValue::confirmed, QString()}}},
                     {QStringLiteral("Fan"),
                      QStringLiteral("127.0.0.1:1503 unit 1"),
                      QString(),
                      QString(),
                      CommissioningDrive::failed,
                      QStringLiteral("no answer"),
                      {}}};
    return record;
}
} // namespace

// A commissioning record is a row of its own kind: each drive with what came
// of it and each value written, and its export.
TEST_F(HistoryPaneTest, ACommissioningRecordShowsEachDriveAndValueAndExports)
{
    ASSERT_TRUE(project.AddCommissioningRecord(writtenRecord()));
    pane.Refresh();
    select(QStringLiteral("Write All to 2 drives"));
    EXPECT_TRUE(pane.GetList()->currentItem()->text().contains(QStringLiteral("anna")));
    const QStringList shown = details();
    // One line for the record itself, one for Pump, one for its value and one for Fan.
    ASSERT_EQ(shown.size(), 4) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.at(0).endsWith(QStringLiteral(", bench-7")));
    EXPECT_EQ(shown.at(1), QStringLiteral("Pump (127.0.0.1:1502 unit 1) K240 1.6: done"));
    EXPECT_EQ(shown.at(2), QStringLiteral("    Basic/P0.01: 0.00 Hz → 12.34 Hz, written and confirmed"));
    EXPECT_EQ(shown.at(3), QStringLiteral("Fan (127.0.0.1:1503 unit 1) : not reached: no answer"));

    showScope(QStringLiteral("Pump"));
    // The title still counts both drives in the scope of one; only the details shrink, to the
    // record's line, Pump and its value.
    select(QStringLiteral("Write All to 2 drives"));
    EXPECT_EQ(details().size(), 3) << "only the drive's own part";

    EXPECT_EQ(buttons(), QStringList{QStringLiteral("&Export...")});
    m_prompts.queuePath(path(QStringLiteral("record.csv")));
    press(QStringLiteral("&Export..."));
    QFile file(path(QStringLiteral("record.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(csv.contains(QStringLiteral("Plant,write,"))) << qPrintable(csv);
    // The empty fields after the address are the model and version that Fan does not have.
    EXPECT_TRUE(csv.contains(QStringLiteral(",Fan,127.0.0.1:1503 unit 1,,,failed,no answer,"))) << qPrintable(csv);
}
