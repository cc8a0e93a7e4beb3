// The drive link against drives and faults that are not our simulator's:
// pymodbus and libmodbus servers, a proxy that spoils replies, and Modbus
// RTU on pseudo-terminal pairs.
#include "VelmoraCoreFixture.h"
#include "link/ConnectionSettings.h"
#include "link/DriveTransfer.h"
#include "link/ModbusClient.h"
#include "link/PtyPair.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include "torvane-drive-sim/DriveSimulator.h"
#include "torvane-drive-sim/ServingProcess.h"

#include "model/DriveModel.h"
#include "model/ModelFileReader.h"

#include "host/DriveCommands.h"
#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "pellux/XMLSerializer.h"
#include "project/WorkspaceFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// The raw number counts hundredths: 5000 is 50.00 and the upper limit 40000 is 400.00.
const QString kFrequency = QStringLiteral("P0.01"); // Basic, register 257, 0 to 40000
const QString kBasic = QStringLiteral("Basic");
// The link settings lie in a property group of the drive, so they are stored and read back
// together with its values.
const QString kSettings = QStringLiteral("DRIVE:CONNECTION_SETTINGS");

// The same model that makeDrive uses by default. A peer started on this file and a fresh drive
// therefore hold the same defaults, on which holdsDefaults relies.
QString modelFile()
{
    return TestEnvironment::binDir() + QStringLiteral("/velmora-models/K240_1.6.json");
}

QString peerScript(const char *name)
{
    return TestEnvironment::sourceDir() + QStringLiteral("/tests/link/peers/") + QString::fromLatin1(name);
}

// Two separate Modbus implementations, so that a misreading of the protocol shared by the link and
// our simulator would still show.
enum class Peer { Pymodbus, Libmodbus };

// Gives the case its readable name; test names may hold only letters, digits and underscores.
std::string peerName(const ::testing::TestParamInfo<Peer> &info)
{
    return info.param == Peer::Pymodbus ? "pymodbus" : "libmodbus";
}

// An independent drive holding the register map, with no range checks.
std::unique_ptr<ServingProcess> startPeer(Peer peer, const QStringList &line = {})
{
    // The two programs take the model file differently, one after --model and one as its first
    // argument. The line arguments follow in both: --port 0 lets the system pick a free port,
    // which Port then tells, and --rtu names a serial device.
    if (peer == Peer::Pymodbus)
        return std::make_unique<ServingProcess>(QStringLiteral("/usr/bin/python3"),
                                                QStringList{peerScript("pymodbus_drive.py"), QStringLiteral("--model"),
                                                            modelFile()}
                                                    + line);
    return std::make_unique<ServingProcess>(TestEnvironment::testsDir() + QStringLiteral("/torvane-libmodbus-drive"),
                                            QStringList{modelFile()} + line);
}

// The fault options count replies, beginning at 1 and across the whole life of the proxy, so a
// test has to know how many replies came before the one it spoils.
std::unique_ptr<ServingProcess> startProxy(const QStringList &arguments)
{
    return std::make_unique<ServingProcess>(QStringLiteral("/usr/bin/python3"),
                                            QStringList{peerScript("fault_proxy.py")} + arguments);
}
} // namespace

// An independent drive that refuses every read its model file forbids: more
// than 8 registers, or the range 30 to 31. The link's full read keeps to both,
// and takes a signed, a low-word-first, a scaled and an input value as they lie.
class ModelLimitsPeerTest : public ::testing::TestWithParam<Peer>
{
};

TEST_P(ModelLimitsPeerTest, AFullReadKeepsToTheModelsLimitsAndLayout)
{
    // Builds R20 to R29 and R32 to R39, each with its own register number as the default. A block
    // taken one register off would then show as a wrong value instead of passing unseen.
    QByteArray parameters;
    for (int address = 20; address < 40; ++address) {
        if (address != 30 && address != 31)
            parameters += QStringLiteral(R"({"code": "R%1", "name": {"en": "r"}, "default": %1, "min": 0,
                                             "max": 1000, "register": %1},)")
                              .arg(address)
                              .toUtf8();
    }
    const QByteArray file = R"({"format": "Velmora drive model", "formatVersion": 2, "model": "LIM", "version": "1",
        "identity": {"kind": "model-code", "register": 2, "code": 77},
        "link": {"maxRegisters": 8, "neverRead": [[30, 31]]},
        "groups": [{"name": {"en": "G"}, "parameters": [)"
                            + parameters + R"(
        {"code": "S", "name": {"en": "s"}, "type": "s16", "default": -9, "min": -100, "max": 100, "register": 50},
        {"code": "P", "name": {"en": "p"}, "type": "s32", "wordOrder": "low-first", "default": -70000,
         "min": -100000, "max": 100000, "register": 51},
        {"code": "T", "name": {"en": "t"}, "scale": 10, "default": 120, "min": 0, "max": 1000, "register": 53},
        {"code": "I", "name": {"en": "i"}, "registerType": "input", "default": 33, "min": 0, "max": 100,
         "register": 5}]}]})";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("LIM_1.json"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
    // Closing writes out what is still buffered, before the reader and the peer open the file.
    out.close();
    CModelFileReader reader;
    const std::unique_ptr<CDriveModel> model = reader.Read(path);
    ASSERT_NE(model, nullptr) << qPrintable(reader.Describe(path));
    // Spelled out here because startPeer serves the shipped K240 file and not this one.
    const std::unique_ptr<ServingProcess> peer =
        GetParam() == Peer::Pymodbus
            ? std::make_unique<ServingProcess>(QStringLiteral("/usr/bin/python3"),
                                               QStringList{peerScript("pymodbus_drive.py"), QStringLiteral("--model"),
                                                           path})
            : std::make_unique<ServingProcess>(TestEnvironment::testsDir() + QStringLiteral("/torvane-libmodbus-drive"),
                                               QStringList{path});
    ASSERT_TRUE(peer->Serving());
    ConnectionSettings settings;
    settings.port = peer->Port();
    // Without retries a refused block fails the read at once.
    settings.retries = 0;
    CDriveLink link(settings);
    ASSERT_TRUE(link.Open());

    // Register 2 holds just the code 77, so the name "LIM" has to come from the model that was
    // passed in.
    const std::optional<DriveIdentity> identity = CDriveTransfer::ReadIdentity(link, *model, nullptr);
    ASSERT_TRUE(identity) << qPrintable(link.GetError());
    EXPECT_EQ(identity->model, QStringLiteral("LIM"));
    const auto values = CDriveTransfer(link, *model).ReadAll([](int) {});
    ASSERT_TRUE(values) << qPrintable(link.GetError());
    for (const LinkValue &value : *values)
        EXPECT_EQ(value.value, value.parameter->defaultValue) << qPrintable(value.parameter->code);
    // 18 R parameters and the four special ones. This also catches a read that leaves out a block,
    // which the loop above would not notice.
    EXPECT_EQ(values->size(), 22u);

    // The peer holds to the limits on its own.
    EXPECT_FALSE(link.ReadHolding(20, 9));
    // Registers 20 to 28 stay clear of the forbidden range, so the limit of 8 is what refuses
    // them. Exception 2 is Modbus's illegal data address.
    EXPECT_EQ(link.GetException(), 2);
    // Two registers are well under the limit, but the second one is 30, so here the forbidden
    // range is what refuses.
    EXPECT_FALSE(link.ReadHolding(29, 2));
    EXPECT_EQ(link.GetException(), 2);
}

INSTANTIATE_TEST_SUITE_P(Peers, ModelLimitsPeerTest, ::testing::Values(Peer::Pymodbus, Peer::Libmodbus), peerName);

// Drives the link through the drive item, as the application does, and reads the outcome from the
// return values and from the prompts shown. The small helpers reach into the item's property
// groups; they do not ask the device.
class DriveLinkPeersTest : public VelmoraCoreTest
{
protected:
    IDriveData &dataOf(IItem *drive) { return *drive->GetDriveData(); }
    IPropertyGroup &settingsOf(IItem *drive) { return *dataOf(drive).GetPropertyGroup(kSettings); }
    // Reads the item's own copy, so it changes through a read from the device or a local SetInt.
    int frequency(IItem *drive) { return dataOf(drive).GetPropertyGroup(kBasic)->GetInt(kFrequency, -1); }
    // Retries are off by default, so that a single fault shows in the result instead of being
    // hidden by a second attempt. Tests of recovery ask for retries themselves.
    IItem *driveAt(quint16 port, int timeoutMs = 500, int retries = 0)
    {
        IItem *drive = makeDrive(QStringLiteral("Pump"));
        IPropertyGroup &settings = settingsOf(drive);
        settings.SetInt(QStringLiteral("Port"), port);
        settings.SetInt(QStringLiteral("TimeOut"), timeoutMs);
        settings.SetInt(QStringLiteral("Retries"), retries);
        return drive;
    }
    // On a serial device of the drive's own.
    IItem *driveOnLine(const QString &device, int timeoutMs, int retries)
    {
        // The port is 0 because a serial line has no use for it; the call is made for the time-out
        // and retries.
        IItem *drive = driveAt(0, timeoutMs, retries);
        // Reads the settings back, changes two of them and stores the whole, so the time-out and
        // retries set just before are kept.
        ConnectionSettings settings = ConnectionSettings::FromGroup(&settingsOf(drive), {});
        settings.transport = ConnectionSettings::Rtu;
        settings.SetSerialPortName(device);
        settings.Store(settingsOf(drive));
        return drive;
    }
    // On the serial device of the defaults, which a drive without a port of its own takes.
    IItem *driveOnDefaultLine(const QString &device, int timeoutMs, int retries)
    {
        // The option belongs to the one CAppOptions instance and not to the drive. The drive gets
        // no device name of its own, for that would take the place of this one.
        CAppOptions::GetInstance().SetOptStr(QStringLiteral("Drive.Link.SerialDevice"), device);
        IItem *drive = driveAt(0, timeoutMs, retries);
        settingsOf(drive).SetInt(QStringLiteral("Transport"), 1);
        return drive;
    }
    // The drive's values equal a fresh drive's, the defaults every peer holds.
    bool holdsDefaults(IItem *drive) { return drive->IsEqual(makeDrive(QStringLiteral("Fresh"))) == 1; }
    // Gives an empty text unless exactly one prompt was shown, so a check for some words also
    // fails when there were none or several.
    QString onlyMessage() { return prompts.shown().size() == 1 ? prompts.shown().at(0).text : QString(); }
    // The write asks before it sends, so the answer must be queued before the command runs.
    // Clearing first makes the prompts countable: a write that goes through shows two, the
    // question and then the result.
    void writeFrequency(IItem *drive, int value)
    {
        dataOf(drive).GetPropertyGroup(kBasic)->SetInt(kFrequency, value);
        prompts.clear();
        prompts.queueAnswer(IPromptService::IdYes);
        drive->OnCommand(DriveCommands::kWrite);
    }
};

class IndependentPeerTest : public DriveLinkPeersTest, public ::testing::WithParamInterface<Peer>
{
};

TEST_P(IndependentPeerTest, ReadsAndWritesOverTcp)
{
    const auto peer = startPeer(GetParam(), {QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(peer->Serving());
    IItem *drive = driveAt(peer->Port());
    ASSERT_EQ(dataOf(drive).Connect(1), 1) << qPrintable(onlyMessage());
    // Puts in a value that is not the default, so the read has to replace it before the drive can
    // equal a fresh one.
    dataOf(drive).GetPropertyGroup(kBasic)->SetInt(kFrequency, 1234);
    ASSERT_EQ(dataOf(drive).ReadAll(0), 1) << qPrintable(onlyMessage());
    // The fresh drive does not have this drive's port, so the comparison must also leave the
    // connection settings out of account.
    EXPECT_TRUE(holdsDefaults(drive));
    writeFrequency(drive, 5000);
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_TRUE(prompts.shown().at(1).text.contains(QStringLiteral("confirmed")))
        << qPrintable(prompts.shown().at(1).text);
    dataOf(drive).Disconnect(); // libmodbus serves one client at a time
    // A client of the tests' own reads the register, so the proof that 5000 arrived does not rest
    // on the link that wrote it.
    ModbusClient check = ModbusClient::Tcp(peer->Port(), 1);
    std::vector<quint16> words;
    ASSERT_EQ(check.Read(257, 1, words), 0);
    EXPECT_EQ(words.at(0), 5000);
}

// pymodbus 3.0's serial server cannot open a pseudo-terminal (EINVAL from
// pyserial-asyncio), so RTU meets libmodbus alone.
TEST_F(DriveLinkPeersTest, ReadsAndWritesOverRtuOnAPseudoTerminalPairAgainstLibmodbus)
{
    PtyPair line;
    ASSERT_TRUE(line.IsReady());
    // The peer takes one end of the pair and the link the other; what is written to one end is
    // read at the other.
    const auto peer = startPeer(Peer::Libmodbus, {QStringLiteral("--rtu"), line.Second()});
    ASSERT_TRUE(peer->Serving());
    IItem *drive = driveOnLine(line.First(), 500, 1);
    ASSERT_EQ(dataOf(drive).Connect(1), 1) << qPrintable(onlyMessage());
    ASSERT_EQ(dataOf(drive).ReadAll(0), 1) << qPrintable(onlyMessage());
    EXPECT_TRUE(holdsDefaults(drive));
    writeFrequency(drive, 4321);
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.shown().at(1).icon, IPromptService::Information) << qPrintable(prompts.shown().at(1).text);
    // This drive has no device name and must find the line through the default option. Its own
    // frequency has not been touched, so 4321 can only come from the peer.
    IItem *reader = driveOnDefaultLine(line.First(), 500, 1);
    // Frees the line before the second drive opens the same device.
    dataOf(drive).Disconnect();
    ASSERT_EQ(dataOf(reader).Connect(1), 1) << qPrintable(onlyMessage());
    ASSERT_EQ(dataOf(reader).ReadAll(0), 1);
    EXPECT_EQ(frequency(reader), 4321);
}

// The command line reaches the drive as told, whatever the project's drive
// holds: its own device path and host name would otherwise win.
TEST_F(DriveLinkPeersTest, TheCommandLinesSerialDeviceAndHostWinOverTheDrivesOwn)
{
    PtyPair line;
    ASSERT_TRUE(line.IsReady());
    const auto rtuPeer = startPeer(Peer::Libmodbus, {QStringLiteral("--rtu"), line.Second()});
    const auto tcpPeer = startPeer(Peer::Libmodbus, {QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(rtuPeer->Serving());
    ASSERT_TRUE(tcpPeer->Serving());
    IItem *root = keep(creator->CreateRoot(QStringLiteral("Line")));
    IItem *project = creator->CreateProject({QStringLiteral("Line"), {}, {}, {}, {}});
    root->AddChild(project);
    IItem *pump = creator->CreateDrive(QStringLiteral("Pump"), QStringLiteral("K240"), QStringLiteral("1.6"));
    project->AddChild(pump);
    // Both the device and the host stored in the drive lead nowhere: names ending in .invalid are
    // reserved and do not resolve. A run that fell back on either of them could not reach a peer.
    ConnectionSettings own;
    own.transport = ConnectionSettings::Rtu;
    own.SetSerialPortName(QStringLiteral("/dev/serial/by-id/usb-absent-if00-port0"));
    own.host = QStringLiteral("absent-drive.invalid");
    own.timeoutMs = 500;
    own.Store(settingsOf(pump));
    QByteArray xml;
    ASSERT_EQ(CXMLSerializer::Store(xml, root), 1);
    CWorkspaceFile container;
    // The project file is a container, and the XML of the tree is its entry "contents".
    container.SetEntryData(QStringLiteral("contents"), xml);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("line.vmproj"));
    ASSERT_EQ(container.Save(file), 1);

    const QStringList compare{QStringLiteral("drive"), QStringLiteral("compare"), file, QStringLiteral("--drive"),
                              QStringLiteral("Pump")};
    // Exit code 0 means that the drive was reached and holds the same values. The pump was left at
    // its defaults, which the peer holds too.
    const CliResult overSerial = runCli(compare + QStringList{QStringLiteral("--serial"), line.First()});
    EXPECT_EQ(overSerial.exitCode, 0) << qPrintable(overSerial.errText());
    // The stored transport is RTU, so giving a host must also move the link to TCP.
    const CliResult overTcp = runCli(compare
                                     + QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                                   QStringLiteral("--port"), QString::number(tcpPeer->Port())});
    EXPECT_EQ(overTcp.exitCode, 0) << qPrintable(overTcp.errText());
    // Without options the drive's own settings count and the run fails, which shows that the two
    // runs above succeeded because of their options.
    const CliResult asStored = runCli(compare);
    EXPECT_EQ(asStored.exitCode, 2) << "the drive's own device is absent";
}

// A drive without range checks may hold what the model does not allow.
TEST_P(IndependentPeerTest, AValueOutOfRangeIsKeptAsTheDriveHoldsItAndTold)
{
    const auto peer = startPeer(GetParam(), {QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(peer->Serving());
    {
        ModbusClient client = ModbusClient::Tcp(peer->Port(), 1); // libmodbus serves one client at a time
        // 65535 is the largest number a register can hold and lies above the model's 40000. It is
        // written past the link, which would refuse it.
        ASSERT_EQ(client.Write(257, 65535), 0);
    }
    IItem *drive = driveAt(peer->Port());
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    // Drops whatever Connect has shown, so that the count below is the read's alone.
    prompts.clear();
    ASSERT_EQ(dataOf(drive).ReadAll(0), 1);
    // The value is kept as read and not cut down to 40000. The read still counts as done and tells
    // of it in a warning.
    EXPECT_EQ(frequency(drive), 65535);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.shown().at(0).icon, IPromptService::Warning);
    EXPECT_TRUE(
        onlyMessage().contains(QStringLiteral("P0.01 Command frequency: 655.35 (the drive takes 0.00 to 400.00)")))
        << qPrintable(onlyMessage());
    // Writing it back is refused with the reason, and nothing is sent.
    writeFrequency(drive, 65535);
    // Holds whether the refusal comes before the question or after it; what must not appear is a
    // confirmation.
    EXPECT_TRUE(prompts.shown().isEmpty() || !prompts.shown().back().text.contains(QStringLiteral("confirmed")));
}

INSTANTIATE_TEST_SUITE_P(Peers, IndependentPeerTest, ::testing::Values(Peer::Pymodbus, Peer::Libmodbus), peerName);

// One fault and what the read must make of it. The message is looked for only when the read is
// expected to fail, so it is empty for the cases that recover.
struct SpoiltReply
{
    const char *name;
    QStringList faults; // reply 1 identifies the drive, 2 answers the first block
    int retries;
    bool readSucceeds;
    const char *message;
};

class SpoiltReplyTest : public DriveLinkPeersTest, public ::testing::WithParamInterface<SpoiltReply>
{
};

// The proxy stands between the link and the simulator, so the simulator answers rightly and the
// link sees the spoilt reply.
TEST_P(SpoiltReplyTest, IsNeverTakenForAnAnswer)
{
    DriveSimulator sim;
    const auto proxy = startProxy(QStringList{QStringLiteral("--to-port"), QString::number(sim.Port())}
                                  + GetParam().faults);
    ASSERT_TRUE(proxy->Serving());
    IItem *drive = driveAt(proxy->Port(), 400, GetParam().retries);
    // Marks the item's own value: a failed read must leave 1234 standing, and a good one must
    // replace it with the default 0.
    dataOf(drive).GetPropertyGroup(kBasic)->SetInt(kFrequency, 1234);
    ASSERT_EQ(dataOf(drive).Connect(1), 1) << qPrintable(onlyMessage());
    prompts.clear();
    EXPECT_EQ(dataOf(drive).ReadAll(0), GetParam().readSucceeds ? 1 : 0);
    EXPECT_EQ(frequency(drive), GetParam().readSucceeds ? 0 : 1234);
    if (GetParam().readSucceeds) {
        // A fault that was overcome is not worth a message, so a successful read stays silent.
        EXPECT_TRUE(prompts.shown().isEmpty()) << qPrintable(onlyMessage());
        EXPECT_TRUE(holdsDefaults(drive));
    } else {
        EXPECT_TRUE(onlyMessage().contains(QString::fromUtf8(GetParam().message))) << qPrintable(onlyMessage());
    }
}

const QString kTwo = QStringLiteral("2");

// A reply from the wrong unit ends as a time-out and not as garbled, since the link passes over it
// and goes on waiting. Busy answers are asked again even with 0 retries, so two of them in a row
// still end well. The late reply comes after 600 ms while the link waits 400, so it arrives during
// the retry and has to be told apart by its transaction number.
INSTANTIATE_TEST_SUITE_P(
    Proxy, SpoiltReplyTest,
    ::testing::Values(
        SpoiltReply{"wrong_function", {QStringLiteral("--wrong-function"), kTwo}, 0, false, "garbled"},
        SpoiltReply{"wrong_unit", {QStringLiteral("--wrong-unit"), kTwo}, 0, false, "no answer in time"},
        SpoiltReply{"dropped", {QStringLiteral("--drop"), kTwo}, 0, false, "no answer in time"},
        SpoiltReply{"closed", {QStringLiteral("--close"), kTwo}, 0, false, "the connection was lost"},
        SpoiltReply{"illegal_address",
                    {QStringLiteral("--exception"), kTwo, QStringLiteral("--exception-code"), QStringLiteral("2")},
                    0,
                    false,
                    "exception 02 (illegal data address)"},
        SpoiltReply{"device_failure",
                    {QStringLiteral("--exception"), kTwo, QStringLiteral("--exception-code"), QStringLiteral("4")},
                    0,
                    false,
                    "exception 04 (device failure)"},
        SpoiltReply{"busy_is_retried",
                    {QStringLiteral("--exception"), QStringLiteral("2,3"), QStringLiteral("--exception-code"),
                     QStringLiteral("6")},
                    0,
                    true,
                    ""},
        // The late reply carries the first transaction and is dropped; the retry's answer counts.
        SpoiltReply{"late_then_retried",
                    {QStringLiteral("--late"), kTwo, QStringLiteral("--late-ms"), QStringLiteral("600")},
                    1,
                    true,
                    ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DriveLinkPeersTest, AWriteWhoseReplyWasLostIsReadBackAndConfirmed)
{
    DriveSimulator sim;
    // Reply 1 identifies, 2 to 8 read the blocks before the write, 9 answers the write.
    const auto proxy = startProxy(
        {QStringLiteral("--to-port"), QString::number(sim.Port()), QStringLiteral("--drop"), QStringLiteral("9")});
    ASSERT_TRUE(proxy->Serving());
    IItem *drive = driveAt(proxy->Port(), 300);
    ASSERT_EQ(dataOf(drive).Connect(1), 1);
    // Only the reply is dropped, so the simulator has already taken the value. With no retries
    // set, the link must read the register back to learn that 5000 is there, and must not report a
    // failure.
    writeFrequency(drive, 5000);
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.shown().at(1).icon, IPromptService::Information) << qPrintable(prompts.shown().at(1).text);
    EXPECT_TRUE(prompts.shown().at(1).text.contains(QStringLiteral("1 value written and confirmed")));
}

TEST_F(DriveLinkPeersTest, AnotherUnitThanTheDrivesGivesNoAnswerInTime)
{
    // The simulator does not answer for other units, so a wrong unit looks just like a silent
    // drive.
    DriveSimulator sim({QStringLiteral("--unit"), QStringLiteral("5")});
    IItem *drive = driveAt(sim.Port(), 300);
    prompts.clear();
    EXPECT_EQ(dataOf(drive).Connect(1), 0);
    EXPECT_TRUE(onlyMessage().contains(QStringLiteral("no answer in time"))) << qPrintable(onlyMessage());
    // The same item connects once its unit is right, so the settings have to be read afresh at
    // each Connect.
    settingsOf(drive).SetInt(QStringLiteral("UnitId"), 5);
    prompts.clear();
    EXPECT_EQ(dataOf(drive).Connect(1), 1) << qPrintable(onlyMessage());
}

// Settings that can be stored but not used. Apart from the one wrong value, each case is a usable
// connection.
struct UnusableSettings
{
    const char *name;
    int transport;
    int unit;
    int timeoutMs;
};

class UnusableSettingsTest : public DriveLinkPeersTest, public ::testing::WithParamInterface<UnusableSettings>
{
};

TEST_P(UnusableSettingsTest, AreRefusedBeforeAnythingIsSent)
{
    // With --trace the simulator keeps a record of the requests it gets, which is what Requests
    // gives back.
    DriveSimulator sim({QStringLiteral("--trace")});
    IItem *drive = driveAt(sim.Port());
    settingsOf(drive).SetInt(QStringLiteral("Transport"), GetParam().transport);
    settingsOf(drive).SetInt(QStringLiteral("UnitId"), GetParam().unit);
    settingsOf(drive).SetInt(QStringLiteral("TimeOut"), GetParam().timeoutMs);
    prompts.clear();
    EXPECT_EQ(dataOf(drive).Connect(1), 0);
    EXPECT_TRUE(onlyMessage().contains(QStringLiteral("settings cannot work"))) << qPrintable(onlyMessage());
    EXPECT_TRUE(sim.Requests().isEmpty());
}

// On a serial line unit 0 is the broadcast, which no drive answers, and units above 247 are
// reserved. Over TCP the unit is a single byte, so 255 still fits and 256 does not.
INSTANTIATE_TEST_SUITE_P(Settings, UnusableSettingsTest,
                         ::testing::Values(UnusableSettings{"rtu_broadcast_unit", 1, 0, 500},
                                           UnusableSettings{"rtu_reserved_unit", 1, 248, 500},
                                           UnusableSettings{"tcp_unit_above_255", 0, 256, 500},
                                           UnusableSettings{"no_time_out", 0, 1, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Two pty pairs with the proxy between: the link on the first, libmodbus on the second.
class RtuFaultTest : public DriveLinkPeersTest
{
protected:
    // Joins the inner ends of the two pairs. A request goes from nearLine.First through the proxy
    // to farLine.Second, where the peer listens, and the reply comes back the same way.
    std::unique_ptr<ServingProcess> relay(const QStringList &faults)
    {
        return startProxy(
            QStringList{QStringLiteral("--rtu-near"), nearLine.Second(), QStringLiteral("--rtu-far"), farLine.First()}
            + faults);
    }
    PtyPair nearLine;
    PtyPair farLine;
};

// Both blocks are eight registers: a late Basic reply taken for the Motor
// request would put Basic's values into the Motor group.
TEST_F(RtuFaultTest, ALateReplyIsDroppedAndNeverLandsInAnotherGroup)
{
    ASSERT_TRUE(nearLine.IsReady() && farLine.IsReady());
    const auto peer = startPeer(Peer::Libmodbus, {QStringLiteral("--rtu"), farLine.Second()});
    ASSERT_TRUE(peer->Serving());
    // The link gives up after 1000 ms and asks again, and the first reply comes in at 1300. RTU
    // frames carry no transaction number as those of TCP do, so the link cannot tell by a number
    // that this reply is an old one.
    const auto proxy = relay({QStringLiteral("--late"), kTwo, QStringLiteral("--late-ms"), QStringLiteral("1300")});
    ASSERT_TRUE(proxy->Serving());
    IItem *drive = driveOnLine(nearLine.First(), 1000, 1);
    ASSERT_EQ(dataOf(drive).Connect(1), 1) << qPrintable(onlyMessage());
    prompts.clear();
    EXPECT_EQ(dataOf(drive).ReadAll(0), 1) << qPrintable(onlyMessage());
    // Every group is compared, so a block that landed one group too far would show here.
    EXPECT_TRUE(holdsDefaults(drive));
}

TEST_F(RtuFaultTest, ACorruptedCrcIsGarbledAndARetryRecovers)
{
    ASSERT_TRUE(nearLine.IsReady() && farLine.IsReady());
    const auto peer = startPeer(Peer::Libmodbus, {QStringLiteral("--rtu"), farLine.Second()});
    ASSERT_TRUE(peer->Serving());
    // Reply 1 is the identity and 2 the first block, so the first read fails. After the new
    // connection, 3 is the identity and 4 the first block, spoilt again; 5 answers the retry. The
    // proxy goes on counting across both connections.
    const auto proxy = relay({QStringLiteral("--corrupt-crc"), QStringLiteral("2,4")});
    ASSERT_TRUE(proxy->Serving());
    IItem *drive = driveOnLine(nearLine.First(), 300, 0);
    ASSERT_EQ(dataOf(drive).Connect(1), 1) << qPrintable(onlyMessage());
    prompts.clear();
    EXPECT_EQ(dataOf(drive).ReadAll(0), 0);
    EXPECT_TRUE(onlyMessage().contains(QStringLiteral("garbled"))) << qPrintable(onlyMessage());
    settingsOf(drive).SetInt(QStringLiteral("Retries"), 1);
    // Connects anew, so that the changed number of retries is taken up.
    dataOf(drive).Disconnect();
    ASSERT_EQ(dataOf(drive).Connect(1), 1) << qPrintable(onlyMessage());
    prompts.clear();
    EXPECT_EQ(dataOf(drive).ReadAll(0), 1) << qPrintable(onlyMessage());
    EXPECT_TRUE(holdsDefaults(drive));
}

// A model and version longer than their registers: the registers hold the
// first 8 and 4 characters, the identification objects the whole texts.
TEST_F(DriveLinkPeersTest, TheIdentityIsReadInFullAndAModelNotInstalledIsToldAsForADump)
{
    QTemporaryDir models;
    ASSERT_TRUE(models.isValid());
    QFile shipped(modelFile());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QFile renamed(models.filePath(QStringLiteral("K240-HEAVY-DUTY_1.6.10.json")));
    ASSERT_TRUE(renamed.open(QIODevice::WriteOnly));
    // Replaces the exact text, blanks included, so the shipped file has to keep this spacing. Cut
    // to the registers, the new texts would read "K240-HEA" and "1.6.", which is how a read of the
    // registers alone would show.
    renamed.write(shipped.readAll()
                      .replace("\"model\": \"K240\"", "\"model\": \"K240-HEAVY-DUTY\"")
                      .replace("\"version\": \"1.6\"", "\"version\": \"1.6.10\""));
    renamed.close();
    // The simulator alone is pointed at the temporary folder, so it can serve a model that the
    // application has not installed.
    DriveSimulator sim({QStringLiteral("--models"), models.path(), QStringLiteral("--model"),
                        QStringLiteral("K240-HEAVY-DUTY"), QStringLiteral("--version"), QStringLiteral("1.6.10")});
    ASSERT_TRUE(sim.Serving());
    IItem *probe = driveAt(sim.Port());
    QString model, version;
    prompts.clear();
    // Detection fails because the model is not installed, yet it must still fill in both texts, so
    // that the message can name what was found.
    EXPECT_EQ(dataOf(probe).DetectDrive(model, version), 0);
    EXPECT_EQ(model, QStringLiteral("K240-HEAVY-DUTY"));
    EXPECT_EQ(version, QStringLiteral("1.6.10"));
    EXPECT_TRUE(onlyMessage().contains(QStringLiteral("its drive model K240-HEAVY-DUTY 1.6.10 is not installed")))
        << qPrintable(onlyMessage());
}
