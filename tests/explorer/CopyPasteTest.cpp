/*
 * Copies and pastes drives between real projects, through the pane's edit commands and through the
 * keys of the tree. Each test selects a source, copies, selects a target and pastes; the selection
 * at the time of the command decides what is copied and where the paste lands. The pasted drive
 * must be equal to its source, have a valid and free name, have a node in the tree and mark the
 * project as modified. The refused cases must leave the project as it was.
 */
#include "ExplorerTestSupport.h"

#include "explorer/ClipboardHelper.h"
#include "explorer/ExplorerTree.h"
#include "host/AppImpl.h"
#include "host/IModelCatalog.h"
#include "project/INV_ProjectUtil.h"
#include "resource.h"
#include "support/LoadedPlugin.h"
#include "support/QtPrinters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTreeWidgetItem>

using namespace ExplorerTest;

namespace {

class CopyPasteTest : public ExplorerFixture
{
protected:
    // Asks the pane for the state of a command, as a menu or toolbar does before showing it, and
    // returns the answer for the test to read m_bEnabled.
    CCmdUI update(unsigned id)
    {
        CCmdUI ui(id);
        ui.DoUpdate(*pane, true);
        return ui;
    }
    static QString modelOf(const IItem *drive) { return drive->GetDriveData()->GetModelInfo()->GetModel(); }
};

TEST_F(CopyPasteTest, ADriveCopiedFromOneProjectPastesIntoAnotherTwice)
{
    // Held by pointer because the test destroys this project halfway through, to paste once more
    // without it.
    auto alpha = std::make_unique<CINV_Project>(LoadedPlugin::projectLinks());
    ProjectCreateInfo first{QStringLiteral("Alpha"), QString(), QStringLiteral("Pump"), QStringLiteral("K280"),
                            QStringLiteral("2.0")};
    ASSERT_EQ(alpha->Create(first), 1);
    showProject(*alpha);
    // select() needs a node for the item, so the tree is rebuilt for the newly shown project.
    manipulator().RebuildTree(nullptr);
    IItem *pump = alpha->GetProjectItem()->GetChildren().first();
    select(pump);
    ASSERT_TRUE(update(ID_EDIT_COPY).m_bEnabled);
    ASSERT_TRUE(pane->OnCommand(ID_EDIT_COPY));

    makeRealProject(QStringLiteral("Beta"), QStringLiteral("Fan"), *project);
    IItem *beta = project->GetProjectItem();
    select(beta->GetChildren().first());
    // What can be pasted depends on the selected item: the drive refuses, while the project item
    // just below accepts the same clipboard content.
    EXPECT_FALSE(update(ID_EDIT_PASTE).m_bEnabled) << "a drive does not take a drive";
    select(beta);
    ASSERT_TRUE(update(ID_EDIT_PASTE).m_bEnabled);
    ASSERT_TRUE(pane->OnCommand(ID_EDIT_PASTE));

    ASSERT_EQ(beta->GetChildren().size(), 2);
    IItem *pasted = beta->GetChildren().last();
    EXPECT_EQ(pasted->GetName(), QStringLiteral("Pump"));
    EXPECT_EQ(modelOf(pasted), QStringLiteral("K280"));
    EXPECT_EQ(pasted->IsEqual(pump), 1);
    EXPECT_NE(nodeOf(pasted), nullptr);
    EXPECT_TRUE(treeText().contains(QStringLiteral("  Pump")));
    EXPECT_EQ(beta->IsModified(), 1);
    EXPECT_EQ(alpha->GetProjectItem()->GetChildren().size(), 1) << "copying leaves the source alone";

    // The clipboard keeps the object after its project is gone.
    alpha.reset();
    select(beta);
    pane->OnCommand(ID_EDIT_PASTE);
    ASSERT_EQ(beta->GetChildren().size(), 3);
    // The first paste has taken the name Pump in Beta, so the second one gets a number.
    EXPECT_EQ(beta->GetChildren().last()->GetName(), QStringLiteral("Pump (2)"));
    EXPECT_TRUE(treeText().contains(QStringLiteral("  Pump (2)")));
}

TEST_F(CopyPasteTest, AForeignPayloadWithABadNamePastesUnderAValidOne)
{
    makeRealProject(QStringLiteral("Beta"), QStringLiteral("Fan"), *project);
    IItem *beta = project->GetProjectItem();
    select(beta->GetChildren().first());
    ASSERT_TRUE(pane->OnCommand(ID_EDIT_COPY));
    // Another program writes the same object under a name of its own.
    const QString bad = QStringLiteral("Bad:Name/..\\xxx") + QString(147, u'y');
    // 15 characters before the run of y and 147 in it: too long as well as holding forbidden
    // characters.
    ASSERT_EQ(bad.size(), 162);
    QByteArray payload = QGuiApplication::clipboard()->mimeData()->data(CClipboardHelper::FormatName());
    // Makes sure that the replacement below has something to replace; otherwise the test would
    // paste the good name and prove nothing.
    ASSERT_TRUE(payload.contains("name=\"Fan\""));
    // The new name is longer, but only the XML after the key grows. The header's length covers the
    // key alone, so it stays right.
    payload.replace(QByteArrayView("name=\"Fan\""), QByteArray("name=\"" + bad.toUtf8() + '"'));
    auto *data = new QMimeData;
    data->setData(CClipboardHelper::FormatName(), payload);
    QGuiApplication::clipboard()->setMimeData(data);

    select(beta);
    ASSERT_TRUE(pane->OnCommand(ID_EDIT_PASTE));
    ASSERT_EQ(beta->GetChildren().size(), 2);
    const QString name = beta->GetChildren().last()->GetName();
    // The colon, the slash and the backslash each become an underscore, while the dots stay. The
    // result is cut to 100 characters: the first 15 and 85 of the 147 y.
    EXPECT_EQ(name, QStringLiteral("Bad_Name_.._xxx") + QString(85, u'y'));
    CINV_ProjectUtil check;
    // Zero means that the project's own name check has no complaint.
    EXPECT_EQ(check.CheckName(QString(), name, 0, ProjectFile::InvalidNameChars), 0) << qPrintable(check.GetMessage());
    EXPECT_TRUE(treeText().contains(u"  " + name));
}

TEST_F(CopyPasteTest, PasteOnADeeperItemLandsThere)
{
    makeRealProject(QStringLiteral("Beta"), QStringLiteral("Fan"), *project);
    IItem *beta = project->GetProjectItem();
    IItem *fan = beta->GetChildren().first();
    select(fan);
    ASSERT_TRUE(pane->OnCommand(ID_EDIT_COPY));
    // An item inside the drive that takes drives.
    auto *bin = new TestItem(kGroupKey, QStringLiteral("Bin"));
    // Makes the item accept what carries a drive's type key.
    bin->pasteKey = driveKey();
    // Added after the copy was taken, so the clipboard's drive has no Bin inside. The rebuild then
    // gives Bin a node that can be selected.
    fan->AddChild(bin);
    manipulator().RebuildTree(nullptr);

    select(bin);
    ASSERT_TRUE(update(ID_EDIT_PASTE).m_bEnabled);
    ASSERT_TRUE(pane->OnCommand(ID_EDIT_PASTE));
    // The project item must not get the drive as well: its only child is still fan.
    EXPECT_EQ(beta->GetChildren(), QList<IItem *>({fan}));
    ASSERT_EQ(bin->GetChildren().size(), 1);
    IItem *pasted = bin->GetChildren().first();
    EXPECT_EQ(pasted->GetName(), QStringLiteral("Fan"));
    EXPECT_EQ(pasted->IsEqual(fan), 1);
    ASSERT_NE(nodeOf(pasted), nullptr);
    EXPECT_EQ(nodeOf(pasted)->parent(), nodeOf(bin));
    // The change two levels down marks the project item itself.
    EXPECT_EQ(beta->IsModified(), 1);
}

TEST_F(CopyPasteTest, PasteRefusedByTheItemMarksNothing)
{
    makeRealProject(QStringLiteral("Beta"), QStringLiteral("Fan"), *project);
    IItem *fan = project->GetProjectItem()->GetChildren().first();
    select(fan);
    // Both commands are sent without asking for their state first, so the paste handler itself has
    // to refuse the drive as a target.
    pane->OnCommand(ID_EDIT_COPY);
    pane->OnCommand(ID_EDIT_PASTE); // onto the drive itself
    EXPECT_EQ(project->GetProjectItem()->GetChildren().size(), 1);
    EXPECT_EQ(project->GetProjectItem()->IsModified(), 0);
}

} // namespace

TEST_F(CopyPasteTest, TheClipboardKeysInTheTreeCopyAndPasteTheObject)
{
    makeRealProject(QStringLiteral("Beta"), QStringLiteral("Fan"), *project);
    IItem *beta = project->GetProjectItem();
    IItem *fan = beta->GetChildren().first();
    const struct
    {
        const char *what;
        Qt::Key copyKey;
        Qt::KeyboardModifier copyModifier;
        Qt::Key pasteKey;
        Qt::KeyboardModifier pasteModifier;
    } cases[] = {
        {"Ctrl+C, Ctrl+V", Qt::Key_C, Qt::ControlModifier, Qt::Key_V, Qt::ControlModifier},
        {"Ctrl+Insert, Shift+Insert", Qt::Key_Insert, Qt::ControlModifier, Qt::Key_Insert, Qt::ShiftModifier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the clipboard, so that the second round cannot pass on what the first one
        // copied.
        QGuiApplication::clipboard()->clear();
        select(fan);
        QTest::keyClick(pane->GetTree(), c.copyKey, c.copyModifier);
        CClipboardHelper header;
        header.ReadTypeKey();
        EXPECT_EQ(header.GetTypeKey(), fan->GetTypeKey());
        // Qt's item views answer the copy key by putting the current item's text on the clipboard.
        // The tree has to take the key before that happens.
        EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText()) << "not the label";

        // Counted anew in each round, since the first leaves its pasted drive behind: 1 child
        // becomes 2, then 2 become 3.
        const qsizetype before = beta->GetChildren().size();
        select(beta);
        QTest::keyClick(pane->GetTree(), c.pasteKey, c.pasteModifier);
        ASSERT_EQ(beta->GetChildren().size(), before + 1);
        EXPECT_EQ(beta->GetChildren().last()->IsEqual(fan), 1);
        EXPECT_NE(nodeOf(beta->GetChildren().last()), nullptr);
    }
}
