/*
 * Checks how registered dock panes become menu entries and how their commands show and hide them.
 * Panes are registered with the services object, Init hands that object to the tool manager, and
 * AddToolEntries then replaces a placeholder in a menu by a separator and one entry for each pane,
 * up to twenty. RemoveToolEntries puts the placeholder back, so the menu can be filled again with
 * current titles. Command IDs follow the title order of the panes, starting at 40119.
 */
#include "components/PlugInToolManager.h"

#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "host/AppImpl.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {
constexpr unsigned kExplorer = 40140;
constexpr unsigned kCustomize = 40101;

// What a menu lists: command IDs, 0 for a separator.
std::vector<unsigned> entries(const QMenu &menu)
{
    std::vector<unsigned> ids;
    for (const QAction *entry : menu.actions()) {
        const auto *command = dynamic_cast<const CCommandAction *>(entry);
        // An entry that is neither a separator nor a command gives 1, so a stray action cannot
        // pass for either.
        ids.push_back(entry->isSeparator() ? 0 : command ? command->commandId() : 1);
    }
    return ids;
}

QStringList texts(const QMenu &menu)
{
    QStringList shown;
    for (const QAction *entry : menu.actions())
        shown.append(entry->text());
    return shown;
}

class PlugInToolManagerTest : public ::testing::Test
{
protected:
    // Destroys the panes while the window and the services still exist, before the members are
    // torn down.
    void TearDown() override { m_services.DestroyPanes(); }

    QDockWidget *addPane(const QString &title)
    {
        // The window is the pane's parent, and registration makes it known to the services as
        // well; the tool manager learns of it from there.
        auto *pane = new QDockWidget(title, &m_window);
        m_window.addDockWidget(Qt::RightDockWidgetArea, pane);
        m_services.RegisterPane(title, pane);
        return pane;
    }
    void addPanes(const QStringList &titles)
    {
        for (const QString &title : titles)
            addPane(title);
    }
    // A menu of the given commands (0: a separator).
    std::unique_ptr<QMenu> menu(std::initializer_list<unsigned> ids)
    {
        auto popup = std::make_unique<QMenu>();
        for (unsigned id : ids) {
            if (id == 0)
                popup->addSeparator();
            else
                popup->addAction(m_commands.action(id));
        }
        return popup;
    }

    QMainWindow m_window;
    CAppImpl m_services;
    CCommandManager m_commands{nullptr};
    CPlugInToolManager m_tools{m_commands};
};
} // namespace

TEST_F(PlugInToolManagerTest, PanesAreListedLastFirstAfterASeparator)
{
    // Registered out of order on purpose: sorted by title, A gets 40119, B 40120 and C 40121, and
    // the menu lists them from the highest down.
    addPanes({QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")});
    m_tools.Init(&m_services);
    auto popup = menu({kExplorer, CPlugInToolManager::kPlaceholder, kCustomize});
    m_tools.AddToolEntries(popup.get());
    EXPECT_EQ(entries(*popup), (std::vector<unsigned>{kExplorer, 0, 40121, 40120, 40119, kCustomize}));
    const QStringList shown = texts(*popup);
    EXPECT_EQ(shown.mid(2, 3), (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
    for (QAction *entry : popup->actions().mid(2, 3))
        EXPECT_FALSE(entry->isIconVisibleInMenu());
}

TEST_F(PlugInToolManagerTest, MenusThatListNoToolsStayAsTheyAre)
{
    struct Case
    {
        const char *what;
        bool withPanes;
        bool initialised;
        std::initializer_list<unsigned> menu;
    };
    // The case without panes has to come first, because panes added for a later case stay
    // registered until TearDown.
    const Case cases[] = {
        {"no pane registered", false, true, {kExplorer, CPlugInToolManager::kPlaceholder}},
        {"placeholder first", true, true, {CPlugInToolManager::kPlaceholder, kExplorer}},
        {"no placeholder", true, true, {kExplorer, kCustomize}},
        {"not initialised", true, false, {kExplorer, CPlugInToolManager::kPlaceholder}},
    };
    for (const Case &c : cases) {
        if (c.withPanes && !m_services.HasPanes())
            addPanes({QStringLiteral("A"), QStringLiteral("B")});
        // A fresh manager for each case, since one that was initialised before could not show the
        // uninitialised case.
        CPlugInToolManager tools(m_commands);
        if (c.initialised)
            tools.Init(&m_services);
        auto popup = menu(c.menu);
        const std::vector<unsigned> before = entries(*popup);
        tools.AddToolEntries(popup.get());
        EXPECT_EQ(entries(*popup), before) << c.what;
    }
    // A null menu is accepted and ignored.
    m_tools.AddToolEntries(nullptr);
}

TEST_F(PlugInToolManagerTest, EntriesAreMadeAnewWithTheCurrentTitles)
{
    QDockWidget *pane = addPane(QStringLiteral("Monitor"));
    m_tools.Init(&m_services);
    auto popup = menu({kExplorer, CPlugInToolManager::kPlaceholder});
    m_tools.AddToolEntries(popup.get());
    // The registered title is still "Monitor"; the new entry must take its text from the pane's
    // window title.
    pane->setWindowTitle(QStringLiteral("Monitor 2"));
    m_tools.RemoveToolEntries(popup.get());
    // Separator and entry are both gone and a single placeholder is back, without which the next
    // call would find no place to insert.
    EXPECT_EQ(entries(*popup), (std::vector<unsigned>{kExplorer, CPlugInToolManager::kPlaceholder}));
    m_tools.AddToolEntries(popup.get());
    EXPECT_EQ(entries(*popup), (std::vector<unsigned>{kExplorer, 0, 40119}));
    EXPECT_EQ(texts(*popup).last(), QStringLiteral("Monitor 2"));
}

TEST_F(PlugInToolManagerTest, ACommandTogglesItsPane)
{
    addPanes({QStringLiteral("A"), QStringLiteral("B")});
    m_tools.Init(&m_services);
    // A pane inside a hidden window never counts as visible, so the window is shown before
    // visibility is tested.
    m_window.show();
    QDockWidget *second = m_tools.GetTool(40120);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("B"));
    ASSERT_TRUE(second->isVisible());
    EXPECT_TRUE(m_tools.ToggleTool(40120));
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(m_tools.ToggleTool(40120));
    EXPECT_TRUE(second->isVisible());
    // Toggling B twice must leave its neighbour A untouched.
    EXPECT_TRUE(m_tools.GetTool(40119)->isVisible());
}

TEST_F(PlugInToolManagerTest, IdsThatAddressNoPaneAreIgnored)
{
    addPanes({QStringLiteral("A")});
    m_tools.Init(&m_services);
    // With one pane, 40119 is the only ID in use: 40118 lies just below the range, 40120 and 40138
    // are inside it without a pane, and 40139 lies just above.
    for (unsigned id : {40118u, 40120u, 40138u, 40139u}) {
        EXPECT_EQ(m_tools.GetTool(id), nullptr) << id;
        EXPECT_FALSE(m_tools.ToggleTool(id)) << id;
    }
}

TEST_F(PlugInToolManagerTest, PanesBeyondTheTwentiethGetNoEntry)
{
    QStringList titles;
    // Two digits with a leading zero make the title order equal to the number order; otherwise
    // "Pane 10" would come before "Pane 2".
    for (int i = 0; i < 22; ++i)
        titles.append(QStringLiteral("Pane %1").arg(i, 2, 10, QLatin1Char('0')));
    addPanes(titles);
    m_tools.Init(&m_services);
    // The count includes the panes that get no entry.
    EXPECT_EQ(m_tools.GetToolCount(), 22);
    auto popup = menu({kExplorer, CPlugInToolManager::kPlaceholder});
    m_tools.AddToolEntries(popup.get());
    const std::vector<unsigned> ids = entries(*popup);
    // The explorer command and the separator, then twenty panes. The highest ID, 40119 + 19 =
    // 40138, belongs to Pane 19, and Pane 20 and Pane 21 are left out.
    ASSERT_EQ(ids.size(), size_t(2 + 20));
    EXPECT_EQ(ids[2], CPlugInToolManager::kLastCommand);
    EXPECT_EQ(ids.back(), CPlugInToolManager::kFirstCommand);
    EXPECT_EQ(texts(*popup)[2], QStringLiteral("Pane 19"));
}
