/*
 * Checks the live drive monitor in two ways: through the shell's pane, with a simulated drive or
 * samples fed by hand, and as a bare CMonitorPlot with known series. The pane tests build the
 * frame first and then reach labels, buttons and the plot by object name, so those names are part
 * of what is tested. Readings are awaited by running the event loop, while dialogs are answered
 * from a queue in prompts that must be filled before the click or command that asks.
 */
#include "ShellDoubles.h"
#include "model/PluginOptionKeys.h"
#include "torvane-drive-sim/DriveSimulator.h"
#include "views/MonitorPlot.h"

#include "host/DriveCommands.h"
#include "host/ICommObject.h"
#include "host/IDriveData.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"

#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Generous bounds for the polls to arrive; the test never asserts on time.
constexpr int kPatienceMs = 20000;

class DriveMonitorTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Shortens the monitor's interval to 50 ms before a test calls makeFrame, so that many
        // readings arrive well within kPatienceMs.
        CAppOptions::GetInstance().Set(PluginOpt::kMonitorIntervalMs, 50);
    }
    void TearDown() override
    {
        // The options are a singleton that outlives the fixture, so the default is put back or
        // later tests would run with the 50 ms interval.
        CAppOptions::GetInstance().Set(PluginOpt::kMonitorIntervalMs, PluginOpt::kMonitorIntervalMs.defaultValue);
        ShellTest::TearDown();
    }
    // Gives an empty string when the pane is missing, when the label is missing and when the label
    // is blank, so a caller cannot tell these apart.
    QString shown(const QString &field) const
    {
        const QDockWidget *pane = services->FindPane(QStringLiteral("Drive Monitor"));
        const QLabel *label = pane ? pane->findChild<QLabel *>(field) : nullptr;
        return label ? label->text() : QString();
    }
    // The speed shown, in hertz; -1 when none is.
    double speed() const
    {
        const QString text = shown(QStringLiteral("speed"));
        bool ok = false;
        const double hertz = text.section(u' ', 0, 0).toDouble(&ok);
        // Both the number and the unit must be there: "12.50 Hz" gives 12.5, while a placeholder
        // without a number, or a number without " Hz", gives -1. A drive at rest reads 0, which
        // therefore stays distinct from no reading.
        return ok && text.endsWith(QStringLiteral(" Hz")) ? hertz : -1.0;
    }
};
} // namespace

TEST_F(DriveMonitorTest, TheSpeedShownFollowsAChangedReference)
{
    DriveSimulator sim;
    makeFrame();
    IItem *drive = addDrive(QStringLiteral("Pump"));
    IDriveData &data = *drive->GetDriveData();
    sim.Aim(data);
    shellProject->SetCurrentDrive(drive);
    ASSERT_EQ(data.Connect(1), 1);
    // Waiting for exactly 0 shows that a first reading came from the stopped drive, because
    // speed() is -1 until then. qWaitFor runs the event loop between checks, which lets the pane
    // update.
    ASSERT_TRUE(QTest::qWaitFor([this] { return speed() == 0.0; }, kPatienceMs))
        << qPrintable(shown(QStringLiteral("speed")));
    EXPECT_TRUE(shown(QStringLiteral("busVoltage")).endsWith(QStringLiteral(" V")));

    // A reference of 40 Hz, written to the drive.
    data.GetPropertyGroup(QStringLiteral("Basic"))->SetInt(QStringLiteral("P0.01"), 4000);
    // The answer is queued first because the write command asks while it runs.
    prompts.queueAnswer(IPromptService::IdYes);
    ASSERT_TRUE(drive->OnCommand(DriveCommands::kWrite));
    double last = 0.0;
    // The condition also checks each reading it sees: the speed may not fall, and a lost reading
    // fails too, since -1 is below the starting 0. The wait ends once the speed passes 20 Hz, so
    // the ramp need not reach 40 Hz.
    const bool rising = QTest::qWaitFor(
        [&] {
            const double now = speed();
            EXPECT_GE(now, last);
            last = now;
            return now > 20.0;
        },
        kPatienceMs);
    EXPECT_TRUE(rising) << last;
    EXPECT_LE(last, 40.0);

    drive->OnCommand(DriveCommands::kDisconnect);
    // There is no wait here, so the disconnect command has to clear the shown speed before it
    // returns.
    EXPECT_EQ(speed(), -1.0);
}

namespace {
// Each entry holds a name, a unit, the decimals used in the CSV text and the least top value of
// the scale. The speed scale thus reaches at least 50 Hz even while the drive stands still.
const std::array<PlotSeries, CMonitorPlot::kSeries> kSeries{PlotSeries{QStringLiteral("Speed"), QStringLiteral("Hz"), 2,
                                                                       50.0},
                                                            PlotSeries{QStringLiteral("Current"), QStringLiteral("A"),
                                                                       1, 10.0}};
} // namespace

TEST(MonitorPlotTest, KeepsOnlyTheNewestSamples)
{
    CMonitorPlot plot(kSeries, QStringLiteral("Time (s)"), nullptr);
    // Fills the plot three times over and then 7 samples more, so old samples are overwritten
    // repeatedly and the newest one does not fall on a whole multiple of the capacity.
    const int total = CMonitorPlot::kCapacity * 3 + 7;
    for (int i = 0; i < total; ++i)
        plot.AddSample(i * 0.1, {double(i), double(-i)});
    EXPECT_EQ(plot.SampleCount(), CMonitorPlot::kCapacity);
    // The second index counts back from the newest sample, which is 0. With a capacity of 100, for
    // example, total would be 307, the newest value 306 and the oldest kept one 207.
    EXPECT_EQ(plot.Sample(0, 0), total - 1);
    EXPECT_EQ(plot.Sample(1, 0), -(total - 1));
    EXPECT_EQ(plot.Sample(0, CMonitorPlot::kCapacity - 1), total - CMonitorPlot::kCapacity);
    EXPECT_DOUBLE_EQ(plot.SampleTime(CMonitorPlot::kCapacity - 1), (total - CMonitorPlot::kCapacity) * 0.1);
    plot.resize(200, 100);
    // Grabbing the widget makes it paint, which exercises the drawing code with a full buffer and
    // a small size.
    EXPECT_FALSE(plot.grab().isNull());
    plot.Clear();
    EXPECT_EQ(plot.SampleCount(), 0);
}

TEST(MonitorPlotTest, AxisScalesEndOnRoundTicks)
{
    struct Case
    {
        double from, to;
        std::vector<double> ticks;
    };
    // Both ends are widened to multiples of the step: 12.3 to 47.9 with step 10 becomes 10 to 50,
    // and 0 to 50 with step 20 ends at 60. Swapped ends must give the same scale.
    const Case cases[] = {
        {0.0, 50.0, {0, 20, 40, 60}},       {0.0, 10.0, {0, 5, 10}},        {12.3, 47.9, {10, 20, 30, 40, 50}},
        {47.9, 12.3, {10, 20, 30, 40, 50}}, {-3.0, 3.0, {-4, -2, 0, 2, 4}}, {0.0, 0.7, {0, 0.2, 0.4, 0.6, 0.8}},
        {100.0, 101.0, {100, 100.5, 101}},
    };
    for (const Case &c : cases) {
        const std::vector<double> ticks = AxisScale::Spanning(c.from, c.to).Ticks();
        // A fatal check, because the loop below indexes both lists by the same count.
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.from << " " << c.to;
        for (size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9) << c.from << " " << c.to << " tick " << i;
    }
    // Equal ends must still give a scale with some height, or there would be no range to place a
    // value in.
    const AxisScale same = AxisScale::Spanning(5.0, 5.0);
    EXPECT_GT(same.high, same.low);
}

TEST(MonitorPlotTest, ScalesHoldTheSamplesInViewAndTheFloors)
{
    CMonitorPlot plot(kSeries, QStringLiteral("Time (s)"), nullptr);
    // Before any sample: the floors, and one second of time.
    EXPECT_EQ(plot.ValueScale(0).Ticks(), (std::vector<double>{0, 20, 40, 60}));
    EXPECT_EQ(plot.ValueScale(1).high, 10.0);
    EXPECT_EQ(plot.TimeScale().high - plot.TimeScale().low, 1.0);

    // Adds 25 samples: the time runs from 0.5 to 12.5 s and the speed from 0 to 72 Hz. The top of
    // the speed scale then moves from 60 to 80, the next multiple of 20.
    for (int i = 0; i <= 24; ++i)
        plot.AddSample(0.5 + i * 0.5, {i * 3.0, 4.0});
    // Speed up to 72 Hz; current at 4 A stays under its floor of 10 A.
    const AxisScale speed = plot.ValueScale(0);
    EXPECT_EQ(speed.low, 0.0);
    EXPECT_EQ(speed.high, 80.0);
    EXPECT_EQ(speed.step, 20.0);
    EXPECT_EQ(plot.ValueScale(1).Ticks(), (std::vector<double>{0, 5, 10}));
    // From 0.5 s to 12.5 s.
    EXPECT_EQ(plot.TimeScale().Ticks(), (std::vector<double>{0, 5, 10, 15}));
}

TEST(MonitorPlotTest, CsvTextListsTheSamplesOldestFirst)
{
    // The comma in the first name is deliberate: it forces that heading to be quoted, while the
    // plain one stays bare.
    const std::array<PlotSeries, CMonitorPlot::kSeries> series{PlotSeries{QStringLiteral("Speed, set"),
                                                                          QStringLiteral("Hz"), 2, 1.0},
                                                               PlotSeries{QStringLiteral("Current"),
                                                                          QStringLiteral("A"), 1, 1.0}};
    CMonitorPlot plot(series, QStringLiteral("Time (s)"), nullptr);
    EXPECT_EQ(plot.CsvText(), QStringLiteral("Time (s),\"Speed, set (Hz)\",Current (A)\n"));
    plot.AddSample(0.0, {0.0, 0.5});
    plot.AddSample(0.25, {12.3, 1.2});
    plot.AddSample(1.5, {40.0, 3.0});
    // Times have three decimals and values take the decimals of their series, so 12.3 becomes
    // 12.30 and 3.0 stays 3.0. Rows run oldest first, the reverse of the order Sample() counts in.
    EXPECT_EQ(plot.CsvText(), QStringLiteral("Time (s),\"Speed, set (Hz)\",Current (A)\n"
                                             "0.000,0.00,0.5\n"
                                             "0.250,12.30,1.2\n"
                                             "1.500,40.00,3.0\n"));
}

TEST(MonitorPlotTest, APausedPlotTakesNoSamples)
{
    CMonitorPlot plot(kSeries, QStringLiteral("Time (s)"), nullptr);
    plot.AddSample(0.0, {1.0, 2.0});
    plot.SetPaused(true);
    plot.AddSample(1.0, {3.0, 4.0});
    EXPECT_EQ(plot.SampleCount(), 1);
    EXPECT_EQ(plot.Sample(0, 0), 1.0);
    plot.SetPaused(false);
    plot.AddSample(2.0, {5.0, 6.0});
    // The sample offered during the pause is dropped, not held back; otherwise the count would be
    // 3 after resuming.
    EXPECT_EQ(plot.SampleCount(), 2);
    EXPECT_EQ(plot.Sample(0, 0), 5.0);
}

TEST_F(DriveMonitorTest, ThePlotNamesItsTracesAndIsPausedAndSavedFromThePane)
{
    // No drive is connected in this test, so the counts below depend on the samples added by hand.
    makeFrame();
    QDockWidget *pane = services->FindPane(QStringLiteral("Drive Monitor"));
    ASSERT_NE(pane, nullptr);
    auto *plot = pane->findChild<CMonitorPlot *>(QStringLiteral("plot"));
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->Series(0).Legend(), QStringLiteral("Speed (Hz)"));
    EXPECT_EQ(plot->Series(1).Legend(), QStringLiteral("Current (A)"));
    EXPECT_TRUE(plot->CsvText().startsWith(QStringLiteral("Time (s),Speed (Hz),Current (A)\n")));

    auto *pause = pane->findChild<QPushButton *>(QStringLiteral("pause"));
    ASSERT_NE(pause, nullptr);
    // The same button pauses and resumes, so the first click must drop a sample and the second
    // must let one in.
    pause->click();
    plot->AddSample(0.0, {1.0, 2.0});
    EXPECT_EQ(plot->SampleCount(), 0);
    pause->click();
    plot->AddSample(0.5, {10.0, 2.5});
    EXPECT_EQ(plot->SampleCount(), 1);

    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("trace.csv"));
    prompts.queuePath(csv);
    pane->findChild<QPushButton *>(QStringLiteral("saveCsv"))->click();
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so this compares its exact content, line ends
    // included, with the plot's own text.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), plot->CsvText());

    const QString png = folder.filePath(QStringLiteral("trace.png"));
    prompts.queuePath(png);
    pane->findChild<QPushButton *>(QStringLiteral("savePng"))->click();
    EXPECT_FALSE(QImage(png).isNull());
    // Successful saves are silent. This also sets the baseline for the single message expected
    // after the failed save.
    EXPECT_TRUE(prompts.messageTexts().isEmpty()) << qPrintable(prompts.messageTexts().join(u'\n'));

    // A folder that does not exist: the user is told, nothing is written.
    const QString lost = folder.filePath(QStringLiteral("missing/trace.csv"));
    prompts.queuePath(lost);
    pane->findChild<QPushButton *>(QStringLiteral("saveCsv"))->click();
    ASSERT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_TRUE(prompts.messageTexts().constFirst().contains(lost)) << qPrintable(prompts.messageTexts().constFirst());
    EXPECT_FALSE(QFile::exists(lost));
}
