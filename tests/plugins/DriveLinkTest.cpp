#include "VelmoraCoreFixture.h"
#include "support/ShellStandIns.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include "link/ConnectionSettings.h"

#include "host/AppImpl.h"
#include "host/Contract.h"
#include "host/DriveCommands.h"
#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "host/IObserverEvent.h"
#include "pellux/IItem.h"
#include "pellux/ObjectHandlerFactory.h"
#include "project/INV_Project.h"
#include "resource.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <map>
#include <string>

// The commands are numbered in two places, and a difference would send a menu choice to the wrong
// action, so it stops the build here.
static_assert(DriveCommands::kConnect == ID_DRIVE_CONNECT && DriveCommands::kDisconnect == ID_DRIVE_DISCONNECT
              && DriveCommands::kRead == ID_DRIVE_READ && DriveCommands::kWrite == ID_DRIVE_WRITE
              && DriveCommands::kSettings == ID_DRIVE_CONNECTION_SETTINGS);

namespace {
// The integer counts hundredths: 5000 appears in the write question as 50.00.
const QString kFrequency = QStringLiteral("P0.01"); // Basic group, 0 to 40000, default 0
const QString kBasic = QStringLiteral("Basic");
// First number of a read in the simulator's trace, as in "request 3 257 1".
constexpr int kReadHolding = 3;

void pressEscapeLater(QWidget &target, int ms)
{
    // The timer fires only while events are processed, so the key arrives during a blocking call
    // only if that call keeps the event loop turning. With the target as context, nothing fires
    // once the widget is gone.
    QTimer::singleShot(ms, &target, [&target] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &press);
    });
}
} // namespace

class DriveLinkTest : public VelmoraCoreTest
{
protected:
    IDriveData &dataOf(IItem *drive) { return *drive->GetDriveData(); }
    IPropertyGroup &basic(IItem *drive) { return *dataOf(drive).GetPropertyGroup(kBasic); }
    // -1 lies outside the parameter's range, so it can't be mistaken for a frequency.
    int frequency(IItem *drive) { return basic(drive).GetInt(kFrequency, -1); }
    // A second drive item that reads what the simulator holds now.
    int frequencyOnDrive(const DriveSimulator &sim)
    {
        // A fresh item has never held the value under test, so what it returns must have come over
        // the connection.
        IItem *reader = makeDrive(QStringLiteral("Reader"));
        sim.Aim(dataOf(reader));
        EXPECT_EQ(dataOf(reader).Connect(1), 1);
        EXPECT_EQ(dataOf(reader).ReadAll(0), 1);
        dataOf(reader).Disconnect();
        return frequency(reader);
    }
    // Empty unless exactly one prompt was shown, so a check on its text also fails when there were
    // none or several.
    QString onlyMessage() { return prompts.shown().size() == 1 ? prompts.shown().at(0).text : QString(); }
};

struct ModelCase
{
    const char *model;
    const char *version;
};

class DetectTest : public DriveLinkTest, public ::testing::WithParamInterface<ModelCase>
{
};

TEST_P(DetectTest, TellsTheModelAndVersionOfTheConnectedDrive)
{
    const QString model = QString::fromLatin1(GetParam().model);
    const QString version = QString::fromLatin1(GetParam().version);
    DriveSimulator sim({QStringLiteral("--model"), model, QStringLiteral("--version"), version});
    ASSERT_NE(sim.Port(), 0);
    IItem *probe = makeDrive(QStringLiteral("Probe"));
    sim.Aim(dataOf(probe));
    // Both start empty, so a match can only come from what DetectDrive fills in.
    QString foundModel, foundVersion;
    EXPECT_EQ(dataOf(probe).DetectDrive(foundModel, foundVersion), 1);
    EXPECT_EQ(foundModel, model);
    EXPECT_EQ(foundVersion, version);
    // Detection leaves no connection behind.
    EXPECT_EQ(dataOf(probe).GetComm()->GetState(), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, DetectTest,
                         ::testing::Values(ModelCase{"K240", "1.5"}, ModelCase{"K280", "2.1"},
                                           ModelCase{"S100", "1.0"}),
                         [](const auto &info) { return std::string(info.param.model) + '_' + info.param.version[0]; });

TEST_F(DriveLinkTest, ConnectGoesOnlineAndDisconnectOffline)
{
    DriveSimulator sim;
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    sim.Aim(dataOf(drive));
    NotifyStandIn client;
    dataOf(drive).GetComm()->AddNotifyClient(&client);
    EXPECT_FALSE(drive->HandlesCommand(DriveCommands::kRead));

    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    EXPECT_EQ(dataOf(drive).GetComm()->GetState(), 1);
    EXPECT_EQ(client.stateChanges, 1);
    EXPECT_NE(drive->GetLabel(), drive->GetName());
    EXPECT_TRUE(drive->GetLabel().contains(QStringLiteral("Pump")));
    EXPECT_FALSE(drive->HandlesCommand(DriveCommands::kConnect));
    EXPECT_TRUE(drive->HandlesCommand(DriveCommands::kWrite));
    // The device was checked in the drive's version: no move to another one.
    EXPECT_EQ(drive->HasCommand(), 0);

    EXPECT_TRUE(drive->OnCommand(DriveCommands::kDisconnect));
    EXPECT_EQ(dataOf(drive).GetComm()->GetState(), 0);
    EXPECT_EQ(client.stateChanges, 2);
    EXPECT_EQ(drive->GetLabel(), drive->GetName());
    EXPECT_EQ(drive->HasCommand(), 1);
    EXPECT_EQ(dataOf(drive).Disconnect(), 0);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// A drive whose model file says it tells nothing of itself goes online only
// when the user confirms the model; then it is read as any other.
TEST_F(DriveLinkTest, ADriveThatTellsNothingGoesOnlineWhenTheUserConfirmsItsModel)
{
    const QString path = TestEnvironment::installUserModel(QStringLiteral("MUTE_1.0.json"));
    ASSERT_FALSE(path.isEmpty());
    DriveSimulator sim({QStringLiteral("--model-file"), path});
    IItem *drive = makeDrive(QStringLiteral("Mute"), QStringLiteral("MUTE"), QStringLiteral("1.0"));
    ASSERT_NE(dataOf(drive).GetModelInfo(), nullptr);
    sim.Aim(dataOf(drive));
    basic(drive).SetInt(QStringLiteral("M0"), 0);

    prompts.queueAnswer(IPromptService::IdNo);
    EXPECT_EQ(dataOf(drive).Connect(1), 0);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().at(0).icon, IPromptService::Question);
    EXPECT_TRUE(prompts.shown().at(0).text.contains(QStringLiteral("MUTE 1.0"))) << qPrintable(onlyMessage());
    EXPECT_EQ(dataOf(drive).GetComm()->GetState(), 0);

    prompts.clear();
    prompts.queueAnswer(IPromptService::IdYes);
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    EXPECT_EQ(dataOf(drive).GetComm()->GetState(), 1);
    ASSERT_EQ(dataOf(drive).ReadAll(0), 1);
    EXPECT_EQ(basic(drive).GetInt(QStringLiteral("M0"), 0), -7);
    dataOf(drive).Disconnect();
    QFile::remove(path);
}

// The status bar's progress events, in order, as "type:value".
class ProgressRecorder : public ISubjectEvent
{
public:
    void OnEvent(IObserverEvent *event) override
    {
        auto *pair = dynamic_cast<CPairEvent *>(event);
        if (pair && event->GetName() == QStringView(Events::kStatusBar)
            && (pair->m_pData->type == 6 || pair->m_pData->type == 7))
            events.append(QStringLiteral("%1:%2").arg(pair->m_pData->type).arg(pair->m_pData->value));
    }
    QStringList events;
};

// A host name and an IPv6 address reach the drive as the typed text.
TEST_F(DriveLinkTest, AHostNameOrAnIpv6AddressReachesTheDrive)
{
    struct HostCase
    {
        const char *host;
        const char *listensOn;
    };
    for (const HostCase &hostCase : {HostCase{"localhost", "127.0.0.1"}, HostCase{"::1", "::1"}}) {
        const char *host = hostCase.host;
        SCOPED_TRACE(host);
        const QHostAddress listensOn(QString::fromLatin1(hostCase.listensOn));
        // Some containers have no IPv6 loopback; the parsing is pinned by the settings' tests.
        if (QTcpServer probe; !probe.listen(listensOn, 0))
            continue;
        DriveSimulator sim({QStringLiteral("--host"), listensOn.toString()});
        ASSERT_TRUE(sim.Serving());
        IItem *drive = makeDrive(QStringLiteral("Pump"));
        sim.Aim(dataOf(drive));
        IPropertyGroup &group = *dataOf(drive).GetPropertyGroup(ConnectionSettings::kGroupName);
        ConnectionSettings settings = ConnectionSettings::FromGroup(&group, {});
        settings.host = QString::fromLatin1(host);
        settings.Store(group);

        ASSERT_EQ(dataOf(drive).Connect(1), 1);
        EXPECT_EQ(dataOf(drive).ReadAll(0), 1);
        dataOf(drive).Disconnect();
        EXPECT_TRUE(prompts.shown().isEmpty());
    }
}

TEST_F(DriveLinkTest, AReadEndsByTakingItsProgressBarAway)
{
    DriveSimulator sim;
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    sim.Aim(dataOf(drive));
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    ProgressRecorder progress;
    manager.GetAppImpl()->RegisterObserver(QStringLiteral("Test::Progress"), &progress);
    ASSERT_EQ(dataOf(drive).ReadAll(0), 1);
    manager.GetAppImpl()->UnregisterObserver(QStringLiteral("Test::Progress"));
    ASSERT_GE(progress.events.size(), 3);
    EXPECT_TRUE(progress.events.first().startsWith(QStringLiteral("6:"))) << qPrintable(progress.events.join(u' '));
    EXPECT_EQ(progress.events.last(), QStringLiteral("6:0"));
}

TEST_F(DriveLinkTest, FullReadTakesEveryValueInTheFewestRequests)
{
    DriveSimulator sim({QStringLiteral("--trace")});
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    IItem *defaults = makeDrive(QStringLiteral("Pump"));
    sim.Aim(dataOf(drive));
    basic(drive).SetInt(kFrequency, 1234);
    NotifyStandIn client;
    dataOf(drive).GetComm()->AddNotifyClient(&client);
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    const qsizetype before = sim.Requests().size();

    ASSERT_EQ(dataOf(drive).ReadAll(0), 1);
    EXPECT_EQ(drive->IsEqual(defaults), 1);
    EXPECT_EQ(client.changed.size(), 1);
    // K240 1.6: one block a group (group n from register 256 n), the maker group too.
    const QStringList blocks = {QStringLiteral("256 8"),  QStringLiteral("512 8"),  QStringLiteral("768 8"),
                                QStringLiteral("1024 9"), QStringLiteral("1280 8"), QStringLiteral("1536 8"),
                                QStringLiteral("1792 6")};
    QStringList expected;
    for (const QString &block : blocks)
        expected.append(QStringLiteral("request %1 %2").arg(kReadHolding).arg(block));
    EXPECT_EQ(sim.Requests().mid(before), expected);
}

TEST_F(DriveLinkTest, WriteConfirmsTheChangesAndReadsThemBack)
{
    DriveSimulator sim({QStringLiteral("--trace")});
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    sim.Aim(dataOf(drive));
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    basic(drive).SetInt(kFrequency, 5000);

    prompts.clear();
    prompts.queueAnswer(IPromptService::IdYes);
    EXPECT_TRUE(drive->OnCommand(DriveCommands::kWrite));
    ASSERT_EQ(prompts.shown().size(), 2);
    const QString question = prompts.shown().at(0).text;
    EXPECT_TRUE(question.contains(kFrequency)) << qPrintable(question);
    EXPECT_TRUE(question.contains(QStringLiteral("Command frequency: 0.00 -> 50.00"))) << qPrintable(question);
    // Only the changed value is listed.
    EXPECT_FALSE(question.contains(QStringLiteral("P0.02")));
    // A single value is named so.
    EXPECT_TRUE(question.startsWith(QStringLiteral("Write 1 value of Pump into the drive?"))) << qPrintable(question);
    EXPECT_EQ(prompts.shown().at(1).text, QStringLiteral("Pump: 1 value written and confirmed by reading it back."));
    EXPECT_EQ(prompts.shown().at(1).icon, IPromptService::Information);
    // One write of the changed value (a single register), then its read-back.
    const QStringList requests = sim.Requests();
    EXPECT_TRUE(requests.contains(QStringLiteral("request 6 257 5000")));
    EXPECT_TRUE(requests.contains(QStringLiteral("request 3 257 1")));
    EXPECT_EQ(frequencyOnDrive(sim), 5000);
}

TEST_F(DriveLinkTest, WriteAnsweredNoLeavesTheDriveAsItWas)
{
    DriveSimulator sim;
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    sim.Aim(dataOf(drive));
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    basic(drive).SetInt(kFrequency, 5000);
    prompts.queueAnswer(IPromptService::IdNo);
    drive->OnCommand(DriveCommands::kWrite);
    EXPECT_EQ(frequencyOnDrive(sim), 0);

    // With nothing to change nothing is asked.
    basic(drive).SetInt(kFrequency, 0);
    // Drops the question answered with no. The item now holds 0 like the drive, so a single
    // information prompt must appear in place of a question.
    prompts.clear();
    drive->OnCommand(DriveCommands::kWrite);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().at(0).icon, IPromptService::Information);
}

struct UnfitCase
{
    const char *name;
    const char *code;
    int value;
    const char *line;
};

class UnfitWriteTest : public DriveLinkTest, public ::testing::WithParamInterface<UnfitCase>
{
};

// Values a project can hold (from a file, say) that the drive cannot: out of
// the model's range, or too wide for one register, which would be cut.
TEST_P(UnfitWriteTest, NothingIsSentAndTheValueIsListed)
{
    DriveSimulator sim({QStringLiteral("--trace")});
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    sim.Aim(dataOf(drive));
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    const QString code = QString::fromLatin1(GetParam().code);
    dataOf(drive)
        .GetPropertyGroup(code.startsWith(u"P5") ? QStringLiteral("Communication") : kBasic)
        ->SetInt(code, GetParam().value);
    basic(drive).SetInt(QStringLiteral("P0.02"), 5000);
    prompts.clear();
    prompts.queueAnswer(IPromptService::IdYes);
    drive->OnCommand(DriveCommands::kWrite);
    ASSERT_EQ(prompts.shown().size(), 1) << "no question is asked for a write that cannot be done";
    const CScriptedPromptService::Shown report = prompts.shown().at(0);
    EXPECT_EQ(report.icon, IPromptService::Warning);
    EXPECT_TRUE(report.text.contains(QString::fromUtf8(GetParam().line))) << qPrintable(report.text);
    EXPECT_TRUE(report.text.contains(QStringLiteral("nothing was written"))) << qPrintable(report.text);
    for (const QString &request : sim.Requests())
        EXPECT_FALSE(request.startsWith(u"request 6 ") || request.startsWith(u"request 16 ")) << qPrintable(request);
}

INSTANTIATE_TEST_SUITE_P(
    Values, UnfitWriteTest,
    ::testing::Values(UnfitCase{"above_range", "P0.01", 40001,
                                "P0.01 Command frequency: 400.01 (the drive takes 0.00 to 400.00)"},
                      UnfitCase{"beyond_one_register", "P0.01", 70536, "P0.01 Command frequency: 705.36"},
                      UnfitCase{"below_range", "P0.01", -1, "P0.01 Command frequency: -0.01"},
                      UnfitCase{"two_registers_above_range", "P5.02", 5000000, "P5.02"}),
    [](const auto &info) { return std::string(info.param.name); });

// The arguments start the simulator, closedPort sends the drive elsewhere, and expected is a part
// of the one message that must appear.
struct FailureCase
{
    const char *name;
    QStringList arguments;
    bool closedPort;
    const char *expected;
};

class ConnectFailureTest : public DriveLinkTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ConnectFailureTest, StaysOfflineWithAMessage)
{
    DriveSimulator sim(GetParam().arguments);
    ASSERT_NE(sim.Port(), 0);
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    sim.Aim(dataOf(drive), 300);
    if (GetParam().closedPort)
        dataOf(drive)
            .GetPropertyGroup(QString::fromUtf16(kConnectionSettingsGroup))
            ->SetInt(QStringLiteral("Port"), DriveSimulator::ClosedPort());
    prompts.clear();
    EXPECT_EQ(dataOf(drive).Connect(1), 0);
    EXPECT_EQ(dataOf(drive).GetComm()->GetState(), 0);
    EXPECT_TRUE(onlyMessage().contains(QString::fromUtf8(GetParam().expected))) << qPrintable(onlyMessage());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ConnectFailureTest,
    ::testing::Values(FailureCase{"refused", {}, true, "refused"},
                      FailureCase{"time_out", {QStringLiteral("--delay"), QStringLiteral("2000")}, false, "in time"},
                      FailureCase{"other_model",
                                  {QStringLiteral("--model"), QStringLiteral("K280"), QStringLiteral("--version"),
                                   QStringLiteral("2.0")},
                                  false,
                                  "K280 2.0"}),
    [](const auto &info) { return std::string(info.param.name); });

// The result is what ReadAll returns: 1 when the lost reply is made good, 0 when it is not.
struct DropCase
{
    const char *name;
    int retries;
    int result;
};

class DroppedReplyTest : public DriveLinkTest, public ::testing::WithParamInterface<DropCase>
{
};

// Reply 1 answers the identification of Connect, 2 the first block, 3 is lost.
TEST_P(DroppedReplyTest, ARetryRecoversAndWithoutOneTheProjectKeepsItsValues)
{
    DriveSimulator sim({QStringLiteral("--drop-replies"), QStringLiteral("3")});
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    sim.Aim(dataOf(drive), 300, GetParam().retries);
    basic(drive).SetInt(kFrequency, 1234);
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    prompts.clear();
    EXPECT_EQ(dataOf(drive).ReadAll(0), GetParam().result);
    // A failed read keeps 1234 although one block was already answered, so a read is taken over as
    // a whole or not at all. With one retry the drive's 0 replaces it.
    EXPECT_EQ(frequency(drive), GetParam().result ? 0 : 1234);
    EXPECT_EQ(prompts.shown().size(), GetParam().result ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Retries, DroppedReplyTest,
                         ::testing::Values(DropCase{"no_retry", 0, 0}, DropCase{"one_retry", 1, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// The compare dialog takes an online drive's values this way: a lost read
// gives no copy, never a copy of the stored values passed off as the drive's.
TEST_F(DriveLinkTest, ACopyFromAnOnlineDriveWhoseReadIsLostFails)
{
    DriveSimulator sim({QStringLiteral("--drop-replies"), QStringLiteral("2")});
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    IItem *copy = makeDrive(QStringLiteral("Copy"));
    sim.Aim(dataOf(drive), 300);
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    prompts.clear();
    EXPECT_EQ(dataOf(drive).CopyValuesTo(&dataOf(copy)), 0);
    EXPECT_TRUE(onlyMessage().contains(QStringLiteral("reading the drive failed"))) << qPrintable(onlyMessage());
}

// Qt's client takes a well-formed reply of fewer registers than asked for.
TEST_F(DriveLinkTest, AReplyOneRegisterShortIsAFaultAndTheProjectKeepsItsValues)
{
    DriveSimulator sim({QStringLiteral("--short-replies"), QStringLiteral("2")});
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    sim.Aim(dataOf(drive));
    basic(drive).SetInt(kFrequency, 1234);
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    prompts.clear();
    EXPECT_EQ(dataOf(drive).ReadAll(0), 0);
    EXPECT_EQ(frequency(drive), 1234);
    EXPECT_TRUE(onlyMessage().contains(QStringLiteral("did not match the request"))) << qPrintable(onlyMessage());
}

TEST_F(DriveLinkTest, EscapeCancelsALongReadAndTheProjectKeepsItsValues)
{
    DriveSimulator sim({QStringLiteral("--delay"), QStringLiteral("400")});
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    // The limit of 5000 is well above the 400 of each reply, so the read can't end by running out
    // of time and only the key can stop it.
    sim.Aim(dataOf(drive), 5000);
    basic(drive).SetInt(kFrequency, 1234);
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    QWidget window;
    prompts.clear();
    // Set before ReadAll because that call returns only when the read is over. At 100 ms the first
    // reply, due after 400, is still awaited.
    pressEscapeLater(window, 100);
    EXPECT_EQ(dataOf(drive).ReadAll(0), 0);
    EXPECT_EQ(frequency(drive), 1234);
    EXPECT_TRUE(onlyMessage().contains(QStringLiteral("cancelled"))) << qPrintable(onlyMessage());
    // The connection stays usable.
    EXPECT_EQ(dataOf(drive).GetComm()->GetState(), 1);
}

TEST_F(DriveLinkTest, ALostConnectionTakesTheDriveOffline)
{
    auto sim = std::make_unique<DriveSimulator>();
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    sim->Aim(dataOf(drive));
    NotifyStandIn client;
    dataOf(drive).GetComm()->AddNotifyClient(&client);
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    sim.reset();
    EXPECT_TRUE(QTest::qWaitFor([&client] { return client.stateChanges == 2; }, 20000));
    EXPECT_EQ(dataOf(drive).GetComm()->GetState(), 0);
    EXPECT_EQ(drive->GetLabel(), drive->GetName());
    prompts.clear();
    EXPECT_EQ(dataOf(drive).ReadAll(0), 0);
    EXPECT_TRUE(onlyMessage().contains(QStringLiteral("not connected"))) << qPrintable(onlyMessage());
}

TEST_F(DriveLinkTest, TheSimulatorActsAsADriveOfAProjectFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("plant.vmproj"));
    {
        // The inner block ends the project before the simulator opens its saved file.
        CINV_Project project(ProjectLinks::FromFactory(factory, {}));
        ASSERT_EQ(project.Create({QStringLiteral("Plant"), file, QStringLiteral("Pump"), QStringLiteral("K240"),
                                  QStringLiteral("1.6")}),
                  1);
        // The project already has a drive named Pump, so the simulator must pick this one by name
        // to return 2500.
        IItem *fan = project.GetItemCreator()->CreateDrive(QStringLiteral("Fan"), QStringLiteral("K280"),
                                                           QStringLiteral("2.0"));
        ASSERT_NE(fan, nullptr);
        project.GetProjectItem()->AddChild(fan);
        fan->GetDriveData()->GetPropertyGroup(kBasic)->SetInt(kFrequency, 2500);
        ASSERT_EQ(project.Save(), 1);
    }
    DriveSimulator sim({QStringLiteral("--project"), file, QStringLiteral("--drive"), QStringLiteral("Fan")});
    ASSERT_NE(sim.Port(), 0);
    // Model and version match Fan, since Connect turns down a device of another model.
    IItem *drive = makeDrive(QStringLiteral("Copy"), QStringLiteral("K280"), QStringLiteral("2.0"));
    sim.Aim(dataOf(drive));
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    ASSERT_EQ(dataOf(drive).ReadAll(0), 1);
    EXPECT_EQ(frequency(drive), 2500);
}

namespace {
// Group, code and value, in a form that a failed comparison prints readably.
using DriveValues = std::map<std::string, std::map<std::string, int>>;

// Every group of the model K280 2.0, the hidden maker group too.
const QStringList kK280Groups = {
    QStringLiteral("Basic"),      QStringLiteral("Motor"),        QStringLiteral("Acceleration/Deceleration"),
    QStringLiteral("Protection"), QStringLiteral("Input/Output"), QStringLiteral("Communication"),
    QStringLiteral("Maker")};

DriveValues valuesOf(IItem &drive)
{
    DriveValues values;
    for (const QString &group : kK280Groups) {
        const IPropertyGroup *stored = drive.GetDriveData()->GetPropertyGroup(group);
        for (const QString &code : stored->GetNames())
            values[group.toStdString()][code.toStdString()] = stored->GetInt(code, 0);
    }
    return values;
}
} // namespace

TEST_F(DriveLinkTest, AProjectsDriveAndItsDumpGiveTheSimulatorTheSameValues)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("plant.vmproj"));
    const QString dump = folder.filePath(QStringLiteral("fan.dump"));
    DriveValues inProject;
    {
        CINV_Project project(ProjectLinks::FromFactory(factory, {}));
        ASSERT_EQ(project.Create({QStringLiteral("Plant"), file, QStringLiteral("Pump"), QStringLiteral("K240"),
                                  QStringLiteral("1.6")}),
                  1);
        IItem *fan = project.GetItemCreator()->CreateDrive(QStringLiteral("Fan"), QStringLiteral("K280"),
                                                           QStringLiteral("2.0"));
        ASSERT_NE(fan, nullptr);
        project.GetProjectItem()->AddChild(fan);
        IDriveData &data = *fan->GetDriveData();
        data.GetPropertyGroup(kBasic)->SetInt(kFrequency, 2500);
        data.GetPropertyGroup(QStringLiteral("Motor"))->SetInt(QStringLiteral("P1.00"), 2200);
        // The maker group has no item outside maker mode, but the drive holds its values.
        data.GetPropertyGroup(QStringLiteral("Maker"))->SetInt(QStringLiteral("P9.00"), 1100);
        ASSERT_EQ(project.Save(), 1);
        ASSERT_EQ(CObjectHandlerFactory::GetInstance().DoProcess(QString::fromUtf16(kDriveObjectHandler),
                                                                 QString::fromUtf16(ObjectRequest::kDump), fan, dump,
                                                                 0),
                  1);
        inProject = valuesOf(*fan);
    }
    const auto readFrom = [this](const QStringList &arguments) {
        const DriveSimulator sim(arguments);
        EXPECT_NE(sim.Port(), 0);
        IItem *reader = makeDrive(QStringLiteral("Reader"), QStringLiteral("K280"), QStringLiteral("2.0"));
        sim.Aim(dataOf(reader));
        EXPECT_EQ(dataOf(reader).Connect(1), 1);
        EXPECT_EQ(dataOf(reader).ReadAll(0), 1);
        dataOf(reader).Disconnect();
        return valuesOf(*reader);
    };
    const DriveValues fromProject = readFrom(
        {QStringLiteral("--project"), file, QStringLiteral("--drive"), QStringLiteral("Fan")});
    const DriveValues fromDump = readFrom({QStringLiteral("--dump"), dump});
    EXPECT_EQ(fromProject.at("Maker").at("P9.00"), 1100);
    EXPECT_EQ(fromProject, inProject);
    EXPECT_EQ(fromDump, inProject);
}
