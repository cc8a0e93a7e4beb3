/*
 * Loads the plug-in library, finds its drive factory and item creator, and owns the items that
 * tests make through them. The scripted prompts are installed before the library is loaded and
 * removed after it is unloaded. Items have to go before the library does.
 */
#include "VelmoraCoreFixture.h"

#include "host/AppImpl.h"
#include "host/IAppFactory.h"
#include "host/IItemCreator.h"
#include "pellux/IItem.h"
#include "project/PluginFileWriter.h"
#include "support/TestEnvironment.h"

#include <QFile>

namespace VelmoraTest {

QString pluginPath()
{
    return TestEnvironment::binDir() + QStringLiteral("/libVelmoraCore.so");
}

// Looks at direct children only, and the first match wins.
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

} // namespace VelmoraTest

void VelmoraCoreTest::SetUp()
{
    Prompt::install(&prompts);
    manager.GetAppImpl()->SetFileWriter(&PluginFileWriter::Write);
    manager.LoadPlugin(VelmoraTest::pluginPath());
    factory = manager.FindFactory(QStringLiteral("Drive"));
    // When this fails, creator stays null, so derived fixtures check HasFatalFailure before they
    // go on.
    ASSERT_NE(factory, nullptr);
    creator = factory->GetItemCreator();
    ASSERT_NE(creator, nullptr);
}

void VelmoraCoreTest::TearDown()
{
    // The items' code lives in the library.
    m_items.clear();
    manager.UnloadAll();
    Prompt::install(nullptr);
}

// Takes ownership and hands the same pointer back; null passes through without being stored.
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

CScriptedPromptService::Shown VelmoraCoreTest::messageShownBy(const std::function<void()> &action)
{
    // Earlier messages are dropped, so the count covers this action alone.
    prompts.clear();
    action();
    EXPECT_EQ(prompts.shown().size(), 1);
    return prompts.shown().value(0);
}
