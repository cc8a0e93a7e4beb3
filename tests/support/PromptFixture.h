#pragma once

#include "framework/ScriptedPromptService.h"
#include "pellux/AppOptions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A temporary folder, every prompt scripted, and the options empty before and
// after each test.
class PromptFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        Prompt::install(&m_prompts);
        CAppOptions::GetInstance().Clear();
    }
    void TearDown() override
    {
        Prompt::install(nullptr);
        CAppOptions::GetInstance().Clear();
    }

    QString path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    CScriptedPromptService m_prompts;
};
