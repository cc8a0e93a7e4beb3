// The command-line tool on large files, run as a child process the way a user
// runs it: "torvane-cli verify" of a 1 GiB container against "cat FILE >
// /dev/null" of the same file; "textconv" and "export --format csv" of a
// project of 10,000 drives against a pugixml parse of its XML (in a child
// forked for it, which reads the file and parses it); and the peak memory
// (maximum resident set) of "verify", "tree", "textconv" and "export" against
// the size of what they read. Build in Release and run, for example
//   torvane_container_bench --benchmark_repetitions=5
// The files are made in the temporary folder before the first timing (about
// 1.1 GB of free space is needed) and read once, so the timings read from the
// page cache, as cat does. A child's peak memory counts from the memory of
// the process that started it, so this program itself stays small.

#include "BenchPlugin.h"
#include "TimeRatioReporter.h"
#include "host/ApplicationManager.h"
#include "pellux/IItem.h"
#include "pellux/XMLSerializer.h"
#include "project/INV_Project.h"
#include "project/ProjectLinks.h"
#include "project/WorkspaceFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
constexpr qint64 kLargeEntry = qint64(1) << 30;
constexpr int kTreeDrives = 10000;

// Runs a program with its standard output on /dev/null; returns its peak
// resident memory in bytes, or -1 when it did not exit with 0.
qint64 runChild(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return qint64(usage.ru_maxrss) * 1024;
}

std::string cliPath()
{
    return QString(QCoreApplication::applicationDirPath() + QStringLiteral("/torvane-cli")).toStdString();
}

std::string native(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

struct Files
{
    Files();

    QTemporaryDir folder;
    QString large;   // a container with one 1 GiB entry
    QString project; // a project of kTreeDrives drives
    qint64 xmlSize = 0;
};

QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    std::mt19937_64 engine(42);
    for (qint64 i = 0; i + 8 <= size; i += 8) {
        const quint64 word = engine();
        std::memcpy(bytes.data() + i, &word, sizeof word);
    }
    return bytes;
}

// The project, its XML beside it for the size.
void makeProject(const QString &path)
{
    CApplicationManager plugins;
    plugins.LoadCorePlugin();
    {
        CINV_Project project(ProjectLinks::FromFactory(plugins.GetDriveFactory(), {}));
        if (!createBenchProject(project, path, kTreeDrives))
            return;
        project.Save();
        CXMLSerializer::Store(path + QStringLiteral(".xml"), project.GetRoot());
    }
    plugins.UnloadAll();
}

// A child process makes the files: the benchmark's own peak memory is what
// a child it starts inherits as its floor, so it must stay small.
// True when the child exited with 0.
template<typename Make> bool inChild(Make &&make)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        make();
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Files::Files()
    : large(folder.filePath(QStringLiteral("large.vmproj"))), project(folder.filePath(QStringLiteral("tree.vmproj")))
{
    inChild([this] {
        CWorkspaceFile workspace;
        workspace.SetEntryBytes(QStringLiteral("contents"), randomBytes(kLargeEntry));
        workspace.Save(large);
    });
    inChild([this] { makeProject(project); });
    xmlSize = QFileInfo(project + QStringLiteral(".xml")).size();
    // Once through, so that every timing reads from the page cache.
    runChild({"/bin/cat", native(large)});
}

Files &files()
{
    static Files f;
    return f;
}

// Peak memories of the last runs, for the lines after the table.
qint64 g_verifyPeak = 0;
qint64 g_treePeak = 0;
qint64 g_textconvPeak = 0;
qint64 g_exportPeak = 0;

void timeChild(benchmark::State &state, const std::vector<std::string> &arguments, qint64 *peak)
{
    for (auto _ : state) {
        const qint64 rss = runChild(arguments);
        if (rss < 0) {
            state.SkipWithError("the child failed");
            return;
        }
        if (peak)
            *peak = rss;
    }
}

void BM_CatLarge(benchmark::State &state)
{
    timeChild(state, {"/bin/cat", native(files().large)}, nullptr);
}

void BM_VerifyLarge(benchmark::State &state)
{
    timeChild(state, {cliPath(), "verify", native(files().large)}, &g_verifyPeak);
    state.counters["peak_per_file"] = double(g_verifyPeak) / double(QFileInfo(files().large).size());
}

void BM_ListLarge(benchmark::State &state)
{
    timeChild(state, {cliPath(), "list", native(files().large)}, nullptr);
}

void BM_TreeProject(benchmark::State &state)
{
    timeChild(state, {cliPath(), "tree", native(files().project)}, &g_treePeak);
    state.counters["peak_per_xml"] = double(g_treePeak) / double(files().xmlSize);
}

// The project's XML read from its file and parsed, in a child so that the
// parsed document never counts in the peak memory of the children above.
void BM_PugixmlParseProject(benchmark::State &state)
{
    const std::string xml = native(files().project + QStringLiteral(".xml"));
    for (auto _ : state) {
        const bool parsed = inChild([&xml] {
            pugi::xml_document document;
            if (!document.load_file(xml.c_str()))
                ::_exit(1);
        });
        if (!parsed) {
            state.SkipWithError("pugixml did not parse the project's XML");
            return;
        }
    }
}

void BM_TextconvProject(benchmark::State &state)
{
    timeChild(state, {cliPath(), "textconv", native(files().project)}, &g_textconvPeak);
    state.counters["peak_per_xml"] = double(g_textconvPeak) / double(files().xmlSize);
}

void BM_ExportCsvProject(benchmark::State &state)
{
    timeChild(state, {cliPath(), "export", native(files().project), "--format", "csv"}, &g_exportPeak);
    state.counters["peak_per_xml"] = double(g_exportPeak) / double(files().xmlSize);
}

void printPeak(const char *command, qint64 peak, const char *goal)
{
    if (peak > 0 && files().xmlSize > 0)
        std::printf("%s peak memory / XML size = %.2f (goal <= %s; XML %.1f MB)\n", command,
                    double(peak) / double(files().xmlSize), goal, double(files().xmlSize) / 1e6);
}
} // namespace

BENCHMARK(BM_CatLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifyLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TreeProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PugixmlParseProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextconvProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportCsvProject)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    TimeRatioReporter reporter({{"BM_VerifyLarge", "BM_CatLarge", "(goal <= 1.3)"},
                                {"BM_ListLarge", "BM_CatLarge", ""},
                                {"BM_TextconvProject", "BM_PugixmlParseProject", "(goal <= 3)"},
                                {"BM_ExportCsvProject", "BM_PugixmlParseProject", "(goal <= 3)"}});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_verifyPeak > 0)
        std::printf("verify peak memory / file size = %.2f (goal <= 1.2)\n",
                    double(g_verifyPeak) / double(QFileInfo(files().large).size()));
    printPeak("tree", g_treePeak, "2.5");
    printPeak("textconv", g_textconvPeak, "3");
    printPeak("export", g_exportPeak, "3");
    return 0;
}
