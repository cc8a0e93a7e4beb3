// Comparing two 200-drive projects that differ in 1 % of their values, and
// opening the compare dialog on them, against opening one of the projects
// from its file, measured in the same run; the ratios are printed at the end.

#include "BenchApplication.h"
#include "BenchPlugin.h"
#include "TimeRatioReporter.h"
#include "compare/Comparison.h"
#include "compare/DlgCompareProject.h"
#include "host/ApplicationManager.h"
#include "host/IDriveData.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {
constexpr int kDrives = 200;

struct Fixture
{
    Fixture();
    std::unique_ptr<CINV_Project> makeProject(const QString &file);

    QTemporaryDir folder;
    QString copy; // a stored copy of the left project, opened by BM_ProjectOpen
    std::unique_ptr<CINV_Project> left;
    std::unique_ptr<CINV_Project> right;
    int values = 0;
    int changed = 0;
};

std::unique_ptr<CINV_Project> Fixture::makeProject(const QString &file)
{
    auto project = std::make_unique<CINV_Project>(benchLinks());
    createBenchProject(*project, folder.filePath(file), kDrives);
    return project;
}

Fixture::Fixture()
{
    left = makeProject(QStringLiteral("left.vmproj"));
    right = makeProject(QStringLiteral("right.vmproj"));
    if (!left->GetProjectItem() || !right->GetProjectItem())
        return;
    left->Save();
    copy = folder.filePath(QStringLiteral("copy.vmproj"));
    QFile::copy(left->GetProjectPath(), copy);
    // Every hundredth value of the right side differs.
    for (IItem *drive : right->GetProjectItem()->GetChildren()) {
        IDriveData *data = drive->GetDriveData();
        for (IItem *group : drive->GetChildren()) {
            IPropertyGroup *groupValues = data->GetPropertyGroup(group->GetName());
            for (const QString &code : groupValues->GetNames()) {
                if (values++ % 100 == 0) {
                    groupValues->SetInt(code, groupValues->GetInt(code, 0) + 1);
                    ++changed;
                }
            }
        }
    }
}

std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_ProjectOpen(benchmark::State &state)
{
    const QString copy = fixture().copy;
    for (auto _ : state) {
        CINV_Project reader(benchLinks());
        if (!reader.Open(copy, 0))
            state.SkipWithError("the project did not open");
    }
}

// What the dialog computes for a new right side: the matched rows, the
// marks and the counts.
void BM_Compare(benchmark::State &state)
{
    Fixture &f = fixture();
    CompareNode root;
    for (auto _ : state) {
        Comparison::BuildComparison(root, f.left->GetProjectItem(), f.right->GetProjectItem());
        benchmark::DoNotOptimize(Comparison::CountDifferences(root));
    }
    state.counters["values"] = f.values;
    state.counters["differing"] = Comparison::CountDifferences(root).differingValues;
}

// The dialog opened on the two projects, both trees filled and shown.
void BM_CompareDialog(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        CDlgCompareProject dialog;
        dialog.m_pLeftProject = f.left.get();
        dialog.m_bDirect = 1;
        dialog.m_pDirectLeft = f.left->GetProjectItem();
        dialog.m_pDirectRight = f.right->GetProjectItem();
        dialog.show();
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareDialog)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    preferOffscreen();
    QApplication application(argc, argv);
    loadEnglishBundle(); // the dialog's texts
    benchPlugins().LoadCorePlugin();
    benchmark::Initialize(&argc, argv);
    TimeRatioReporter reporter(
        {{"BM_Compare", "BM_ProjectOpen", "(goal <= 0.5)"}, {"BM_CompareDialog", "BM_ProjectOpen", ""}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_fixture.reset();
    benchPlugins().UnloadAll();
    return 0;
}
