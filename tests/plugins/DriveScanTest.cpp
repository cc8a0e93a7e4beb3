// The scan looks for drives behind one address and names each one found;
// it runs against our simulator and against an independent libmodbus drive.
#include "link/DriveScan.h"
#include "link/PtyPair.h"
#include "model/ModelCatalog.h"
#include "support/TestEnvironment.h"
#include "torvane-drive-sim/DriveSimulator.h"
#include "torvane-drive-sim/ServingProcess.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// The time-out of a TCP probe. A unit that stays silent costs the scan this long, so it is kept
// short.
constexpr int kProbeMs = 150;

// Sets the port and time-out and leaves the rest at the defaults, so the TCP tests rely on those
// defaults reaching the simulator on this machine.
ConnectionSettings tcpAt(quint16 port)
{
    ConnectionSettings settings;
    settings.port = port;
    settings.timeoutMs = kProbeMs;
    return settings;
}

// The models the program ships, which the scan asks for.
const CModelCatalog &catalog()
{
    struct Shipped
    {
        Shipped() { models.LoadFolder(TestEnvironment::binDir() + QStringLiteral("/velmora-models")); }
        CModelCatalog models;
    };
    // Loaded once, at the first call, and kept until the program ends, so the returned reference
    // outlives each scan that uses it.
    static const Shipped shipped;
    return shipped.models;
}

// Keeps the order in which the drives were found, so the comparisons below check the order as well
// as the units.
QList<int> unitsOf(const std::vector<FoundDrive> &found)
{
    QList<int> units;
    for (const FoundDrive &drive : found)
        units.append(drive.settings.unitId);
    return units;
}
} // namespace

TEST(DriveScanTest, FindsTheOneUnitThatAnswersWithItsIdentityAndSettings)
{
    const DriveSimulator sim({QStringLiteral("--unit"), QStringLiteral("5")});
    ASSERT_NE(sim.Port(), 0);
    CDriveScan scan(catalog(), tcpAt(sim.Port()), 3, 7, {});
    EXPECT_EQ(scan.Probes(), 5);
    QList<int> progress;
    QList<int> heard;
    // Each progress call is packed into one number, done * 100 + total: units 3 to 7 make five
    // probes, so the first call gives 105 and the last 505.
    const std::vector<FoundDrive> found = scan.Run(
        {[&progress](int done, int total) { progress.append(done * 100 + total); },
         [&heard](const FoundDrive &drive) { heard.append(drive.settings.unitId); }});
    EXPECT_EQ(unitsOf(found), QList<int>{5});
    EXPECT_EQ(heard, QList<int>{5}) << "each drive is told as it is found";
    EXPECT_EQ(progress, (QList<int>{105, 205, 305, 405, 505}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().identity.model, QStringLiteral("K240"));
    EXPECT_EQ(found.front().identity.version, QStringLiteral("1.6"));
    EXPECT_EQ(found.front().settings.port, sim.Port());
    EXPECT_EQ(found.front().settings.retries, 0);
    EXPECT_FALSE(scan.WasCancelled());
}

TEST(DriveScanTest, FindsEveryUnitBehindAGateway)
{
    const DriveSimulator sim({QStringLiteral("--units"), QStringLiteral("2-4")});
    ASSERT_NE(sim.Port(), 0);
    CDriveScan scan(catalog(), tcpAt(sim.Port()), 1, 6, {});
    // Run gets no callbacks here, so both must be optional.
    EXPECT_EQ(unitsOf(scan.Run({})), (QList<int>{2, 3, 4}));
}

// libmodbus over TCP answers every unit alike; on a serial line each drive
// answers only its own.
TEST(DriveScanTest, FindsALibmodbusDriveOnASerialLineOnceAtTheFirstRate)
{
    // The peer serves one end and the scan opens the other. The pair is declared before the peer
    // so that it is destroyed after it.
    const PtyPair line;
    ASSERT_TRUE(line.IsReady());
    const ServingProcess peer(TestEnvironment::testsDir() + QStringLiteral("/torvane-libmodbus-drive"),
                              {TestEnvironment::binDir() + QStringLiteral("/velmora-models/K280_2.1.json"),
                               QStringLiteral("--rtu"), line.Second(), QStringLiteral("--unit"), QStringLiteral("2")});
    ASSERT_TRUE(peer.Serving());
    ConnectionSettings serial;
    serial.transport = ConnectionSettings::Rtu;
    serial.serialDevice = line.First();
    // libmodbus keeps the line to itself for its own 500 ms after a frame for
    // another unit, so a probe waits a little longer.
    serial.timeoutMs = 600;
    // Three units at two rates make six probes. A pseudo-terminal passes bytes whatever the rate,
    // so the drive could answer at both; it must be listed once, with the first rate, 9600.
    CDriveScan scan(catalog(), serial, 1, 3, {9600, 19200});
    int probed = 0;
    const std::vector<FoundDrive> found = scan.Run({[&probed](int, int) { ++probed; }, {}});
    ASSERT_EQ(unitsOf(found), QList<int>{2});
    EXPECT_EQ(found.front().settings.baudRate, 9600);
    EXPECT_EQ(found.front().settings.serialDevice, line.First());
    EXPECT_EQ(found.front().identity.model, QStringLiteral("K280"));
    EXPECT_EQ(found.front().identity.version, QStringLiteral("2.1"));
    EXPECT_EQ(probed, 6) << "the progress counts the address not asked again";
}

TEST(DriveScanTest, AHostThatRefusesEndsTheScanAtOnce)
{
    // The range holds 247 units, yet one probe has to be enough: a refused connection concerns the
    // host, not a single unit, so asking the others would be pointless.
    CDriveScan scan(catalog(), tcpAt(DriveSimulator::ClosedPort()), 1, 247, {});
    int probed = 0;
    EXPECT_TRUE(scan.Run({[&probed](int, int) { ++probed; }, {}}).empty());
    EXPECT_TRUE(scan.HostUnreachable());
    EXPECT_EQ(probed, 1);
}

TEST(DriveScanTest, CancelStopsDuringAProbe)
{
    // Unit 9 lies outside the scanned range of 1 to 8, so no drive is found and the first probe is
    // still waiting when Cancel comes.
    const DriveSimulator sim({QStringLiteral("--unit"), QStringLiteral("9")});
    ConnectionSettings slow = tcpAt(sim.Port());
    slow.timeoutMs = 5000;
    CDriveScan scan(catalog(), slow, 1, 8, {});
    // The timer fires from the event loop, so this works only because Run keeps handling events
    // while it waits for a reply.
    QTimer::singleShot(100, [&scan] { scan.Cancel(); });
    int probed = 0;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(scan.Run({[&probed](int, int) { ++probed; }, {}}).empty());
    EXPECT_TRUE(scan.WasCancelled());
    EXPECT_LE(probed, 1) << "no unit is asked after Cancel";
    // Cancel comes after about 100 ms and the time-out after 5000 ms; a limit of 4000 tells the
    // two apart and leaves room for a slow machine.
    EXPECT_LT(clock.elapsed(), 4000) << "the probe's wait ended at Cancel, not at its time-out";
}

TEST(DriveScanTest, ASerialLineIsAskedAtEachRateAndOnlyAtUsableUnits)
{
    ConnectionSettings serial;
    serial.transport = ConnectionSettings::Rtu;
    // Units 0 to 3 leave three usable ones, and two rates make six probes. The scan is never run,
    // so no serial device has to be set.
    const CDriveScan scan(catalog(), serial, 0, 3, {9600, 19200});
    EXPECT_EQ(scan.Probes(), 6) << "unit 0 is the broadcast address on a serial line";
}
