// Open and Save of a whole project (container, CRC block, XML and the real
// plug-in's drives) against a plain pugixml parse and save of the same XML,
// measured in the same run.

#include "BenchPlugin.h"
#include "host/ApplicationManager.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"
#include "pellux/XMLSerializer.h"
#include "project/INV_Project.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace {
constexpr int kDrives = 200;

struct Fixture
{
    Fixture();

    QTemporaryDir folder;
    QString path;
    QByteArray xml;
    CINV_Project project{benchLinks()};
};

Fixture::Fixture() : path(folder.filePath(QStringLiteral("bench.vmproj")))
{
    const ProjectCreateInfo info{QStringLiteral("Bench"), path, QStringLiteral("Drive 1"), QStringLiteral("K240"),
                                 QStringLiteral("1.6")};
    if (!project.Create(info)) {
        std::fprintf(stderr, "cannot create the project: is libVelmoraCore.so beside the program?\n");
        return;
    }
    IItemCreator *creator = project.GetItemCreator();
    for (int i = 2; i <= kDrives; ++i) {
        project.GetProjectItem()->AddChild(
            creator->CreateDrive(QStringLiteral("Drive %1").arg(i), QStringLiteral("K240"), QStringLiteral("1.6")));
    }
    project.Save();
    CXMLSerializer::Store(xml, project.GetRoot());
}

// Made on first use; deleted in main before the plug-in that made its items goes.
std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_ProjectOpen(benchmark::State &state)
{
    Fixture &f = fixture();
    // The fixture's own project holds its file; read a copy, with a fresh
    // project each time as its lock holds what it opened.
    const QString copy = f.folder.filePath(QStringLiteral("copy.vmproj"));
    QFile::copy(f.path, copy);
    for (auto _ : state) {
        CINV_Project reader(benchLinks());
        if (!reader.Open(copy, 0))
            state.SkipWithError("the project did not open");
    }
}

void BM_PugixmlParse(benchmark::State &state)
{
    const QByteArray &xml = fixture().xml;
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(xml.constData(), size_t(xml.size())));
    }
}

void BM_ProjectSave(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.project.Save());
}

void BM_PugixmlSave(benchmark::State &state)
{
    pugi::xml_document document;
    document.load_buffer(fixture().xml.constData(), size_t(fixture().xml.size()));
    for (auto _ : state) {
        std::string text;
        struct Writer : pugi::xml_writer
        {
            std::string *out;
            void write(const void *data, size_t size) override { out->append(static_cast<const char *>(data), size); }
        } writer;
        writer.out = &text;
        document.save(writer, "  ");
        benchmark::DoNotOptimize(text.data());
    }
}
} // namespace

BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSave)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchPlugins().LoadCorePlugin();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture.reset();
    benchPlugins().UnloadAll();
    return 0;
}
