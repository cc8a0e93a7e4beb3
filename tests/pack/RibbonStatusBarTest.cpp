/*
 * Loads a small status bar definition into a RibbonStatusBar and checks how its elements are
 * numbered, how they take texts, issue commands and follow the state of those commands. Elements
 * are reached either by index or by command id. A progress bar belongs to the definition from the
 * start but is shown only once it is added as a dynamic element.
 */
#include "pack/RibbonStatusBar.h"

#include "PackTestSupport.h"
#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "pack/StatusPane.h"
#include "pack/ZoomSlider.h"

#include <QProgressBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The extended group is written before the progress bar, so the order in the file differs from the
// order of the indexes.
const QByteArray kRibbon = R"(<ribbon>
  <status-bar>
    <pane id="40164" text="57345" stretch="1"/>
    <extended>
      <pane id="40029" width="40"/>
      <slider id="40030" min="10" max="200" pos="100"/>
    </extended>
    <progress id="40027" width="100"/>
  </status-bar>
</ribbon>)";

class RibbonStatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bundle.write(QStringLiteral("ribbon"), 5, kRibbon);
        QString error;
        ASSERT_TRUE(bar.loadFromResource(5, commands, &error)) << error.toStdString();
    }

    ScratchBundle bundle;
    AcceptingTarget target;
    CCommandManager commands{&target, bundle.root()};
    RibbonStatusBar bar;
};

TEST_F(RibbonStatusBarTest, ElementsAreIndexedMainGroupFirst)
{
    ASSERT_EQ(bar.elementCount(), 4);
    EXPECT_EQ(bar.elementId(0), 40164u);
    // The progress bar, last in the file, gets index 1 because the main group is numbered before
    // the extended one; the zoom pane and slider follow as 2 and 3.
    EXPECT_EQ(bar.elementId(1), 40027u);
    EXPECT_EQ(bar.elementId(2), 40029u);
    EXPECT_EQ(bar.elementId(3), 40030u);
    EXPECT_EQ(bar.elementText(0), QStringLiteral("Ready"));
    // An unknown id gives -1. Indexes just past either end, 4 and -1, give 0 or a null pointer.
    EXPECT_EQ(bar.indexOf(4711), -1);
    EXPECT_EQ(bar.elementId(4), 0u);
    EXPECT_EQ(bar.elementWidget(-1), nullptr);
}

TEST_F(RibbonStatusBarTest, TextsOfPanesAndOtherElements)
{
    bar.setElementText(0, QStringLiteral("pane"), false);
    bar.setElementText(3, QStringLiteral("slider"), true);
    // Setting a text outside the range has no effect, so callers may pass an index that was not
    // found.
    bar.setElementText(4, QStringLiteral("nowhere"), true);
    bar.setElementText(-1, QStringLiteral("nowhere"), true);
    EXPECT_EQ(bar.pane(40164)->text(), QStringLiteral("pane"));
    EXPECT_EQ(bar.elementText(3), QStringLiteral("slider"));
    EXPECT_EQ(bar.elementText(4), QString());
}

TEST_F(RibbonStatusBarTest, ElementsIssueTheirCommandsAndFollowTheirState)
{
    target.handled = {40164, 40029, 40030};
    QTest::mouseClick(bar.pane(40029), Qt::LeftButton);
    ZoomSlider *slider = bar.slider(40030);
    slider->setZoomButtons(true);
    slider->zoomInButton()->click();
    // One click on the button moves the slider from its start at 100 to 110 and issues the command
    // once. The move to 50 below must leave that count at 1.
    EXPECT_EQ(slider->position(), 110);
    slider->setPosition(50); // a programmatic move is no user command
    EXPECT_EQ(target.carriedOut.count(40029), 1u);
    EXPECT_EQ(target.carriedOut.count(40030), 1u);

    target.handled = {};
    // The elements follow the target only when the manager updates its commands, so clearing the
    // handled set alone would not disable them yet.
    commands.updateAll();
    EXPECT_FALSE(bar.pane(40029)->isEnabled());
    EXPECT_FALSE(slider->isEnabled());
}

TEST_F(RibbonStatusBarTest, ProgressBarIsDynamic)
{
    EXPECT_FALSE(bar.isDynamicElementShown(40027));
    bar.addDynamicElement(40027);
    EXPECT_TRUE(bar.isDynamicElementShown(40027));
    bar.resize(900, 24);
    // The free space is measured with the progress bar shown. At 100 pixels its own width of 100
    // leaves next to nothing.
    const int wide = bar.freeSpace();
    bar.resize(100, 24);
    EXPECT_LT(bar.freeSpace(), wide);
    EXPECT_LT(bar.freeSpace(), 20);
}

} // namespace
