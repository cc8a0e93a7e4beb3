#pragma once

#include "history/HistoryRows.h"

#include <QWidget>

class CINV_Project;
class IItem;
class QComboBox;
class QGridLayout;
class QListWidget;
class QPushButton;

// The History pane: the project's records (snapshots, saves, and whatever
// kind a row source adds), newest first, for the whole project or one drive;
// the selected record's details below, and its commands as buttons.
class CHistoryPane : public QWidget
{
    Q_OBJECT

public:
    explicit CHistoryPane(CINV_Project &project, QWidget *parent = nullptr);

    // Rows of another kind join the list.
    void AddRowSource(HistoryRowSource source);
    // Lists the history again; the scope and the selected record stay where
    // they still exist.
    void Refresh();
    // Shows the history of the item's drive, or of the whole project for the
    // project's item: the pane follows the explorer's selection.
    void ShowScopeOf(const IItem *item);

    QComboBox *GetScope() const { return m_pScope; }
    QListWidget *GetList() const { return m_pList; }
    QListWidget *GetDetails() const { return m_pDetails; }
    QList<QPushButton *> GetCommandButtons() const;

private:
    void fillScopes();
    void fillRows();
    void showSelected();
    void run(const CHistoryRow::Command &command);
    // Refreshes once the current event is done: a command may change the history it came from.
    void refreshLater();

    CINV_Project &m_project;
    std::vector<HistoryRowSource> m_sources;
    HistoryRows m_rows; // in the list's order
    QComboBox *m_pScope;
    QListWidget *m_pList;
    QListWidget *m_pDetails;
    QWidget *m_pCommands;
    QGridLayout *m_pCommandGrid;
    bool m_bRefreshQueued = false;
};
