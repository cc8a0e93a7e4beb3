// The explorer's project search on 10,000 drives of three models: the index
// searched, and the matches shown in the list, against a plain scan of the
// same texts with QString::contains, measured in the same run. The search
// waits kSearchDelayMs after the last key before it runs: that wait plus the
// shown search is what the user waits for, printed against 50 ms.

#include "BenchApplication.h"
#include "BenchPlugin.h"
#include "TimeRatioReporter.h"
#include "explorer/ProjectSearchIndex.h"
#include "explorer/ProjectSearchModel.h"
#include "explorer/ProjectSearchPanel.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {
constexpr int kDrives = 10000;

struct Model
{
    const char16_t *name;
    const char16_t *version;
};
constexpr std::array<Model, 3> kModels = {{{u"K240", u"1.6"}, {u"K280", u"2.0"}, {u"S100", u"1.0"}}};

// A code, an English and a Korean name, a value found in one drive, and a
// query that matches nothing: what a user types, each as a whole.
const QString kQueries[] = {QStringLiteral("P2.0"), QStringLiteral("Motor rated"), QStringLiteral("가속 시간"),
                            QStringLiteral("123.45"), QStringLiteral("no such thing")};

struct Fixture
{
    Fixture();

    std::unique_ptr<CINV_Project> project;
    ProjectSearchIndex index;
    // What the plain scan reads: each drive's name and its entries.
    std::vector<std::pair<QString, QList<SearchEntry>>> texts;
};

Fixture::Fixture() : project(std::make_unique<CINV_Project>(benchLinks()))
{
    const ProjectCreateInfo info{QStringLiteral("Bench"), QString(), QStringLiteral("Drive 1"), QStringLiteral("K240"),
                                 QStringLiteral("1.6")};
    if (!project->Create(info)) {
        std::fprintf(stderr, "cannot create the project: is libVelmoraCore.so beside the program?\n");
        return;
    }
    IItem *root = project->GetProjectItem();
    for (int i = 2; i <= kDrives; ++i) {
        const Model &model = kModels[size_t(i) % kModels.size()];
        root->AddChild(project->GetItemCreator()->CreateDrive(QStringLiteral("Drive %1").arg(i),
                                                              QString::fromUtf16(model.name),
                                                              QString::fromUtf16(model.version)));
    }
    // Values that differ from drive to drive, as in a plant.
    int n = 0;
    for (IItem *drive : root->GetChildren())
        drive->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"))->SetInt(QStringLiteral("P0.01"), n++ % 40000);
    index.Build(root);
    for (IItem *drive : root->GetChildren()) {
        const ISearchProvider *provider = ProjectSearchIndex::ProviderOf(drive);
        texts.emplace_back(drive->GetName(), provider ? provider->ListSearchEntries(drive) : QList<SearchEntry>());
    }
}

std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

bool anyContains(const SearchEntry &entry, const QString &query)
{
    for (const QString *text :
         {&entry.groupEnglish, &entry.groupKorean, &entry.code, &entry.nameEnglish, &entry.nameKorean, &entry.value}) {
        if (text->contains(query, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Every text of every drive tested against the query.
size_t plainScan(const Fixture &f, const QString &query)
{
    size_t matches = 0;
    for (const auto &[name, entries] : f.texts) {
        matches += name.contains(query, Qt::CaseInsensitive) ? 1 : 0;
        for (const SearchEntry &entry : entries)
            matches += anyContains(entry, query) ? 1 : 0;
    }
    return matches;
}

void BM_PlainScan(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        for (const QString &query : kQueries)
            benchmark::DoNotOptimize(plainScan(f, query));
    }
    state.counters["entries"] = f.index.EntryCount();
}

void BM_Search(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        for (const QString &query : kQueries)
            benchmark::DoNotOptimize(f.index.Find(query).size());
    }
    state.counters["entries"] = f.index.EntryCount();
}

// As the panel shows them: the matches handed to the list, which is drawn.
void BM_SearchShown(benchmark::State &state)
{
    const Fixture &f = fixture();
    ProjectSearchModel model;
    QTableView list;
    list.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list.setModel(&model);
    list.resize(600, 400);
    list.show();
    for (auto _ : state) {
        for (const QString &query : kQueries) {
            model.SetMatches(&f.index, f.index.Find(query));
            list.repaint();
        }
    }
}

// Once per change of the project, before the first search after it.
void BM_IndexBuild(benchmark::State &state)
{
    const Fixture &f = fixture();
    ProjectSearchIndex index;
    for (auto _ : state)
        index.Build(f.project->GetProjectItem());
    state.counters["drives"] = index.DriveCount();
}

BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);

// Adds the wait after the last key to the shown search, per query.
class SearchReporter : public TimeRatioReporter
{
public:
    using TimeRatioReporter::TimeRatioReporter;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        TimeRatioReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_name.function_name == "BM_SearchShown" && run.run_type == Run::RT_Iteration)
                m_shownMs = run.GetAdjustedRealTime() / double(std::size(kQueries));
        }
    }

    void Finalize() override
    {
        TimeRatioReporter::Finalize();
        if (m_shownMs < 0)
            return;
        std::printf("results after the last key: %d ms wait + %.2f ms search = %.2f ms (goal <= 50 ms)\n",
                    ProjectSearchPanel::kSearchDelayMs, m_shownMs, ProjectSearchPanel::kSearchDelayMs + m_shownMs);
    }

private:
    double m_shownMs = -1; // per query, in the benchmarks' unit (ms)
};
} // namespace

int main(int argc, char **argv)
{
    preferOffscreen();
    QApplication application(argc, argv);
    loadEnglishBundle(); // the list's headers
    benchPlugins().LoadCorePlugin();
    benchmark::Initialize(&argc, argv);
    SearchReporter reporter({{"BM_Search", "BM_PlainScan", "(goal <= 0.1)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_fixture.reset();
    benchPlugins().UnloadAll();
    return 0;
}
