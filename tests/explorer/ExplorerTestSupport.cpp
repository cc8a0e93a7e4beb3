/*
 * Builds and dismantles the surroundings of a pane test and implements the recording test doubles.
 * SetUp registers the recorders with the shared host services, creates the window and the pane,
 * and connects them through a manipulator. TearDown withdraws all this before the objects are
 * destroyed, because the host outlives each test. The project builders fill a project, rebuild the
 * tree and then clear recorded events and prompts, so that a test sees only what it caused itself.
 */
#include "ExplorerTestSupport.h"

#include "explorer/ExplorerTree.h"
#include "host/AppImpl.h"
#include "host/ApplicationManager.h"
#include "host/Contract.h"
#include "pellux/INV_Item_Factory.h"
#include "support/LoadedPlugin.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace {
// Registering and unregistering the recorder must use the same name.
const QString kRecorderName = QStringLiteral("test::events");

// Parents come before their children, with two spaces per level: a drive below the project gives "
// [D1]".
void appendNode(const QTreeWidgetItem *node, int depth, QStringList &lines)
{
    lines.append(QString(depth * 2, u' ') + node->text(0));
    for (int i = 0; i < node->childCount(); ++i)
        appendNode(node->child(i), depth + 1, lines);
}

// Searches depth first and returns the first match, so of two items with the same name the earlier
// in tree order wins. A null item yields null.
IItem *findItem(IItem *item, const QString &name)
{
    if (!item || item->GetName() == name)
        return item;
    for (IItem *child : item->GetChildren()) {
        if (IItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

namespace ExplorerTest {

QString driveKey()
{
    return QString::fromUtf16(kDriveTypeKey);
}

QStringList driveNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("D%1").arg(i);
    return names;
}

// Returning false leaves the command to the caller, which is how the pane's own handling gets its
// turn.
bool TestItem::OnCommand(unsigned id)
{
    if (id != ownCommand)
        return false;
    ++ownCommandRuns;
    return true;
}

bool TestItem::OnUpdateCommand(CCmdUI &ui)
{
    if (ui.m_nID != ownCommand)
        return false;
    ui.Enable(true);
    return true;
}

// Each call replaces the drive data, so a reference from an earlier call is no longer valid.
TestComm &TestItem::withComm()
{
    data = std::make_unique<TestDriveData>(this);
    return data->comm;
}

// Copies name and value out of the event, so the record does not depend on how long the event
// lives.
void EventRecorder::OnEvent(IObserverEvent *event)
{
    Seen entry;
    entry.name = event->GetName();
    // The cast to a string has no check of its own, so it is made for pairs of type 1 only. Other
    // events are still recorded, with just their name.
    if (auto *plain = dynamic_cast<CUnsignedEvent *>(event))
        entry.value = *plain->m_pData;
    else if (auto *pair = dynamic_cast<CPairEvent *>(event); pair && pair->m_pData->type == 1)
        entry.text = *reinterpret_cast<const QString *>(pair->m_pData->value);
    seen.append(entry);
}

QStringList EventRecorder::names() const
{
    QStringList list;
    for (const Seen &entry : seen)
        list.append(entry.name);
    return list;
}

QList<EventRecorder::Seen> EventRecorder::named(const QString &name) const
{
    QList<Seen> list;
    for (const Seen &entry : seen) {
        if (entry.name == name)
            list.append(entry);
    }
    return list;
}

} // namespace ExplorerTest

using namespace ExplorerTest;

CAppImpl &ExplorerFixture::services() const
{
    return *LoadedPlugin::manager().GetAppImpl();
}

void ExplorerFixture::SetUp()
{
    ASSERT_NE(LoadedPlugin::manager().GetDriveFactory(), nullptr) << "the core plug-in did not load";
    Prompt::install(&prompts);
    project = std::make_unique<CINV_Project>(LoadedPlugin::projectLinks());
    CAppImpl &host = services();
    host.RegisterObserver(kRecorderName, &events);
    // Only the two test keys get the recording handler. Drives use the real drive key and keep the
    // handler they have.
    for (const QString &key : {kProjectKey, kGroupKey})
        CINV_Item_Factory::GetInstance().RegisterUIHandler(key, &uiHandler);

    window = std::make_unique<QMainWindow>();
    pane = new CExplorerPane(window.get());
    window->addDockWidget(Qt::LeftDockWidgetArea, pane);
    window->setCentralWidget(new QWidget);
    window->resize(600, 400);
    showProject(*project);
    window->show();
    window->activateWindow();
    // Key and focus tests need an active window, because a widget gains keyboard focus only in
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

// The host lets go of the recorder and the manipulator first. Then the window goes with its pane,
// then the manipulator the pane was given, and last the project the manipulator was built on.
void ExplorerFixture::TearDown()
{
    services().UnregisterObserver(kRecorderName);
    detachManipulator();
    // The plug-in's handler for drives comes back with the plug-in's own
    // registration only; the test keys are ours.
    CINV_Item_Factory::GetInstance().RegisterUIHandler(kProjectKey, nullptr);
    CINV_Item_Factory::GetInstance().RegisterUIHandler(kGroupKey, nullptr);
    window.reset();
    m_pManipulator.reset();
    project.reset();
    Prompt::install(nullptr);
    // The clipboard is shared by all tests, so a copied object left there could enable paste in
    // the next one.
    QGuiApplication::clipboard()->clear();
}

void ExplorerFixture::showProject(CINV_Project &target)
{
    // The host must drop the old manipulator before the assignment below destroys it.
    detachManipulator();
    m_pManipulator = std::make_unique<CINV_TreeManipulator>(target, services());
    m_pShown = &target;
    target.attach(static_cast<IProjectOperation *>(m_pManipulator.get()));
    CAppImpl &host = services();
    host.attach(static_cast<IProjectAccess *>(&target));
    host.attach(static_cast<IProjectOperation *>(m_pManipulator.get()));
    host.SetAppNotify(m_pManipulator.get());
    pane->AttachManipulator(m_pManipulator.get(), &host);
}

void ExplorerFixture::detachManipulator()
{
    CAppImpl &host = services();
    host.SetAppNotify(nullptr);
    // The casts choose the overload of attach, which a bare nullptr would leave ambiguous.
    host.attach(static_cast<IProjectOperation *>(nullptr));
    host.attach(static_cast<IProjectAccess *>(nullptr));
}

// For "D1" the result is Alpha, then D1, then D1.G. Item names are unique as long as the drive
// names are, which testItem relies on.
void ExplorerFixture::makeTestProject(const QStringList &drives)
{
    auto *item = new TestItem(kProjectKey, QStringLiteral("Alpha"));
    for (const QString &name : drives) {
        auto *drive = new TestItem(driveKey(), name);
        drive->AddChild(new TestItem(kGroupKey, name + QStringLiteral(".G")));
        item->AddChild(drive);
    }
    project->SetProjectItem(item);
    ASSERT_EQ(project->GetProjectItem(), item);
    manipulator().RebuildTree(nullptr);
    events.seen.clear();
    prompts.clear();
}

TestItem *ExplorerFixture::testItem(const QString &name) const
{
    // Gives null if no item has the name or if the item found is not a TestItem, as in a real
    // project.
    return dynamic_cast<TestItem *>(findItem(project->GetProjectItem(), name));
}

void ExplorerFixture::makeRealProject(const QString &name, const QString &drive, CINV_Project &target)
{
    ProjectCreateInfo info{name, QString(), drive, QStringLiteral("K240"), QStringLiteral("1.6")};
    ASSERT_EQ(target.Create(info), 1);
    // The new project then starts out as saved, not as changed by its own creation.
    target.GetProjectItem()->MarkSaved();
    // A project already on display keeps its manipulator; only another one needs new wiring.
    if (&target != m_pShown)
        showProject(target);
    manipulator().RebuildTree(nullptr);
    events.seen.clear();
    prompts.clear();
}

// The handle changes when the tree is rebuilt, so a node must be fetched again afterwards.
QTreeWidgetItem *ExplorerFixture::nodeOf(const IItem *item) const
{
    return item ? static_cast<QTreeWidgetItem *>(item->GetTreeHandle()) : nullptr;
}

void ExplorerFixture::select(const IItem *item)
{
    // A null item gives a null node, which is how tests clear the selection.
    pane->GetTree()->selectNode(nodeOf(item));
}

QString ExplorerFixture::selectedName() const
{
    const IItem *item = manipulator().GetSelectedItem();
    return item ? item->GetName() : QString();
}

QLineEdit *ExplorerFixture::editor() const
{
    return pane->GetTree()->editControl();
}

QStringList ExplorerFixture::treeText() const
{
    QStringList lines;
    const ExplorerTree *tree = pane->GetTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        appendNode(tree->topLevelItem(i), 0, lines);
    return lines;
}
