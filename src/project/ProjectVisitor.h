#pragma once

#include "pellux/IItemVisitor.h"

// Walks an item tree to tell every item about a storage step or a change.
class CProjectVisitor : public IItemVisitor
{
public:
    explicit CProjectVisitor(int param) : m_nParam(param) {}
    void Visit(IItem *item) override = 0;
    void Leave(IItem *) override {}
    ~CProjectVisitor() override = default;

    int m_nParam;
};

// Delivers the notification code m_nParam to every item.
class CNotifyVisitor : public CProjectVisitor
{
public:
    using CProjectVisitor::CProjectVisitor;
    void Visit(IItem *item) override;
};

// Before a tree is serialised; m_nParam is the mode (0 storing, 1 loading).
class CPreSerializeVisitor : public CProjectVisitor
{
public:
    using CProjectVisitor::CProjectVisitor;
    void Visit(IItem *item) override;
};

// After a tree was serialised; m_nParam is the mode (0 storing, 1 loading).
class CPostSerializeVisitor : public CProjectVisitor
{
public:
    using CProjectVisitor::CProjectVisitor;
    void Visit(IItem *item) override;
};
