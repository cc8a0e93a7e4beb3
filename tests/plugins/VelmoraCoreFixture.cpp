#include "VelmoraCoreFixture.h"

#include "host/IAppFactory.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>


namespace VelmoraTest {

QString pluginPath()
{
    return TestEnvironment::binDir() + QStringLiteral("/libVelmoraCore.so");
}

IItem *child(const IItem *parent, const QString &name)
{
    for (IItem *item : parent->GetChildren()) {
        if (item->GetName() == name)
            return item;
    }
    return nullptr;
}

QStringList childNames(const IItem *parent)
{
    QStringList names;
    for (const IItem *item : parent->GetChildren())
        names.append(item->GetName());
    return names;
}

QString messageShownBy(const std::function<void()> &action)
{
    QString text;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
    timer.start();
    action();
    return text;
}

} // namespace VelmoraTest

void VelmoraCoreTest::SetUp()
{
    manager.LoadPlugin(VelmoraTest::pluginPath());
    factory = manager.FindFactory(QStringLiteral("Drive"));
    ASSERT_NE(factory, nullptr);
    creator = factory->GetItemCreator();
    ASSERT_NE(creator, nullptr);
}

void VelmoraCoreTest::TearDown()
{
    // The items' code lives in the library.
    m_items.clear();
    manager.UnloadAll();
}

IItem *VelmoraCoreTest::keep(IItem *item)
{
    if (item)
        m_items.emplace_back(item);
    return item;
}

IItem *VelmoraCoreTest::makeDrive(const QString &name, const QString &model, const QString &version)
{
    return keep(creator->CreateDrive(name, model, version));
}
