#pragma once

#include "explorer/ProjectSearchIndex.h"

#include <QWidget>

class CAppImpl;
class CINV_TreeManipulator;
class ExplorerTree;
class ProjectSearchModel;
class QLabel;
class QLineEdit;
class QSplitter;
class QTableView;
class QTimer;

// The explorer pane's content: a search field above the tree. While the
// field holds a query its matches (drives, groups and parameters by name in
// either language, code or value) are listed between the field and the
// tree, updated shortly after each key; Enter or a double click on a match
// opens it. The index is read again after every change of the tree or of
// the project's values, when the next search runs; a list on show follows
// such changes by itself.
class ProjectSearchPanel : public QWidget
{
public:
    // How long the list waits after a key before it searches, so that typing
    // is not held up by searches for queries already outdated.
    static constexpr int kSearchDelayMs = 25;
    // How often, at most, an idle panel looks for changed values.
    static constexpr int kFollowIntervalMs = 250;

    // Takes the tree into the panel, below the matches.
    explicit ProjectSearchPanel(ExplorerTree *tree, QWidget *parent = nullptr);
    ~ProjectSearchPanel() override;

    // The tree's manipulator and the host services; not owned, null detaches.
    void attach(CINV_TreeManipulator *manipulator, CAppImpl *services);

    // Ctrl+F: the field takes the focus with its text selected.
    void focusField();
    // Runs a search that waits for its delay at once.
    void searchNow();
    // Opens the match of the row: a drive or group is selected in the tree
    // and opened, a parameter's view opens with its row selected. False when
    // the match's item is no longer in the project.
    bool openMatch(int row);

    QLineEdit *field() const { return m_pField; }
    QTableView *results() const { return m_pResults; }
    QLabel *status() const { return m_pStatus; }
    const ProjectSearchModel &model() const { return *m_pModel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpField();
    void setUpResults();
    void showValueBesideCode();
    void layOut();
    void watchTree();
    void markStale();
    void followValueChanges();
    void scheduleSearch();
    void search();
    void showMatches(std::vector<ProjectSearchIndex::Match> matches);
    bool isIndexCurrent() const;
    IItem *projectItem() const;
    IItem *groupOf(IItem *drive, const QString &group) const;
    bool onFieldKey(int key);
    bool onResultsKey(int key);
    void leaveField();

    ExplorerTree *m_pTree; // a child of the splitter
    QSplitter *m_pSplitter;
    QLineEdit *m_pField;
    QWidget *m_pMatches; // the list and its status line, shown with a query
    QTableView *m_pResults;
    QLabel *m_pStatus;
    ProjectSearchModel *m_pModel;
    QTimer *m_pDelay;
    ProjectSearchIndex m_index;
    CINV_TreeManipulator *m_pManipulator = nullptr; // not owned: the pane's
    CAppImpl *m_pServices = nullptr;                // not owned
    quint64 m_nIndexedChanges = 0;                  // the services' change count when the index was read
    bool m_bStale = true;
};
