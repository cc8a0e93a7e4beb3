// Both layouts offer the same commands in the same places, in both bundles.
#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "framework/CommandTarget.h"
#include "pack/MenuResource.h"
#include "pack/RibbonDefinition.h"
#include "resource.h"
#include "support/TestEnvironment.h"

#include <QMenu>
#include <QMenuBar>
#include <QResource>

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>

namespace {
// Both markers go into the same sets as the resource ids of menus and categories, so they work
// only while no such id is 0 or 1.
constexpr unsigned kApplicationMenu = 0; // the ribbon's place that stands for the File menu
constexpr unsigned kNowhere = 1;         // not offered in that layout

struct Bundle
{
    const char *name;
    const char *root;
    unsigned ribbon;
};
// Each root is the map root registered in SetUpTestSuite with a colon in front: what is registered
// as "/parity-layout-en" is read as ":/parity-layout-en". Change them together.
const Bundle kBundles[] = {{"English", ":/parity-layout-en", IDR_RIBBON_ENGLISH},
                           {"Korean", ":/parity-layout-ko", IDR_RIBBON_KOREAN}};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Bundle.
void PrintTo(const Bundle &bundle, std::ostream *out)
{
    *out << bundle.name;
}

using Places = std::map<unsigned, std::set<unsigned>>; // command -> menus, categories

// Recursion hands down the same place, so a command in a nested submenu counts for the top-level
// pop-up it hangs under. A command that stands twice in one pop-up is counted once, as the places
// are a set.
void collect(const QMenu &menu, unsigned place, Places &places)
{
    for (const QAction *entry : menu.actions()) {
        // The submenu test comes first so that the entry opening it is not taken for a command.
        // Separators and other plain actions fail the cast and are passed over.
        if (const QMenu *sub = entry->menu())
            collect(*sub, place, places);
        else if (const auto *command = dynamic_cast<const CCommandAction *>(entry))
            places[command->commandId()].insert(place);
    }
}

// SetUp reduces each layout to a map from command id to places, and the tests compare just these
// two maps. Only ids are kept, so the menu bar, the command manager and the ribbon definition can
// go when SetUp returns.
class LayoutParityTest : public ::testing::TestWithParam<Bundle>
{
protected:
    static void SetUpTestSuite()
    {
        // The two bundles get roots of their own, so equal paths inside them cannot hide one
        // another.
        ASSERT_TRUE(QResource::registerResource(TestEnvironment::binDir() + QStringLiteral("/MainRes.rcc"),
                                                QStringLiteral("/parity-layout-en")));
        ASSERT_TRUE(QResource::registerResource(TestEnvironment::binDir() + QStringLiteral("/MainRes_Kor.rcc"),
                                                QStringLiteral("/parity-layout-ko")));
    }
    void SetUp() override
    {
        const QString root = QString::fromUtf8(GetParam().root);
        CCmdTarget target;
        CCommandManager commands(&target, root);
        QMenuBar bar;
        QString error;
        // A fatal failure in SetUp keeps the test body from running on half-filled maps.
        ASSERT_TRUE(MenuResource::load(&bar, IDR_MAINFRAME, commands, &error)) << qPrintable(error);
        // The menu bar's pop-ups, in order; the texts differ by language.
        const unsigned popupIds[] = {IDS_MENU_FILE, IDS_MENU_EDIT,  IDS_MENU_PROJECT, IDS_MENU_LINE,
                                     IDS_MENU_VIEW, IDS_MENU_TOOLS, IDS_MENU_HELP};
        // Pop-ups are matched to ids by position alone, so the count is checked before the loop
        // indexes popupIds. A reordered menu bar needs the same order in the array.
        ASSERT_EQ(bar.actions().size(), qsizetype(std::size(popupIds)));
        for (qsizetype i = 0; i < bar.actions().size(); ++i) {
            ASSERT_NE(bar.actions()[i]->menu(), nullptr);
            collect(*bar.actions()[i]->menu(), popupIds[i], classic);
        }
        RibbonDefinition definition;
        ASSERT_TRUE(definition.load(RibbonDefinition::path(root, GetParam().ribbon), &error)) << qPrintable(error);
        for (const RibbonItemDef &item : definition.application.items) {
            if (item.kind == RibbonItemDef::Command)
                ribbon[item.id].insert(kApplicationMenu);
        }
        for (const RibbonCategoryDef &category : definition.categories) {
            for (const RibbonPanelDef &panel : category.panels) {
                for (const RibbonItemDef &item : panel.items) {
                    // Categories with a context id are left out. A command that stands only in one
                    // of those counts as not offered.
                    if (item.kind == RibbonItemDef::Command && category.contextId == 0)
                        ribbon[item.id].insert(category.text);
                }
            }
        }
    }
    // Turns a missing command into {kNowhere}, so a table row can state absence the same way as a
    // place.
    static std::set<unsigned> placesOf(const Places &places, unsigned id)
    {
        const auto it = places.find(id);
        return it == places.end() ? std::set<unsigned>{kNowhere} : it->second;
    }

    Places classic;
    Places ribbon;
};

TEST_P(LayoutParityTest, TheCommandsStandInTheSamePlaces)
{
    // The sets are compared whole: a command that gains a second place fails just as one that
    // loses its place. ID_TOOLS_OPTIONS, for one, needs both of its places in both layouts.
    const struct
    {
        unsigned command;
        std::set<unsigned> classicPlaces;
        std::set<unsigned> ribbonPlaces;
    } cases[] = {
        {ID_TOOLS_OPTIONS, {IDS_MENU_FILE, IDS_MENU_TOOLS}, {kApplicationMenu, IDS_RIBBON_TOOLS}},
        // The drive commands stand under Project, as the manual lists them.
        {ID_DRIVE_INFORMATION, {IDS_MENU_PROJECT}, {IDS_RIBBON_TOOLS}},
        {ID_DRIVE_CONNECTION_STATE, {IDS_MENU_PROJECT}, {IDS_RIBBON_TOOLS}},
        {ID_DRIVE_CONNECT, {IDS_MENU_PROJECT}, {IDS_RIBBON_TOOLS}},
        {ID_DRIVE_DISCONNECT, {IDS_MENU_PROJECT}, {IDS_RIBBON_TOOLS}},
        {ID_DRIVE_READ, {IDS_MENU_PROJECT}, {IDS_RIBBON_TOOLS}},
        {ID_DRIVE_WRITE, {IDS_MENU_PROJECT}, {IDS_RIBBON_TOOLS}},
        {ID_DRIVE_CONNECTION_SETTINGS, {IDS_MENU_PROJECT}, {IDS_RIBBON_TOOLS}},
        {ID_LINE_READ_ALL, {IDS_MENU_LINE}, {IDS_RIBBON_LINE}},
        {ID_LINE_COMPARE_ALL, {IDS_MENU_LINE}, {IDS_RIBBON_LINE}},
        {ID_LINE_WRITE_ALL, {IDS_MENU_LINE}, {IDS_RIBBON_LINE}},
        {ID_LINE_FIND_DRIVES, {IDS_MENU_LINE}, {IDS_RIBBON_LINE}},
        {ID_LINE_EXPORT_RECORD, {IDS_MENU_LINE}, {IDS_RIBBON_LINE}},
        {ID_EDIT_COPY, {IDS_MENU_EDIT}, {IDS_RIBBON_HOME}},
        {ID_EDIT_PASTE, {IDS_MENU_EDIT}, {IDS_RIBBON_HOME}},
        {ID_EDIT_UNDO, {IDS_MENU_EDIT}, {IDS_RIBBON_HOME}},
        {ID_EDIT_REDO, {IDS_MENU_EDIT}, {IDS_RIBBON_HOME}},
        {ID_PROJECT_COMPARE, {IDS_MENU_PROJECT}, {IDS_RIBBON_HOME}},
        {ID_VIEW_EXPLORER, {IDS_MENU_VIEW}, {IDS_RIBBON_VIEW}},
        {ID_VIEW_UNDO_HISTORY, {IDS_MENU_VIEW}, {IDS_RIBBON_VIEW}},
        {ID_VIEW_HISTORY, {IDS_MENU_VIEW}, {IDS_RIBBON_VIEW}},
        {ID_PROJECT_TAKE_SNAPSHOT, {IDS_MENU_PROJECT}, {IDS_RIBBON_HOME}},
        // Customising the toolbars changes only the classic layout's toolbars.
        {ID_TOOLBAR_CUSTOMIZE, {IDS_MENU_VIEW}, {kNowhere}},
    };
    for (const auto &c : cases) {
        // The trace names the command id, since the expectations let the loop run on and several
        // rows may fail.
        SCOPED_TRACE(c.command);
        EXPECT_EQ(placesOf(classic, c.command), c.classicPlaces);
        EXPECT_EQ(placesOf(ribbon, c.command), c.ribbonPlaces);
    }
}

TEST_P(LayoutParityTest, BothLayoutsOfferTheSameCommands)
{
    std::set<unsigned> inClassic;
    std::set<unsigned> inRibbon;
    for (const auto &[id, places] : classic)
        inClassic.insert(id);
    for (const auto &[id, places] : ribbon)
        inRibbon.insert(id);
    // Taken out of the classic side only, so the test still fails if the ribbon comes to offer it.
    inClassic.erase(ID_TOOLBAR_CUSTOMIZE);
    EXPECT_EQ(inClassic, inRibbon);
}

// The bundle name becomes the suffix of the test name, as in "/English", so it has to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Bundles, LayoutParityTest, ::testing::ValuesIn(kBundles),
                         [](const ::testing::TestParamInfo<Bundle> &info) { return std::string(info.param.name); });
} // namespace
