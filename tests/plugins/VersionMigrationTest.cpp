/*
 * Checks how a drive moves between versions of its model, from the bare plan up to the explorer
 * command and the opening of a project file. A plan gives steps that keep, add, drop or clamp a
 * parameter, and ChangeVersion then carries the move out. The tests mostly compare the plan first
 * and the resulting values after it. Where a whole drive must be unchanged or restored, its
 * serialized bytes are compared, which also catches differences in values that no test names. The
 * command tests swap in host services with an undo stack of their own.
 */
#include "ShellDoubles.h"

#include "model/ModelCatalog.h"
#include "model/VersionMigration.h"

#include "host/Contract.h"
#include "host/IAppFactory.h"
#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "host/IUndoHistory.h"
#include "host/IVersionChange.h"
#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/XMLSerializer.h"
#include "project/WorkspaceFile.h"
#include "support/ModalDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>

using VelmoraTest::child;
using VelmoraTest::childNames;

namespace {
const QString kAccel = QStringLiteral("Acceleration/Deceleration");
const QString kBasic = QStringLiteral("Basic");

// The parts of a plan step that the tests compare, with equality generated so that whole lists can
// be matched at once. before and after are display text, so a raw 50000 may read 500.00. An empty
// text means the parameter doesn't exist on that side of the move.
struct Change
{
    VersionChangeStep::Kind kind;
    QString group;
    QString code;
    QString before;
    QString after;
    bool operator==(const Change &) const = default;
};

// GoogleTest finds this function through the argument's namespace and uses it to print a Change
// when a comparison fails.
void PrintTo(const Change &change, std::ostream *os)
{
    *os << int(change.kind) << ' ' << qPrintable(change.group) << ' ' << qPrintable(change.code) << ' '
        << qPrintable(change.before) << " -> " << qPrintable(change.after);
}

// The item must implement IVersionChange, because the cast's result is dereferenced.
IVersionChange &versionsOf(IItem *drive)
{
    auto *change = dynamic_cast<IVersionChange *>(drive);
    EXPECT_NE(change, nullptr);
    return *change;
}

// The planned changes, kept parameters left out.
QList<Change> changesOf(IItem *drive, const QString &version)
{
    QList<VersionChangeStep> steps;
    EXPECT_TRUE(versionsOf(drive).PlanVersionChange(version, steps));
    QList<Change> changes;
    for (const VersionChangeStep &step : steps) {
        if (step.kind != VersionChangeStep::Kept)
            changes.append({step.kind, step.group, step.code, step.before, step.after});
    }
    return changes;
}

// Returns -1 for a parameter that the drive's present version lacks, which is how the tests
// recognise a dropped one.
int value(IItem *drive, const QString &group, const QString &code)
{
    return drive->GetDriveData()->GetPropertyGroup(group)->GetInt(code, -1);
}

// Writes the raw integer, so 500.00 Hz is passed as 50000. It adds nothing to the undo stack, and
// the tests can prepare a drive without disturbing the step count.
void setValue(IItem *drive, const QString &group, const QString &code, int newValue)
{
    drive->GetDriveData()->GetPropertyGroup(group)->SetInt(code, newValue);
}

// Empty when the drive has no model description, as happens when its stored version isn't
// installed and the offered move was refused.
QString versionOf(const IItem *drive)
{
    const IModelDescription *model = drive->GetDriveData()->GetModelInfo();
    return model ? model->GetVersion() : QString();
}

// The drive as the project file holds it: version, every value, every group item.
QByteArray storedForm(const IItem *drive)
{
    QByteArray bytes;
    EXPECT_EQ(CXMLSerializer::Store(bytes, drive), 1);
    return bytes;
}

// The only three parameters that K240 1.6 has and 1.5 lacks, with 1.6's defaults.
const QList<Change> kOnlyIn16 = {
    {VersionChangeStep::Added, kAccel, QStringLiteral("P2.04"), {}, QStringLiteral("40")},
    {VersionChangeStep::Added, QStringLiteral("Protection"), QStringLiteral("P3.07"), {}, QStringLiteral("0")},
    {VersionChangeStep::Added, QStringLiteral("Communication"), QStringLiteral("P5.06"), {}, QStringLiteral("5")},
};

class VersionMigrationTest : public ShellTest
{
};

TEST_F(VersionMigrationTest, K240MovesFrom16To15AndBackDroppingThenAddingItsThreeNewParameters)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    // 77 differs from the default 40, so the return to 1.6 shows whether the dropped value is
    // remembered. It isn't: the parameter comes back with 40.
    setValue(drive, kAccel, QStringLiteral("P2.04"), 77);
    // This parameter exists in both versions, and 5000 (50.00 Hz) lies within the range, so it
    // must survive both moves.
    setValue(drive, kBasic, QStringLiteral("P0.02"), 5000);
    EXPECT_EQ(versionsOf(drive).GetModelVersions(), QStringList({QStringLiteral("1.5"), QStringLiteral("1.6")}));

    const QList<Change> dropped = changesOf(drive, QStringLiteral("1.5"));
    EXPECT_EQ(dropped.size(), 3);
    for (const Change &added : kOnlyIn16) {
        // A dropped step carries the value the drive held. That is 77 for P2.04, while the other
        // two still hold 1.6's defaults, which kOnlyIn16 lists as after.
        const QString before = added.code == u"P2.04" ? QStringLiteral("77") : added.after;
        EXPECT_TRUE(dropped.contains(Change{VersionChangeStep::Dropped, added.group, added.code, before, {}}))
            << qPrintable(added.code);
    }
    ASSERT_TRUE(versionsOf(drive).ChangeVersion(QStringLiteral("1.5")));
    EXPECT_EQ(versionOf(drive), QStringLiteral("1.5"));
    EXPECT_FALSE(drive->GetDriveData()->GetPropertyGroup(kAccel)->GetNames().contains(QStringLiteral("P2.04")));
    EXPECT_EQ(value(drive, kBasic, QStringLiteral("P0.02")), 5000);

    // Comparing the lists directly also fixes the order of the added steps.
    EXPECT_EQ(changesOf(drive, QStringLiteral("1.6")), kOnlyIn16);
    ASSERT_TRUE(versionsOf(drive).ChangeVersion(QStringLiteral("1.6")));
    EXPECT_EQ(versionOf(drive), QStringLiteral("1.6"));
    EXPECT_EQ(value(drive, kAccel, QStringLiteral("P2.04")), 40);
    EXPECT_EQ(value(drive, kBasic, QStringLiteral("P0.02")), 5000);
}

TEST_F(VersionMigrationTest, ValuesOutsideTheNewRangeAreClampedToIt)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    // Maximum frequency: 40.00 to 400.00 Hz; start frequency: 0.01 to 10.00 Hz.
    setValue(drive, kBasic, QStringLiteral("P0.02"), 50000);
    // One value lies above the new range and one below it. 50000 comes down to the maximum 40000,
    // and 0 goes up to the minimum 1, which the plan shows as 0.01.
    setValue(drive, kBasic, QStringLiteral("P0.04"), 0);
    const QList<Change> changes = changesOf(drive, QStringLiteral("1.5"));
    EXPECT_TRUE(changes.contains(Change{VersionChangeStep::Clamped, kBasic, QStringLiteral("P0.02"),
                                        QStringLiteral("500.00"), QStringLiteral("400.00")}));
    EXPECT_TRUE(changes.contains(Change{VersionChangeStep::Clamped, kBasic, QStringLiteral("P0.04"),
                                        QStringLiteral("0.00"), QStringLiteral("0.01")}));
    ASSERT_TRUE(versionsOf(drive).ChangeVersion(QStringLiteral("1.5")));
    EXPECT_EQ(value(drive, kBasic, QStringLiteral("P0.02")), 40000);
    EXPECT_EQ(value(drive, kBasic, QStringLiteral("P0.04")), 1);
}

TEST_F(VersionMigrationTest, AVersionTheCatalogueLacksChangesNothing)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    const QByteArray before = storedForm(drive);
    // Shared by all the rounds, so the single check after the loop shows that no refused plan left
    // a step behind.
    QList<VersionChangeStep> steps;
    for (const QString &version : {QStringLiteral("9.9"), QStringLiteral("2.0"), QString()}) {
        EXPECT_FALSE(versionsOf(drive).PlanVersionChange(version, steps)) << qPrintable(version);
        EXPECT_FALSE(versionsOf(drive).ChangeVersion(version)) << qPrintable(version);
    }
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(storedForm(drive), before);
}

TEST_F(VersionMigrationTest, OtherGroupsMoveUnchangedAndTheGroupItemsStay)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    const QString settings = QString::fromUtf16(kConnectionSettingsGroup);
    setValue(drive, settings, QStringLiteral("Port"), 1502);
    // The names are compared as a list, so the group items must also keep their order.
    const QStringList groups = childNames(drive);
    ASSERT_TRUE(versionsOf(drive).ChangeVersion(QStringLiteral("1.5")));
    EXPECT_EQ(value(drive, settings, QStringLiteral("Port")), 1502);
    EXPECT_EQ(childNames(drive), groups);
}

namespace {
// A model file of model T whose groups each hold the values NAME0 and NAME1 (0 to 10).
void writeModelT(const QTemporaryDir &folder, const QString &version, const QStringList &groups)
{
    // The codes are the group's name with a digit added, so group A holds A0 and A1. Both start at
    // 0.
    QJsonArray groupArray;
    for (const QString &group : groups) {
        QJsonArray parameters;
        for (const QString &code : QStringList{group + u'0', group + u'1'})
            parameters.append(QJsonObject{{QStringLiteral("code"), code},
                                          {QStringLiteral("name"), QJsonObject{{QStringLiteral("en"), code}}},
                                          {QStringLiteral("default"), 0},
                                          {QStringLiteral("min"), 0},
                                          {QStringLiteral("max"), 10}});
        groupArray.append(QJsonObject{{QStringLiteral("name"), QJsonObject{{QStringLiteral("en"), group}}},
                                      {QStringLiteral("parameters"), parameters}});
    }
    const QJsonObject model{{QStringLiteral("format"), QStringLiteral("Velmora drive model")},
                            {QStringLiteral("formatVersion"), 1},
                            {QStringLiteral("model"), QStringLiteral("T")},
                            {QStringLiteral("version"), version},
                            {QStringLiteral("groups"), groupArray}};
    // The version is part of the file name, so two versions of the model can lie in one folder,
    // for example T_1.0.json and T_1.1.json.
    QFile file(folder.filePath(QStringLiteral("T_%1.json").arg(version)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when the QFile goes out of scope, so the text is fully written before a
    // catalogue loads the folder.
    file.write(QJsonDocument(model).toJson());
}
} // namespace

TEST(VersionMigrationPlanTest, EveryValueOfAGroupTheNewVersionLacksIsListedAsDropped)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Only 1.0 has group B, so the move to 1.1 loses that group as a whole.
    writeModelT(folder, QStringLiteral("1.0"), {QStringLiteral("A"), QStringLiteral("B")});
    writeModelT(folder, QStringLiteral("1.1"), {QStringLiteral("A")});
    CModelCatalog catalog;
    catalog.LoadFolder(folder.path());
    const CDriveModel *older = catalog.Find(QStringLiteral("T"), QStringLiteral("1.0"));
    const CDriveModel *newer = catalog.Find(QStringLiteral("T"), QStringLiteral("1.1"));
    ASSERT_TRUE(older && newer);
    // The plan is made from this plain state, without a drive item or the plug-in. The four values
    // all differ, so each dropped step can be traced to its parameter: B0 must report 3 and B1
    // must report 4. A0 and A1 exist in both versions and are filtered out as kept.
    const DriveState from{older,
                          QStringLiteral("T"),
                          QStringLiteral("1.0"),
                          {{QStringLiteral("A"), {{QStringLiteral("A0"), 1}, {QStringLiteral("A1"), 2}}},
                           {QStringLiteral("B"), {{QStringLiteral("B0"), 3}, {QStringLiteral("B1"), 4}}}}};
    QList<Change> changes;
    for (const VersionChangeStep &step : VersionMigration::Plan(from, *newer, catalog)) {
        if (step.kind != VersionChangeStep::Kept)
            changes.append({step.kind, step.group, step.code, step.before, step.after});
    }
    EXPECT_EQ(changes,
              (QList<Change>{
                  {VersionChangeStep::Dropped, QStringLiteral("B"), QStringLiteral("B0"), QStringLiteral("3"), {}},
                  {VersionChangeStep::Dropped, QStringLiteral("B"), QStringLiteral("B1"), QStringLiteral("4"), {}},
              }));
}

TEST_F(VersionMigrationTest, TheDriveMonitorShowsTheNewVersion)
{
    makeFrame();
    IItem *drive = addDrive(QStringLiteral("Pump"));
    shellProject->SetCurrentDrive(drive);
    const QDockWidget *pane = services->FindPane(QStringLiteral("Drive Monitor"));
    ASSERT_NE(pane, nullptr);
    // The label is looked up once and read again after the change. The pane therefore has to
    // update the label it already shows, without the drive being selected anew.
    const QLabel *version = pane->findChild<QLabel *>(QStringLiteral("version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("1.6"));
    ASSERT_TRUE(versionsOf(drive).ChangeVersion(QStringLiteral("1.5")));
    EXPECT_EQ(version->text(), QStringLiteral("1.5"));
}

// Host services that keep an undo history, as the main window does.
class HistoryServices : public CAppImpl
{
public:
    // Hands each step to a QUndoStack, which takes ownership and runs the step's redo during the
    // push. A pushed step is thus carried out at once.
    class StackHistory : public IUndoHistory
    {
    public:
        void Push(QUndoCommand *step) override { stack.push(step); }
        // Stays false even while the test calls undo or redo on the stack.
        bool IsReplaying() const override { return false; }
        QUndoStack stack;
    };

    IUndoHistory *GetUndoHistory() const override { return &m_history; }
    // The project the user edits, whose items' steps go onto the history.
    IItem *GetProjectItem() const override { return edited; }
    QUndoStack &Stack() { return m_history.stack; }

    // Null until the fixture's SetUp points it at the project.
    IItem *edited = nullptr;

private:
    // Mutable because the const getter hands out a pointer through which steps are pushed.
    mutable StackHistory m_history;
};

// The item command of the explorer, with the dialog answered by the test.
class VersionCommandTest : public VersionMigrationTest
{
protected:
    // The replacement services get the notifier, the project access, the tree and the edited
    // project first. Only then does the factory receive them, so the plug-in doesn't meet them
    // half set up.
    void SetUp() override
    {
        VersionMigrationTest::SetUp();
        if (HasFatalFailure())
            return;
        history.SetAppNotify(&notify);
        history.attach(static_cast<IProjectAccess *>(shellProject.get()));
        history.attach(static_cast<IProjectOperation *>(&tree));
        history.edited = project;
        factory->SetAppImpl(&history);
    }
    // The order matters here. The factory gets the fixture's own services back and the stack is
    // emptied while the library is still loaded, since the base TearDown unloads it. factory is
    // null when SetUp failed before finding it.
    void TearDown() override
    {
        if (factory)
            factory->SetAppImpl(services);
        // The steps' code lives in the library.
        history.Stack().clear();
        VersionMigrationTest::TearDown();
    }

    // Runs the drive's command; the dialog picks the version and is applied or cancelled.
    int runCommand(IItem *drive, const QString &version, bool apply)
    {
        // Set up before RunCommand, because the command blocks in its modal dialog until this
        // function closes it. The version is chosen first, so the rows and the summary recorded
        // next belong to the plan for that version.
        onModal<QDialog>([=, this](QDialog *dialog) {
            auto *versions = dialog->findChild<QComboBox *>(QStringLiteral("version"));
            versions->setCurrentIndex(versions->findText(version));
            const auto *plan = dialog->findChild<QTableWidget *>(QStringLiteral("plan"));
            shownCodes.clear();
            for (int row = 0; row < plan->rowCount(); ++row)
                shownCodes.append(plan->item(row, 2)->text());
            summary = dialog->findChild<QLabel *>(QStringLiteral("summary"))->text();
            apply ? dialog->accept() : dialog->reject();
        });
        IItem_UI_Handler *handler = CINV_Item_Factory::GetInstance().GetUIHandler(drive->GetTypeKey());
        // The tests see 1 for an applied move and 0 for a cancelled one; -1 means that no handler
        // is registered for the item's type.
        return handler ? handler->RunCommand(drive) : -1;
    }

    HistoryServices history;
    // The codes in the plan table of the latest run, in row order.
    QStringList shownCodes;
    QString summary;
};

TEST_F(VersionCommandTest, TheCommandIsOfferedWhereTheModelHasAnotherVersion)
{
    // K240 has versions 1.5 and 1.6, so there is somewhere to move to. The S100 drive reports no
    // command.
    EXPECT_EQ(addDrive(QStringLiteral("Pump"))->HasCommand(), 1);
    EXPECT_FALSE(addDrive(QStringLiteral("Pump"))->GetCommandText().isEmpty());
    EXPECT_EQ(addDrive(QStringLiteral("Fan"), QStringLiteral("S100"), QStringLiteral("1.0"))->HasCommand(), 0);
}

TEST_F(VersionCommandTest, AnAppliedMoveIsOneStepWhoseUndoRestoresEveryValue)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    // The two values cover both kinds of loss: 77 belongs to a parameter that 1.5 drops, and 50000
    // exceeds the range and is clamped to 40000.
    setValue(drive, kAccel, QStringLiteral("P2.04"), 77);
    setValue(drive, kBasic, QStringLiteral("P0.02"), 50000);
    const QByteArray before = storedForm(drive);

    QList<VersionChangeStep> steps;
    // Planned before the command runs, because afterwards the drive is already at 1.5 and the same
    // plan could no longer be made from it.
    ASSERT_TRUE(versionsOf(drive).PlanVersionChange(QStringLiteral("1.5"), steps));

    ASSERT_EQ(runCommand(drive, QStringLiteral("1.5"), true), 1);
    // Every parameter but the maker group's (not in maker mode), the changes first.
    const auto maker = [](const VersionChangeStep &step) { return step.code.startsWith(u"P9."); };
    EXPECT_EQ(shownCodes.size(), steps.size() - std::count_if(steps.begin(), steps.end(), maker));
    // Three dropped parameters and one clamped make four changes. They are sorted because the test
    // asks only that they come first, not in which order.
    QStringList changed = shownCodes.mid(0, 4);
    changed.sort();
    EXPECT_EQ(changed, QStringList({QStringLiteral("P0.02"), QStringLiteral("P2.04"), QStringLiteral("P3.07"),
                                    QStringLiteral("P5.06")}));
    EXPECT_FALSE(summary.isEmpty());
    ASSERT_EQ(history.Stack().count(), 1);
    EXPECT_FALSE(history.Stack().text(0).isEmpty());
    EXPECT_EQ(versionOf(drive), QStringLiteral("1.5"));
    EXPECT_EQ(value(drive, kBasic, QStringLiteral("P0.02")), 40000);
    // Kept so that the redo can be held against the exact result of the first run.
    const QByteArray after = storedForm(drive);
    EXPECT_GE(notify.count, 1);

    // The undo has to bring back the version, the dropped 77 and the 50000 from before the clamp.
    // The last is covered by comparing the stored form.
    history.Stack().undo();
    EXPECT_EQ(versionOf(drive), QStringLiteral("1.6"));
    EXPECT_EQ(value(drive, kAccel, QStringLiteral("P2.04")), 77);
    EXPECT_EQ(storedForm(drive), before);
    history.Stack().redo();
    EXPECT_EQ(storedForm(drive), after);
}

TEST_F(VersionCommandTest, TheMakerGroupIsListedOnlyInMakerMode)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    for (const bool makerMode : {false, true}) {
        SCOPED_TRACE(makerMode);
        history.SetMakerMode(makerMode);
        // The dialog is cancelled in both rounds, so the drive stays at 1.6 and the second round
        // plans the same move. Only the listing of P9.00 may differ between them.
        EXPECT_EQ(runCommand(drive, QStringLiteral("1.5"), false), 0);
        EXPECT_TRUE(shownCodes.contains(QStringLiteral("P2.04")));
        EXPECT_EQ(shownCodes.contains(QStringLiteral("P9.00")), makerMode);
    }
    history.SetMakerMode(false);
}

TEST_F(VersionCommandTest, CancelChangesNothing)
{
    IItem *drive = addDrive(QStringLiteral("Pump"));
    const QByteArray before = storedForm(drive);
    EXPECT_EQ(runCommand(drive, QStringLiteral("1.5"), false), 0);
    // Shows that the dialog did come up with a plan, so the unchanged drive below is the result of
    // cancelling and not of a command that never ran.
    EXPECT_TRUE(shownCodes.contains(QStringLiteral("P2.04")));
    EXPECT_EQ(history.Stack().count(), 0);
    EXPECT_EQ(storedForm(drive), before);
    EXPECT_EQ(notify.count, 0);
}

// A project file whose drive has a version that is not installed.
class NotInstalledVersionTest : public VersionMigrationTest
{
protected:
    QString writeProject(const QString &version)
    {
        // The project is first built with an installed version, so its parameters are complete,
        // and the version is exchanged afterwards in the stored text. Only the root is handed to
        // keep; the project and the drive are added below it.
        IItem *root = keep(creator->CreateRoot(QStringLiteral("Line")));
        IItem *line = creator->CreateProject({QStringLiteral("Line"), {}, {}, {}, {}});
        root->AddChild(line);
        IItem *pump = creator->CreateDrive(QStringLiteral("Pump"), QStringLiteral("K240"), QStringLiteral("1.6"));
        line->AddChild(pump);
        // A value other than the default 40 shows later whether the stored one came through.
        setValue(pump, kAccel, QStringLiteral("P2.04"), 77);
        QByteArray xml;
        EXPECT_EQ(CXMLSerializer::Store(xml, root), 1);
        const QByteArray stored = "<value name=\"version\" value=\"1.6\" />";
        // The exchange is a plain text replacement and would silently do nothing if the serializer
        // wrote this element differently.
        EXPECT_TRUE(xml.contains(stored));
        // The inner replacement works on a copy, since replace changes the array it is called on
        // and stored is still needed as the search text.
        xml.replace(stored, QByteArray(stored).replace("1.6", version.toUtf8()));
        CWorkspaceFile container;
        container.SetEntryData(QStringLiteral("contents"), xml);
        // The name is the same for each call, so a test that writes several projects uses them one
        // after another.
        const QString path = m_dir.filePath(QStringLiteral("line.vmproj"));
        EXPECT_EQ(container.Save(path), 1);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(NotInstalledVersionTest, OpeningOffersTheNearestInstalledVersion)
{
    // 1.7 lies above the installed versions and leads to 1.6, while 1.4 lies below them and leads
    // to 1.5. The last case refuses the offer.
    const struct
    {
        const char *stored;
        const char *offered;
        int answer;
        int p204; // the value of the parameter that only 1.6 has; -1: dropped
    } cases[] = {
        {"1.7", "1.6", IPromptService::IdYes, 77},
        {"1.4", "1.5", IPromptService::IdYes, -1},
        {"1.7", "1.6", IPromptService::IdNo, 77},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const QString path = writeProject(QString::fromUtf8(c.stored));
        // Cleared for each case so that the message count covers one opening. The answer is queued
        // beforehand because the question comes up inside Open.
        prompts.clear();
        prompts.queueAnswer(c.answer);
        CINV_Project opened(ProjectLinks::FromFactory(factory, {}));
        ASSERT_EQ(opened.Open(path, 0), 1);
        ASSERT_EQ(prompts.messageTexts().size(), 1);
        const QString question = prompts.messageTexts().first();
        EXPECT_TRUE(question.contains(QStringLiteral("Pump")));
        EXPECT_TRUE(question.contains(QString::fromUtf8(c.offered))) << qPrintable(question);
        IItem *drive = child(opened.GetProjectItem(), QStringLiteral("Pump"));
        ASSERT_NE(drive, nullptr);
        const bool applied = c.answer == IPromptService::IdYes;
        // After a refusal the drive has no model description, so the version read from it is
        // empty, yet its stored form still names 1.7.
        EXPECT_EQ(versionOf(drive), applied ? QString::fromUtf8(c.offered) : QString());
        // The search text ends right after the version's last digit, so it doesn't depend on how
        // the element is closed.
        const QByteArray version = "<value name=\"version\" value=\"" + QByteArray(applied ? c.offered : c.stored);
        EXPECT_TRUE(storedForm(drive).contains(version));
        // After a refusal the 77 is still there although no installed model describes the drive.
        // After the move to 1.5 the parameter is gone and -1 comes back.
        EXPECT_EQ(value(drive, kAccel, QStringLiteral("P2.04")), c.p204);
        opened.Close();
    }
}

TEST_F(NotInstalledVersionTest, TheQuestionListsWhatTheMoveDrops)
{
    // 1.4 leads to the offer of 1.5, which lacks three parameters that the stored drive holds. No
    // answer is queued, because this test looks only at the question's text.
    const QString path = writeProject(QStringLiteral("1.4"));
    CINV_Project opened(ProjectLinks::FromFactory(factory, {}));
    ASSERT_EQ(opened.Open(path, 0), 1);
    ASSERT_EQ(prompts.messageTexts().size(), 1);
    const QString question = prompts.messageTexts().first();
    // A single question must name all three codes, so the user sees the whole loss before
    // answering.
    for (const Change &change : kOnlyIn16)
        EXPECT_TRUE(question.contains(change.code)) << qPrintable(question);
    opened.Close();
}

} // namespace
