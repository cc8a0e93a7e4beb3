/*
 * Checks how a ribbon definition is read from XML, using the application's own English ribbon and
 * a table of faulty ones. A good file must fill the definition's fields, with the status bar's
 * elements in one flat list. A faulty file must be refused with a message naming the file and the
 * cause, and the definition passed in must keep its old contents, so a caller can go on using it
 * after a failed load.
 */
#include "pack/RibbonDefinition.h"

#include "PackTestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(RibbonDefinition, ReadsTheEnglishRibbon)
{
    RibbonDefinition definition;
    QString error;
    // The root ":" makes the path point into the Qt resources linked into the test, not to a
    // folder on disk.
    ASSERT_TRUE(definition.load(RibbonDefinition::path(QStringLiteral(":"), IDR_RIBBON_ENGLISH), &error))
        << error.toStdString();
    EXPECT_EQ(definition.id, unsigned(IDR_RIBBON_ENGLISH));
    EXPECT_TRUE(definition.application.hasRecentProjects);
    EXPECT_EQ(definition.application.recentFirstCommand, unsigned(ID_FILE_MRU_FIRST));
    EXPECT_EQ(definition.helpCommand, unsigned(ID_APP_ABOUT));
    const auto contexts = std::count_if(definition.categories.begin(), definition.categories.end(),
                                        [](const RibbonCategoryDef &c) { return c.contextId != 0; });
    EXPECT_GE(contexts, 1);
    ASSERT_TRUE(definition.hasStatusBar);
    // The ids keep the order of the list, so the last one can be compared by position while the
    // others need only be present somewhere.
    std::vector<unsigned> ids;
    for (const StatusElementDef &element : definition.statusBar)
        ids.push_back(element.id);
    // Main group first, the extended group (zoom) last.
    for (unsigned id :
         {ID_STATUS_MESSAGE, 0, ID_STATUS_INFO, ID_STATUS_DRIVE, ID_STATUS_DRIVE_STATE, ID_STATUS_CONNECTION,
          ID_STATUS_DETAILS, ID_STATUS_PROGRESS, ID_STATUS_ZOOM_PANE, ID_STATUS_ZOOM_SLIDER})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_EQ(ids.back(), unsigned(ID_STATUS_ZOOM_SLIDER));
    EXPECT_TRUE(definition.statusBar.back().extended);
    EXPECT_EQ(definition.statusBar.back().kind, StatusElementDef::Slider);
}

// One faulty definition. The name becomes part of the test's name, so it may hold only letters and
// digits and must be unique in the table; the last field is a piece of the expected message, not
// all of it.
struct BadCase
{
    const char *name;
    const char *xml;
    const char *wantInMessage;
};

// GoogleTest finds this function by the argument's type and prints the case's name on a failure;
// without it the struct would appear as raw bytes.
void PrintTo(const BadCase &c, std::ostream *os)
{
    *os << c.name;
}

class BadRibbon : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(BadRibbon, IsRefusedWithFileAndLineAndKeepsTheOldDefinition)
{
    ScratchBundle bundle;
    bundle.write(QStringLiteral("ribbon"), 1, GetParam().xml);
    RibbonDefinition definition;
    // A value that does not come from the file serves as a marker: if the load cleared or partly
    // filled the definition before failing, 77 would be gone.
    definition.id = 77;
    QString error;
    EXPECT_FALSE(definition.load(RibbonDefinition::path(bundle.root(), 1), &error));
    EXPECT_EQ(definition.id, 77u);
    // The colon after the file name is where the position in the file follows.
    EXPECT_TRUE(error.contains(QStringLiteral("1.xml:"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromLatin1(GetParam().wantInMessage))) << error.toStdString();
}

// Each definition should have just one fault, so the message can only come from the check under
// test. The slider case, for example, has min 50 above max 10, which no position can satisfy. An
// unclosed element and an empty file both end too early and share a message.
INSTANTIATE_TEST_SUITE_P(
    RibbonDefinition, BadRibbon,
    ::testing::Values(
        BadCase{"WrongRoot", "<menu/>", "<ribbon>"},
        BadCase{"UnknownElement", "<ribbon>\n<tab/></ribbon>", "unknown element <tab>"},
        BadCase{"CommandWithoutId", "<ribbon><category><panel><command/></panel></category></ribbon>", "id"},
        BadCase{"IdNotANumber", "<ribbon><quick-access><command id=\"x1\"/></quick-access></ribbon>", "number"},
        BadCase{"BadSize", "<ribbon><category><panel><command id=\"1\" size=\"huge\"/></panel></category></ribbon>",
                "large or small"},
        BadCase{"ContextZero", "<ribbon><context-category context=\"0\"/></ribbon>", "must not be 0"},
        BadCase{"SliderOutOfRange",
                "<ribbon><status-bar><slider id=\"1\" min=\"50\" max=\"10\"/></status-bar></ribbon>",
                "min <= pos <= max"},
        BadCase{"UnknownStatusElement", "<ribbon><status-bar><gauge id=\"1\"/></status-bar></ribbon>", "<gauge>"},
        BadCase{"BadCommandFlag", "<ribbon><status-bar><pane id=\"1\" command=\"maybe\"/></status-bar></ribbon>",
                "yes or no"},
        BadCase{"Malformed", "<ribbon><category>", "Premature end"}, BadCase{"Empty", "", "Premature end"}),
    [](const ::testing::TestParamInfo<BadCase> &info) { return std::string(info.param.name); });

TEST(RibbonDefinition, MissingFileNamesThePath)
{
    RibbonDefinition definition;
    QString error;
    EXPECT_FALSE(definition.load(QStringLiteral(":/ribbon/4711.xml"), &error));
    // The path must open the message, since a missing file has no line to point to.
    EXPECT_TRUE(error.startsWith(QStringLiteral(":/ribbon/4711.xml"))) << error.toStdString();
}

} // namespace
