// A Read All of a line of 50 simulated drives on Modbus TCP, each answering
// after 5 ms as a drive on a real network does, all 50 allowed at once,
// against the read of one such drive, in the same run. Then the memory the
// program keeps after the read of the line against that after the read of
// one drive plus the values of the other 49.

#include "TimeRatioReporter.h"
#include "link/LineRun.h"
#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
constexpr int kLine = 50;

const CDriveModel *benchModel()
{
    static CModelCatalog catalog;
    static const CDriveModel *model = [] {
        catalog.LoadFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-models"));
        return catalog.Find(QStringLiteral("K240"), QStringLiteral("1.6"));
    }();
    return model;
}

// The line's simulator, started once for every benchmark.
DriveSimulator &lineSimulator()
{
    static DriveSimulator sim(
        {QStringLiteral("--drives"), QString::number(kLine), QStringLiteral("--delay"), QStringLiteral("5")});
    return sim;
}

std::vector<LineDrive> lineDrives(int count)
{
    std::vector<LineDrive> drives;
    const QList<quint16> &ports = lineSimulator().Ports();
    for (int at = 0; at < count && at < ports.size(); ++at) {
        LineDrive drive;
        drive.name = QStringLiteral("Drive %1").arg(at + 1);
        drive.settings.port = ports[at];
        drive.settings.timeoutMs = 2000;
        drive.settings.retries = 0;
        drive.model = benchModel();
        drives.push_back(std::move(drive));
    }
    return drives;
}

// The results of a Read All of so many drives, all at once; empty unless every drive was read.
std::vector<LineDriveResult> readLine(int count)
{
    CLineRun run(CLineRun::Kind::Read, lineDrives(count), count);
    QEventLoop loop;
    QObject::connect(&run, &CLineRun::Finished, &loop, &QEventLoop::quit);
    run.Start();
    if (run.IsRunning())
        loop.exec();
    return run.AllGood() && int(run.GetResults().size()) == count ? run.GetResults() : std::vector<LineDriveResult>();
}

void readBenchmark(benchmark::State &state, int count)
{
    if (!benchModel() || lineSimulator().Ports().size() != kLine) {
        state.SkipWithError("no model or no simulator");
        return;
    }
    for (auto _ : state) {
        if (readLine(count).empty()) {
            state.SkipWithError("a drive was not read");
            return;
        }
    }
}

void BM_ReadOneDrive(benchmark::State &state)
{
    readBenchmark(state, 1);
}

void BM_ReadAllOf50(benchmark::State &state)
{
    readBenchmark(state, kLine);
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// What the values of a read take: the values and their groups' texts.
qint64 valueBytes(const std::vector<LineDriveResult> &results)
{
    qint64 bytes = 0;
    for (const LineDriveResult &result : results) {
        for (const LinkValue &value : result.read.value_or(std::vector<LinkValue>{}))
            bytes += qint64(sizeof(LinkValue)) + value.group.size() * qint64(sizeof(QChar));
    }
    return bytes;
}

// The read's results kept, the run and its threads gone: what the program holds afterwards.
void reportMemory()
{
    const std::vector<LineDriveResult> one = readLine(1);
    const qint64 afterOne = residentBytes();
    const std::vector<LineDriveResult> line = readLine(kLine);
    const qint64 afterLine = residentBytes();
    if (one.empty() || line.empty() || afterOne < 0 || afterLine < 0) {
        std::printf("memory: the reads failed\n");
        return;
    }
    const qint64 values = valueBytes(line) - valueBytes(one);
    std::printf("memory after Read All of %d: %.1f MiB; after the read of 1: %.1f MiB, plus the values of %d more: "
                "%.1f KiB\n",
                kLine, afterLine / 1048576.0, afterOne / 1048576.0, kLine - 1, values / 1024.0);
    std::printf("memory of %d / (memory of 1 + values) = %.3f; growth per drive beyond its values: %.1f KiB\n", kLine,
                double(afterLine) / double(afterOne + values),
                double(afterLine - afterOne - values) / (kLine - 1) / 1024.0);
}
} // namespace

BENCHMARK(BM_ReadOneDrive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAllOf50)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // First, while the process holds only what one read needs.
    reportMemory();
    benchmark::Initialize(&argc, argv);
    TimeRatioReporter reporter({{"BM_ReadAllOf50", "BM_ReadOneDrive", "(goal <= 3)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
