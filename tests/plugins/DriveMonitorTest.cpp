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
#include <QLabel>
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
        CAppOptions::GetInstance().Set(PluginOpt::kMonitorIntervalMs, 50);
    }
    void TearDown() override
    {
        CAppOptions::GetInstance().Set(PluginOpt::kMonitorIntervalMs, PluginOpt::kMonitorIntervalMs.defaultValue);
        ShellTest::TearDown();
    }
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
    ASSERT_TRUE(QTest::qWaitFor([this] { return speed() == 0.0; }, kPatienceMs))
        << qPrintable(shown(QStringLiteral("speed")));
    EXPECT_TRUE(shown(QStringLiteral("busVoltage")).endsWith(QStringLiteral(" V")));

    // A reference of 40 Hz, written to the drive.
    data.GetPropertyGroup(QStringLiteral("Basic"))->SetInt(QStringLiteral("P0.01"), 4000);
    prompts.queueAnswer(IPromptService::IdYes);
    ASSERT_TRUE(drive->OnCommand(DriveCommands::kWrite));
    double last = 0.0;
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
    EXPECT_EQ(speed(), -1.0);
}

TEST(MonitorPlotTest, KeepsOnlyTheNewestSamples)
{
    CMonitorPlot plot(nullptr);
    const int total = CMonitorPlot::kCapacity * 3 + 7;
    for (int i = 0; i < total; ++i)
        plot.AddSample({double(i), double(-i)});
    EXPECT_EQ(plot.SampleCount(), CMonitorPlot::kCapacity);
    EXPECT_EQ(plot.Sample(0, 0), total - 1);
    EXPECT_EQ(plot.Sample(1, 0), -(total - 1));
    EXPECT_EQ(plot.Sample(0, CMonitorPlot::kCapacity - 1), total - CMonitorPlot::kCapacity);
    plot.resize(200, 100);
    EXPECT_FALSE(plot.grab().isNull());
    plot.Clear();
    EXPECT_EQ(plot.SampleCount(), 0);
}
