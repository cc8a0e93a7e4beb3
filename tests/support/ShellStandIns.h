#pragma once

#include "host/ICommNotifyClient.h"
#include "host/IProjectOperation.h"
#include "pellux/IItem.h"

#include <QList>
#include <QStringList>

#include <memory>

// The explorer's tree as the model side reports to it. Each call is recorded
// ("ClearTree", "RebuildTree", "RemoveItem B", "AddItem Line/Pump"), marked
// when the item was already gone from its parent or not yet its child; the
// clipboard hands out one object.
class TreeStandIn : public IProjectOperation
{
public:
    int ClearTree() override;
    int RebuildTree(IItem *item) override;
    int RemoveItem(IItem *item) override;
    int AddItem(IItem *parent, IItem *item) override;
    void CompareItems(IItem *, IItem *) override {}
    int PasteFromClipboard(IItem **item) override;

    // The recorded calls of this name.
    qsizetype count(const QString &name) const;

    QStringList calls;
    QList<IItem *> rebuilt; // the items given to RebuildTree
    std::unique_ptr<IItem> clipboard;
};

// The explorer's tree as a drive's communication object tells it of
// changes: each changed item as "parent/name" (a drive outside a tree by its
// name alone), and the state changes counted.
class NotifyStandIn : public ICommNotifyClient
{
public:
    void OnCommEvent(int, int) override {}
    void OnItemChanged(IItem *item) override;
    void OnItemStateChanged(IItem *) override { ++stateChanges; }

    QStringList changed;
    int stateChanges = 0;
};
