#pragma once

#include "pack/RibbonDefinition.h"

#include <QWidget>

#include <functional>
#include <vector>

class CCommandManager;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;
class RecentProjectsList;
class RibbonKeyTips;
class RibbonPanel;

// Our ribbon bar: an application button whose menu holds commands and the
// recent projects, quick access buttons, the categories as tabs with their
// panels below, and a help button. Context categories carry a context ID and
// are shown only while their context is. A category's panels are built the
// first time it is shown or asked for, which keeps start-up short; the bar
// holds the keys of every category's commands, built or not.
class RibbonBar : public QWidget
{
public:
    explicit RibbonBar(QWidget *parent = nullptr);

    // Builds the bar from the definition, replacing what it held.
    void load(const RibbonDefinition &definition, CCommandManager &commands);
    // Reads "<root>/ribbon/<id>.xml" and builds the bar; false with a message
    // when the file is missing or bad, and the bar keeps what it held.
    bool loadFromResource(unsigned id, CCommandManager &commands, QString *error = nullptr);

    int categoryCount() const { return int(m_categories.size()); }
    QString categoryName(int index) const;
    unsigned categoryContext(int index) const;
    bool isCategoryVisible(int index) const;
    // Builds the category's panels when they were not yet.
    QList<RibbonPanel *> panels(int index);
    // Runs on every panel built so far and on each one built later.
    void setPanelHook(std::function<void(RibbonPanel &)> hook);
    // The category whose panels show, or -1.
    int activeCategory() const;
    // The command buttons of the active category's panels, panel by panel.
    QList<QToolButton *> activeButtons();
    void setActiveCategory(int index);
    // The category's tab in the bar's coordinates; empty while it is hidden.
    QRect categoryTabRect(int index) const;

    void hideAllContextCategories();
    // Shows every category of the context; false when there is none.
    bool showContextCategories(unsigned contextId);
    // Makes the first category of the context the active one.
    bool activateContextCategory(unsigned contextId);
    bool isContextVisible(unsigned contextId) const;
    // Lays the tab row out again after categories were shown or hidden.
    void recalcLayout();

    QToolButton *applicationButton() const { return m_pAppButton; }
    QMenu *applicationMenu() const { return m_pAppMenu; }
    QToolButton *helpButton() const { return m_pHelp; }
    QList<QToolButton *> quickAccessButtons() const { return m_quickAccess; }
    const RibbonKeyTips &keyTips() const { return *m_pKeyTips; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Category
    {
        QString name;
        QString caption; // of the context, empty for a main category
        unsigned context = 0;
        bool visible = true;
        std::vector<RibbonPanelDef> panelDefinitions; // until the page is built
        QWidget *page = nullptr;                      // null until first shown
        QList<RibbonPanel *> panels;
    };

    void clear();
    void buildApplicationMenu(const RibbonApplicationDef &definition, CCommandManager &commands);
    void buildQuickAccess(const std::vector<unsigned> &ids, CCommandManager &commands);
    Category makeCategory(const RibbonCategoryDef &definition);
    void addCategoryShortcuts(const RibbonCategoryDef &definition);
    QWidget *builtPage(Category &category);
    // Makes panels smaller, from the last one back, until the page fits the bar.
    void fitPanels(const Category &category);
    QToolButton *makeSmallButton(QAction *action);
    void onTabChanged(int tab);

    QToolButton *m_pAppButton;
    QMenu *m_pAppMenu;
    QHBoxLayout *m_pQuickAccessRow;
    QList<QToolButton *> m_quickAccess;
    QTabBar *m_pTabs;
    QToolButton *m_pHelp;
    QStackedWidget *m_pPages;
    std::vector<Category> m_categories;
    CCommandManager *m_pCommands = nullptr; // of the last load
    std::function<void(RibbonPanel &)> m_panelHook;
    bool m_bRebuildingTabs = false;
    RibbonKeyTips *m_pKeyTips; // a child of the bar
};
