/*
 * Opens the snapshot dialog over the fixture's project and checks which scope it proposes and what
 * accepting it records in the history. The scope offers the drive "Pump" and the whole project;
 * the item handed to the constructor decides which is preselected. Accepting either stores a
 * snapshot and closes the dialog, or leaves it open with the history unchanged.
 */
#include "HistoryFixture.h"
#include "history/DlgSnapshot.h"
#include "support/QtPrinters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using SnapshotDialogTest = HistoryFixture;

TEST_F(SnapshotDialogTest, TheSelectedItemsDriveIsProposedAndTheProjectIsOneChoice)
{
    // value(0) gives null on an empty list, so a fixture without children fails at the assertion
    // below.
    IItem *group = drive()->GetChildren().value(0);
    ASSERT_NE(group, nullptr);
    const struct
    {
        const IItem *selected;
        QString proposed;
    } cases[] = {
        {group, QStringLiteral("Pump")},
        {drive(), QStringLiteral("Pump")},
        {project.GetProjectItem(), QStringLiteral("Whole project")},
        {nullptr, QStringLiteral("Whole project")},
    };
    for (const auto &c : cases) {
        CDlgSnapshot dialog(project, c.selected);
        EXPECT_EQ(dialog.GetScope()->currentText(), c.proposed);
        EXPECT_EQ(dialog.GetScope()->count(), 2);
    }
}

TEST_F(SnapshotDialogTest, OkTakesTheSnapshotWithItsNoteAndABadNameKeepsTheDialogOpen)
{
    CDlgSnapshot dialog(project, drive());
    dialog.show();
    // Blanks alone count as no name.
    dialog.GetName()->setText(QStringLiteral("   "));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_prompts.shown().back().text, QStringLiteral("A snapshot needs a name."));
    EXPECT_TRUE(history().snapshots.empty());

    // The outer blanks are dropped: the lookup below finds the name without them.
    dialog.GetName()->setText(QStringLiteral(" as commissioned "));
    dialog.GetNote()->setPlainText(QStringLiteral("after the start-up"));
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const Snapshot *taken = history().FindSnapshot(QStringLiteral("as commissioned"), QStringLiteral("Pump"));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->note, QStringLiteral("after the start-up"));
    EXPECT_EQ(taken->user, HistoryUserName());
    EXPECT_TRUE(taken->time.isValid());

    CDlgSnapshot again(project, drive());
    again.show();
    again.GetName()->setText(QStringLiteral("as commissioned"));
    again.accept();
    EXPECT_TRUE(again.isVisible()) << "the name is taken for this drive";
    // Index 0 is the whole project, which the empty drive name in the last lookup stands for.
    again.GetScope()->setCurrentIndex(0);
    again.accept();
    EXPECT_FALSE(again.isVisible()) << "the whole project may have a snapshot of that name";
    EXPECT_NE(history().FindSnapshot(QStringLiteral("as commissioned"), {}), nullptr);
}

} // namespace
