/*
 * Holds the state and the neutral defaults behind the item interface, so a concrete item overrides
 * only what differs. Ownership runs down through the child list and the parent pointer runs back
 * up; InsertChild and TakeChild change both together, and AddChild goes through InsertChild. The
 * destructor deletes the children, so an item must be taken from its parent before it is deleted
 * on its own.
 */
#pragma once

#include "pellux/IItem.h"

// Base of concrete items: keeps the name, type key, tree handle, path,
// modified mark and the owned, ordered child list.
class PELLUX_EXPORT CItem : public IItem
{
public:
    CItem(const QString &typeKey, const QString &name);
    ~CItem() override;

    // A copy would own the same children, and both destructors would delete them.
    CItem(const CItem &) = delete;
    CItem &operator=(const CItem &) = delete;

    QString GetName() const override { return m_strName; }
    QString GetDisplayName() const override { return m_strName; }
    QString GetCommandText() const override { return {}; }
    void SetName(const QString &name) override { m_strName = name; }
    QString GetLabel() const override { return m_strName; }
    QString GetBadge() const override { return {}; }
    QString GetTypeKey() const override { return m_strTypeKey; }
    void BeforeSerialize(int) override {}
    void AfterSerialize(int) override {}
    TreeHandle GetTreeHandle() const override { return m_hTree; }
    void SetTreeHandle(TreeHandle handle) override { m_hTree = handle; }
    int HasCommand() const override { return 0; }
    // Not 0, which would mean that the item cannot be opened.
    int Activate() override { return 1; }
    int CanDelete() const override { return 0; }
    int CanRename() const override { return 0; }
    int CanCopy() const override { return 0; }
    int CanPaste(const QString &) const override { return 0; }
    int Notify(unsigned, quintptr, qintptr) override { return 0; }
    void SetStoreFlag(int flag) override { m_nStoreFlag = flag; }
    QString GetPath() const override { return m_strPath; }
    void SetPath(const QString &path) override { m_strPath = path; }
    // Marks this item alone; neither the parent nor the children hear of it.
    void MarkModified() override { m_bModified = true; }
    void MarkSaved() override { m_bModified = false; }
    int IsModified() const override { return m_bModified ? 1 : 0; }
    // Same type; items with values of their own compare those too.
    int IsEqual(const IItem *other) const override;
    void CompareDetails(const IItem *) override {}
    QList<ValueDifference> GetValueDifferences(const IItem *) const override { return {}; }
    QList<ParameterValue> GetParameterValues() const override { return {}; }
    IDriveData *GetDriveData() const override { return nullptr; }
    IItem *GetParent() const override { return m_pParent; }
    // Sets the back pointer only and leaves the child lists alone. To move an item, call TakeChild
    // on the old parent first, then AddChild or InsertChild on the new one, or both lists would
    // own it.
    void SetParent(IItem *parent) override { m_pParent = parent; }
    void AddChild(IItem *child) override;
    void InsertChild(qsizetype index, IItem *child) override;
    // The live list, not a copy: adding or taking a child changes it under a running loop.
    const QList<IItem *> &GetChildren() const override { return m_children; }
    IItem *TakeChild(IItem *child) override;
    // No values of its own: writes none and ignores any it is given.
    void StoreValues(IItemValueWriter &) const override {}
    int LoadValues(IItemValueReader &) override { return 1; }

    int storeFlag() const { return m_nStoreFlag; }

private:
    QString m_strTypeKey;
    QString m_strName;
    QString m_strPath;
    TreeHandle m_hTree = nullptr;
    IItem *m_pParent = nullptr; // not owned: the parent owns this item
    QList<IItem *> m_children;  // owned
    int m_nStoreFlag = 0;
    bool m_bModified = false;
};
