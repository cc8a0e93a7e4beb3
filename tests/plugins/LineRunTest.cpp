/*
 * Runs CLineRun against simulated drives and checks the result it keeps for each one. A test
 * builds LineDrive entries with driveAt, hands them to a run of kind Read, Compare or Write, lets
 * runToEnd spin an event loop until the run has finished, and then looks at GetResults, which
 * keeps the order of the drives. Two helpers watch a run while it goes on: Overlap counts how many
 * drives are under way at once, and CancellingObserver counts requests and cancels at a chosen
 * one. The model comes from the fixture's catalogue, which has to outlive the runs that point to
 * it.
 */
#include "LinkValueOf.h"
#include "link/LineRun.h"
#include "link/LinkTraffic.h"
#include "link/PtyPair.h"
#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "pellux/AppOptions.h"
#include "torvane-drive-sim/DriveSimulator.h"
#include "torvane-drive-sim/ServingProcess.h"

#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>

// A run over a line of drives: each read, compared or written on its own
// link, the results per drive, and a Cancel that stops every link at once.
namespace {
// A newly started simulator of the fixture's model holds 0 here and 6000 in the value below. The
// tests count on both numbers to tell what differs.
const QString kFrequency = QStringLiteral("P0.01"); // 0 to 40000
const QString kMaximum = QStringLiteral("P0.02");   // 4000 to 40000

class LineRunTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can use
    // model without checking it for null.
    void SetUp() override
    {
        catalog.LoadFolder(TestEnvironment::binDir() + QStringLiteral("/velmora-models"));
        model = catalog.Find(QStringLiteral("K240"), QStringLiteral("1.6"));
        ASSERT_NE(model, nullptr);
    }

    LinkValue valueOf(const QString &code, int value) const { return LinkValueOf(*model, code, value); }

    // With no retries and a timeout of one second, a drive that doesn't answer fails soon instead
    // of using up the time runToEnd allows. The values are what a compare or write works with; a
    // read leaves them empty.
    static LineDrive driveAt(const QString &name, quint16 port, const CDriveModel *of,
                             std::vector<LinkValue> values = {})
    {
        LineDrive drive;
        drive.name = name;
        drive.settings.port = port;
        drive.settings.timeoutMs = 1000;
        drive.settings.retries = 0;
        drive.model = of;
        drive.values = std::move(values);
        return drive;
    }

    // Runs to the end; false when it did not end in time.
    static bool runToEnd(CLineRun &run, int timeoutMs = 20000)
    {
        // The loop is connected before Start, so the end of the run can't be missed. It is the
        // context of the timer too, which therefore can't fire into a loop that is already gone.
        QEventLoop loop;
        QObject::connect(&run, &CLineRun::Finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        run.Start();
        // A run that ended within Start has already sent Finished, and a quit sent before exec has
        // no effect. Entering the loop then would mean waiting for the whole timeout.
        if (run.IsRunning())
            loop.exec();
        return !run.IsRunning();
    }

    // Gives nothing both when the drive handed back no values and when the code isn't among them.
    // Compared with a number, either one fails the check.
    static std::optional<int> valueIn(const LineDriveResult &result, const QString &code)
    {
        if (!result.read)
            return std::nullopt;
        const auto it = std::find_if(result.read->begin(), result.read->end(),
                                     [&code](const LinkValue &value) { return value.parameter->code == code; });
        return it == result.read->end() ? std::nullopt : std::optional<int>(it->value);
    }

    // Every value the drive reads, each writable one moved to another value in its range.
    static std::vector<LinkValue> otherValues(const std::vector<LinkValue> &read)
    {
        std::vector<LinkValue> values;
        for (const LinkValue &value : read) {
            const ParameterInfo &parameter = *value.parameter;
            // A value with equal limits has no other value to move to, and the other two kinds
            // can't be written.
            if (parameter.readOnly || parameter.inputRegister || parameter.minimum == parameter.maximum)
                continue;
            values.push_back(value);
            // Takes the minimum, or the maximum if the value is there already: 0 in 0 to 40000
            // becomes 40000, while 6000 in 4000 to 40000 becomes 4000. The result differs from the
            // drive in each case, so a write has to send it.
            values.back().value = value.value == parameter.minimum ? parameter.maximum : parameter.minimum;
        }
        return values;
    }

    // The most drives that were between their start and their end at once,
    // as their progress tells it.
    class Overlap
    {
    public:
        // The connections hold this object's address, so it has to stay alive for as long as the
        // run can still signal. The tests see to that by running to the end first.
        explicit Overlap(CLineRun &run)
        {
            QObject::connect(&run, &CLineRun::DriveProgress, [this](int drive, const LineProgress &progress) {
                // Progress can be told many times for one drive. The set lets just the first
                // Connecting of a drive count, so a repeated state doesn't raise the number.
                if (progress.state == LineDriveState::Connecting && started.insert(drive).second)
                    most = std::max(most, ++now);
            });
            QObject::connect(&run, &CLineRun::DriveFinished, [this](int drive) {
                // A drive that was cancelled while it waited finishes without having started.
                // Taking it off as well would push the count below the true number.
                if (started.count(drive))
                    --now;
            });
        }
        int most = 0;

    private:
        std::set<int> started;
        int now = 0;
    };

    // Owns what model points to, and the drives of a run carry that same pointer.
    CModelCatalog catalog;
    const CDriveModel *model = nullptr;
};

// Counts the requests the run sends, from the drives' threads, and cancels
// the run at the request it is told.
class CancellingObserver : public ILinkTrafficObserver
{
public:
    // The function is the Modbus function code to count and cancelAt the number of the request,
    // counted from 1. The run is held by reference, and the run in turn calls this observer, so
    // both have to live until the run has ended.
    CancellingObserver(CLineRun &run, int function, int cancelAt)
        : m_run(run), m_nFunction(function), m_nCancelAt(cancelAt)
    {
    }
    void OnTraffic(const TrafficRecord &record) override
    {
        // Answers to requests that were already on their way may still come in after a cancel.
        // They are no new requests and must not count as such.
        if (record.direction != TrafficRecord::Direction::Request)
            return;
        const QMutexLocker lock(&m_mutex);
        // Stands before the cancel below, so the request that triggers the cancel isn't counted as
        // one sent after it. With cancelAt 3 the third matching request still finds the flag
        // unset.
        if (m_bCancelled)
            ++m_nAfterCancel;
        if (record.function == m_nFunction && ++m_nSeen == m_nCancelAt) {
            // Called with the mutex held and from the thread that reports the traffic. Cancel
            // therefore must not wait for another drive's thread, as that one may be waiting for
            // this mutex.
            m_run.Cancel();
            m_bCancelled = true;
        }
    }
    // Takes the lock like the writer does, since the counters are changed from the drives' threads
    // while the test reads them from its own.
    int AfterCancel()
    {
        const QMutexLocker lock(&m_mutex);
        return m_nAfterCancel;
    }
    bool Cancelled()
    {
        const QMutexLocker lock(&m_mutex);
        return m_bCancelled;
    }

private:
    CLineRun &m_run;
    int m_nFunction;
    int m_nCancelAt;
    QMutex m_mutex;
    int m_nSeen = 0;
    int m_nAfterCancel = 0;
    bool m_bCancelled = false;
};

// One drive that answers as expected, one nobody serves and one of another model, all in one run:
// a failure stays with its own drive and doesn't touch the results beside it.
TEST_F(LineRunTest, AReadOfALineGivesEachDrivesValuesAndTellsWhatFailed)
{
    DriveSimulator first;
    DriveSimulator other(
        {QStringLiteral("--model"), QStringLiteral("K280"), QStringLiteral("--version"), QStringLiteral("2.1")});
    ASSERT_TRUE(first.Serving());
    ASSERT_TRUE(other.Serving());
    std::vector<LineDrive> drives{driveAt(QStringLiteral("Pump 1"), first.Port(), model),
                                  driveAt(QStringLiteral("Gone"), DriveSimulator::ClosedPort(), model),
                                  driveAt(QStringLiteral("Fan"), other.Port(), model)};
    CLineRun run(CLineRun::Kind::Read, std::move(drives));
    std::vector<int> finished;
    QObject::connect(&run, &CLineRun::DriveFinished, [&finished](int drive) { finished.push_back(drive); });
    ASSERT_TRUE(runToEnd(run));

    // Drives on separate links may end in any order, so the numbers are sorted before they are
    // compared. This still shows that each drive ended exactly once.
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (std::vector<int>{0, 1, 2}));
    const std::vector<LineDriveResult> &results = run.GetResults();
    EXPECT_EQ(results[0].state, LineDriveState::Done);
    EXPECT_TRUE(results[0].online);
    EXPECT_EQ(valueIn(results[0], kMaximum), 6000);
    EXPECT_TRUE(results[0].IsGood());

    EXPECT_EQ(results[1].state, LineDriveState::Failed);
    EXPECT_FALSE(results[1].online);
    EXPECT_EQ(results[1].fault, LinkFault::Refused);
    EXPECT_FALSE(results[1].read);

    // The drive was reached and told its model, so it counts as online and found is set. The run
    // asked for K240 1.6 and met K280 2.1, which ends it before values are taken over.
    EXPECT_EQ(results[2].state, LineDriveState::OtherDrive);
    EXPECT_TRUE(results[2].online);
    ASSERT_TRUE(results[2].found);
    EXPECT_EQ(results[2].found->model, QStringLiteral("K280"));
    EXPECT_EQ(results[2].found->version, QStringLiteral("2.1"));
    EXPECT_FALSE(results[2].read) << "values of another model are never taken";
    EXPECT_FALSE(run.AllGood());
}

// The project agrees with the drive in the frequency and differs in the maximum, 7000 against
// 6000, so one difference has to come out.
TEST_F(LineRunTest, ACompareListsTheValuesTheDriveHoldsOtherwise)
{
    DriveSimulator sim;
    ASSERT_TRUE(sim.Serving());
    std::vector<LineDrive> drives{
        driveAt(QStringLiteral("Pump 1"), sim.Port(), model, {valueOf(kFrequency, 0), valueOf(kMaximum, 7000)})};
    CLineRun run(CLineRun::Kind::Compare, std::move(drives));
    ASSERT_TRUE(runToEnd(run));
    const LineDriveResult &result = run.GetResults().front();
    ASSERT_EQ(result.state, LineDriveState::Done);
    ASSERT_EQ(result.differences.size(), 1u);
    EXPECT_EQ(result.differences.front().parameter->code, kMaximum);
    EXPECT_EQ(result.differences.front().projectValue, 7000);
    EXPECT_EQ(result.differences.front().driveValue, 6000);
    // The compare itself went through, hence the state Done, but a difference keeps the result
    // from being good.
    EXPECT_FALSE(result.IsGood());
}

// The maximum of 6000 is what the drive holds already, so a single value is left to send. Its
// entry keeps the value from before the write next to the new one.
TEST_F(LineRunTest, AWriteSendsOnlyWhatDiffersAndReadsItBack)
{
    DriveSimulator sim({QStringLiteral("--trace")});
    ASSERT_TRUE(sim.Serving());
    std::vector<LineDrive> drives{
        driveAt(QStringLiteral("Pump 1"), sim.Port(), model, {valueOf(kFrequency, 2500), valueOf(kMaximum, 6000)})};
    CLineRun run(CLineRun::Kind::Write, std::move(drives));
    ASSERT_TRUE(runToEnd(run));
    const LineDriveResult &result = run.GetResults().front();
    ASSERT_EQ(result.state, LineDriveState::Done);
    ASSERT_EQ(result.written.size(), 1u);
    EXPECT_EQ(result.written.front().parameter->code, kFrequency);
    EXPECT_EQ(result.written.front().before, 0);
    EXPECT_EQ(result.written.front().value, 2500);
    EXPECT_EQ(result.written.front().result, LineWrittenValue::Result::Confirmed);
    EXPECT_TRUE(result.IsGood());

    // A second run with a link of its own asks the drive again, so the check doesn't rest on what
    // the write reported about itself.
    CLineRun check(CLineRun::Kind::Compare,
                   {driveAt(QStringLiteral("Pump 1"), sim.Port(), model, {valueOf(kFrequency, 2500)})});
    ASSERT_TRUE(runToEnd(check));
    EXPECT_TRUE(check.GetResults().front().differences.empty());
}

// One port answers many units, each a drive of its own, and one process
// serves many ports: a line of drives, each with its own values.
TEST_F(LineRunTest, TheSimulatorStandsForALineOfDrivesEachWithItsOwnValues)
{
    DriveSimulator sim(
        {QStringLiteral("--drives"), QStringLiteral("2"), QStringLiteral("--units"), QStringLiteral("1-3")});
    ASSERT_TRUE(sim.Serving());
    ASSERT_EQ(sim.Ports().size(), 2);
    EXPECT_NE(sim.Ports()[0], sim.Ports()[1]);
    std::vector<LineDrive> drives;
    for (const quint16 port : sim.Ports()) {
        for (int unit = 1; unit <= 3; ++unit) {
            // The value is made from unit and port, so an answer from the wrong unit shows: unit 2
            // on an odd port gets 2001, unit 3 on the same port 3001.
            drives.push_back(driveAt(QStringLiteral("Drive %1.%2").arg(port).arg(unit), port, model,
                                     {valueOf(kFrequency, 1000 * unit + port % 2)}));
            drives.back().settings.unitId = unit;
        }
    }
    // The run gets a copy, as the same drives are read again below and their values serve as what
    // is expected.
    CLineRun write(CLineRun::Kind::Write, drives);
    ASSERT_TRUE(runToEnd(write));
    EXPECT_TRUE(write.AllGood());

    CLineRun read(CLineRun::Kind::Read, drives);
    ASSERT_TRUE(runToEnd(read));
    for (size_t at = 0; at < drives.size(); ++at)
        EXPECT_EQ(valueIn(read.GetResults()[at], kFrequency), drives[at].values.front().value)
            << drives[at].name.toStdString();

    drives.back().settings.unitId = 4; // not on that port: nobody answers
    CLineRun missing(CLineRun::Kind::Read, {drives.back()});
    ASSERT_TRUE(runToEnd(missing));
    // The port does accept the connection, so the fault is a timeout and not the refusal that a
    // closed port gives.
    EXPECT_EQ(missing.GetResults().front().fault, LinkFault::TimeOut);
}

// Runs the same six drives twice, once with fewer slots than drives and once with more.
TEST_F(LineRunTest, NoMoreTcpDrivesRunAtOnceThanAllowed)
{
    DriveSimulator sim(
        {QStringLiteral("--drives"), QStringLiteral("6"), QStringLiteral("--delay"), QStringLiteral("5")});
    ASSERT_EQ(sim.Ports().size(), 6);
    std::vector<LineDrive> drives;
    for (const quint16 port : sim.Ports())
        drives.push_back(driveAt(QStringLiteral("Drive %1").arg(port), port, model));
    CLineRun run(CLineRun::Kind::Read, drives, 2);
    const Overlap overlap(run);
    ASSERT_TRUE(runToEnd(run));
    EXPECT_TRUE(run.AllGood());
    // Exactly 2 proves both sides: the limit was kept, and the second slot was really used.
    EXPECT_EQ(overlap.most, 2);

    CLineRun wide(CLineRun::Kind::Read, drives, 8);
    const Overlap wideOverlap(wide);
    ASSERT_TRUE(runToEnd(wide));
    // With 8 slots for 6 drives it's the number of drives that limits the run.
    EXPECT_EQ(wideOverlap.most, 6) << "every drive at once when the slots allow";
}

// Two drives on one serial line, as units of one bus: one after another.
TEST_F(LineRunTest, DrivesThatShareASerialPortRunOneAfterAnother)
{
    PtyPair line;
    ASSERT_TRUE(line.IsReady());
    // The simulator sits at one end of the pair and the drives open the other, so both units hear
    // the same line.
    DriveSimulator sim({QStringLiteral("--rtu"), line.Second(), QStringLiteral("--units"), QStringLiteral("1-2"),
                        QStringLiteral("--baud"), QStringLiteral("115200")});
    ASSERT_TRUE(sim.Serving());
    std::vector<LineDrive> drives;
    for (int unit = 1; unit <= 2; ++unit) {
        // The port of 0 has no use here, since the transport is set to RTU and the serial device
        // takes its place.
        LineDrive drive = driveAt(QStringLiteral("Unit %1").arg(unit), 0, model, {valueOf(kFrequency, 100 * unit)});
        drive.settings.transport = ConnectionSettings::Rtu;
        drive.settings.serialDevice = line.First();
        drive.settings.baudRate = 115200;
        drive.settings.unitId = unit;
        drives.push_back(drive);
    }
    // Eight slots would let both drives start at once. That the overlap stays at 1 is due to the
    // shared serial device alone.
    CLineRun write(CLineRun::Kind::Write, drives, 8);
    const Overlap overlap(write);
    ASSERT_TRUE(runToEnd(write));
    EXPECT_TRUE(write.AllGood());
    EXPECT_EQ(overlap.most, 1);

    CLineRun compare(CLineRun::Kind::Compare, drives);
    ASSERT_TRUE(runToEnd(compare));
    EXPECT_TRUE(compare.AllGood()) << "each unit holds its own value";
}

// A drive whose limits are narrower than the model's refuses a value the
// model allows; the drives beside it are written all the same.
TEST_F(LineRunTest, ALineWithADriveThatRefusesAValueAndOneThatIsGone)
{
    QTemporaryDir models;
    QFile file(TestEnvironment::binDir() + QStringLiteral("/velmora-models/K240_1.6.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    const QByteArray wide = R"("min": 0, "max": 40000, "register": 257)";
    // Replacing a text that isn't there would change nothing and report nothing, and the strict
    // drive would then accept every value. This check notices when the model file is written
    // differently.
    ASSERT_TRUE(text.contains(wide));
    text.replace(wide, R"("min": 0, "max": 2000, "register": 257)");
    // The file keeps its name and all else it holds, so the strict drive still passes as K240 1.6
    // and differs in the limit of one register.
    QFile narrow(models.filePath(QStringLiteral("K240_1.6.json")));
    ASSERT_TRUE(narrow.open(QIODevice::WriteOnly));
    narrow.write(text);
    narrow.close();

    DriveSimulator good;
    DriveSimulator strict({QStringLiteral("--models"), models.path()});
    ASSERT_TRUE(strict.Serving());
    // 3000 lies within the model's 0 to 40000 but above the strict drive's 2000, while 7000 is
    // allowed by both drives.
    const std::vector<LinkValue> values{valueOf(kFrequency, 3000), valueOf(kMaximum, 7000)};
    CLineRun run(CLineRun::Kind::Write, {driveAt(QStringLiteral("Good"), good.Port(), model, values),
                                         driveAt(QStringLiteral("Strict"), strict.Port(), model, values),
                                         driveAt(QStringLiteral("Gone"), DriveSimulator::ClosedPort(), model, values)});
    ASSERT_TRUE(runToEnd(run));
    const std::vector<LineDriveResult> &results = run.GetResults();
    EXPECT_TRUE(results[0].IsGood());
    // A refused value doesn't fail the drive: the run goes through the remaining values and ends
    // as Done, and the refusal shows in the value's own result and in IsGood.
    ASSERT_EQ(results[1].state, LineDriveState::Done);
    ASSERT_EQ(results[1].written.size(), 2u);
    EXPECT_EQ(results[1].written[0].result, LineWrittenValue::Result::Refused);
    EXPECT_EQ(results[1].written[0].fault, LinkFault::Exception);
    EXPECT_EQ(results[1].written[0].exception, 3) << "illegal data value";
    EXPECT_EQ(results[1].written[1].result, LineWrittenValue::Result::Confirmed) << "the next value still goes";
    EXPECT_FALSE(results[1].IsGood());
    EXPECT_EQ(results[2].state, LineDriveState::Failed);
    EXPECT_TRUE(results[2].written.empty());
}

// Cancel in the middle of a write: no request leaves after it, the values
// after the cancel are not sent, and the drive keeps them as it had them.
TEST_F(LineRunTest, ACancelDuringAWriteSendsNothingMore)
{
    DriveSimulator sim({QStringLiteral("--delay"), QStringLiteral("5")});
    CLineRun first(CLineRun::Kind::Read, {driveAt(QStringLiteral("Pump"), sim.Port(), model)});
    ASSERT_TRUE(runToEnd(first));
    ASSERT_TRUE(first.GetResults().front().read);
    // A copy of what the drive held at first, to compare with at the end. Taking it out of the
    // result needs the check above, as a drive that failed has no values.
    const std::vector<LinkValue> before = *first.GetResults().front().read;
    const std::vector<LinkValue> wanted = otherValues(before);
    // The cancel comes at the third write, so there must be enough values behind it for a run that
    // goes on to be noticed.
    ASSERT_GT(wanted.size(), 6u);

    CLineRun write(CLineRun::Kind::Write, {driveAt(QStringLiteral("Pump"), sim.Port(), model, wanted)});
    // 6 is the Modbus function Write Single Register, so the reads of the same run aren't counted
    // towards the third request.
    CancellingObserver observer(write, 6, 3); // at the third single-register write
    write.SetTrafficObserver(&observer);
    ASSERT_TRUE(runToEnd(write));
    ASSERT_TRUE(observer.Cancelled());
    EXPECT_EQ(observer.AfterCancel(), 0);
    const LineDriveResult &result = write.GetResults().front();
    EXPECT_EQ(result.state, LineDriveState::Cancelled);
    // Every wanted value has an entry, also those the cancel kept back, which are marked NotSent.
    // That is why the sent ones are counted apart.
    ASSERT_EQ(result.written.size(), wanted.size());
    const auto sent = std::count_if(result.written.begin(), result.written.end(), [](const LineWrittenValue &value) {
        return value.result != LineWrittenValue::Result::NotSent;
    });
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(result.written[0].result, LineWrittenValue::Result::Confirmed);

    CLineRun after(CLineRun::Kind::Compare, {driveAt(QStringLiteral("Pump"), sim.Port(), model, before)});
    ASSERT_TRUE(runToEnd(after));
    const std::vector<LineDifference> &changed = after.GetResults().front().differences;
    // The third write was on its way when the cancel came, so the drive may or may not have taken
    // it. The two before it were through, which leaves two or three changed values.
    EXPECT_LE(changed.size(), 3u) << "only what was sent before the cancel";
    EXPECT_GE(changed.size(), 2u);
}

// A read cancelled half way hands back no values at all.
TEST_F(LineRunTest, ACancelledReadGivesNoValuesAndWaitingDrivesAreNotReached)
{
    DriveSimulator sim(
        {QStringLiteral("--drives"), QStringLiteral("3"), QStringLiteral("--delay"), QStringLiteral("5")});
    std::vector<LineDrive> drives;
    for (const quint16 port : sim.Ports())
        drives.push_back(driveAt(QStringLiteral("Drive %1").arg(port), port, model));
    // With one slot the second and third drive are still waiting when the first is cancelled.
    CLineRun run(CLineRun::Kind::Read, drives, 1);
    // 3 is the Modbus function Read Holding Registers. By its fourth request the first drive has
    // answered before, which is why it counts as online below.
    CancellingObserver observer(run, 3, 4); // the fourth block read of the first drive
    run.SetTrafficObserver(&observer);
    ASSERT_TRUE(runToEnd(run));
    EXPECT_EQ(observer.AfterCancel(), 0);
    // The waiting drives end as Cancelled too and not as Failed, and no drive hands back the part
    // it had read.
    for (const LineDriveResult &result : run.GetResults()) {
        EXPECT_EQ(result.state, LineDriveState::Cancelled);
        EXPECT_FALSE(result.read);
    }
    EXPECT_TRUE(run.GetResults()[0].online);
    EXPECT_FALSE(run.GetResults()[1].online) << "never reached";
}

// The same run against a drive made of libmodbus, not our simulator.
TEST_F(LineRunTest, AWriteAndCompareAgainstAnIndependentDrive)
{
    // Port 0 asks the system for a free port; the one it gave is taken from peer.Port().
    ServingProcess peer(TestEnvironment::testsDir() + QStringLiteral("/torvane-libmodbus-drive"),
                        {TestEnvironment::binDir() + QStringLiteral("/velmora-models/K240_1.6.json"),
                         QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(peer.Serving());
    const std::vector<LinkValue> values{valueOf(kFrequency, 3300), valueOf(kMaximum, 6500)};
    CLineRun write(CLineRun::Kind::Write, {driveAt(QStringLiteral("Peer"), peer.Port(), model, values)});
    ASSERT_TRUE(runToEnd(write));
    EXPECT_TRUE(write.AllGood());
    // Two entries show that neither value was on the drive before, so the compare below can't
    // succeed on values that happened to match.
    EXPECT_EQ(write.GetResults().front().written.size(), 2u);
    CLineRun compare(CLineRun::Kind::Compare, {driveAt(QStringLiteral("Peer"), peer.Port(), model, values)});
    ASSERT_TRUE(runToEnd(compare));
    EXPECT_TRUE(compare.AllGood());
}

// Without a stored setting the run uses 8. A stored 0 would leave no slot for any drive and is
// raised to 1, 3 is taken as it is, and 100000 comes down to kMaxParallel.
TEST_F(LineRunTest, TheOptionOfDrivesAtOnceIsKeptWithinItsBounds)
{
    CAppOptions &options = CAppOptions::GetInstance();
    options.Clear();
    EXPECT_EQ(CLineRun::ParallelSetting(options), 8);
    for (const auto &[stored, used] :
         {std::pair(0u, 1), std::pair(3u, 3), std::pair(100000u, CLineRun::kMaxParallel)}) {
        options.Set(PluginOpt::kLineParallel, stored);
        EXPECT_EQ(CLineRun::ParallelSetting(options), used) << stored;
    }
    // The options are one instance for the whole process, so a number left behind here would reach
    // the tests that run later.
    options.Clear();
}
} // namespace
