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
    if (HasFatalFailure())
        return;
    services = manager.GetAppImpl();
    services->attach(static_cast<IProjectAccess *>(&shellProject));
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
    if (!CXMLSerializer::Store(bytes, item) || !CXMLSerializer::Load(bytes, copy))
        return nullptr;
    return std::unique_ptr<IItem>(copy);
}
