/*
 * Loads small plug-in libraries into a CApplicationManager and checks which factories it
 * registers, when it deletes them and when their libraries leave the process. The plug-ins report
 * through the host services: a factory broadcasts an event when it receives the services and
 * another when it is deleted, and an EventLog collects the names. The log therefore has to be
 * registered before a plug-in is loaded and has to outlive the unloading. Whether a library is
 * still mapped is asked separately, because a deleted factory does not prove a released library.
 */
#include "host/ApplicationManager.h"

#include "host/AppImpl.h"
#include "host/IAppFactory.h"
#include "host/IObserverEvent.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {
// Builds an absolute path and does not check that the file exists, so it also serves for a plug-in
// that is missing on purpose.
QString testPlugin(const char *name)
{
    return TestEnvironment::testsDir() + QStringLiteral("/plugins/lib%1.so").arg(QLatin1String(name));
}

// Records the names of the events that reach it.
class EventLog : public ISubjectEvent
{
public:
    void OnEvent(IObserverEvent *event) override { names.append(event->GetName()); }
    QStringList names;
};

// The log is declared after the manager and so is destroyed before it. Unloading in TearDown lets
// the factories announce their deletion while the log still exists; leaving that to the manager's
// destructor would send events to a dead receiver.
class ApplicationManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { manager.GetAppImpl()->RegisterObserver(QStringLiteral("log"), &log); }
    void TearDown() override { manager.UnloadAll(); }

    CApplicationManager manager;
    EventLog log;
};

// The log must hold exactly one entry, so the services are handed over once. That event also shows
// the services were usable by the plug-in at that moment.
TEST_F(ApplicationManagerTest, RegistersFactoryUnderItsNameAfterHandingItTheServices)
{
    manager.LoadPlugin(testPlugin("TestPluginDrive"));
    IAppFactory *factory = manager.FindFactory(QStringLiteral("Drive"));
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->GetAppImpl(), manager.GetAppImpl());
    EXPECT_EQ(log.names, QStringList{QStringLiteral("TestFactory::SetAppImpl")});
    EXPECT_NE(factory->GetUIProvider(), nullptr);
    EXPECT_NE(factory->GetCommandHandler(), nullptr);
}

// This plug-in's factory is called "drive", and the lookup does not fold the case.
TEST_F(ApplicationManagerTest, LookupIsCaseSensitive)
{
    manager.LoadPlugin(testPlugin("TestPluginLowerCase"));
    EXPECT_EQ(manager.GetFactories().size(), 1u);
    EXPECT_NE(manager.FindFactory(QStringLiteral("drive")), nullptr);
    EXPECT_EQ(manager.FindFactory(QStringLiteral("Drive")), nullptr);
}

// Both libraries offer a factory named "Drive", and the second has no UI provider. A provider that
// is not null thus confirms that the first factory is still the one in place.
TEST_F(ApplicationManagerTest, FirstRegistrationKeepsItsPlace)
{
    manager.LoadPlugin(testPlugin("TestPluginDrive"));
    IAppFactory *first = manager.FindFactory(QStringLiteral("Drive"));
    manager.LoadPlugin(testPlugin("TestPluginNullUI"));
    EXPECT_EQ(manager.GetFactories().size(), 1u);
    EXPECT_EQ(manager.FindFactory(QStringLiteral("Drive")), first);
    EXPECT_NE(first->GetUIProvider(), nullptr);
}

// The dropped factory was given the services before its name turned out to be taken, and it
// registered a receiver whose code lies in its library. Releasing that library early would leave
// the services calling into unmapped code. It uses no fixture, since the manager must die inside
// the test while the log lives on.
TEST(ApplicationManagerDropped, AFactoryUnderATakenNameKeepsItsLibraryUntilTheHostServicesGo)
{
    const QString dropped = testPlugin("TestPluginListener");
    EventLog log;
    const auto ping = [](CApplicationManager &manager) {
        quint32 value = 1;
        CUnsignedEvent event(QStringLiteral("TestFactory::Ping"), &value);
        manager.GetAppImpl()->Broadcast(&event);
    };
    {
        CApplicationManager manager;
        manager.GetAppImpl()->RegisterObserver(QStringLiteral("log"), &log);
        manager.LoadPlugin(testPlugin("TestPluginDrive"));
        manager.LoadPlugin(dropped);
        ASSERT_EQ(log.names.count(QStringLiteral("TestFactory::SetAppImpl")), 2);
        EXPECT_EQ(manager.GetFactories().size(), 1u);
        // What it registered with the host services still answers.
        ping(manager);
        EXPECT_EQ(log.names.count(QStringLiteral("TestFactory::Pong")), 1);
        EXPECT_FALSE(log.names.contains(QStringLiteral("TestFactory::Deleted")));
        EXPECT_TRUE(TestEnvironment::libraryIsLoaded(dropped));

        manager.UnloadAll();
        // Two deletions: the registered factory and the dropped one. The latter withdraws its
        // receiver in its destructor, so the second ping brings no further pong and the count
        // stays at 1.
        EXPECT_EQ(log.names.count(QStringLiteral("TestFactory::Deleted")), 2);
        ping(manager);
        EXPECT_EQ(log.names.count(QStringLiteral("TestFactory::Pong")), 1) << "its receiver left with it";
        EXPECT_TRUE(TestEnvironment::libraryIsLoaded(dropped));
    }
    // Only the end of the manager, and of the host services with it, lets the dropped library go;
    // UnloadAll alone did not.
    EXPECT_FALSE(TestEnvironment::libraryIsLoaded(dropped));
}

TEST_F(ApplicationManagerTest, NullUIProviderIsAllowed)
{
    manager.LoadPlugin(testPlugin("TestPluginNullUI"));
    IAppFactory *factory = manager.FindFactory(QStringLiteral("Drive"));
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->GetUIProvider(), nullptr);
}

// Covers a library without the entry point, one whose entry point returns null, and a file that
// does not exist. A library that was opened before the failure must be released again.
TEST_F(ApplicationManagerTest, NothingIsRegisteredWithoutAFactory)
{
    const char *broken[] = {"TestPluginNoExport", "TestPluginNullFactory", "NoSuchPlugin"};
    for (const char *name : broken) {
        manager.LoadPlugin(testPlugin(name));
        EXPECT_TRUE(manager.GetFactories().empty()) << name;
        EXPECT_FALSE(TestEnvironment::libraryIsLoaded(testPlugin(name))) << name;
    }
}

TEST_F(ApplicationManagerTest, RefusesARelativePath)
{
    // A bare name would make the loader search the library path.
    manager.LoadPlugin(QStringLiteral("libTestPluginDrive.so"));
    EXPECT_TRUE(manager.GetFactories().empty());
}

// The deletion is announced by code inside the library, so the factory has to be deleted before
// the library is released.
TEST_F(ApplicationManagerTest, UnloadDeletesTheCoreFactoryAndReleasesItsLibrary)
{
    const QString path = testPlugin("TestPluginDrive");
    manager.LoadPlugin(path);
    ASSERT_TRUE(TestEnvironment::libraryIsLoaded(path));
    manager.UnloadAll();
    EXPECT_TRUE(log.names.contains(QStringLiteral("TestFactory::Deleted")));
    EXPECT_TRUE(manager.GetFactories().empty());
    EXPECT_FALSE(TestEnvironment::libraryIsLoaded(path));
}

// A factory that derives directly from IAppFactory is not the manager's to delete, so no deletion
// is announced. Its storage lies inside the library, which makes a factory pointer from before the
// unload invalid afterwards.
TEST_F(ApplicationManagerTest, UnloadLeavesAForeignFactoryButReleasesItsLibrary)
{
    const QString path = testPlugin("TestPluginForeign");
    manager.LoadPlugin(path);
    ASSERT_NE(manager.FindFactory(QStringLiteral("Drive")), nullptr);
    manager.UnloadAll();
    EXPECT_FALSE(log.names.contains(QStringLiteral("TestFactory::Deleted")));
    EXPECT_FALSE(TestEnvironment::libraryIsLoaded(path));
}

TEST(ApplicationManagerPath, CorePluginLiesInTheProgramFolder)
{
    const QString path = CApplicationManager::CorePluginPath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/libVelmoraCore.so")));
    EXPECT_TRUE(path.startsWith(QCoreApplication::applicationDirPath()));
}
} // namespace
