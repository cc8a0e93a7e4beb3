/*
 * Opens the program's dialogs and checks that the keyboard alone is enough to use them: the focus
 * starts inside, Tab misses nothing, focusable widgets have names and Escape cancels. A modal
 * dialog blocks the call that opens it, so expectUsable first has examineNextModal register a
 * callback that fills a KeyboardReport and closes the dialog, then opens it and checks the report
 * afterwards. The frame's commands run as one parameterised test; dialogs that need another
 * selection or are constructed directly have tests of their own.
 */
#include "app/AboutDlg.h"
#include "app/ProjectDialogs.h"
#include "compare/DlgSelectItem.h"
#include "explorer/DlgAddObject.h"
#include "explorer/DlgCode.h"
#include "explorer/ExplorerPane.h"
#include "explorer/ExplorerTree.h"
#include "frame/DlgCustomizeToolbars.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "resource.h"
#include "support/KeyboardReach.h"
#include "support/ModalDialog.h"
#include "support/ProgramFrameFixture.h"

#include <QApplication>

#include <functional>

namespace {
// What a keyboard user meets in a dialog: where the focus starts, what Tab
// misses, and whether Escape cancels.
struct KeyboardReport
{
    // The defaults fail a run in which no dialog was examined: the class name stays empty and both
    // flags stay false, while the empty lists alone would pass.
    QString dialogClass;
    bool focusInside = false;
    QStringList unreachable;
    QStringList unnamed;
    bool escapeCancels = false;
};

// Examines the modal dialog that the next step opens, then cancels it with
// Escape as a user would.
void examineNextModal(KeyboardReport &report)
{
    // The callback is registered here and runs later, so the report must outlive the opening call;
    // expectUsable keeps it as a local beyond open().
    onModal<QDialog>([&report](QDialog *dialog) {
        // QApplication::focusWidget() answers for the active window, so the dialog is made active
        // before the focus is read.
        QApplication::setActiveWindow(dialog);
        report.dialogClass = QString::fromLatin1(dialog->metaObject()->className());
        const QWidget *focus = QApplication::focusWidget();
        report.focusInside = focus && dialog->isAncestorOf(focus);
        report.unreachable = KeyboardReach::UnreachableByTab(*dialog);
        report.unnamed = KeyboardReach::UnnamedFocusable(*dialog);
        // Comes last because it may close the dialog, which the checks above need open. If the
        // dialog is still visible afterwards, reject() ends its modal loop, without which the
        // opening call would not return.
        report.escapeCancels = KeyboardReach::EscapeCancels(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

class DialogKeyboardTest : public ShownFrameFixture
{
protected:
    void SetUp() override
    {
        ShownFrameFixture::SetUp();
        // A failed ASSERT in the base SetUp merely leaves that function, so m_frame and m_model
        // may not be usable here.
        if (HasFatalFailure())
            return;
        m_model->treeManipulator().SetAddObjectDialog(AddObjectDialogFor(m_frame.get()));
        // Two drives of one model with a difference, for the detailed comparison.
        openInFrame(storeProject(QStringLiteral("plant.vmproj"),
                                 {{QStringLiteral("Pump")},
                                  {QStringLiteral("Fan"),
                                   QStringLiteral("K240"),
                                   QStringLiteral("1.6"),
                                   {{QStringLiteral("Acceleration/Deceleration"), QStringLiteral("P2.00"), 125}}}}));
    }

    IItem *drive(int index) const { return project().GetProjectItem()->GetChildren().at(index); }

    void expectUsable(const char *expectedClass, const std::function<void()> &open)
    {
        KeyboardReport report;
        examineNextModal(report);
        open();
        EXPECT_EQ(report.dialogClass.toStdString(), expectedClass);
        EXPECT_TRUE(report.focusInside) << expectedClass << ": no widget of the dialog has the focus";
        // The lists are joined and compared with an empty text so that a failure prints the
        // widgets concerned.
        EXPECT_EQ(report.unreachable.join(QStringLiteral(", ")).toStdString(), "") << expectedClass;
        EXPECT_EQ(report.unnamed.join(QStringLiteral("\n")).toStdString(), "") << expectedClass;
        EXPECT_TRUE(report.escapeCancels) << expectedClass;
    }
};

struct FrameCommand
{
    const char *dialogClass;
    unsigned id;
};

class FrameDialogKeyboardTest : public DialogKeyboardTest, public ::testing::WithParamInterface<FrameCommand>
{
};
} // namespace

TEST_P(FrameDialogKeyboardTest, TheDialogIsUsableWithTheKeyboardAlone)
{
    m_frame->explorerPane()->GetTree()->selectNode(
        static_cast<QTreeWidgetItem *>(project().GetProjectItem()->GetTreeHandle()));
    expectUsable(GetParam().dialogClass, [this] { m_frame->OnCommand(GetParam().id); });
}

INSTANTIATE_TEST_SUITE_P(Commands, FrameDialogKeyboardTest,
                         ::testing::Values(FrameCommand{"CDlgProjectNew", ID_PROJECT_NEW},
                                           FrameCommand{"COptionsPropSheet", ID_TOOLS_OPTIONS},
                                           FrameCommand{"CDlgPageSetup", ID_FILE_PRINT_SETUP},
                                           FrameCommand{"CZoomDialog", ID_STATUS_ZOOM_PANE},
                                           FrameCommand{"CDlgCompareProject", ID_PROJECT_COMPARE},
                                           FrameCommand{"CDlgSnapshot", ID_PROJECT_TAKE_SNAPSHOT},
                                           FrameCommand{"CFindDrivesDialog", ID_LINE_FIND_DRIVES}),
                         [](const ::testing::TestParamInfo<FrameCommand> &info) {
                             // GoogleTest takes letters, digits and underscores in these names and
                             // wants them unique, so a second command for the same dialog class
                             // would need another name.
                             return std::string(info.param.dialogClass);
                         });

TEST_F(DialogKeyboardTest, TheExplorersAndTheDrivesDialogsAreUsableWithTheKeyboardAlone)
{
    CExplorerPane &pane = *m_frame->explorerPane();
    pane.GetTree()->selectNode(static_cast<QTreeWidgetItem *>(project().GetProjectItem()->GetTreeHandle()));
    expectUsable("CDlgAddObject", [&pane] { pane.OnCommand(ID_EXPLORER_ADD_OBJECT); });

    // CDlgAddObject above was opened with the project's node selected; the connection settings are
    // opened on a drive, so the selection moves first.
    pane.GetTree()->selectNode(static_cast<QTreeWidgetItem *>(drive(0)->GetTreeHandle()));
    expectUsable("CConnectionDialog", [this] { m_frame->OnCommand(ID_DRIVE_CONNECTION_SETTINGS); });
    expectUsable("CCompareDetailsWindow", [this] { drive(0)->CompareDetails(drive(1)); });
}

TEST_F(DialogKeyboardTest, TheProgramsOwnDialogsAreUsableWithTheKeyboardAlone)
{
    expectUsable("CAboutDlg", [this] { CAboutDlg([] {}, m_frame.get()).DoModal(); });
    expectUsable("CDlgCode", [this] { CDlgCode(m_model->services(), project(), m_frame.get()).DoModal(); });
    expectUsable("CDlgSelectItem", [this] {
        CDlgSelectItem select(m_frame.get());
        select.m_lstItems = QStringList{QStringLiteral("Pump"), QStringLiteral("Fan")};
        select.DoModal();
    });
}

TEST_F(DialogKeyboardTest, CustomizeToolbarsIsUsableWithTheKeyboardAlone)
{
    m_frame->OnCommand(ID_VIEW_CLASSIC);
    m_frame->OnCommand(ID_TOOLBAR_CUSTOMIZE);
    // This dialog is found as a child of the frame after OnCommand has returned, so no callback is
    // registered and the checks run directly, with the Escape check last.
    auto *dialog = m_frame->findChild<CDlgCustomizeToolbars *>();
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(dialog);
    EXPECT_EQ(KeyboardReach::UnreachableByTab(*dialog).join(QStringLiteral(", ")).toStdString(), "");
    EXPECT_EQ(KeyboardReach::UnnamedFocusable(*dialog).join(QStringLiteral("\n")).toStdString(), "");
    EXPECT_TRUE(KeyboardReach::EscapeCancels(*dialog));
}
