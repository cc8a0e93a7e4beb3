#pragma once

#include "compare/BuddyTreeCtrl.h"
#include "framework/CommandTarget.h"

#include <QIcon>
#include <QStringList>
#include <QWidget>

#include <memory>

class CCommandManager;
class ISidexSideCtrlEvent;
class QComboBox;
class QMenu;
class QToolButton;

// Two trees side by side, one per compared side, a path selector above
// each and the source menu button at the top right. It compares nothing:
// it reports the user's actions to the sink, and its owner fills the trees
// and selectors directly.
class CSidexSideCtrl : public QWidget
{
public:
    // The item data role that holds a row's state image index (1 equal, 2 different).
    static constexpr int kStateImageRole = Qt::UserRole + 1;
    static constexpr int kRow = 22;
    static constexpr int kButtonWidth = 100;
    static constexpr int kTreeTop = 26;

    explicit CSidexSideCtrl(QWidget *parent = nullptr);
    ~CSidexSideCtrl() override;

    // Places the children in the client rectangle.
    void RecalcLayout();
    // The state icon of an index; null for 0.
    QIcon StateIcon(int index) const;
    // The kind that a command of the source menu selects.
    static int SourceKind(unsigned command);
    QMenu *SourceMenu() const { return m_menuSource; }

    QComboBox *m_comboLeft;
    QComboBox *m_comboRight;
    QToolButton *m_btnSource;
    CBuddyTreeCtrl *m_treeLeft;
    CBuddyTreeCtrl *m_treeRight;
    ISidexSideCtrlEvent *m_pEventSink = nullptr; // not owned

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Takes the source menu's commands: the menu's answer is read where it
    // closes, so carrying a command out does nothing more.
    class SourceMenuTarget : public CCmdTarget
    {
    public:
        bool OnCommand(unsigned) override { return true; }
        bool HandlesCommand(unsigned) const override { return true; }
    };

    void CreateChildren();
    CBuddyTreeCtrl *makeTree(int id);
    QComboBox *makeCombo(int id);
    void onSourceClicked();
    bool onDoubleClick(QTreeWidget *tree);

    // The menu's commands stay here: they are not the main frame's.
    SourceMenuTarget m_menuTarget;
    std::unique_ptr<CCommandManager> m_pCommands;
    QMenu *m_menuSource = nullptr; // child of this control
    QIcon m_imgState[3];
};

// Empties the selector, adds the texts in order and selects the first.
void FillPathSelector(QComboBox *selector, const QStringList &paths);
