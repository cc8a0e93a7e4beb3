/*
 * Checks that a drive's tree node shows how many of its parameters differ from their defaults, and
 * that this count stays out of the drive's name. Each test opens a stored project in the real
 * frame, then either edits cells of the parameter table or renames the drive in the tree's own
 * editor. Label and count are read back as one string, so a single comparison covers both.
 */
#include "app/ProjectDialogs.h"
#include "explorer/ExplorerPane.h"
#include "explorer/ExplorerTree.h"
#include "explorer/INV_TreeManipulator.h"
#include "host/IDriveData.h"
#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"
#include "project/INV_Project.h"
#include "support/ProgramFrameFixture.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

namespace {

const QString kAccel = QStringLiteral("Acceleration/Deceleration");
constexpr int kValueColumn = 2;

// The main frame on the real core plug-in: a stored project "Plant" with
// the drive "Pump", whose P2.01 (default 10.0 s) is stored as 25.0 s.
class ChangedCountFrameTest : public ShownFrameFixture
{
protected:
    void SetUp() override
    {
        ShownFrameFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this one has to
        // stop by itself before it uses the frame.
        if (HasFatalFailure())
            return;
        // 250 stands for 25.0 s in steps of 0.1 s. It differs from the default of 10.0 s, so the
        // count starts at 1.
        openInFrame(storeProject(QStringLiteral("plant.vmproj"), {{QStringLiteral("Pump"),
                                                                   QStringLiteral("K240"),
                                                                   QStringLiteral("1.6"),
                                                                   {{kAccel, QStringLiteral("P2.01"), 250}}}}));
        m_pDrive = project().GetProjectItem()->GetChildren().first();
    }
    // The node's label and, after a bar, its badge.
    QString driveNodeText() const
    {
        const auto *node = static_cast<QTreeWidgetItem *>(m_pDrive->GetTreeHandle());
        return node->text(0) + u'|' + ExplorerTree::badge(node);
    }
    // The accel group's view, opened through the plug-in's UI handler.
    QTableWidget *accelTable()
    {
        IItem *group = nullptr;
        for (IItem *child : m_pDrive->GetChildren()) {
            if (child->GetName() == kAccel)
                group = child;
        }
        EXPECT_NE(group, nullptr);
        EXPECT_EQ(CINV_Item_Factory::GetInstance().GetUIHandler(group->GetTypeKey())->OpenView(group), 1);
        return m_frame->findChild<QTableWidget *>(QStringLiteral("parameters"));
    }

    IItem *m_pDrive = nullptr;
};

TEST_F(ChangedCountFrameTest, TheDriveNodeCountsChangedValuesAfterEveryEditInAView)
{
    EXPECT_EQ(driveNodeText(), QStringLiteral("Pump|1 changed")) << "counted as the project opens";
    QTableWidget *table = accelTable();
    ASSERT_NE(table, nullptr);

    // The edits build on each other. From a count of 1 for P2.01, 12.5 in row 0 changes a second
    // value, 10.0 in row 1 returns P2.01 to its default, and 5 in row 0 restores the other, which
    // leaves the badge empty.
    const struct
    {
        int row;
        const char *typed;
        const char *node;
    } edits[] = {
        {0, "12.5", "Pump|2 changed"},
        {1, "10.0", "Pump|1 changed"},
        {0, "5", "Pump|"},
    };
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.node);
        table->item(edit.row, kValueColumn)->setText(QString::fromUtf8(edit.typed));
        EXPECT_EQ(driveNodeText(), QString::fromUtf8(edit.node));
    }
}

TEST_F(ChangedCountFrameTest, RenameStartsFromTheNameWithoutTheCount)
{
    ASSERT_EQ(driveNodeText(), QStringLiteral("Pump|1 changed"));
    CExplorerPane *pane = m_frame->explorerPane();
    pane->GetTree()->selectNode(static_cast<QTreeWidgetItem *>(m_pDrive->GetTreeHandle()));
    ASSERT_EQ(pane->GetManipulator()->BeginRename(), 1);
    QLineEdit *editor = pane->GetTree()->editControl();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Pump"));

    editor->setText(QStringLiteral("Feed pump"));
    // Return commits the new name before the call comes back. No value changed, so the count must
    // survive the rename.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(m_pDrive->GetName(), QStringLiteral("Feed pump"));
    EXPECT_EQ(driveNodeText(), QStringLiteral("Feed pump|1 changed"));
}

} // namespace
