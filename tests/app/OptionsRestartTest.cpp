/*
 * Runs the whole application twice in one process to check that options reach the settings on exit
 * and come back at the next start. The fixture owns the application: start creates and initialises
 * it, stop ends and destroys it, and restart does both with CAppOptions emptied in between. The
 * options therefore have to travel through the stored settings to be seen again.
 */
#include "app/VelmoraMainApp.h"

#include "frame/MainFrame.h"
#include "framework/AppOptionKeys.h"
#include "options/OptionsPropSheet.h"
#include "pellux/AppOptions.h"
#include "pellux/Utils.h"
#include "project/INV_Project.h"
#include "resource.h"
#include "support/QtPrinters.h"
#include "support/StartupFixture.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {
// The program started from the build's folder, closed as a user closes it,
// and started again.
class OptionsRestartTest : public StartupFixture
{
protected:
    void TearDown() override
    {
        // The application is ended before the base fixture takes down what it ran on.
        stop();
        StartupFixture::TearDown();
    }
    void start()
    {
        m_app = std::make_unique<CVelmoraMainApp>(TestEnvironment::binDir());
        ASSERT_TRUE(m_app->InitInstance(QStringList()));
    }
    void stop()
    {
        // Makes stop harmless when nothing runs. After a failed InitInstance the pointer is set,
        // so ExitInstance is still called from TearDown.
        if (!m_app)
            return;
        m_app->ExitInstance();
        m_app.reset();
    }
    void restart()
    {
        stop();
        // Must stand between the two calls: cleared before stop, the choices would be gone when
        // the exit writes them; not cleared at all, the test would pass on values left in memory.
        CAppOptions::GetInstance().Clear(); // what the next process starts with
        start();
    }

    std::unique_ptr<CVelmoraMainApp> m_app;
};

TEST_F(OptionsRestartTest, ChoicesKeptOnlyInMemorySurviveANormalExit)
{
    start();
    CAppOptions &options = CAppOptions::GetInstance();
    options.Set(Opt::kModel, QStringLiteral("K280"));
    options.Set(Opt::kVersion, QStringLiteral("2.1"));
    ASSERT_TRUE(m_app->mainFrame()->OnCommand(ID_VIEW_CLASSIC));
    restart();
    EXPECT_EQ(options.Get(Opt::kModel), QStringLiteral("K280"));
    EXPECT_EQ(options.Get(Opt::kVersion), QStringLiteral("2.1"));
    EXPECT_EQ(options.Get(Opt::kUIStyle), Opt::kUIStyleClassic);
}

TEST_F(OptionsRestartTest, WhatTheOptionsSheetTookIsInEffectAfterARestart)
{
    start();
    EXPECT_FALSE(m_app->isKorean());
    const QString folder = m_folder.path();
    QTimer timer;
    timer.setInterval(10);
    // ShowOptions does not return while the modal sheet is open, so a timer started beforehand
    // fills it in. It polls every 10 ms and does nothing until the sheet is the active modal
    // widget.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *sheet = qobject_cast<COptionsPropSheet *>(QApplication::activeModalWidget());
        if (!sheet)
            return;
        // Stopped at once, so that the handler does not fill in the sheet a second time.
        timer.stop();
        // The controls carry their resource number as object name, which is how they are found
        // here.
        sheet->findChild<QComboBox *>(QString::number(IDC_OPTIONS_THEME))->setCurrentText(QStringLiteral("Black"));
        sheet->findChild<QComboBox *>(QString::number(IDC_OPTIONS_LANGUAGE))->setCurrentText(QStringLiteral("한국어"));
        sheet->SetActivePage(1);
        sheet->findChild<QLineEdit *>(QString::number(IDC_OPTIONS_DIRECTORY))->setText(folder);
        sheet->findChild<QLineEdit *>(QString::number(IDC_OPTIONS_RECENT_COUNT))->setText(QStringLiteral("6"));
        sheet->findChild<QCheckBox *>(QString::number(IDC_OPTIONS_OPEN_RECENT))->setChecked(true);
        // The click comes last, after the fields of both pages hold their new values.
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    });
    timer.start();
    m_app->project()->ShowOptions();
    EXPECT_EQ(m_prompts.messageTexts(),
              QStringList{QStringLiteral("The new language takes effect the next time Torvane starts.")});
    EXPECT_FALSE(m_app->isKorean()) << "not before the next start";

    restart();
    const CAppOptions &options = CAppOptions::GetInstance();
    EXPECT_TRUE(m_app->isKorean());
    // The box shows the language by its own name, while the option stores "Korean". Likewise the
    // text "6" comes back as the number 6.
    EXPECT_EQ(options.Get(Opt::kLanguage), QStringLiteral("Korean"));
    EXPECT_EQ(Utils::LoadStringW(IDS_OPTIONS_CAPTION), QStringLiteral("옵션"));
    EXPECT_EQ(options.Get(Opt::kTheme), QStringLiteral("Black"));
    EXPECT_EQ(options.Get(Opt::kDirectory), folder);
    EXPECT_EQ(options.Get(Opt::kMru), 6u);
    EXPECT_EQ(options.Get(Opt::kOpenRecent), 1u);
}
} // namespace
