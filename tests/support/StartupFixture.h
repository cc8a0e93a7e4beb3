#pragma once

#include "framework/ScriptedPromptService.h"
#include "pellux/AppOptions.h"
#include "support/TestEnvironment.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// For tests that run the application's start-up: the bundle it loads replaces
// the test main's, the profile and the options start empty, and every prompt
// is scripted.
class StartupFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        TestEnvironment::unregisterEnglishBundle();
        Prompt::install(&m_prompts);
        QSettings().clear();
        CAppOptions::GetInstance().Clear();
    }
    void TearDown() override
    {
        Prompt::install(nullptr);
        QSettings().clear();
        CAppOptions::GetInstance().Clear();
        TestEnvironment::registerEnglishBundle();
    }

    QString path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    CScriptedPromptService m_prompts;
};
