// Open and Save of a whole project (container, CRC block, XML and the real
// plug-in's drives) against a plain pugixml parse and save of the same XML,
// measured in the same run, at several project sizes. Build in Release and run,
// for example
//   torvane_project_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// Each run shows its wall time per drive (the counter per_drive, in seconds);
// after the table come the ratios against pugixml with their goals. A save,
// whose wall time includes the sync of the file and its folder, is measured
// against pugixml's save of the same document into memory, and also against
// pugixml writing it to a file and syncing that, which shows what the disk
// alone costs.

#include "BenchPlugin.h"
#include "TimeRatioReporter.h"
#include "host/ApplicationManager.h"
#include "pellux/IItem.h"
#include "pellux/XMLSerializer.h"
#include "project/INV_Project.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {
// The sizes measured, and the goal of each ratio at that size.
struct Size
{
    int drives;
    const char *openGoal;
    const char *saveGoal;
};
constexpr Size kSizes[] = {
    {10, "", ""},
    {100, "", ""},
    {200, "(goal <= 2.5)", "(goal <= 3)"},
    {1000, "(goal <= 2.5)", "(goal <= 2)"},
    {10000, "(goal <= 2.5)", "(goal <= 2)"},
};

struct Fixture
{
    explicit Fixture(int drives);

    QTemporaryDir folder;
    QString path;
    QString copy; // what Open reads: the project holds its own file
    QByteArray xml;
    CINV_Project project{benchLinks()};
};

Fixture::Fixture(int drives)
    : path(folder.filePath(QStringLiteral("bench.vmproj"))), copy(folder.filePath(QStringLiteral("copy.vmproj")))
{
    if (!createBenchProject(project, path, drives))
        return;
    project.Save();
    QFile::copy(path, copy);
    CXMLSerializer::Store(xml, project.GetRoot());
}

// Made on first use; deleted in main before the plug-in that made their items goes.
std::map<int, std::unique_ptr<Fixture>> g_fixtures;

Fixture &fixture(int drives)
{
    std::unique_ptr<Fixture> &f = g_fixtures[drives];
    if (!f)
        f = std::make_unique<Fixture>(drives);
    return *f;
}

void countDrives(benchmark::State &state, int drives)
{
    state.counters["per_drive"] = benchmark::Counter(drives, benchmark::Counter::kIsIterationInvariantRate
                                                                 | benchmark::Counter::kInvert);
}

// A fresh project each time, deleted in the timing as closing deletes its tree.
void projectOpen(benchmark::State &state, int drives)
{
    Fixture &f = fixture(drives);
    for (auto _ : state) {
        CINV_Project reader(benchLinks());
        if (!reader.Open(f.copy, 0))
            state.SkipWithError("the project did not open");
    }
    countDrives(state, drives);
}

void pugixmlParse(benchmark::State &state, int drives)
{
    const QByteArray &xml = fixture(drives).xml;
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(xml.constData(), size_t(xml.size())));
    }
    countDrives(state, drives);
}

void projectSave(benchmark::State &state, int drives)
{
    Fixture &f = fixture(drives);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.project.Save());
    countDrives(state, drives);
}

struct StringWriter : pugi::xml_writer
{
    std::string text;
    void write(const void *data, size_t size) override { text.append(static_cast<const char *>(data), size); }
};

void pugixmlSave(benchmark::State &state, int drives)
{
    const QByteArray &xml = fixture(drives).xml;
    pugi::xml_document document;
    document.load_buffer(xml.constData(), size_t(xml.size()));
    for (auto _ : state) {
        StringWriter writer;
        document.save(writer, "  ");
        benchmark::DoNotOptimize(writer.text.data());
    }
    countDrives(state, drives);
}

// The same document written durably, as a save must be: to a file, then synced.
void pugixmlSaveFile(benchmark::State &state, int drives)
{
    Fixture &f = fixture(drives);
    pugi::xml_document document;
    document.load_buffer(f.xml.constData(), size_t(f.xml.size()));
    const QByteArray target = QFile::encodeName(f.folder.filePath(QStringLiteral("pugixml.xml")));
    for (auto _ : state) {
        if (!document.save_file(target.constData(), "  ")) {
            state.SkipWithError("pugixml did not save");
            return;
        }
        const int fd = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::fsync(fd));
        ::close(fd);
    }
    countDrives(state, drives);
}

std::string named(const char *what, int drives)
{
    return std::string(what) + '/' + std::to_string(drives);
}

void add(const std::string &name, void (*run)(benchmark::State &, int), int drives)
{
    benchmark::RegisterBenchmark(name.c_str(), run, drives)->Unit(benchmark::kMillisecond)->UseRealTime();
}

std::vector<TimeRatioReporter::Ratio> registerAll()
{
    std::vector<TimeRatioReporter::Ratio> ratios;
    for (const Size &size : kSizes) {
        const int n = size.drives;
        add(named("ProjectOpen", n), projectOpen, n);
        add(named("PugixmlParse", n), pugixmlParse, n);
        add(named("ProjectSave", n), projectSave, n);
        add(named("PugixmlSave", n), pugixmlSave, n);
        add(named("PugixmlSaveFile", n), pugixmlSaveFile, n);
        ratios.push_back({named("ProjectOpen", n), named("PugixmlParse", n), size.openGoal});
        ratios.push_back({named("ProjectSave", n), named("PugixmlSave", n), size.saveGoal});
        ratios.push_back({named("ProjectSave", n), named("PugixmlSaveFile", n), ""});
    }
    return ratios;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchPlugins().LoadCorePlugin();
    TimeRatioReporter reporter(registerAll());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_fixtures.clear();
    benchPlugins().UnloadAll();
    return 0;
}
