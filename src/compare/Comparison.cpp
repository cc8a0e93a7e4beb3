/*
 * Compares two item trees by name and answers questions about the result. BuildComparison makes a
 * tree of CompareNode rows in three passes: collect the items of both sides, mark which side is
 * missing, evaluate equality from the leaves up. IsShown, CountDifferences and CollectDiffLines
 * then read that tree and need all three passes done. The nodes point to the items without owning
 * them, so the items must outlive the comparison. The remaining functions turn paths such as "P\D"
 * into items and back, or look for a drive model.
 */
#include "compare/Comparison.h"

#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"

#include <algorithm>

namespace {

void takeChildren(CompareNode &node, const IItem *parent, IItem *CompareNode::*side)
{
    if (!parent)
        return;
    for (IItem *child : parent->GetChildren()) {
        // The right side finds the row that the left side made for the same name, so both items
        // meet in one node. Names must therefore be unique under one parent.
        std::unique_ptr<CompareNode> &entry = node.children[child->GetName()];
        if (!entry)
            entry = std::make_unique<CompareNode>();
        (*entry).*side = child;
    }
}

QStringList pathParts(const QString &path)
{
    // Empty parts are dropped before trimming: "P\D\" gives two parts, but a part made of blanks
    // stays as an empty text.
    QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

bool differs(const CompareNode &node)
{
    // A one-sided row keeps its initial bDiffer of 1, so nMissing has to be tested as well.
    return node.bDiffer == 1 && node.nMissing == 0;
}

bool matches(const CompareNode &node, Comparison::Filter filter)
{
    switch (filter) {
    case Comparison::Filter::Differing:
        return differs(node);
    case Comparison::Filter::OneSided:
        return node.nMissing != 0;
    case Comparison::Filter::All:
        break;
    }
    return true;
}

QString nameOf(const CompareNode &node)
{
    return node.pLeft ? node.pLeft->GetName() : node.pRight ? node.pRight->GetName() : QString();
}

// The values of a two-sided drive are asked of the drive, which covers the
// items below it (also those hidden from the tree).
bool holdsValues(const CompareNode &node)
{
    return node.IsTwoSided() && node.pLeft->GetDriveData();
}

QList<ValueDifference> valuesInTreeOrder(const CompareNode &node)
{
    QList<ValueDifference> values = node.pLeft->GetValueDifferences(node.pRight);
    std::stable_sort(values.begin(), values.end(),
                     [](const ValueDifference &a, const ValueDifference &b) { return a.group < b.group; });
    return values;
}

// valuesCounted: a drive above already counted the values of this row.
void countIn(const CompareNode &node, bool valuesCounted, Comparison::Counts &counts)
{
    if (node.nMissing != 0) {
        // A missing item counts once with everything below it, since the children are not visited.
        ++counts.oneSided;
        return;
    }
    // An equal drive has no differing values to ask for.
    if (!valuesCounted && holdsValues(node) && node.bDiffer) {
        counts.differingValues += int(node.pLeft->GetValueDifferences(node.pRight).size());
        // The rows below are still visited for one-sided items, but their values are in this
        // count.
        valuesCounted = true;
    }
    for (const auto &[name, child] : node.children)
        countIn(*child, valuesCounted, counts);
}

void collectLines(const CompareNode &node, const QString &path, QList<Comparison::DiffLine> &lines)
{
    if (node.nMissing != 0) {
        lines.append({path, QString(), node.pLeft ? node.pLeft->GetName() : QString(),
                      node.pRight ? node.pRight->GetName() : QString()});
        return;
    }
    if (holdsValues(node)) {
        if (!node.bDiffer)
            return;
        for (const ValueDifference &value : valuesInTreeOrder(node)) {
            // A value of group "G" below "P\D" is listed at "P\D\G".
            const QString at = value.group.isEmpty() ? path : path + u'\\' + value.group;
            lines.append({at, value.code.isEmpty() ? value.name : value.code, value.left, value.right});
        }
        return;
    }
    for (const auto &[name, child] : node.children)
        collectLines(*child, path + u'\\' + name, lines);
}

} // namespace

namespace Comparison {

void BuildComparison(CompareNode &root, IItem *left, IItem *right)
{
    root = CompareNode();
    root.pLeft = left;
    root.pRight = right;
    CollectChildren(root);
    MarkMissing(root);
    EvaluateNode(root);
}

void CollectChildren(CompareNode &node)
{
    takeChildren(node, node.pLeft, &CompareNode::pLeft);
    takeChildren(node, node.pRight, &CompareNode::pRight);
    for (auto &[name, child] : node.children)
        CollectChildren(*child);
}

void MarkMissing(CompareNode &node)
{
    // An item on the left alone gives 0 + 1 = kNoRight; none at all gives 2 + 1 = 3.
    node.nMissing = (node.pLeft ? 0 : CompareNode::kNoLeft) + (node.pRight ? 0 : CompareNode::kNoRight);
    for (auto &[name, child] : node.children)
        MarkMissing(*child);
}

int EvaluateNode(CompareNode &node)
{
    int result = 1;
    // A child that exists on one side returns 1, so it does not by itself make the parent
    // different; the parent's own IsEqual still can.
    for (auto &[name, child] : node.children)
        result = EvaluateNode(*child) & result;
    if (!node.IsTwoSided())
        return result;
    node.bDiffer = result == 0 ? 1 : 0;
    if (node.pLeft->IsEqual(node.pRight) == 0) {
        node.bDiffer = 1;
        return 0;
    }
    return result;
}

QStringList MakePathList(const IItem *projectItem)
{
    if (!projectItem)
        return {};
    const QString project = projectItem->GetName();
    QStringList paths{project};
    for (const IItem *drive : projectItem->GetChildren())
        paths.append(project + u'\\' + drive->GetName());
    return paths;
}

int CountPathParts(const QString &path)
{
    return int(pathParts(path).size());
}

IItem *ResolvePath(const CINV_Project *project, const QString &path)
{
    IItem *projectItem = project ? project->GetProjectItem() : nullptr;
    const QStringList parts = pathParts(path);
    // A single part means the project itself, whatever its name. With more parts the second one
    // picks the drive; the first is not compared and later ones are ignored.
    if (parts.size() == 1 || !projectItem)
        return projectItem;
    const QString drive = parts.size() > 1 ? parts[1] : QString();
    const QList<IItem *> &drives = projectItem->GetChildren();
    const auto found = std::find_if(drives.begin(), drives.end(),
                                    [&drive](const IItem *item) { return item->GetName() == drive; });
    return found == drives.end() ? nullptr : *found;
}

int HasModel(const IItem *projectItem, const QString &model)
{
    if (!projectItem)
        return 0;
    for (const IItem *drive : projectItem->GetChildren()) {
        const IDriveData *data = drive->GetDriveData();
        const IModelDescription *description = data ? data->GetModelInfo() : nullptr;
        if (description && description->GetModel() == model)
            return 1;
    }
    return 0;
}

bool IsShown(const CompareNode &node, Filter filter)
{
    if (matches(node, filter))
        return true;
    // A row above a match stays visible, so the match can be reached in the tree.
    return std::any_of(node.children.begin(), node.children.end(),
                       [filter](const auto &entry) { return IsShown(*entry.second, filter); });
}

Counts CountDifferences(const CompareNode &root)
{
    Counts counts;
    // A root without items has nMissing 3 and would count as a one-sided row.
    if (root.pLeft || root.pRight)
        countIn(root, false, counts);
    return counts;
}

QList<DiffLine> CollectDiffLines(const CompareNode &root)
{
    QList<DiffLine> lines;
    if (root.pLeft || root.pRight)
        collectLines(root, nameOf(root), lines);
    return lines;
}

} // namespace Comparison
