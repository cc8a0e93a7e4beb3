// The ribbon of both bundles, laid out ever narrower: its panels shrink from
// the last one back, one step at a time, and no label is ever cut.
#include "PackTestSupport.h"
#include "framework/CommandManager.h"
#include "framework/StringTable.h"
#include "pack/RibbonBar.h"
#include "pack/RibbonPanel.h"
#include "resource.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QResource>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// One parameter of the suite: name ends the test's name, root is the resource prefix that strings
// and commands are read from, and ribbon is the id of the bar to load.
struct Bundle
{
    const char *name;
    const char *root;
    unsigned ribbon;
};
// The Korean root has to match the map root given to registerResource below, with the colon in
// front that makes it a resource path.
const Bundle kBundles[] = {{"English", ":", IDR_RIBBON_ENGLISH}, {"Korean", ":/shrink-ko", IDR_RIBBON_KOREAN}};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Bundle;
// without it a failure would print the raw bytes of the parameter.
void PrintTo(const Bundle &bundle, std::ostream *out)
{
    *out << bundle.name;
}

using Sizes = std::vector<RibbonPanel::Size>;

class RibbonShrinkTest : public ::testing::TestWithParam<Bundle>
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(QResource::registerResource(TestEnvironment::binDir() + QStringLiteral("/MainRes_Kor.rcc"),
                                                QStringLiteral("/shrink-ko")));
    }
    void SetUp() override
    {
        // Strings come first, so that the ribbon loads with the texts of this bundle; TearDown
        // calls this again without a root, so that the next test does not start with them.
        Utils::ReloadStrings(root());
        QString error;
        ASSERT_TRUE(ribbon.loadFromResource(GetParam().ribbon, commands, &error)) << qPrintable(error);
        // A hidden widget gets its resize events only once it is shown, so layOut needs a visible
        // bar.
        ribbon.show();
    }
    void TearDown() override { Utils::ReloadStrings(); }

    QString root() const { return QString::fromUtf8(GetParam().root); }

    // The second round of events gives a turn to those posted while the first one ran, so that
    // sizes are read after the layout has settled.
    void layOut(int width)
    {
        ribbon.resize(width, ribbon.sizeHint().height());
        QApplication::processEvents();
        QApplication::processEvents();
    }

    Sizes sizesOf(int category)
    {
        Sizes sizes;
        for (const RibbonPanel *panel : ribbon.panels(category))
            sizes.push_back(panel->size());
        return sizes;
    }

    // A button shows its text whole when it is as wide as it asks to be and
    // stands inside the bar.
    void expectNothingCut(int category)
    {
        const int width = ribbon.width(); // no narrower than its tab row
        for (const RibbonPanel *panel : ribbon.panels(category)) {
            for (const QToolButton *button : panel->buttons()) {
                SCOPED_TRACE(button->text().toStdString());
                if (button->toolButtonStyle() != Qt::ToolButtonIconOnly) {
                    EXPECT_GE(button->width(), button->sizeHint().width());
                }
                EXPECT_LE(button->mapTo(&ribbon, QPoint(button->width(), 0)).x(), width);
            }
        }
    }

    // The order of members matters: commands takes the address of target, and ribbon, declared
    // last, is destroyed before the commands it was loaded with.
    AcceptingTarget target;
    CCommandManager commands{&target, root()};
    RibbonBar ribbon;
};

TEST_P(RibbonShrinkTest, PanelsShrinkFromTheLastOneBackAndNoLabelIsCut)
{
    for (int category = 0; category < ribbon.categoryCount(); ++category) {
        if (!ribbon.isCategoryVisible(category))
            continue;
        SCOPED_TRACE(ribbon.categoryName(category).toStdString());
        ribbon.setActiveCategory(category);
        layOut(1600);
        const Sizes wide = sizesOf(category);
        ASSERT_FALSE(wide.empty());
        for (RibbonPanel::Size size : wide)
            EXPECT_EQ(size, RibbonPanel::Size::Large);
        Sizes previous = wide;
        std::map<RibbonPanel::Size, bool> seen;
        for (int width = 1600; width >= 80; width -= 20) {
            SCOPED_TRACE(width);
            layOut(width);
            const Sizes sizes = sizesOf(category);
            ASSERT_EQ(sizes.size(), previous.size());
            for (size_t i = 0; i < sizes.size(); ++i) {
                // Both comparisons need the Size values to ascend from Large to IconOnly. After
                // {Large, Large}, {Large, Small} passes, while {Small, Large} breaks the order
                // within the row.
                EXPECT_GE(sizes[i], previous[i]); // a narrower bar never grows a panel
                if (i + 1 < sizes.size()) {
                    EXPECT_LE(sizes[i], sizes[i + 1]); // the later panel gave way first
                }
                seen[sizes[i]] = true;
            }
            // The first panel is the last to shrink, so once it is icon-only the others are too
            // and nothing is left to give; from there on an overflow is accepted.
            if (sizes.front() != RibbonPanel::Size::IconOnly)
                expectNothingCut(category);
            previous = sizes;
        }
        if (category == 0) { // Home holds the most panels: it passes every step
            EXPECT_TRUE(seen[RibbonPanel::Size::Small]);
            EXPECT_EQ(previous.front(), RibbonPanel::Size::IconOnly);
        }
        layOut(1600); // and back: the room is given to the panels again
        EXPECT_EQ(sizesOf(category), wide);
    }
}

TEST_P(RibbonShrinkTest, ASmallPanelStacksItsButtonsAndAnIconOnlyOneDropsTheText)
{
    const QList<RibbonPanel *> panels = ribbon.panels(0);
    ASSERT_FALSE(panels.isEmpty());
    RibbonPanel *panel = panels.front();
    const QList<QToolButton *> buttons = panel->buttons();
    ASSERT_FALSE(buttons.isEmpty());
    const struct
    {
        RibbonPanel::Size size;
        Qt::ToolButtonStyle style;
        int icon;
    } cases[] = {
        {RibbonPanel::Size::Large, Qt::ToolButtonTextUnderIcon, RibbonPanel::kLargeIcon},
        {RibbonPanel::Size::Small, Qt::ToolButtonTextBesideIcon, RibbonPanel::kSmallIcon},
        {RibbonPanel::Size::IconOnly, Qt::ToolButtonIconOnly, RibbonPanel::kSmallIcon},
    };
    // The rows go from the widest size to the narrowest, and each width is compared with the one
    // before; 0 marks the first row, which has none.
    int previousWidth = 0;
    for (const auto &c : cases) {
        panel->setSize(c.size);
        EXPECT_EQ(buttons.front()->toolButtonStyle(), c.style);
        EXPECT_EQ(buttons.front()->iconSize(), QSize(c.icon, c.icon));
        EXPECT_EQ(panel->buttons(), buttons); // the same buttons, in the same order
        const int width = panel->minimumSizeHint().width();
        if (previousWidth > 0) {
            EXPECT_LT(width, previousWidth);
        }
        previousWidth = width;
    }
}

// The bundle's name becomes the last part of the test's name, where gtest accepts letters, digits
// and underscores, so a new bundle needs a name without blanks.
INSTANTIATE_TEST_SUITE_P(Bundles, RibbonShrinkTest, ::testing::ValuesIn(kBundles),
                         [](const ::testing::TestParamInfo<Bundle> &info) { return std::string(info.param.name); });
} // namespace
