#pragma once

#include "framework/ScriptedPromptService.h"
#include "host/ApplicationManager.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class IAppFactory;
class IItem;
class IItemCreator;

namespace VelmoraTest {
QString pluginPath();
// The child of that name, or null.
IItem *child(const IItem *parent, const QString &name);
QStringList childNames(const IItem *parent);
} // namespace VelmoraTest

// Loads the real plug-in into a manager of its own and unloads it after
// the test; items made through it are deleted before the unload. Every
// prompt is scripted.
class VelmoraCoreTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Kept until the end of the test.
    IItem *keep(IItem *item);
    IItem *makeDrive(const QString &name, const QString &model = QStringLiteral("K240"),
                     const QString &version = QStringLiteral("1.6"));
    // Runs the action, which must show exactly one message; what was shown.
    CScriptedPromptService::Shown messageShownBy(const std::function<void()> &action);

    CScriptedPromptService prompts;

    CApplicationManager manager;
    IAppFactory *factory = nullptr;
    IItemCreator *creator = nullptr;

private:
    std::vector<std::unique_ptr<IItem>> m_items;
};
