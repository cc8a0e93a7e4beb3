/*
 * Runs project comparisons from the real main frame, with projects stored on disk and, for the
 * online cases, a drive simulator. A test stores and opens a project as the left side, then picks
 * a source for the right side through OnSourceSelected: 0 is a stored file, 1 default values, 2 a
 * connected drive, 3 a new connection, and snapshots go by their command id. Sources may ask
 * questions in a modal loop, so the answers have to be queued before the source is selected. The
 * checks cover both the comparison and the main window, which must not notice the second project.
 */
#include "app/ProgramModel.h"
#include "app/ProjectDialogs.h"
#include "compare/DlgCompareProject.h"
#include "compare/DlgSelectItem.h"
#include "compare/SidexSideCtrl.h"
#include "explorer/ExplorerPane.h"
#include "explorer/ExplorerTree.h"
#include "frame/MainFrame.h"
#include "frame/RibbonStatusBarEx.h"
#include "framework/RecentFileList.h"
#include "framework/ScriptedPromptService.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "host/IAppFactory.h"
#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "host/IObserverEvent.h"
#include "model/PluginOptionKeys.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "project/ProjectSnapshots.h"
#include "resource.h"
#include "support/ModalDialog.h"
#include "support/ProgramFrameFixture.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kAccel = QStringLiteral("Acceleration/Deceleration");

// The main frame on the real core plug-in with the program's own project dialogs.
class CompareFromFrameTest : public ShownFrameFixture
{
protected:
    // A stored project "Plant" with the drives (K240 1.6), P2.00 of each set to the value.
    QString storedProject(const QString &name, const QStringList &drives, int accelerationTime)
    {
        QList<StoredDrive> stored;
        // Each drive gets the same model and the same single parameter, so two stored projects
        // differ just in the drives listed and in the value of P2.00.
        for (const QString &drive : drives)
            stored.append({drive,
                           QStringLiteral("K240"),
                           QStringLiteral("1.6"),
                           {{kAccel, QStringLiteral("P2.00"), accelerationTime}}});
        return storeProject(name + QStringLiteral(".vmproj"), stored);
    }
    QStringList explorerRows() const
    {
        QStringList rows;
        for (QTreeWidgetItemIterator it(m_frame->explorerPane()->GetTree()); *it; ++it)
            rows.append((*it)->text(0));
        return rows;
    }
    QString driveText() const
    {
        const CRibbonStatusBarEx *bar = m_frame->statusBarEx();
        return bar->elementText(bar->indexOf(ID_STATUS_DRIVE));
    }
    // Answers the question where a new connection goes: records the port it
    // proposed, then puts in the port (0: keeps the proposal) and presses OK,
    // or Cancel.
    void answerConnection(quint16 port, bool ok, int *proposed = nullptr)
    {
        // Arm this before the source is selected, because the question blocks until the handler
        // has closed it. The pointer proposed is written inside that loop and has to stay valid
        // until then.
        onModal<QDialog>([port, ok, proposed](QDialog *asked) {
            auto *field = asked->findChild<QSpinBox *>(QStringLiteral("port"));
            ASSERT_NE(field, nullptr);
            // Read before setValue below, which would overwrite the proposal.
            if (proposed)
                *proposed = field->value();
            if (port != 0)
                field->setValue(port);
            ok ? asked->accept() : asked->reject();
        });
    }
};

struct SeenInDialog
{
    // The values are copied out while the dialog is open, so that the assertions can run after its
    // modal loop has ended.
    QStringList leftRows;
    QStringList rightRows;
    QString counts;
    QString driveTextWhileOpen;
    QStringList explorerWhileOpen;
};

QStringList rowsOf(QTreeWidget *tree)
{
    QStringList rows;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        rows.append((*it)->text(0) + u' ' + QString::number((*it)->data(0, CSidexSideCtrl::kStateImageRole).toInt()));
    return rows;
}

TEST_F(CompareFromFrameTest, AStoredFileIsComparedAndTheMainWindowIsLeftAsItWas)
{
    // The two files differ in two ways: Fan exists in the left one alone, and P2.00 of Pump is 50
    // on the left and 125 on the right.
    const QString mine = storedProject(QStringLiteral("mine"), {QStringLiteral("Pump"), QStringLiteral("Fan")}, 50);
    const QString theirs = storedProject(QStringLiteral("theirs"), {QStringLiteral("Pump")}, 125);
    ASSERT_EQ(m_frame->OnOpenProjectRequest(0, std::make_unique<QString>(mine)), 1);
    const QStringList explorerBefore = explorerRows();
    const QString driveBefore = driveText();
    ASSERT_FALSE(explorerBefore.isEmpty());

    SeenInDialog seen;
    onModal<CDlgCompareProject>([&](CDlgCompareProject *dialog) {
        // Source 0 asks for a file, so the path has to be waiting before the source is selected.
        m_prompts.queuePath(theirs);
        dialog->OnSourceSelected(0);
        seen.leftRows = rowsOf(dialog->m_wndSideBySide->m_treeLeft);
        seen.rightRows = rowsOf(dialog->m_wndSideBySide->m_treeRight);
        seen.counts = dialog->GetCountsText();
        // Read after the second project has been loaded and while the dialog is still open, to
        // catch a change that closing the dialog would undo.
        seen.driveTextWhileOpen = driveText();
        seen.explorerWhileOpen = explorerRows();
        // Ends the modal loop; without the click OnCommand below would not return.
        dialog->findChild<QPushButton *>(QString::number(IDC_COMPARE_CLOSE))->click();
    });
    ASSERT_TRUE(m_frame->OnCommand(ID_PROJECT_COMPARE));

    ASSERT_GE(seen.rightRows.size(), 3);
    // An item missing on one side still takes up a blank row there, so both trees have the same
    // number of rows.
    EXPECT_EQ(seen.leftRows.size(), seen.rightRows.size());
    // The row shows the project's own name, not the file name "theirs", and has state 2 because of
    // the differences below it.
    EXPECT_EQ(seen.rightRows[0], QStringLiteral("Plant 2"));
    EXPECT_TRUE(seen.leftRows.contains(QStringLiteral("Fan 2")));
    EXPECT_TRUE(seen.rightRows.contains(QStringLiteral("Pump 2")));
    EXPECT_TRUE(seen.rightRows.contains(QStringLiteral("Acceleration/Deceleration 2")));
    EXPECT_TRUE(seen.rightRows.contains(QStringLiteral("Basic 1")));
    // The first 1 is the value P2.00 of Pump, 50 against 125; the second is Fan, which the right
    // project lacks.
    EXPECT_EQ(seen.counts, Utils::LoadStringW(IDS_COMPARE_COUNTS).arg(1).arg(1));
    EXPECT_EQ(seen.driveTextWhileOpen, driveBefore);
    EXPECT_EQ(seen.explorerWhileOpen, explorerBefore);
    EXPECT_EQ(explorerRows(), explorerBefore);
    EXPECT_EQ(driveText(), driveBefore);
    // Opening the right project must not change which file the main window works on.
    EXPECT_EQ(m_model->project().GetProjectPath(), mine);
    // The right project let go of its file and its scratch files.
    CINV_Project again(ProjectLinks::FromFactory(m_plugins.GetDriveFactory(), {}));
    EXPECT_EQ(again.Open(theirs, 0), 1);
    EXPECT_TRUE(QDir(m_folder.path()).entryList({QStringLiteral("*.~tmpx")}, QDir::Files).isEmpty());
}

TEST_F(CompareFromFrameTest, ASnapshotIsASourceOfTheRightSideAndNoSnapshotSaysSo)
{
    const QString mine = storedProject(QStringLiteral("mine"), {QStringLiteral("Pump"), QStringLiteral("Fan")}, 50);
    ASSERT_EQ(m_frame->OnOpenProjectRequest(0, std::make_unique<QString>(mine)), 1);
    CINV_Project &project = m_model->project();
    CDlgCompareProject dialog(m_frame.get());
    // The left project is set before show, because showing the dialog fills the trees. The dialog
    // is shown without a modal loop here, so the test can call its methods directly.
    dialog.m_pLeftProject = &project;
    dialog.show();
    // Drops earlier messages, so that the count below covers the source selection alone.
    m_prompts.clear();
    dialog.OnSourceSelected(CSidexSideCtrl::SourceKind(ID_COMPARE_SOURCE_SNAPSHOT));
    EXPECT_EQ(dialog.GetRightProject(), nullptr);
    ASSERT_EQ(m_prompts.shown().size(), 1);
    EXPECT_TRUE(m_prompts.shown().front().text.startsWith(QStringLiteral("The project has no snapshot yet")));

    IItem *pump = project.GetProjectItem()->GetChildren().first();
    // The last argument sets the extent: pump stores that one drive, null stores the whole
    // project. The labels offered below tell the two apart.
    ASSERT_EQ(ProjectSnapshots::Take(project, QStringLiteral("as commissioned"), {}, pump),
              ProjectSnapshots::TakeResult::taken);
    ASSERT_EQ(ProjectSnapshots::Take(project, QStringLiteral("factory"), {}, nullptr),
              ProjectSnapshots::TakeResult::taken);
    // Changed after both snapshots were taken, so they hold 50 while the left project now has 125.
    // This is the one differing value counted at the end.
    pump->GetDriveData()->GetPropertyGroup(kAccel)->SetInt(QStringLiteral("P2.00"), 125);
    QStringList offered;
    onModal<CDlgSelectItem>([&offered](CDlgSelectItem *select) {
        for (int i = 0; i < select->GetList()->count(); ++i)
            offered.append(select->GetList()->item(i)->text().section(u' ', 0, 2));
        // Row 1 is the snapshot of Pump, listed second although it was taken first.
        select->GetList()->setCurrentRow(1);
        select->accept();
    });
    dialog.OnSourceSelected(CSidexSideCtrl::SourceKind(ID_COMPARE_SOURCE_SNAPSHOT));
    EXPECT_EQ(offered,
              (QStringList{QStringLiteral("Whole project: factory"), QStringLiteral("Pump: as commissioned")}));
    const CINV_Project *right = dialog.GetRightProject();
    ASSERT_NE(right, nullptr);
    const IItem *then = right->GetProjectItem()->GetChildren().first();
    // The fallback -1 keeps a missing parameter from passing as the stored 50.
    EXPECT_EQ(then->GetDriveData()->GetPropertyGroup(kAccel)->GetInt(QStringLiteral("P2.00"), -1), 50);
    // The blank after the 1 keeps a count such as 10 or 12 from matching.
    EXPECT_TRUE(dialog.GetCountsText().startsWith(QStringLiteral("Differing values: 1 ")))
        << dialog.GetCountsText().toStdString();
}

TEST_F(CompareFromFrameTest, TheRightProjectCannotReachTheMainWindow)
{
    const QString mine = storedProject(QStringLiteral("mine"), {QStringLiteral("Pump")}, 50);
    ASSERT_EQ(m_frame->OnOpenProjectRequest(0, std::make_unique<QString>(mine)), 1);
    const QStringList explorerBefore = explorerRows();
    const QString driveBefore = driveText();
    CDlgCompareProject dialog(m_frame.get());
    dialog.m_pLeftProject = &m_model->project();
    dialog.show();
    dialog.OnSourceSelected(1);
    // The dialog hands out its right project as const. The cast lets the test do what could reach
    // the frame: change the current drive and close the project.
    CINV_Project *right = const_cast<CINV_Project *>(dialog.GetRightProject());
    ASSERT_NE(right, nullptr);
    right->SetCurrentDrive(right->GetProjectItem()->GetChildren().first());
    EXPECT_EQ(right->Close(), 1); // unsaved: the question is answered No
    EXPECT_EQ(explorerRows(), explorerBefore);
    EXPECT_EQ(driveText(), driveBefore);
    EXPECT_TRUE(m_model->project().HasProject());
}

TEST_F(CompareFromFrameTest, OfflineDrivesGiveNoOnlineSourceAndANewConnectionWithoutADriveFails)
{
    const QString mine = storedProject(QStringLiteral("mine"), {QStringLiteral("Pump")}, 50);
    ASSERT_EQ(m_frame->OnOpenProjectRequest(0, std::make_unique<QString>(mine)), 1);
    // Set before source 3 is selected: the connection question proposes the port from the options,
    // and nothing listens on this one.
    CAppOptions::GetInstance().Set(PluginOpt::kLinkPort, DriveSimulator::ClosedPort());
    CDlgCompareProject dialog(m_frame.get());
    dialog.m_pLeftProject = &m_model->project();
    dialog.show();
    m_prompts.clear();
    // Pump was opened from a file and never connected, so there is no online drive to offer.
    dialog.OnSourceSelected(2);
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{Utils::LoadStringW(IDS_COMPARE_NO_ONLINE_DRIVE)});
    m_prompts.clear();
    // Port 0 keeps the proposed closed port, so OK leads to a failed detection.
    answerConnection(0, true);
    dialog.OnSourceSelected(3);
    // Only the plug-in's own report of the failed detection.
    EXPECT_EQ(m_prompts.messageTexts().size(), 1);
    EXPECT_EQ(dialog.GetRightProject(), nullptr);
}

class OnlineCompareTest : public CompareFromFrameTest
{
protected:
    // The open project "Plant" with the drive Pump, P2.00 set to 120 (the drives' default is 50).
    IItem *openPlant()
    {
        const QString mine = storedProject(QStringLiteral("mine"), {QStringLiteral("Pump")}, 120);
        // EXPECT is used because a fatal ASSERT needs a function that returns void. On a failed
        // open the function goes on, and value(0) gives null for a project without drives.
        EXPECT_EQ(m_frame->OnOpenProjectRequest(0, std::make_unique<QString>(mine)), 1);
        return m_model->project().GetProjectItem()->GetChildren().value(0);
    }
    // The right project's drive after the source, or null; the answers are
    // those of the questions that the source asks.
    const IItem *rightDrive(CDlgCompareProject &dialog, int source, const QList<int> &answers = {})
    {
        dialog.m_pLeftProject = &m_model->project();
        dialog.show();
        // Cleared before the source runs, so that messageTexts afterwards holds just what this
        // source asked or reported.
        m_prompts.clear();
        for (int answer : answers)
            m_prompts.queueAnswer(answer);
        dialog.OnSourceSelected(source);
        const CINV_Project *right = dialog.GetRightProject();
        // The drive belongs to the dialog's right project; use it only while the dialog still
        // holds that project.
        return right ? right->GetProjectItem()->GetChildren().value(0) : nullptr;
    }
    static int accelerationTime(const IItem *drive)
    {
        return drive->GetDriveData()->GetPropertyGroup(kAccel)->GetInt(QStringLiteral("P2.00"), -1);
    }
};

TEST_F(OnlineCompareTest, AnOnlineDriveIsComparedWithWhatTheDeviceHolds)
{
    DriveSimulator sim;
    IItem *pump = openPlant();
    ASSERT_NE(pump, nullptr);
    // The link has to point at the simulator before Connect is called.
    sim.Aim(*pump->GetDriveData());
    ASSERT_EQ(pump->GetDriveData()->Connect(1), 1);
    QStringList offered;
    onModal<CDlgSelectItem>([&offered](CDlgSelectItem *select) {
        // m_lstItems holds the offered names; accept without choosing a row takes the entry that
        // is selected by default.
        offered = select->m_lstItems;
        select->accept();
    });
    CDlgCompareProject dialog(m_frame.get());
    const IItem *online = rightDrive(dialog, 2);
    EXPECT_EQ(offered, QStringList{QStringLiteral("Pump")});
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->GetName(), QStringLiteral("Pump"));
    // The right side has the 50 that the device holds, while the open project keeps its 120. This
    // shows that the values come from the drive and that reading them does not write back into the
    // left project.
    EXPECT_EQ(accelerationTime(online), 50);
    EXPECT_EQ(accelerationTime(pump), 120);
    EXPECT_EQ(pump->IsEqual(online), 0);
}

TEST_F(OnlineCompareTest, ANewConnectionAsksWhereToConnectAndCancelConnectsNowhere)
{
    // The trace option goes with the check of Requests below, which has to find that nothing was
    // sent.
    DriveSimulator sim({QStringLiteral("--trace")});
    sim.AimDefaults();
    openPlant();
    CDlgCompareProject dialog(m_frame.get());
    int proposed = 0;
    // Cancels, but records the proposed port first, so that the proposal can be checked against
    // the simulator's port.
    answerConnection(0, false, &proposed);
    EXPECT_EQ(rightDrive(dialog, 3), nullptr);
    EXPECT_EQ(proposed, sim.Port()) << "the option page's address is proposed";
    // A cancelled question is not an error, so no message may follow it.
    EXPECT_TRUE(m_prompts.messageTexts().isEmpty());
    EXPECT_TRUE(sim.Requests().isEmpty());
    EXPECT_FALSE(m_model->project().GetProjectItem()->IsModified());
}

TEST_F(OnlineCompareTest, ANewConnectionReadsTheDriveAtTheAddressGiven)
{
    DriveSimulator sim;
    sim.AimDefaults();
    // Nothing answers at the proposed address: only the one typed in is read.
    CAppOptions::GetInstance().SetOpt(QStringLiteral("Drive.Link.Port"), DriveSimulator::ClosedPort());
    openPlant();
    CDlgCompareProject dialog(m_frame.get());
    // Here the port typed in is the simulator's and the proposed one is closed, so a successful
    // read proves that the typed port was used.
    answerConnection(sim.Port(), true);
    const IItem *fresh = rightDrive(dialog, 3);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(m_prompts.messageTexts().isEmpty());
    EXPECT_EQ(fresh->GetName(), QStringLiteral("Pump"));
    EXPECT_EQ(accelerationTime(fresh), 50);
    // The connection of the new project was closed again.
    EXPECT_EQ(fresh->GetDriveData()->GetComm()->GetState(), 0);
}

// The status colours asked for, in order.
class ColourRecorder : public ISubjectEvent
{
public:
    void OnEvent(IObserverEvent *event) override
    {
        // The cast gives null for events of another type, so m_pData is read for unsigned events
        // alone; the name check then drops unsigned events about other things.
        auto *state = dynamic_cast<CUnsignedEvent *>(event);
        if (state && event->GetName() == QStringView(Events::kLookAndFeel))
            states.append(*state->m_pData);
    }
    QList<quint32> states;
};

TEST_F(OnlineCompareTest, TheStatusColourFollowsTheMainProjectsDrivesOnly)
{
    DriveSimulator sim;
    // Needed for the new connection below, which keeps the proposed port. Pump takes its link
    // settings from the same defaults, as it is not aimed separately.
    sim.AimDefaults();
    IItem *pump = openPlant();
    ASSERT_NE(pump, nullptr);
    ColourRecorder colours;
    m_model->services().RegisterObserver(QStringLiteral("Test::Colours"), &colours);
    ASSERT_EQ(pump->GetDriveData()->Connect(1), 1);
    // Connecting Pump reports one state, 3. The list has to be exact, so that an additional event
    // from another project would show.
    EXPECT_EQ(colours.states, QList<quint32>{3});
    // The new connection's project connects and disconnects its own drive.
    CDlgCompareProject dialog(m_frame.get());
    answerConnection(0, true);
    EXPECT_NE(rightDrive(dialog, 3), nullptr);
    // Still the single 3: the temporary project connected and disconnected without reporting a
    // colour.
    EXPECT_EQ(colours.states, QList<quint32>{3});
    EXPECT_EQ(pump->GetDriveData()->Disconnect(), 1);
    EXPECT_EQ(colours.states, (QList<quint32>{3, 0}));
    // The recorder is a local object while the services belong to the fixture's model, so it has
    // to be taken out before it is destroyed.
    m_model->services().UnregisterObserver(QStringLiteral("Test::Colours"));
}

struct UnknownModelCase
{
    // Becomes the last part of the test's name, so it has to be made of characters that the test
    // framework accepts there.
    const char *name;
    int answer;
    // Whether a right project is expected after the answer.
    bool compared;
};

class UnknownModelTest : public OnlineCompareTest, public ::testing::WithParamInterface<UnknownModelCase>
{
};

TEST_P(UnknownModelTest, AModelTheProjectLacksIsAskedAbout)
{
    // The simulated drive reports K280 2.0 while the open project has a K240 1.6, and this
    // mismatch brings up the question.
    DriveSimulator sim(
        {QStringLiteral("--model"), QStringLiteral("K280"), QStringLiteral("--version"), QStringLiteral("2.0")});
    sim.AimDefaults();
    openPlant();
    CDlgCompareProject dialog(m_frame.get());
    answerConnection(0, true);
    // The connection dialog is worked by the handler armed above; the question about the model
    // takes its answer from the queue.
    const IItem *fresh = rightDrive(dialog, 3, {GetParam().answer});
    // The same single question is expected for both answers, with the reported model put into its
    // text.
    EXPECT_EQ(m_prompts.messageTexts(),
              QStringList{Utils::LoadStringW(IDS_COMPARE_UNKNOWN_MODEL).arg(QStringLiteral("K280"))});
    EXPECT_EQ(fresh != nullptr, GetParam().compared);
    if (fresh) {
        // After Yes the right drive has the model that the device reported, not that of the left
        // drive.
        EXPECT_EQ(fresh->GetDriveData()->GetModelInfo()->GetModel(), QStringLiteral("K280"));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, UnknownModelTest,
                         ::testing::Values(UnknownModelCase{"no", IPromptService::IdNo, false},
                                           UnknownModelCase{"yes", IPromptService::IdYes, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
