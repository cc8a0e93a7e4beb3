#pragma once

#include "host/IAppNotify.h"
#include "host/ICommNotifyClient.h"
#include "host/IProjectOperation.h"
#include "pellux/ObjectProperty.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class CAppImpl;
class CCommandManager;
class CINV_Project;
class ExplorerTree;
class QMenu;
class QTreeWidgetItem;

// What the add-object dialog gives back when it was closed with OK.
struct AddObjectChoice
{
    QString strHandler;
    QString strObject;
    QString strNewName; // the name proposed going in, the one chosen coming out
};

// Keeps the explorer's tree and the project's item tree in step and carries
// out the explorer's actions. It changes the model itself only to rename an
// item; adding, deleting and pasting are requests to the object handlers,
// which report the changes back through IProjectOperation.
class CINV_TreeManipulator : public ICommNotifyClient, public IAppNotify, public IProjectOperation
{
public:
    // Shows the context menu: it returns when the menu closed (QMenu::exec).
    // The plug-in tool manager may add entries before.
    using PopupMenuHook = std::function<void(QMenu &popup, const QPoint &globalPos)>;
    // Runs the add-object dialog on the objects; true when closed with OK.
    using AddObjectDialog = std::function<bool(const QList<CObjectProperty> &objects, AddObjectChoice &choice)>;

    // Keeps the tree of the project; the host services give the item images,
    // the event channel and the tree operation the plug-in sees. Not owned.
    CINV_TreeManipulator(CINV_Project &project, CAppImpl &services);
    ~CINV_TreeManipulator() override;
    CINV_TreeManipulator(const CINV_TreeManipulator &) = delete;
    CINV_TreeManipulator &operator=(const CINV_TreeManipulator &) = delete;

    // ICommNotifyClient
    void OnCommEvent(int, int) override {}
    void OnItemChanged(IItem *item) override;
    void OnItemStateChanged(IItem *item) override;
    // IAppNotify
    void OnModified() override;
    // IProjectOperation
    int ClearTree() override;
    int RebuildTree(IItem *item) override;
    int RemoveItem(IItem *item) override;
    int AddItem(IItem *parent, IItem *item) override;
    // The compare dialog on the two items, through the project's dialogs.
    void CompareItems(IItem *first, IItem *second) override;
    int PasteFromClipboard(IItem **item) override;

    // For the explorer pane. The selected item is the item of the tree's
    // selected node; the current item that of the node the add-object, copy
    // and paste commands act on.
    int IsEditing() const;
    void FocusTree();
    QString GetEditName() const;
    int BeginRename();
    int EndRename(int cancel);
    int OpenSelected();
    void RunItemCommand();
    QString GetCommandText() const;
    void OnSelChanged();
    // At the mouse, for the node under it; by keyboard below the selected node.
    void ShowContextMenu(bool atSelection = false);
    // 1 when the object handlers offer something to add below the current item.
    int CanAddObject() const;
    void AddObject();
    void DeleteSelected();
    void Paste();
    int CanPaste() const;
    // A drive of the project item dropped on another: it takes that drive's
    // place among its siblings, which is the order the project saves, as one
    // step of the project's history. 0 when either is no drive of the
    // project item, or both are the same.
    int CanMoveDrive(const IItem *drive, const IItem *onto) const;
    int MoveDrive(IItem *drive, IItem *onto);
    // The same for a node of the tree dragged onto another.
    int CanDropNode(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target) const;
    int DropNode(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target);

    // True while a closed drive's node gets the nodes of its groups: rows
    // come into the tree although the project did not change.
    bool IsFillingNode() const { return m_bFilling; }

    IItem *GetSelectedItem() const;
    // Selects the node that shows the item; 0 when this tree has none.
    int SelectItem(const IItem *item);
    IItem *GetCurrentItem() const;
    QTreeWidgetItem *GetCurrentNode() const { return m_hCurrent; }

    // Without a hook (no main frame) a right click shows no menu. The
    // commands give the menu's actions; not owned.
    void SetPopupMenuHook(CCommandManager *commands, PopupMenuHook hook);
    void SetAddObjectDialog(AddObjectDialog dialog) { m_addObjectDialog = std::move(dialog); }

    // The explorer pane's tree, not owned; detach forgets it only when it is
    // the attached one.
    void attach(ExplorerTree *tree);
    void detach(const ExplorerTree *tree);

private:
    static IItem *itemOf(const QTreeWidgetItem *node);
    // The item of a node this manipulator made and the tree holds, or null.
    IItem *knownItemOf(const QTreeWidgetItem *node) const;
    // The node that shows the item, or null when it has none in this tree.
    QTreeWidgetItem *nodeOf(const IItem *item) const;
    // The node that shows the item, made first when it is below a drive whose
    // nodes wait for it to open; its ancestors are opened. Null when the tree
    // shows no node for the item or its drive.
    QTreeWidgetItem *revealNodeOf(const IItem *item);
    // The node of the item with the nodes of all items below it, in no tree
    // yet; the caller inserts it and opens it. In a large project a drive's
    // node is made alone and gets its children when it is first opened.
    QTreeWidgetItem *makeSubtree(IItem *item);
    // Makes the children of a node that waits for them; nothing otherwise.
    void fillNode(QTreeWidgetItem *node);
    static bool waitsForChildren(const QTreeWidgetItem *node);
    // Opens every node of the subtree that has children, the lowest first.
    static void expandSubtree(QTreeWidgetItem *node);
    void forgetNodes(QTreeWidgetItem *node);
    void registerNotifyClient(IItem *drive);
    void setLabel(IItem *item);
    int refuseName(const QString &message);
    // The rename as one step of the project's history.
    void pushRename(IItem &item, const QString &name);
    // The name and everything that shows it.
    void applyName(IItem &item, const QString &name);
    // Moves the project item's child at index from to index to, with its node.
    void applyMove(int from, int to);
    unsigned renameTextOf(const IItem *item) const;
    // After a request to an object handler, which may have pushed a step.
    void markChangedUnlessStep(int pushCountBefore);
    // "The project name", "The drive name" or "The name", for the check's message.
    QString nameLabelOf(const IItem *item) const;
    std::unique_ptr<QMenu> loadContextMenu() const;
    void afterDelete(IItem *item, bool deleted, bool currentDriveDeleted);
    IProjectOperation *projectOperation();
    IItem *projectItem() const;

    CINV_Project &m_project;
    CAppImpl &m_services;
    ExplorerTree *m_pTree = nullptr; // not owned: the explorer pane's
    QTreeWidgetItem *m_hCurrent = nullptr;
    // Every node this manipulator made and the tree still holds: item
    // handles are checked against it before use, as they outlive nodes.
    QSet<const QTreeWidgetItem *> m_nodes;
    CCommandManager *m_pCommands = nullptr; // not owned
    PopupMenuHook m_popupHook;
    AddObjectDialog m_addObjectDialog;
    const IItem *m_pLastAdded = nullptr; // the item AddItem showed last, only while AddObject runs
    // Set by a rebuild: the drives' nodes are made closed and empty, as a
    // tree of every drive's groups open would be laid out again whole on
    // each insert and removal.
    bool m_bDrivesClosed = false;
    bool m_bFilling = false;
    QMetaObject::Connection m_expandedConnection;
};
