#include "link/LineRun.h"
#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

// A run over a line of drives: each read, compared or written on its own
// link, the results per drive, and a Cancel that stops every link at once.
namespace {
const QString kFrequency = QStringLiteral("P0.01"); // 0 to 40000
const QString kMaximum = QStringLiteral("P0.02");   // 4000 to 40000

class LineRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        catalog.LoadFolder(TestEnvironment::binDir() + QStringLiteral("/velmora-models"));
        model = catalog.Find(QStringLiteral("K240"), QStringLiteral("1.6"));
        ASSERT_NE(model, nullptr);
    }

    LinkValue valueOf(const QString &code, int value) const
    {
        for (const ParameterGroupInfo &group : model->GetGroups()) {
            if (const ParameterInfo *parameter = group.FindParameter(code))
                return {group.name.en, parameter, value};
        }
        ADD_FAILURE() << "no parameter " << code.toStdString();
        return {};
    }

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
        QEventLoop loop;
        QObject::connect(&run, &CLineRun::Finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        run.Start();
        if (run.IsRunning())
            loop.exec();
        return !run.IsRunning();
    }

    static std::optional<int> valueIn(const LineDriveResult &result, const QString &code)
    {
        if (!result.read)
            return std::nullopt;
        const auto it = std::find_if(result.read->begin(), result.read->end(),
                                     [&code](const LinkValue &value) { return value.parameter->code == code; });
        return it == result.read->end() ? std::nullopt : std::optional<int>(it->value);
    }

    CModelCatalog catalog;
    const CDriveModel *model = nullptr;
};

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

    EXPECT_EQ(results[2].state, LineDriveState::OtherDrive);
    EXPECT_TRUE(results[2].online);
    ASSERT_TRUE(results[2].found);
    EXPECT_EQ(results[2].found->model, QStringLiteral("K280"));
    EXPECT_EQ(results[2].found->version, QStringLiteral("2.1"));
    EXPECT_FALSE(results[2].read) << "values of another model are never taken";
    EXPECT_FALSE(run.AllGood());
}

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
    EXPECT_FALSE(result.IsGood());
}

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

    CLineRun check(CLineRun::Kind::Compare,
                   {driveAt(QStringLiteral("Pump 1"), sim.Port(), model, {valueOf(kFrequency, 2500)})});
    ASSERT_TRUE(runToEnd(check));
    EXPECT_TRUE(check.GetResults().front().differences.empty());
}
} // namespace
