#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeWidget>

class CImageList;
class IExplorerTreeOwner;
class QLineEdit;

// The explorer's tree control: nodes carry an opaque pointer and an image
// index, labels are edited in place, and every key, selection change, double
// click, right click and label edit is reported to the owner first.
class ExplorerTree : public QTreeWidget
{
public:
    explicit ExplorerTree(QWidget *parent = nullptr);
    ~ExplorerTree() override;

    void setOwner(IExplorerTreeOwner *owner) { m_pOwner = owner; }
    // Not owned; null for none. Applies to nodes made afterwards.
    void setImageList(const CImageList *images) { m_pImages = images; }
    const CImageList *imageList() const { return m_pImages; }

    // A node in no tree yet, with its label, image and data: a whole subtree
    // is put together without the tree hearing of each node, then inserted
    // at once.
    QTreeWidgetItem *makeNode(const QString &text, int image, void *data) const;
    // Null and 0 for a node that makeNode did not make.
    static void *nodeData(const QTreeWidgetItem *node);
    static int nodeImage(const QTreeWidgetItem *node);
    // A short note drawn after a node's label, never part of it (the rename
    // editor and the label's own text leave it out); empty for none.
    static void setBadge(QTreeWidgetItem *node, const QString &badge);
    static QString badge(const QTreeWidgetItem *node);
    QTreeWidgetItem *selectedNode() const;
    void selectNode(QTreeWidgetItem *node);

    // The open label editor, or null.
    QLineEdit *editControl() const;
    // Opens the label editor on the node and gives it, or null when the owner
    // refused. An open editor is closed first without a notification; while
    // an edit is ending, the new editor opens once the old one is closed.
    QLineEdit *editLabel(QTreeWidgetItem *node);
    // Ends the open edit with its notification; ignored while one is ending.
    void endEditLabelNow(bool cancel);

protected:
    bool event(QEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    // The owner sets the label after a rename; the typed text is never stored.
    void commitData(QWidget *) override {}
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A node is dragged only within this tree, and only the owner moves it:
    // the view itself never removes the dragged node.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &nodes) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void beginLabelEdit(const QModelIndex &index, QLineEdit *editor);
    void discardEditor();
    void openPendingEdit();
    // The node of a drag that started in this tree, or null.
    QTreeWidgetItem *draggedNode(const QMimeData *data) const;
    // True when the dragged node may be dropped where the event is.
    bool acceptsDrop(QDropEvent *event) const;

    IExplorerTreeOwner *m_pOwner = nullptr; // not owned: the pane
    const CImageList *m_pImages = nullptr;  // not owned: the host services'
    QPointer<QLineEdit> m_editor;
    QPersistentModelIndex m_editIndex;
    QPersistentModelIndex m_pendingEdit;
    bool m_bEnding = false;
};
