// The explorer shown for projects of 1,000 and 10,000 drives of the real
// plug-in (a rebuild of the docked pane's tree, laid out and painted) against
// a raw QTreeWidget in the same kind of window that is filled with the same
// nodes, texts, icons and open state (at 10,000 the drives closed, without
// group nodes), measured in the same run. And the actions on one drive
// (delete, undo of the delete, paste) in a project of 50,000 drives against
// the same in one of 1,000: they should cost about the same.

#include "BenchApplication.h"
#include "BenchPlugin.h"
#include "RepeatedRuns.h"
#include "TimeRatioReporter.h"
#include "explorer/ClipboardHelper.h"
#include "explorer/ExplorerPane.h"
#include "explorer/ExplorerTree.h"
#include "explorer/INV_TreeManipulator.h"
#include "framework/ImageList.h"
#include "framework/ScriptedPromptService.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "host/IUIProvider.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "project/UndoHistory.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 1280;
constexpr int kHeight = 820;

// Lets the shown window lay out and paint what changed.
void settle()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// A node of the tree as the raw reference shows it.
struct PlainNode
{
    int parent; // index of the parent node, -1 at the top
    QString text;
    int image;
};

// The explorer shows the drives of a project of more than this many closed,
// without nodes for their groups.
constexpr int kMaxDrivesShownOpen = 1000;

// Down to the drives only (depth 1 below the project) when they are shown closed.
void flatten(IItem *item, int parent, int depth, int maxDepth, CAppImpl &services, std::vector<PlainNode> &nodes)
{
    const int index = int(nodes.size());
    nodes.push_back({parent, item->GetLabel(), services.GetImageIndex(item->GetTypeKey())});
    if (depth == maxDepth)
        return;
    for (IItem *child : item->GetChildren())
        flatten(child, index, depth + 1, maxDepth, services, nodes);
}

struct Project
{
    explicit Project(int drives);

    QTemporaryDir folder;
    CINV_Project project{benchLinks()};
    // Lives as long as the drives, which keep it as a notification client.
    CINV_TreeManipulator manipulator{project, *benchPlugins().GetAppImpl()};
};

Project::Project(int drives)
{
    createBenchProject(project, folder.filePath(QStringLiteral("bench.vmproj")), drives);
}

// The program's window parts that matter here: the explorer pane docked on
// the left, the plug-in's panes on the right, shown at a usual size.
struct ExplorerWindow
{
    ExplorerWindow();
    ~ExplorerWindow();

    CAppImpl &services = *benchPlugins().GetAppImpl();
    QMainWindow window;
    CExplorerPane *pane = new CExplorerPane(&window);
};

ExplorerWindow::ExplorerWindow()
{
    window.addDockWidget(Qt::LeftDockWidgetArea, pane);
    // The plug-in registers its item images while it makes its panes.
    for (IUIProvider *provider : benchPlugins().GetUIProviders()) {
        QList<PaneEntry> panes;
        provider->CreatePanes(&window, panes);
        for (const PaneEntry &entry : std::as_const(panes)) {
            services.RegisterPane(entry.strName, entry.pPane);
            window.addDockWidget(Qt::RightDockWidgetArea, entry.pPane);
        }
    }
    window.resize(kWidth, kHeight);
    window.show();
    settle();
}

ExplorerWindow::~ExplorerWindow()
{
    services.DestroyPanes();
}

std::map<int, std::unique_ptr<Project>> g_projects;
std::unique_ptr<ExplorerWindow> g_window;

Project &projectOf(int drives)
{
    std::unique_ptr<Project> &made = g_projects[drives];
    if (!made)
        made = std::make_unique<Project>(drives);
    return *made;
}

ExplorerWindow &window()
{
    if (!g_window)
        g_window = std::make_unique<ExplorerWindow>();
    return *g_window;
}

double countNodes(QTreeWidget &tree)
{
    int count = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++count;
    return count;
}

void explorerShown(benchmark::State &state, int drives)
{
    Project &project = projectOf(drives);
    ExplorerWindow &shown = window();
    CINV_TreeManipulator &manipulator = project.manipulator;
    shown.pane->AttachManipulator(&manipulator, &shown.services);
    for (auto _ : state) {
        manipulator.RebuildTree(nullptr);
        settle();
    }
    state.counters["nodes"] = countNodes(*shown.pane->GetTree());
    manipulator.ClearTree();
    shown.pane->AttachManipulator(nullptr, nullptr);
}

// The same nodes put into a plain tree the quick way: made detached, inserted
// once and opened with one expandAll (only the project when the drives are
// shown closed), one icon per image.
void rawTree(benchmark::State &state, int drives)
{
    Project &project = projectOf(drives);
    CAppImpl &services = *benchPlugins().GetAppImpl();
    const bool drivesClosed = drives > kMaxDrivesShownOpen;
    std::vector<PlainNode> nodes;
    for (IItem *top : project.project.GetRoot()->GetChildren())
        flatten(top, -1, 0, drivesClosed ? 1 : -1, services, nodes);
    const CImageList &images = services.GetImageList();
    QList<QIcon> icons;
    for (int i = 0; i < images.GetImageCount(); ++i)
        icons.append(images.icon(i));

    QMainWindow window;
    auto *dock = new QDockWidget(&window);
    auto *tree = new QTreeWidget(dock);
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    dock->setWidget(tree);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.resize(kWidth, kHeight);
    window.show();
    settle();
    std::vector<QTreeWidgetItem *> made(nodes.size());
    for (auto _ : state) {
        tree->clear();
        QList<QTreeWidgetItem *> tops;
        for (size_t i = 0; i < nodes.size(); ++i) {
            auto *item = new QTreeWidgetItem;
            item->setText(0, nodes[i].text);
            item->setIcon(0, icons.value(nodes[i].image));
            made[i] = item;
            if (nodes[i].parent < 0)
                tops.append(item);
            else
                made[size_t(nodes[i].parent)]->addChild(item);
            if (drivesClosed && nodes[i].parent > 0)
                item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        tree->addTopLevelItems(tops);
        if (drivesClosed) {
            for (QTreeWidgetItem *top : std::as_const(tops))
                top->setExpanded(true);
        } else {
            tree->expandAll();
        }
        tree->setCurrentItem(tree->topLevelItem(0));
        settle();
    }
    state.counters["nodes"] = double(nodes.size());
}

enum class DriveAction { Delete, UndoDelete, Paste };

// A drive in the middle of the project, shown in the explorer, is deleted
// (the question answered Yes) and the delete undone; or a copy of it is
// pasted into the project and the paste undone. Only the named action is timed.
void driveAction(benchmark::State &state, int drives, DriveAction action)
{
    Project &project = projectOf(drives);
    ExplorerWindow &shown = window();
    CINV_TreeManipulator &manipulator = project.manipulator;
    // Wired as the program wires its project: the plug-in's steps go to its history.
    project.project.attach(static_cast<IProjectOperation *>(&manipulator));
    shown.services.attach(static_cast<IProjectAccess *>(&project.project));
    shown.services.attach(static_cast<IProjectOperation *>(&manipulator));
    shown.services.SetAppNotify(&manipulator);
    shown.pane->AttachManipulator(&manipulator, &shown.services);
    manipulator.RebuildTree(nullptr);
    settle();
    CScriptedPromptService prompts;
    Prompt::install(&prompts);
    QUndoStack &steps = project.project.undoHistory().stack();
    IItem *projectItem = project.project.GetProjectItem();
    IItem *drive = projectItem->GetChildren().at(drives / 2);
    if (action == DriveAction::Paste)
        CClipboardHelper().Copy(drive);
    const auto act = [&] {
        if (action == DriveAction::Paste) {
            manipulator.SelectItem(projectItem);
            manipulator.Paste();
        } else {
            manipulator.SelectItem(drive);
            prompts.queueAnswer(IPromptService::IdYes);
            manipulator.DeleteSelected();
        }
        settle();
    };
    const auto undo = [&] {
        steps.undo();
        settle();
    };
    const auto untimed = [&state](const auto &step) {
        state.PauseTiming();
        step();
        state.ResumeTiming();
    };
    for (auto _ : state) {
        if (action == DriveAction::UndoDelete) {
            untimed(act);
            undo();
        } else {
            act();
            untimed(undo);
        }
        drive = projectItem->GetChildren().at(drives / 2);
    }
    state.counters["drives"] = double(projectItem->GetChildren().size());
    steps.clear();
    Prompt::install(nullptr);
    manipulator.ClearTree();
    shown.pane->AttachManipulator(nullptr, nullptr);
    shown.services.SetAppNotify(nullptr);
    shown.services.attach(static_cast<IProjectOperation *>(nullptr));
    shown.services.attach(static_cast<IProjectAccess *>(nullptr));
    project.project.attach(static_cast<IProjectOperation *>(nullptr));
}

constexpr std::pair<DriveAction, const char *> kDriveActions[] = {{DriveAction::Delete, "BM_DeleteDrive"},
                                                                  {DriveAction::UndoDelete, "BM_UndoDeleteDrive"},
                                                                  {DriveAction::Paste, "BM_PasteDrive"}};
constexpr int kSmallProject = 1000;
constexpr int kLargeProject = 50000;

// Named with their size, so that the ratios pair them by name.
void registerSizes()
{
    for (const auto &[action, name] : kDriveActions) {
        for (const int drives : {kSmallProject, kLargeProject}) {
            withRange(benchmark::RegisterBenchmark((std::string(name) + '/' + std::to_string(drives)).c_str(),
                                                   driveAction, drives, action),
                      5)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const int drives : {1000, 10000}) {
        const std::string size = std::to_string(drives);
        withRange(benchmark::RegisterBenchmark(("BM_ExplorerShown/" + size).c_str(), explorerShown, drives), 5)
            ->Unit(benchmark::kMillisecond);
        withRange(benchmark::RegisterBenchmark(("BM_RawTree/" + size).c_str(), rawTree, drives), 5)
            ->Unit(benchmark::kMillisecond);
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    loadEnglishBundle();
    benchPlugins().LoadCorePlugin();
    registerSizes();
    std::vector<char *> arguments = interleavedArguments(argc, argv);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    std::vector<TimeRatioReporter::Ratio> ratios{{"BM_ExplorerShown/1000", "BM_RawTree/1000", "(goal <= 1.5)"},
                                                 {"BM_ExplorerShown/10000", "BM_RawTree/10000", "(goal <= 1.5)"}};
    for (const auto &[action, name] : kDriveActions) {
        ratios.push_back({std::string(name) + '/' + std::to_string(kLargeProject),
                          std::string(name) + '/' + std::to_string(kSmallProject), "(goal <= 2)"});
    }
    TimeRatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_window.reset();
    g_projects.clear();
    benchPlugins().UnloadAll();
    return 0;
}
