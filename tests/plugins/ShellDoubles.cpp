#include "ShellDoubles.h"

#include "host/Contract.h"
#include "host/IAppFactory.h"
#include "host/IItemCreator.h"
#include "host/IUIProvider.h"
#include "pellux/IItem.h"
#include "pellux/ObjectHandlerFactory.h"
#include "pellux/XMLSerializer.h"

#include <QByteArray>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>

void ShellTest::SetUp()
{
    VelmoraCoreTest::SetUp();
    // A fatal failure in the base only ends the base's function, so it has to be asked for here;
    // services then stays null, which TearDown allows for.
    if (HasFatalFailure())
        return;
    services = manager.GetAppImpl();
    ProjectLinks links;
    links.events = services;
    shellProject = std::make_unique<CINV_Project>(links);
    services->attach(static_cast<IProjectAccess *>(shellProject.get()));
    services->SetAppNotify(&notify);
    services->attach(static_cast<IProjectOperation *>(&tree));
    project = keep(creator->CreateProject({QStringLiteral("Line 3"), {}, {}, {}, {}}));
}

void ShellTest::TearDown()
{
    // The panes' and views' code lives in the library.
    if (services)
        services->DestroyPanes();
    frame.reset();
    tree.clipboard.reset();
    // The services must let go of the project before the next step deletes it.
    if (services)
        services->attach(static_cast<IProjectAccess *>(nullptr));
    shellProject.reset();
    VelmoraCoreTest::TearDown();
}

IItem *ShellTest::addDrive(const QString &name, const QString &model, const QString &version)
{
    IItem *drive = creator->CreateDrive(name, model, version);
    if (drive)
        project->AddChild(drive);
    return drive;
}

int ShellTest::doProcess(const QString &request, IItem *target, const QString &text, int number)
{
    return CObjectHandlerFactory::GetInstance().DoProcess(QString::fromUtf16(kDriveObjectHandler), request, target,
                                                          text, number);
}

QMainWindow *ShellTest::makeFrame()
{
    frame = std::make_unique<QMainWindow>();
    frame->setCentralWidget(new QMdiArea);
    QList<PaneEntry> panes;
    factory->GetUIProvider()->CreatePanes(frame.get(), panes);
    for (const PaneEntry &entry : panes) {
        frame->addDockWidget(Qt::RightDockWidgetArea, entry.pPane);
        services->RegisterPane(entry.strName, entry.pPane);
    }
    frame->show();
    return frame.get();
}

std::unique_ptr<IItem> ShellTest::clipboardCopy(const IItem *item)
{
    QByteArray bytes;
    IItem *copy = nullptr;
    // The copy is made through XML bytes and belongs to the caller; null means that storing or
    // loading failed.
    if (!CXMLSerializer::Store(bytes, item) || !CXMLSerializer::Load(bytes, copy))
        return nullptr;
    return std::unique_ptr<IItem>(copy);
}

void MainProjectTest::SetUp()
{
    ShellTest::SetUp();
    if (HasFatalFailure())
        return;
    mainProject = std::make_unique<CINV_Project>(ProjectLinks::FromFactory(factory, {}));
    ASSERT_EQ(
        mainProject->Create(
            {QStringLiteral("Line 3"), {}, QStringLiteral("Pump"), QStringLiteral("K240"), QStringLiteral("1.6")}),
        1);
    // From here the services work on this project; the shell's one stays alive so that TearDown
    // can put it back.
    services->attach(static_cast<IProjectAccess *>(mainProject.get()));
}

IItem *MainProjectTest::mine() const
{
    return mainProject->GetProjectItem()->GetChildren().first();
}

void MainProjectTest::TearDown()
{
    if (services)
        services->attach(static_cast<IProjectAccess *>(shellProject.get()));
    mainProject.reset();
    ShellTest::TearDown();
}
