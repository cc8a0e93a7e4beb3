// Start-up of the program, from starting its process to the first paint of
// its main window, against a bare Qt main window with a menu, a status bar and
// a dock (torvane_bare_main_window) started the same way, in the same run.
// Both run offscreen unless a display is given, with one private profile
// that an untimed start fills first; the ratio of the medians is printed.

#include "BenchApplication.h"
#include "RepeatedRuns.h"
#include "TimeRatioReporter.h"
#include "app/FirstPaintReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {
using Clock = std::chrono::steady_clock;

// Seconds from starting the program to its report line; negative when it
// failed to start or exited without reporting.
double secondsToFirstPaint(const QString &program)
{
    const std::string path = program.toStdString();
    int output[2];
    if (pipe(output) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    std::vector<char *> arguments{const_cast<char *>(path.c_str()), nullptr};
    pid_t child = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string line;
    char c = 0;
    while (spawned == 0 && read(output[0], &c, 1) == 1 && c != '\n')
        line += c;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    close(output[0]);
    int status = 0;
    if (spawned == 0)
        waitpid(child, &status, 0);
    return spawned == 0 && line == "painted" ? seconds : -1;
}

void measureStart(benchmark::State &state, const QString &program)
{
    for (auto _ : state) {
        const double seconds = secondsToFirstPaint(program);
        if (seconds < 0) {
            state.SkipWithError("the program did not report its first paint");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

QString besideThis(const char *name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

void BM_StartProgram(benchmark::State &state)
{
    measureStart(state, besideThis("torvane"));
}

void BM_StartBareMainWindow(benchmark::State &state)
{
    measureStart(state, besideThis("torvane_bare_main_window"));
}

void registerStart(const char *name, void (*function)(benchmark::State &))
{
    withRange(benchmark::RegisterBenchmark(name, function), 9)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    preferOffscreen();
    // The children's profile and runtime folder, never the user's.
    const QTemporaryDir folder;
    const QDir root(folder.path());
    root.mkdir(QStringLiteral("config"));
    root.mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")).toLocal8Bit());
    qputenv(FirstPaintReport::kVariable, "1");
    // The first start writes the profile that the timed ones read.
    if (secondsToFirstPaint(besideThis("torvane")) < 0)
        std::fprintf(stderr, "the program did not report its first paint\n");

    registerStart("BM_StartProgram", BM_StartProgram);
    registerStart("BM_StartBareMainWindow", BM_StartBareMainWindow);
    std::vector<char *> arguments = interleavedArguments(argc, argv);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    TimeRatioReporter reporter({{"BM_StartProgram", "BM_StartBareMainWindow", "(goal <= 1.3)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
