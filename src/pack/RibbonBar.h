#pragma once

#include "pack/RibbonDefinition.h"

#include <QWidget>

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
// are shown only while their context is.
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
    QList<RibbonPanel *> panels(int index) const;
    // The category whose panels show, or -1.
    int activeCategory() const;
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

private:
    struct Category
    {
        QString name;
        QString caption; // of the context, empty for a main category
        unsigned context = 0;
        bool visible = true;
        QWidget *page = nullptr;
        QList<RibbonPanel *> panels;
    };

    void clear();
    void buildApplicationMenu(const RibbonApplicationDef &definition, CCommandManager &commands);
    void buildQuickAccess(const std::vector<unsigned> &ids, CCommandManager &commands);
    Category buildCategory(const RibbonCategoryDef &definition, CCommandManager &commands);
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
    bool m_bRebuildingTabs = false;
    RibbonKeyTips *m_pKeyTips; // a child of the bar
};
