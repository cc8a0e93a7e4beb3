/*
 * Checks the comparison functions on trees written as short texts: building rows, listing and
 * resolving paths, filtering, counting and collecting difference lines. The row tests fill a
 * CompareNode root from a left and a right tree with BuildComparison, then flatten or query it.
 * Rows come out sorted by name, not in the order of the items. A row's nMissing is 0 when both
 * sides have the item, 1 when only the left has it, 2 when only the right has it and 3 when
 * neither does.
 */
#include "CompareTestItems.h"

#include "compare/Comparison.h"
#include "project/INV_Project.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace CompareTest;

namespace {

// One line per row in tree order: "path bDiffer nMissing".
void describe(const CompareNode &node, const QString &path, QStringList &lines)
{
    lines.append(QStringLiteral("%1 %2 %3").arg(path).arg(node.bDiffer).arg(node.nMissing));
    for (const auto &[name, child] : node.children)
        describe(*child, path + u'\\' + name, lines);
}

QStringList describe(const CompareNode &root, const QString &rootName)
{
    QStringList lines;
    describe(root, rootName, lines);
    return lines;
}

struct TreeCase
{
    const char *name;
    const char16_t *left;
    const char16_t *right; // empty: no right side
    QStringList rows;
};

// An empty text stands for an absent side and gives null, where makeTree would give an item with
// an empty name.
std::unique_ptr<ValueItem> treeOrNull(const char16_t *text)
{
    return QStringView(text).isEmpty() ? nullptr : makeTree(QString::fromUtf16(text));
}

class ComparisonTreeTest : public ::testing::TestWithParam<TreeCase>
{
};

TEST_P(ComparisonTreeTest, MarksEveryRow)
{
    const TreeCase &c = GetParam();
    const std::unique_ptr<ValueItem> left = treeOrNull(c.left);
    const std::unique_ptr<ValueItem> right = treeOrNull(c.right);
    CompareNode root;
    Comparison::BuildComparison(root, left.get(), right.get());
    EXPECT_EQ(describe(root, QStringLiteral("P")), c.rows);
}

// A difference climbs from a two-sided row to its parents, but a one-sided row does not mark them.
// In the second case B is 2 against 3, so B, D1 and P show 1 while D2 stays 0; in the third, D2 is
// only on the left and P stays 0. Rows are keyed by name, so of two children named A only the
// later one is compared.
const TreeCase kTreeCases[] = {
    {"OpeningShowsOnlyTheLeftAndMarksAllDifferent",
     u"P[D1[A=1],D2]",
     u"",
     {u"P 1 1"_qs, u"P\\D1 1 1"_qs, u"P\\D1\\A 1 1"_qs, u"P\\D2 1 1"_qs}},
    {"OneValueMarksItsDriveAndTheProject",
     u"P[D1[A=1,B=2],D2[A=1]]",
     u"P[D1[A=1,B=3],D2[A=1]]",
     {u"P 1 0"_qs, u"P\\D1 1 0"_qs, u"P\\D1\\A 0 0"_qs, u"P\\D1\\B 1 0"_qs, u"P\\D2 0 0"_qs, u"P\\D2\\A 0 0"_qs}},
    {"ALeftOnlyDriveDoesNotMarkTheProject",
     u"P[D1[A=1],D2[A=1]]",
     u"P[D1[A=1]]",
     {u"P 0 0"_qs, u"P\\D1 0 0"_qs, u"P\\D1\\A 0 0"_qs, u"P\\D2 1 1"_qs, u"P\\D2\\A 1 1"_qs}},
    {"ARightOnlyDriveIsMarkedFromTheRight",
     u"P[D1]",
     u"P[D1,D3[A=1]]",
     {u"P 0 0"_qs, u"P\\D1 0 0"_qs, u"P\\D3 1 2"_qs, u"P\\D3\\A 1 2"_qs}},
    {"LetterCaseMakesTwoOneSidedRows",
     u"P[Drive1]",
     u"P[drive1]",
     {u"P 0 0"_qs, u"P\\Drive1 1 1"_qs, u"P\\drive1 1 2"_qs}},
    {"OfTwoSameNamedChildrenTheLaterIsCompared",
     u"P[D[A=1,A=2]]",
     u"P[D[A=2]]",
     {u"P 0 0"_qs, u"P\\D 0 0"_qs, u"P\\D\\A 0 0"_qs}},
    {"NamesAreNotTrimmed", u"P[D ]", u"P[D]", {u"P 0 0"_qs, u"P\\D 1 2"_qs, u"P\\D  1 1"_qs}},
    {"AnOwnValueMarksTheRowAboveChildrenThatAreEqual",
     u"P[D=1[A=1]]",
     u"P[D=2[A=1]]",
     {u"P 1 0"_qs, u"P\\D 1 0"_qs, u"P\\D\\A 0 0"_qs}},
    {"ADeepDifferenceClimbsEveryTwoSidedLevel",
     u"P[D[G[X=1]]]",
     u"P[D[G[X=2]]]",
     {u"P 1 0"_qs, u"P\\D 1 0"_qs, u"P\\D\\G 1 0"_qs, u"P\\D\\G\\X 1 0"_qs}},
};

// GoogleTest makes the returned text part of the test's name, so case names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ComparisonTreeTest, ::testing::ValuesIn(kTreeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// D differs by its own value, 1 against 2, yet A and B below it are still tested. The counters are
// read from the left tree, because IsEqual is called on the left items with the right ones as
// argument.
TEST(ComparisonTest, EveryTwoSidedPairIsTestedAlsoBelowADifferingPair)
{
    const auto left = makeTree(u"P[D=1[A=1,B=2]]"_qs);
    const auto right = makeTree(u"P[D=2[A=1,B=3]]"_qs);
    CompareNode root;
    Comparison::BuildComparison(root, left.get(), right.get());
    const ValueItem *drive = childOf(left.get(), 0);
    EXPECT_EQ(left->equalCalls, 1);
    EXPECT_EQ(drive->equalCalls, 1);
    EXPECT_EQ(childOf(drive, 0)->equalCalls, 1);
    EXPECT_EQ(childOf(drive, 1)->equalCalls, 1);
}

TEST(ComparisonTest, ADriveComparedWithItselfIsEqualEverywhere)
{
    const auto tree = makeTree(u"P[D[A=1,B=2[C=3]]]"_qs);
    CompareNode root;
    Comparison::BuildComparison(root, tree.get(), tree.get());
    for (const QString &row : describe(root, QStringLiteral("P")))
        EXPECT_TRUE(row.endsWith(QStringLiteral(" 0 0"))) << qPrintable(row);
}

// The second build reuses the root with both sides null: the rows for D1 and D2 are gone, and the
// root alone remains, marked as differing and as missing on both sides.
TEST(ComparisonTest, RebuildingFreesTheOldRows)
{
    const auto left = makeTree(u"P[D1,D2]"_qs);
    CompareNode root;
    Comparison::BuildComparison(root, left.get(), nullptr);
    Comparison::BuildComparison(root, nullptr, nullptr);
    EXPECT_TRUE(root.children.empty());
    EXPECT_EQ(root.nMissing, 3);
    EXPECT_EQ(root.bDiffer, 1);
}

TEST(ComparisonPathTest, ListsTheProjectAndItsDrives)
{
    const auto project = makeTree(u"P1[DriveA[G=1],DriveB]"_qs);
    EXPECT_EQ(Comparison::MakePathList(project.get()), (QStringList{u"P1"_qs, u"P1\\DriveA"_qs, u"P1\\DriveB"_qs}));
    EXPECT_TRUE(Comparison::MakePathList(nullptr).isEmpty());
}

// Only a backslash separates parts, so "P/D" is one part. Empty parts from leading, doubled or
// trailing backslashes are skipped, as in the fourth case, which counts 2.
TEST(ComparisonPathTest, CountsPartsWithoutEmptyOnes)
{
    const std::pair<QString, int> cases[] = {
        {u""_qs, 0},         {u"P"_qs, 1},       {u"P\\D"_qs, 2}, {u"\\P\\\\D\\"_qs, 2},
        {u" P \\ D "_qs, 2}, {u"P\\D\\G"_qs, 3}, {u"\\\\"_qs, 0}, {u"P/D"_qs, 1},
    };
    for (const auto &[path, parts] : cases)
        EXPECT_EQ(Comparison::CountPathParts(path), parts) << qPrintable(path);
}

// Makes the container roots a project needs to hold a project item.
class RootCreator : public IItemCreator
{
public:
    IItem *CreateRoot(const QString &name) override { return new ValueItem(name, QString()); }
    IItem *CreateProject(const ProjectCreateInfo &) override { return nullptr; }
    IItem *CreateDrive(const QString &, const QString &, const QString &) override { return nullptr; }
    IItem *CreateDriveFromDump(const QString &) override { return nullptr; }
    QString GetDumpError() const override { return {}; }
};

class ResolvePathTest : public ::testing::Test
{
protected:
    void SetUp() override { project.SetProjectItem(makeTree(u"P1[DriveA,DriveB, Spaced ]"_qs).release()); }

    IItem *resolve(const QString &path) const { return Comparison::ResolvePath(&project, path); }
    IItem *drive(int index) const { return project.GetProjectItem()->GetChildren().at(index); }

    static ProjectLinks links(IItemCreator *creator)
    {
        ProjectLinks made;
        made.creator = creator;
        return made;
    }

    // Declared before the project, which is built with its address and has to be destroyed first.
    RootCreator creator;
    CINV_Project project{links(&creator)};
};

// The first part only has to be there: "whatever" gives the project just as "P1" does. The second
// is trimmed and matched with its letter case, and a third is ignored. An empty path or a null
// project gives null.
TEST_F(ResolvePathTest, FindsTheProjectOrTheNamedDrive)
{
    IItem *projectItem = project.GetProjectItem();
    ASSERT_NE(projectItem, nullptr);
    EXPECT_EQ(resolve(u"P1"_qs), projectItem);
    EXPECT_EQ(resolve(u"whatever"_qs), projectItem);
    EXPECT_EQ(resolve(u"P1\\DriveB"_qs), drive(1));
    EXPECT_EQ(resolve(u"X\\ DriveA \\ignored"_qs), drive(0));
    EXPECT_EQ(resolve(u"P1\\driveb"_qs), nullptr);
    // The part is trimmed, the name is not: a blank-edged name is never found.
    EXPECT_EQ(resolve(u"P1\\ Spaced "_qs), nullptr);
    EXPECT_EQ(resolve(QString()), nullptr);
    EXPECT_EQ(Comparison::ResolvePath(nullptr, u"P1"_qs), nullptr);
}

TEST(ComparisonFilterTest, KeepsParentsOfShownRowsAndHidesTheRest)
{
    const auto left = makeTree(u"P[D1[A=1,B=2],D2[A=1],D3]"_qs);
    const auto right = makeTree(u"P[D1[A=1,B=3],D2[A=1],D4]"_qs);
    CompareNode root;
    Comparison::BuildComparison(root, left.get(), right.get());
    const auto shown = [&root](Comparison::Filter filter) {
        QStringList names;
        for (const auto &[name, drive] : root.children) {
            if (!Comparison::IsShown(*drive, filter))
                continue;
            names.append(name);
            for (const auto &[childName, row] : drive->children) {
                if (Comparison::IsShown(*row, filter))
                    names.append(name + u'\\' + childName);
            }
        }
        return names;
    };
    EXPECT_EQ(shown(Comparison::Filter::All),
              (QStringList{u"D1"_qs, u"D1\\A"_qs, u"D1\\B"_qs, u"D2"_qs, u"D2\\A"_qs, u"D3"_qs, u"D4"_qs}));
    // D3 and D4 are left out although their rows carry bDiffer 1: this filter wants differences
    // between items that both sides have.
    EXPECT_EQ(shown(Comparison::Filter::Differing), (QStringList{u"D1"_qs, u"D1\\B"_qs}));
    EXPECT_EQ(shown(Comparison::Filter::OneSided), (QStringList{u"D3"_qs, u"D4"_qs}));
    // The root itself is two-sided, but it stays shown because D3 and D4 lie below it.
    EXPECT_TRUE(Comparison::IsShown(root, Comparison::Filter::OneSided));
}

// In D1, A is 1 against 9 and B is 2 against 3, which makes two values; C is equal. D3 and D4 make
// two one-sided items, and the values inside D3 add nothing.
TEST(ComparisonCountTest, CountsValuesOfTwoSidedDrivesAndTopmostOneSidedItems)
{
    const auto left = makeTree(u"P[D1[A=1,B=2,C=5],D2[A=1],D3[A=1,B=1]]"_qs);
    const auto right = makeTree(u"P[D1[A=9,B=3,C=5],D2[A=1],D4]"_qs);
    CompareNode root;
    Comparison::BuildComparison(root, left.get(), right.get());
    const Comparison::Counts counts = Comparison::CountDifferences(root);
    EXPECT_EQ(counts.differingValues, 2);
    EXPECT_EQ(counts.oneSided, 2);
    EXPECT_EQ(Comparison::CountDifferences(CompareNode()).oneSided, 0);
}

// A value line has a code and both values. A one-sided item has an empty code and its name in the
// column of the side that has it: D0 on the right, D3 on the left. D1 is equal and gives no line.
TEST(ComparisonDiffLinesTest, OneLinePerValueAndOneSidedItemInTreeOrder)
{
    const auto left = makeTree(u"P[D2[B=2,A=1],D1[A=1],D3]"_qs);
    const auto right = makeTree(u"P[D2[B=3,A=4],D1[A=1],D0]"_qs);
    CompareNode root;
    Comparison::BuildComparison(root, left.get(), right.get());
    QStringList lines;
    for (const Comparison::DiffLine &line : Comparison::CollectDiffLines(root))
        lines.append(QStringList{line.path, line.code, line.left, line.right}.join(u'\t'));
    EXPECT_EQ(lines, (QStringList{u"P\\D0\t\t\tD0"_qs, u"P\\D2\\A\tV\t1\t4"_qs, u"P\\D2\\B\tV\t2\t3"_qs,
                                  u"P\\D3\t\tD3\t"_qs}));
}

} // namespace
