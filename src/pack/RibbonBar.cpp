/*
 * Builds a tabbed ribbon from a definition and keeps tabs, pages and panels in step. load()
 * empties the bar, fills the application menu, quick access and help button, and records the
 * categories; builtPage() turns a category's panel definitions into widgets when they are first
 * needed. Hidden categories have no tab, so each tab stores its category's index, and the methods
 * translate between the two. Showing or hiding a context changes flags only, and recalcLayout()
 * must follow before the tabs agree with them. While tabs are rebuilt, m_bRebuildingTabs keeps
 * onTabChanged() from acting on passing states.
 */
#include "pack/RibbonBar.h"

#include "framework/CommandAction.h"
#include "framework/CommandManager.h"
#include "framework/SvgFileIconEngine.h"
#include "pack/RecentProjectsList.h"
#include "pack/RibbonKeyTips.h"
#include "pack/RibbonPanel.h"
#include "pellux/Utils.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {
QFrame *makePanelSeparator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("RibbonPanelSeparator"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

// m_pKeyTips is the last member declared and so the last one made: it installs an event filter on
// the whole application, and the tabs and buttons it reads through the bar exist by then.
RibbonBar::RibbonBar(QWidget *parent)
    : QWidget(parent),
      m_pAppButton(new QToolButton(this)),
      m_pAppMenu(new QMenu(this)),
      m_pQuickAccessRow(new QHBoxLayout),
      m_pTabs(new QTabBar(this)),
      m_pHelp(new QToolButton(this)),
      m_pPages(new QStackedWidget(this)),
      m_pKeyTips(new RibbonKeyTips(*this))
{
    setObjectName(QStringLiteral("RibbonBar"));
    m_pAppButton->setObjectName(QStringLiteral("RibbonApplicationButton"));
    m_pAppButton->setMenu(m_pAppMenu);
    m_pAppButton->setPopupMode(QToolButton::InstantPopup);
    m_pAppButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pAppButton->setIconSize(QSize(16, 16));
    m_pTabs->setDrawBase(false);
    m_pTabs->setExpanding(false);
    m_pHelp->setAutoRaise(true);
    m_pHelp->hide();
    connect(m_pTabs, &QTabBar::currentChanged, this, &RibbonBar::onTabChanged);
    // The panels shrink to the bar's width, so the pages ask for none.
    m_pPages->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(2, 2, 2, 0);
    top->setSpacing(4);
    top->addWidget(m_pAppButton);
    m_pQuickAccessRow->setSpacing(0);
    top->addLayout(m_pQuickAccessRow);
    top->addWidget(m_pTabs, 0, Qt::AlignBottom);
    top->addStretch(1);
    top->addWidget(m_pHelp);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 2);
    outer->setSpacing(0);
    outer->addLayout(top);
    outer->addWidget(m_pPages);
}

void RibbonBar::clear()
{
    // Removing the current tab makes another one current and signals it; without the flag,
    // onTabChanged() would build pages that are deleted a moment later.
    m_bRebuildingTabs = true;
    while (m_pTabs->count() > 0)
        m_pTabs->removeTab(0);
    m_bRebuildingTabs = false;
    // The panels and separators are children of the page and go with it. A category that was not
    // built has a null page, which delete ignores.
    for (Category &category : m_categories)
        delete category.page;
    m_categories.clear();
    // Takes off the actions that addCategoryShortcuts() put on the bar, or keys of the old
    // definition would go on working. actions() returns a copy, so removing inside the loop is
    // fine.
    for (QAction *action : actions())
        removeAction(action);
    qDeleteAll(m_quickAccess);
    m_quickAccess.clear();
    m_pAppMenu->clear();
    // Clearing the menu removes actions, not the list object that adds the recent projects. One
    // left behind would add its entries again at each show, next to those of its successor.
    qDeleteAll(m_pAppMenu->findChildren<RecentProjectsList *>(Qt::FindDirectChildrenOnly));
}

// The panel definitions are copied, so the definition may go away afterwards. The command manager
// is kept by pointer for pages built later and must outlive them. A panel hook set earlier stays
// in force, as clear() does not touch it.
void RibbonBar::load(const RibbonDefinition &definition, CCommandManager &commands)
{
    clear();
    buildApplicationMenu(definition.application, commands);
    buildQuickAccess(definition.quickAccess, commands);
    if (definition.helpCommand != 0) {
        m_pHelp->setDefaultAction(commands.action(definition.helpCommand));
        m_pHelp->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_pHelp->show();
    } else {
        m_pHelp->hide();
    }
    // Must be set before the loop, since addCategoryShortcuts() reads it.
    m_pCommands = &commands;
    for (const RibbonCategoryDef &category : definition.categories) {
        m_categories.push_back(makeCategory(category));
        addCategoryShortcuts(category);
    }
    recalcLayout();
    setActiveCategory(m_categories.empty() ? -1 : 0);
}

bool RibbonBar::loadFromResource(unsigned id, CCommandManager &commands, QString *error)
{
    // Parsed into a local first because load() begins by emptying the bar.
    RibbonDefinition definition;
    if (!definition.load(RibbonDefinition::path(commands.resourceRoot(), id), error))
        return false;
    load(definition, commands);
    return true;
}

void RibbonBar::buildApplicationMenu(const RibbonApplicationDef &definition, CCommandManager &commands)
{
    m_pAppButton->setText(Utils::LoadStringW(definition.text));
    // The icon takes ownership of the engine.
    m_pAppButton->setIcon(definition.icon.isEmpty()
                              ? QIcon()
                              : QIcon(new CSvgFileIconEngine(commands.resourceRoot() + QStringLiteral("/icons/")
                                                             + definition.icon + QStringLiteral(".svg"))));
    for (const RibbonItemDef &item : definition.items) {
        if (item.kind == RibbonItemDef::Separator)
            m_pAppMenu->addSeparator();
        else
            m_pAppMenu->addAction(commands.action(item.id));
    }
    if (definition.hasRecentProjects) {
        // The entries follow the section and are rebuilt before each show.
        m_pAppMenu->addSection(Utils::LoadStringW(definition.recentText));
        new RecentProjectsList(m_pAppMenu, &commands, definition.recentFirstCommand);
    }
    // Comes after the recent-project list is made, so that the entries exist when the manager
    // updates the menu's states.
    commands.watchMenu(m_pAppMenu);
}

QToolButton *RibbonBar::makeSmallButton(QAction *action)
{
    auto *button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

void RibbonBar::buildQuickAccess(const std::vector<unsigned> &ids, CCommandManager &commands)
{
    for (unsigned id : ids) {
        QToolButton *button = makeSmallButton(commands.action(id));
        m_pQuickAccessRow->addWidget(button);
        m_quickAccess.append(button);
    }
}

// Makes no widgets: it loads the texts and keeps the panel definitions for builtPage(). A context
// category starts hidden and waits for showContextCategories().
RibbonBar::Category RibbonBar::makeCategory(const RibbonCategoryDef &definition)
{
    Category category;
    category.name = Utils::LoadStringW(definition.text);
    category.context = definition.contextId;
    category.caption = definition.contextCaption ? Utils::LoadStringW(definition.contextCaption) : QString();
    category.visible = definition.contextId == 0;
    category.panelDefinitions = definition.panels;
    return category;
}

// A key works only through a visible widget that holds its action: the bar
// holds the keyed commands of every category, built or not.
void RibbonBar::addCategoryShortcuts(const RibbonCategoryDef &definition)
{
    for (const RibbonPanelDef &panel : definition.panels) {
        for (const RibbonItemDef &item : panel.items) {
            // A command that sits on several panels is still held once, as adding an action a
            // second time only moves it to the end.
            if (item.kind != RibbonItemDef::Separator && m_pCommands->hasShortcut(item.id))
                addAction(m_pCommands->action(item.id));
        }
    }
}

// A non-null page marks the category as built, so later calls return the same widget. The bar must
// have been loaded, since the panels need m_pCommands.
QWidget *RibbonBar::builtPage(Category &category)
{
    if (category.page)
        return category.page;
    category.page = new QWidget(m_pPages);
    auto *row = new QHBoxLayout(category.page);
    row->setContentsMargins(2, 2, 2, 0);
    row->setSpacing(2);
    for (const RibbonPanelDef &panelDefinition : category.panelDefinitions) {
        // The list is empty only before the first panel, so three panels get two lines between
        // them.
        if (!category.panels.isEmpty())
            row->addWidget(makePanelSeparator(category.page));
        auto *panel = new RibbonPanel(panelDefinition, *m_pCommands, category.page);
        row->addWidget(panel);
        category.panels.append(panel);
        // The hook runs before fitPanels() so that whatever it changes in the panel's width is
        // counted.
        if (m_panelHook)
            m_panelHook(*panel);
    }
    row->addStretch(1);
    category.panelDefinitions.clear();
    m_pPages->addWidget(category.page);
    fitPanels(category);
    return category.page;
}

// Starts again from the largest size, so panels also grow back when the bar widens. Take three
// panels of 200 wide large, 120 small and 50 icon-only, margins aside, in a bar of 300: 600
// shrinks to 520, 440 and 360 as each turns small from the last one back, then the last turns
// icon-only and 290 fits. If even icon-only panels are too wide, they stay that way.
void RibbonBar::fitPanels(const Category &category)
{
    if (!category.page)
        return;
    QLayout *row = category.page->layout();
    const auto fits = [this, row] {
        // The layout caches its minimum size; without this the check could still see the width
        // from before the last setSize().
        row->invalidate();
        return row->minimumSize().width() <= width();
    };
    for (RibbonPanel *panel : category.panels)
        panel->setSize(RibbonPanel::Size::Large);
    for (RibbonPanel::Size step : {RibbonPanel::Size::Small, RibbonPanel::Size::IconOnly}) {
        for (auto panel = category.panels.crbegin(); panel != category.panels.crend(); ++panel) {
            if (fits())
                return;
            (*panel)->setSize(step);
        }
    }
}

void RibbonBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Built pages that are not showing are fitted too, so they have the right sizes when their tab
    // is picked; unbuilt ones return at once.
    for (const Category &category : m_categories)
        fitPanels(category);
}

QString RibbonBar::categoryName(int index) const
{
    return index >= 0 && index < categoryCount() ? m_categories[size_t(index)].name : QString();
}

// 0 stands for a main category as well as for an index out of range.
unsigned RibbonBar::categoryContext(int index) const
{
    return index >= 0 && index < categoryCount() ? m_categories[size_t(index)].context : 0;
}

bool RibbonBar::isCategoryVisible(int index) const
{
    return index >= 0 && index < categoryCount() && m_categories[size_t(index)].visible;
}

QList<RibbonPanel *> RibbonBar::panels(int index)
{
    if (index < 0 || index >= categoryCount())
        return {};
    Category &category = m_categories[size_t(index)];
    // Has to come before the return, as it fills the list. The panels are deleted by the next
    // load, so callers should not keep the pointers beyond it.
    builtPage(category);
    return category.panels;
}

void RibbonBar::setPanelHook(std::function<void(RibbonPanel &)> hook)
{
    m_panelHook = std::move(hook);
    // Panels that exist already get the hook here, and their pages are fitted again in case it
    // changed their widths; later ones get it in builtPage().
    for (Category &category : m_categories) {
        for (RibbonPanel *panel : category.panels)
            m_panelHook(*panel);
        fitPanels(category);
    }
}

// RibbonKeyTips pairs its keys with these buttons by position, so the order must be the same from
// call to call while the category stays active.
QList<QToolButton *> RibbonBar::activeButtons()
{
    QList<QToolButton *> buttons;
    for (const RibbonPanel *panel : panels(activeCategory()))
        buttons.append(panel->buttons());
    return buttons;
}

int RibbonBar::activeCategory() const
{
    const int tab = m_pTabs->currentIndex();
    return tab < 0 ? -1 : m_pTabs->tabData(tab).toInt();
}

// Searches the tabs, so an index of -1 or of a category without a tab changes nothing. A match
// also proves the index valid, because recalcLayout() stored it.
void RibbonBar::setActiveCategory(int index)
{
    for (int tab = 0; tab < m_pTabs->count(); ++tab) {
        if (m_pTabs->tabData(tab).toInt() == index) {
            // The page is switched here and not left to onTabChanged(): the tab bar sends no
            // signal when the tab is already current, as after recalcLayout() has added the first
            // one.
            m_pPages->setCurrentWidget(builtPage(m_categories[size_t(index)]));
            m_pTabs->setCurrentIndex(tab);
            return;
        }
    }
}

// Changes the flags only; tabs and shown page stay until recalcLayout().
void RibbonBar::hideAllContextCategories()
{
    for (Category &category : m_categories) {
        if (category.context != 0)
            category.visible = false;
    }
}

bool RibbonBar::showContextCategories(unsigned contextId)
{
    bool any = false;
    for (Category &category : m_categories) {
        // Context 0 marks the main categories, so it is refused here and in the two methods below
        // rather than matching all of them.
        if (contextId != 0 && category.context == contextId) {
            category.visible = true;
            any = true;
        }
    }
    return any;
}

bool RibbonBar::activateContextCategory(unsigned contextId)
{
    for (int index = 0; index < categoryCount(); ++index) {
        const Category &category = m_categories[size_t(index)];
        if (contextId != 0 && category.context == contextId && category.visible) {
            // A category that was just made visible has no tab yet, and setActiveCategory() finds
            // categories by their tabs.
            recalcLayout();
            setActiveCategory(index);
            return true;
        }
    }
    return false;
}

bool RibbonBar::isContextVisible(unsigned contextId) const
{
    for (const Category &category : m_categories) {
        if (contextId != 0 && category.context == contextId && category.visible)
            return true;
    }
    return false;
}

void RibbonBar::recalcLayout()
{
    // Read before the tabs go, since the active category is known only through the current tab.
    const int active = activeCategory();
    m_bRebuildingTabs = true;
    while (m_pTabs->count() > 0)
        m_pTabs->removeTab(0);
    for (int index = 0; index < categoryCount(); ++index) {
        const Category &category = m_categories[size_t(index)];
        if (!category.visible)
            continue;
        // A context category shows both texts: caption "Table" and name "Layout" give "Table:
        // Layout".
        const QString text = category.caption.isEmpty() ? category.name
                                                        : category.caption + QStringLiteral(": ") + category.name;
        const int tab = m_pTabs->addTab(text);
        // With category 1 of three hidden, tabs 0 and 1 store 0 and 2, so a tab's position must
        // not be used as a category index.
        m_pTabs->setTabData(tab, index);
        if (category.context != 0)
            m_pTabs->setTabTextColor(tab, palette().color(QPalette::Highlight));
    }
    m_bRebuildingTabs = false;
    // A hidden active category gives way to the first one.
    setActiveCategory(isCategoryVisible(active) ? active : (m_categories.empty() ? -1 : 0));
    updateGeometry();
}

QRect RibbonBar::categoryTabRect(int index) const
{
    for (int tab = 0; tab < m_pTabs->count(); ++tab) {
        if (m_pTabs->tabData(tab).toInt() == index) {
            const QRect rect = m_pTabs->tabRect(tab);
            // tabRect() is relative to the tab bar, while key tips are placed in the ribbon's
            // coordinates.
            return QRect(m_pTabs->mapTo(this, rect.topLeft()), rect.size());
        }
    }
    return {};
}

void RibbonBar::onTabChanged(int tab)
{
    // The tab is -1 when the last one has been removed.
    if (m_bRebuildingTabs || tab < 0)
        return;
    const int index = m_pTabs->tabData(tab).toInt();
    if (index >= 0 && index < categoryCount())
        m_pPages->setCurrentWidget(builtPage(m_categories[size_t(index)]));
}
