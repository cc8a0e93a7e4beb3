#pragma once

#include "support/PromptFixture.h"
#include "support/TestEnvironment.h"

#include <QSettings>

// For tests that run the application's start-up: the bundle it loads replaces
// the test main's, and the profile starts and ends empty.
class StartupFixture : public PromptFixture
{
protected:
    void SetUp() override
    {
        PromptFixture::SetUp();
        TestEnvironment::unregisterEnglishBundle();
        QSettings().clear();
    }
    void TearDown() override
    {
        PromptFixture::TearDown();
        QSettings().clear();
        TestEnvironment::registerEnglishBundle();
    }
};
