#pragma once

#include "framework/CommandTarget.h"
#include "pellux/ParameterValue.h"
#include "pellux/PelluxExport.h"
#include "pellux/ValueDifference.h"

#include <QList>
#include <QString>
#include <QStringList>

class IDriveData;
class IItemValueReader;
class IItemValueWriter;
class IItemVisitor;

// The explorer node that shows an item; opaque to the model.
using TreeHandle = void *;

// An object of a project tree. Every item owns its children; deleting an item
// deletes its subtree. Items are command targets, so the frame and the explorer
// can offer commands to the selected item.
class PELLUX_EXPORT IItem : public CCmdTarget
{
public:
    ~IItem() override = default;

    virtual QString GetName() const = 0;
    virtual QString GetDisplayName() const = 0;
    virtual QString GetCommandText() const = 0;
    virtual void SetName(const QString &name) = 0;
    virtual QString GetLabel() const = 0;
    // A short note shown beside the label, never in it (such as how many
    // values changed); empty for none.
    virtual QString GetBadge() const = 0;
    virtual QString GetTypeKey() const = 0;
    // Mode 0: storing; 1: loading.
    virtual void BeforeSerialize(int mode) = 0;
    virtual void AfterSerialize(int mode) = 0;
    virtual TreeHandle GetTreeHandle() const = 0;
    virtual void SetTreeHandle(TreeHandle handle) = 0;
    virtual int HasCommand() const = 0;
    // 0: the item cannot be opened.
    virtual int Activate() = 0;
    virtual int CanDelete() const = 0;
    virtual int CanRename() const = 0;
    virtual int CanCopy() const = 0;
    virtual int CanPaste(const QString &typeKey) const = 0;
    virtual int Notify(unsigned code, quintptr wParam, qintptr lParam) = 0;
    virtual void SetStoreFlag(int flag) = 0;
    virtual QString GetPath() const = 0;
    virtual void SetPath(const QString &path) = 0;
    virtual void MarkModified() = 0;
    virtual void MarkSaved() = 0;
    virtual int IsModified() const = 0;
    virtual int IsEqual(const IItem *other) const = 0;
    // Shows the detailed comparison of this item (the left side) with the
    // other; what it shows is the plug-in's.
    virtual void CompareDetails(const IItem *other) = 0;
    // The values of this item and the items below it that differ from the
    // other's, in the order the item shows them.
    virtual QList<ValueDifference> GetValueDifferences(const IItem *other) const = 0;
    // Every value of this item and the items below it, in the order the
    // item shows them; empty for an item without values.
    virtual QList<ParameterValue> GetParameterValues() const = 0;
    virtual IDriveData *GetDriveData() const = 0;
    virtual IItem *GetParent() const = 0;
    virtual void SetParent(IItem *parent) = 0;
    // Appends a child; this item takes ownership.
    virtual void AddChild(IItem *child) = 0;
    // The same at the index among the children (clamped to their range).
    virtual void InsertChild(qsizetype index, IItem *child) = 0;

    // The children in order.
    virtual const QList<IItem *> &GetChildren() const = 0;
    // Detaches a child without deleting it; the caller owns it. Null when the
    // item is not a child of this one.
    virtual IItem *TakeChild(IItem *child) = 0;

    // The item's own values in the stored tree (CXMLSerializer). The
    // serializer writes the type key, the name and the children itself; an
    // item hands over only what else it must get back, in the order it wants
    // it back (pellux/IItemValueWriter.h).
    virtual void StoreValues(IItemValueWriter &writer) const = 0;
    // Called once on a fresh item from CINV_Item_Factory::CreateItem, after
    // SetName and before any child is added, with the values StoreValues
    // wrote (pellux/IItemValueReader.h). 1: taken; 0: refused (a value is
    // missing or out of range), and the whole load fails with no tree.
    virtual int LoadValues(IItemValueReader &reader) = 0;

    // The walk: visit this item, walk each child in order, leave this item.
    void Accept(IItemVisitor &visitor);
};
