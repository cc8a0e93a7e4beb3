/*
 * Checks the order in which a walk over the item tree calls a visitor, and what the ready-made
 * visitors do to the items. SetUp builds six LoggingItems that append each call they receive to
 * one shared log. Accept starts the walk at the root, and the tests then compare the names an
 * OrderVisitor gathered or the lines in the log.
 */
#include "project/ProjectVisitor.h"

#include "pellux/Item.h"
#include "support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {
// Writes every call it receives into a shared log.
class LoggingItem : public CItem
{
public:
    LoggingItem(const QString &name, QStringList *log) : CItem(QStringLiteral("LOG"), name), m_log(log) {}

    void BeforeSerialize(int mode) override { note(QStringLiteral("before%1").arg(mode)); }
    void AfterSerialize(int mode) override { note(QStringLiteral("after%1").arg(mode)); }
    int Notify(unsigned code, quintptr wParam, qintptr lParam) override
    {
        // Gives lines such as "root:notify1280,0,0", which the tests compare as text.
        note(QStringLiteral("notify%1,%2,%3").arg(code).arg(wParam).arg(lParam));
        return 0;
    }
    void SetStoreFlag(int flag) override { note(QStringLiteral("flag%1").arg(flag)); }

private:
    // The name and colon in front let callsOf pick out one item's lines.
    void note(const QString &what) { m_log->append(GetName() + u':' + what); }
    QStringList *m_log;
};

// Records the order of Visit and Leave.
class OrderVisitor : public CProjectVisitor
{
public:
    OrderVisitor() : CProjectVisitor(0) {}
    void Visit(IItem *item) override { visited.append(item->GetName()); }
    void Leave(IItem *item) override { left.append(item->GetName()); }
    QStringList visited, left;
};

class ProjectVisitorTest : public ::testing::Test
{
protected:
    // root / project / (drive1 / child1, drive2 / child2)
    void SetUp() override
    {
        root = std::make_unique<LoggingItem>(QStringLiteral("root"), &log);
        auto *project = add(root.get(), QStringLiteral("project"));
        add(add(project, QStringLiteral("drive1")), QStringLiteral("child1"));
        add(add(project, QStringLiteral("drive2")), QStringLiteral("child2"));
    }
    // Returns the new item so that calls nest: the inner call adds drive1 to the project, the
    // outer one adds child1 to drive1.
    IItem *add(IItem *parent, const QString &name)
    {
        auto *item = new LoggingItem(name, &log);
        parent->AddChild(item);
        return item;
    }
    // filter keeps lines that contain the text anywhere; the colon marks the end of the name.
    QStringList callsOf(const QString &name) const { return log.filter(name + u':'); }

    // Declared before root and so destroyed after it: the items hold a plain pointer to this list.
    QStringList log;
    std::unique_ptr<LoggingItem> root;
};

TEST_F(ProjectVisitorTest, WalkVisitsPreOrderAndLeavesInReverseNesting)
{
    OrderVisitor order;
    root->Accept(order);
    EXPECT_EQ(order.visited.join(u' '), QStringLiteral("root project drive1 child1 drive2 child2"));
    // An item is left after its children, so drive1 follows child1 and root comes last.
    EXPECT_EQ(order.left.join(u' '), QStringLiteral("child1 drive1 child2 drive2 project root"));
}

TEST_F(ProjectVisitorTest, NotifyVisitorDeliversTheCodeToEveryItem)
{
    CNotifyVisitor notify(1280);
    root->Accept(notify);
    // One line for each of the six items; building the tree added none.
    EXPECT_EQ(log.size(), 6);
    EXPECT_EQ(log.first(), QStringLiteral("root:notify1280,0,0"));
    EXPECT_EQ(log.last(), QStringLiteral("child2:notify1280,0,0"));
}

TEST_F(ProjectVisitorTest, SerialiseVisitorsCallInOrderWithTheStoreFlag)
{
    struct Case
    {
        // A function, because each case creates a visitor of its own type.
        std::function<void(IItem *)> walk;
        QStringList expected;
    };
    // The flag is the opposite of the mode: mode 0 sets flag 1 and mode 1 sets flag 0, in each
    // case after the before or after call.
    const Case cases[] = {
        {[](IItem *i) {
             CPreSerializeVisitor v(0);
             i->Accept(v);
         },
         {QStringLiteral("drive1:before0"), QStringLiteral("drive1:flag1")}},
        {[](IItem *i) {
             CPostSerializeVisitor v(0);
             i->Accept(v);
         },
         {QStringLiteral("drive1:after0"), QStringLiteral("drive1:flag1")}},
        {[](IItem *i) {
             CPostSerializeVisitor v(1);
             i->Accept(v);
         },
         {QStringLiteral("drive1:after1"), QStringLiteral("drive1:flag0")}},
    };
    for (const Case &c : cases) {
        log.clear();
        c.walk(root.get());
        EXPECT_EQ(callsOf(QStringLiteral("drive1")), c.expected);
        // Six items with two calls each.
        EXPECT_EQ(log.size(), 12);
    }
}

} // namespace
