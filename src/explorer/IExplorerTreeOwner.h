#pragma once

#include <QString>

class QKeyEvent;
class QLineEdit;
class QTreeWidgetItem;

// What the explorer tree tells the window that owns it, as a tree control
// notifies its parent.
class IExplorerTreeOwner
{
public:
    virtual ~IExplorerTreeOwner() = default;

    // Every key press for the tree or its label editor comes here first;
    // true when the owner consumed it.
    virtual bool PreTranslateKey(QKeyEvent *event) = 0;
    // True for a key that the owner takes before the window's shortcuts do.
    virtual bool WantsKey(const QKeyEvent *event) const = 0;
    virtual void OnSelChanged() = 0;
    // 1: handled, so the tree neither expands nor collapses the node.
    virtual int OnDoubleClick() = 0;
    // A right click, or the menu key or Shift+F10 for the selected node.
    virtual void OnContextMenu(bool byKeyboard) = 0;
    // The editor holds the node's label. 0 allows the edit; anything else
    // closes the editor again.
    virtual int OnBeginLabelEdit(QLineEdit &editor) = 0;
    // text is null when the user cancelled. The tree never stores the text.
    virtual void OnEndLabelEdit(const QString *text) = 0;
    // A node dragged within the tree over another (null: over no node): true
    // when it may be dropped there; the drop moves it.
    virtual bool CanDropNode(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target) const = 0;
    virtual void OnDropNode(const QTreeWidgetItem *dragged, const QTreeWidgetItem *target) = 0;
};
