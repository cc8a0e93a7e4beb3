// A full read of a drive through the core plug-in against two bare Modbus
// TCP clients, libmodbus and Qt's QModbusTcpClient, reading the same
// registers in the same blocks from the same simulator, measured in the same
// run; the ratios and the requests that one full read takes are printed at
// the end.

#include "BenchApplication.h"
#include "BenchPlugin.h"
#include "RepeatedRuns.h"
#include "TimeRatioReporter.h"
#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "model/RegisterMap.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include "host/ApplicationManager.h"
#include "host/IAppFactory.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"

#include <QApplication>
#include <QEventLoop>
#include <QModbusReply>
#include <QModbusTcpClient>

#include <benchmark/benchmark.h>
#include <modbus/modbus.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
const QString kModel = QStringLiteral("K280");
const QString kVersion = QStringLiteral("2.1");

// The timed benchmarks pass false; only requestsPerRead, which looks at the simulator's list of
// requests, turns tracing on.
QStringList simArguments(bool trace)
{
    QStringList arguments{QStringLiteral("--model"), kModel, QStringLiteral("--version"), kVersion};
    if (trace)
        arguments.append(QStringLiteral("--trace"));
    return arguments;
}

// A drive of the plug-in, connected to the simulator.
struct PluginDrive
{
    // The drive factory is used without a null check here; main leaves with 1 before any benchmark
    // runs when the plug-in gave no factory.
    explicit PluginDrive(const DriveSimulator &sim)
        : drive(
            benchPlugins().GetDriveFactory()->GetItemCreator()->CreateDrive(QStringLiteral("Bench"), kModel, kVersion))
    {
        // The drive data must be aimed at this simulator before Connect, which otherwise would not
        // know which one to reach.
        sim.Aim(*drive->GetDriveData());
        connected = drive->GetDriveData()->Connect(1) == 1;
    }
    // Runs before the drive member is destroyed, so the data is still there to disconnect. Callers
    // declare the simulator first, so it outlives this connection.
    ~PluginDrive() { drive->GetDriveData()->Disconnect(); }
    std::unique_ptr<IItem> drive;
    bool connected = false;
};

// Gives both bare clients the block list of the model the plug-in drive is created with. A model
// that the catalog does not hold gives an empty list.
std::vector<RegisterBlock> blocksOfModel()
{
    static CModelCatalog catalog;
    // The initializer of a static runs once, so the model folder is loaded on the first call only.
    // It needs the application object, whose folder it asks for.
    static const bool pointed = [] {
        catalog.LoadFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/velmora-models"));
        return true;
    }();
    Q_UNUSED(pointed);
    const CDriveModel *model = catalog.Find(kModel, kVersion);
    return model ? CRegisterMap(*model).GetBlocks() : std::vector<RegisterBlock>();
}

// Turns an asynchronous reply into a blocking one and takes the reply over: the caller must not
// use it afterwards. A null reply, meaning that no request was sent, counts as a failure.
bool waitFor(QModbusReply *reply)
{
    if (!reply)
        return false;
    // A reply that is already finished emits no further signal, so entering the loop for it would
    // wait forever.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QModbusReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const bool good = reply->error() == QModbusDevice::NoError;
    reply->deleteLater();
    return good;
}

void BM_PluginFullRead(benchmark::State &state)
{
    // Starting the simulator and connecting stay outside the loop over state, so only the reads
    // are timed.
    DriveSimulator sim(simArguments(false));
    PluginDrive drive(sim);
    if (!drive.connected) {
        state.SkipWithError("no connection to the simulator");
        return;
    }
    for (auto _ : state) {
        if (drive.drive->GetDriveData()->ReadAll(0) != 1) {
            state.SkipWithError("the read failed");
            return;
        }
    }
}

void BM_BareClientRead(benchmark::State &state)
{
    DriveSimulator sim(simArguments(false));
    QModbusTcpClient client;
    client.setConnectionParameter(QModbusDevice::NetworkAddressParameter, QStringLiteral("127.0.0.1"));
    client.setConnectionParameter(QModbusDevice::NetworkPortParameter, sim.Port());
    // connectDevice only starts connecting. The loop ends as soon as the state is something other
    // than connecting, which may also be a failure, so the condition below checks for the
    // connected state last. It enters the loop only while still connecting, because a quit before
    // exec has no effect.
    QEventLoop connecting;
    QObject::connect(&client, &QModbusDevice::stateChanged, &connecting, [&connecting](QModbusDevice::State s) {
        if (s != QModbusDevice::ConnectingState)
            connecting.quit();
    });
    if (!client.connectDevice() || (client.state() == QModbusDevice::ConnectingState && connecting.exec() != 0)
        || client.state() != QModbusDevice::ConnectedState) {
        state.SkipWithError("no connection to the simulator");
        return;
    }
    const std::vector<RegisterBlock> blocks = blocksOfModel();
    for (auto _ : state) {
        for (const RegisterBlock &block : blocks) {
            const QModbusDataUnit unit(QModbusDataUnit::HoldingRegisters, block.first, quint16(block.count));
            if (!waitFor(client.sendReadRequest(unit, 1))) {
                state.SkipWithError("a read failed");
                return;
            }
        }
    }
    client.disconnectDevice();
}

void BM_LibmodbusRead(benchmark::State &state)
{
    DriveSimulator sim(simArguments(false));
    // The deleter frees the context on the early returns too.
    const std::unique_ptr<modbus_t, decltype(&modbus_free)> context(modbus_new_tcp("127.0.0.1", sim.Port()),
                                                                    &modbus_free);
    if (!context || modbus_set_slave(context.get(), 1) < 0 || modbus_connect(context.get()) < 0) {
        state.SkipWithError("no connection to the simulator");
        return;
    }
    const std::vector<RegisterBlock> blocks = blocksOfModel();
    // One buffer serves every block, so no block may hold more than kMaxReadRegisters registers.
    std::vector<uint16_t> words(DriveRegisters::kMaxReadRegisters);
    for (auto _ : state) {
        for (const RegisterBlock &block : blocks) {
            // libmodbus returns the number of registers read, or -1 on failure, so one comparison
            // catches errors and short reads.
            if (modbus_read_registers(context.get(), block.first, block.count, words.data()) != block.count) {
                state.SkipWithError("a read failed");
                return;
            }
        }
    }
    modbus_close(context.get());
}

// Requests of one full read through the plug-in, as the simulator saw them.
qsizetype requestsPerRead()
{
    DriveSimulator sim(simArguments(true));
    PluginDrive drive(sim);
    // Connecting may already have sent requests; subtracting them leaves those of ReadAll. With 3
    // before and 15 after, the result is 12.
    const qsizetype before = sim.Requests().size();
    drive.drive->GetDriveData()->ReadAll(0);
    return sim.Requests().size() - before;
}

} // namespace

int main(int argc, char **argv)
{
    preferOffscreen();
    QApplication application(argc, argv);
    benchPlugins().LoadCorePlugin();
    if (!benchPlugins().GetDriveFactory()) {
        std::fprintf(stderr, "cannot load the core plug-in beside the program\n");
        return 1;
    }
    // Repeated in turns, so that a change in the machine's load falls on the
    // plug-in and its references alike.
    for (const auto &[name, function] :
         {std::pair{"BM_LibmodbusRead", &BM_LibmodbusRead}, std::pair{"BM_BareClientRead", &BM_BareClientRead},
          std::pair{"BM_PluginFullRead", &BM_PluginFullRead}})
        withRange(benchmark::RegisterBenchmark(name, function), 9)->Unit(benchmark::kMicrosecond);
    // Initialize removes the flags it recognizes and lowers the count, so it gets this array and a
    // count of its own.
    std::vector<char *> arguments = interleavedArguments(argc, argv);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    // The names must match the registered ones. The first time is divided by the second: 600 µs
    // for the plug-in against 500 µs for libmodbus gives 1.2, which just meets the goal.
    TimeRatioReporter reporter(
        {{"BM_PluginFullRead", "BM_LibmodbusRead", "(goal <= 1.2)"}, {"BM_PluginFullRead", "BM_BareClientRead", ""}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Counted after the timings with a separate traced simulator, and before UnloadAll because it
    // still creates a drive of the plug-in. Equal numbers mean one request per block.
    std::printf("requests per full read: %lld (blocks of the register map: %zu)\n",
                static_cast<long long>(requestsPerRead()), blocksOfModel().size());
    benchPlugins().UnloadAll();
    return 0;
}
