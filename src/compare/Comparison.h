#pragma once

#include "compare/CompareNode.h"

#include <QList>
#include <QStringList>

class CINV_Project;

// Matching two item trees by name and marking where they differ; the items
// compare their own values.
namespace Comparison {

// Resets the root to the pair and compares everything below it.
void BuildComparison(CompareNode &root, IItem *left, IItem *right);
// Makes a child row per child name of either side; the later of two
// same-named children of one side is the one kept.
void CollectChildren(CompareNode &node);
void MarkMissing(CompareNode &node);
// 1 when the subtree counts as equal. Every two-sided pair is tested, also
// below a pair that differs; a one-sided row is marked different but does
// not make the row above it differ.
int EvaluateNode(CompareNode &node);

// The project item's name, then "project\drive" for each drive.
QStringList MakePathList(const IItem *projectItem);
// The number of parts between "\" separators, empty parts dropped.
int CountPathParts(const QString &path);
// One part: the project item; more: the drive named by the second part.
IItem *ResolvePath(const CINV_Project *project, const QString &path);
// 1 when a drive of the project item has exactly that model.
int HasModel(const IItem *projectItem, const QString &model);

// Which rows the trees show.
enum class Filter { All, Differing, OneSided };
// A row shows when it matches the filter or a row below it does, so that
// every shown row keeps its parents.
bool IsShown(const CompareNode &node, Filter filter);

struct Counts
{
    int differingValues = 0; // values that differ in two-sided drives
    int oneSided = 0;        // items on one side only, not counting those below them
};
Counts CountDifferences(const CompareNode &root);

// One differing value or one-sided item, as the command-line diff prints it.
struct DiffLine
{
    QString path; // names joined by "\"; a value's group is the last part
    QString code; // empty for an item on one side only
    QString left;
    QString right;
};
// In the order of the trees; the values of a drive in the drive's order
// within each group.
QList<DiffLine> CollectDiffLines(const CompareNode &root);

} // namespace Comparison
