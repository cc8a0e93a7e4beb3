#include "ShellDoubles.h"

#include "host/IAppFactory.h"
#include "host/ICommandHandler.h"
#include "pellux/IItem.h"

#include <QDockWidget>

namespace {
struct LanguageCase
{
    const char *name;
    bool korean;
    const char *noDrive;   // the commands' message without a current drive
    const char *title;     // the caption of the plug-in's messages
    const char *paneTitle; // the pane "Drive Monitor"
};

const LanguageCase kLanguages[] = {
    {"English", false, "No drive is selected. Select a drive in the project explorer first.", "Drive", "Drive Monitor"},
    {"Korean", true, "선택된 드라이브가 없습니다. 먼저 프로젝트 탐색기에서 드라이브를 선택하십시오.", "드라이브",
     "드라이브 모니터"},
};

void PrintTo(const LanguageCase &param, std::ostream *out)
{
    *out << param.name;
}

// The plug-in's texts live only in its own tables beside the library; the
// host services pick the table of the interface language.
class PluginTextTest : public ShellTest, public ::testing::WithParamInterface<LanguageCase>
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (!HasFatalFailure())
            services->SetKoreanInterface(GetParam().korean);
    }
};

TEST_P(PluginTextTest, MessagesAndPanesSpeakTheInterfaceLanguage)
{
    const CScriptedPromptService::Shown shown = messageShownBy(
        [this] { factory->GetCommandHandler()->OnCommand40180(); });
    EXPECT_EQ(shown.text, QString::fromUtf8(GetParam().noDrive));
    EXPECT_EQ(shown.caption, QString::fromUtf8(GetParam().title));

    makeFrame();
    const QDockWidget *pane = services->FindPane(QStringLiteral("Drive Monitor"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->windowTitle(), QString::fromUtf8(GetParam().paneTitle));
}

INSTANTIATE_TEST_SUITE_P(Languages, PluginTextTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<LanguageCase> &info) { return info.param.name; });
} // namespace
