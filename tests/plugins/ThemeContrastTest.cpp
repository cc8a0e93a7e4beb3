/*
 * Checks for each theme of the theme manager that the colour of a problem reaches the AA contrast
 * ratio on both the window and the table background of the theme's palette.
 */
#include "pellux/VisualThemeManager.h"
#include "support/Contrast.h"
#include "views/ProblemColour.h"

#include <gtest/gtest.h>

namespace {

TEST(ThemeContrastTest, AProblemReadsOnTheWindowAndTheTableOfEveryTheme)
{
    for (const CVisualThemeManager::Theme &theme : CVisualThemeManager::GetInstance().GetThemes()) {
        SCOPED_TRACE(theme.key.toStdString());
        const QColor problem = ProblemColour(theme.palette);
        for (const QPalette::ColorRole ground : {QPalette::Window, QPalette::Base})
            EXPECT_GE(ContrastRatio(problem, theme.palette.color(ground)), kContrastAA) << ground;
    }
}

} // namespace
