#pragma once

#include "compare/CompareNode.h"
#include "compare/Comparison.h"
#include "compare/ISidexSideCtrlEvent.h"
#include "pellux/DialogBase.h"

#include <memory>

class CINV_Project;
class CSidexSideCtrl;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidgetItem;

// Sets two item trees side by side and marks, row by row, where they
// differ. A project comparison starts with the project on the left and an
// empty right side that the user fills from a source of the menu button;
// a direct comparison shows the pair it was given, nothing else.
class CDlgCompareProject : public CDialogBase, public ISidexSideCtrlEvent
{
    Q_OBJECT

public:
    // The item data role that holds a row's node.
    static constexpr int kNodeRole = Qt::UserRole;

    explicit CDlgCompareProject(QWidget *parent = nullptr);
    ~CDlgCompareProject() override;

    void OnSourceSelected(int kind) override;
    void OnItemDblClick(QTreeWidget *tree) override;
    void OnLeftPathChanged(const QString &path) override;
    void OnRightPathChanged(const QString &path) override;

    // Shows only the rows that match, with the rows above them.
    void SetFilter(Comparison::Filter filter);
    QComboBox *GetFilterSelector() const { return m_pFilter; }
    QString GetCountsText() const;
    const CINV_Project *GetRightProject() const { return m_pRightProject.get(); }
    // Puts the project on the right side, both whole projects shown; before
    // the dialog runs, it is the side it starts with.
    void SetRightProject(std::unique_ptr<CINV_Project> project);
    static const CompareNode *NodeOf(const QTreeWidgetItem *row);

    CompareNode m_root;
    CSidexSideCtrl *m_wndSideBySide;
    CINV_Project *m_pLeftProject = nullptr; // not owned; set before the dialog runs
    QString m_strLeftPath;
    QString m_strRightPath;
    IItem *m_pDirectLeft = nullptr;  // not owned
    IItem *m_pDirectRight = nullptr; // not owned, unless MakeDefaultItem made it
    int m_bDirect = 0;

protected:
    void OnInitDialog() override;

private:
    QWidget *makeFilterRow();
    void BuildComparison(IItem *left, IItem *right);
    void FillTrees(const CompareNode &node, QTreeWidgetItem *leftParent, QTreeWidgetItem *rightParent);
    // Deletes the rows of both trees and fills them from the node tree.
    void showComparison();
    void deleteRows();
    void updateCounts();
    void RefreshFromPaths();
    void MakeDefaultItem();
    IItem *leftProjectItem() const;

    // The sources of the right side (DlgCompareProjectSources.cpp); null
    // when there is none.
    std::unique_ptr<CINV_Project> CreateRightProject(int kind);
    std::unique_ptr<CINV_Project> makeProject() const;
    std::unique_ptr<CINV_Project> fromStoredFile();
    std::unique_ptr<CINV_Project> fromDefaultValues();
    std::unique_ptr<CINV_Project> fromOnlineDrive();
    std::unique_ptr<CINV_Project> fromNewConnection();
    std::unique_ptr<CINV_Project> fromSnapshot();
    // A project with the left project's name and one drive of that name,
    // model and version; null when Create failed.
    std::unique_ptr<CINV_Project> createWithDrive(const QString &drive, const QString &model, const QString &version);

    std::unique_ptr<CINV_Project> m_pRightProject;
    std::unique_ptr<IItem> m_pOwnedRight; // the default item of a direct comparison
    Comparison::Filter m_filter = Comparison::Filter::All;
    QComboBox *m_pFilter;
    QLabel *m_pCounts;
    QPushButton *m_pClose;
};
