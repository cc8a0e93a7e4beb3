#pragma once

#include <QString>

#include <map>
#include <memory>

class IItem;

// One row of a comparison: the items of the two sides that have the same
// name at the same place.
struct CompareNode
{
    enum Missing { kNoRight = 1, kNoLeft = 2 };

    int bDiffer = 1;  // 1: the row counts as different
    int nMissing = 3; // Missing bits; 0 when both items are there
    // Keyed by the items' names, ordered ordinally and case-sensitively.
    std::map<QString, std::unique_ptr<CompareNode>> children;
    IItem *pLeft = nullptr;  // not owned
    IItem *pRight = nullptr; // not owned

    bool IsTwoSided() const { return nMissing == 0 && pLeft && pRight; }
};
