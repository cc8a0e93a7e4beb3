/*
 * Exercises the item tree and the services around it: ownership, order, names and paths of items,
 * then stored options, the string table and the two factories. In the tree tests a parent owns the
 * heap items added to it, so destroying the root frees the rest. The option and factory tests work
 * on process-wide singletons and therefore clear or unregister what they put in. Tests with many
 * inputs walk a table of rows and name the row in the failure message.
 */
#include "pellux/AppOptions.h"

#include "framework/AppOptionKeys.h"
#include "pellux/IItemVisitor.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/Item.h"
#include "pellux/NameHelper.h"
#include "pellux/ObjectHandlerFactory.h"
#include "pellux/Utils.h"

#include "support/QtPrinters.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {
// Counts its own destruction, to check subtree ownership.
class CountedItem : public CItem
{
public:
    CountedItem(const QString &name, int *deleted) : CItem(QStringLiteral("TEST"), name), m_deleted(deleted) {}
    ~CountedItem() override { ++*m_deleted; }

private:
    // Not owned and shared by the items of one test, so the counter has to be declared before them
    // and outlive them.
    int *m_deleted;
};

TEST(ItemTest, DeletingAnItemDeletesItsSubtree)
{
    int deleted = 0;
    auto *root = new CountedItem(QStringLiteral("root"), &deleted);
    auto *child = new CountedItem(QStringLiteral("child"), &deleted);
    root->AddChild(child);
    child->AddChild(new CountedItem(QStringLiteral("grandchild"), &deleted));
    EXPECT_EQ(child->GetParent(), root);
    delete root;
    EXPECT_EQ(deleted, 3);
}

TEST(ItemTest, TakeChildHandsOwnershipBack)
{
    int deleted = 0;
    CountedItem root(QStringLiteral("root"), &deleted);
    auto *first = new CountedItem(QStringLiteral("first"), &deleted);
    auto *second = new CountedItem(QStringLiteral("second"), &deleted);
    root.AddChild(first);
    root.AddChild(second);
    root.AddChild(first); // already a child: no second entry
    EXPECT_EQ(root.GetChildren().size(), 2);
    // Taken out, first belongs to the test, which deletes it below; root keeps second and frees it
    // on leaving the scope, after the count of 1 was checked.
    EXPECT_EQ(root.TakeChild(first), first);
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(root.TakeChild(first), nullptr);
    EXPECT_EQ(root.GetChildren(), QList<IItem *>{second});
    delete first;
    EXPECT_EQ(deleted, 1);
}

TEST(ItemTest, InsertChildPlacesAtTheIndexWithinTheChildren)
{
    CItem root(QStringLiteral("T"), QStringLiteral("root"));
    auto *b = new CItem(QStringLiteral("T"), QStringLiteral("b"));
    auto *d = new CItem(QStringLiteral("T"), QStringLiteral("d"));
    root.AddChild(b);
    root.AddChild(d);
    auto *c = new CItem(QStringLiteral("T"), QStringLiteral("c"));
    auto *a = new CItem(QStringLiteral("T"), QStringLiteral("a"));
    auto *e = new CItem(QStringLiteral("T"), QStringLiteral("e"));
    // From b, d: index 1 gives b, c, d; -3 is taken as 0 and gives a, b, c, d; 99 is taken as the
    // end and puts e last. The two calls after that change nothing, since d is a child already and
    // null is no item.
    root.InsertChild(1, c);
    root.InsertChild(-3, a); // before the first
    root.InsertChild(99, e); // after the last
    root.InsertChild(0, d);  // already a child: stays where it is
    root.InsertChild(0, nullptr);
    EXPECT_EQ(root.GetChildren(), QList<IItem *>({a, b, c, d, e}));
    EXPECT_EQ(c->GetParent(), &root);
}

TEST(ItemTest, ModifiedMarkPathAndEquality)
{
    CItem a(QStringLiteral("T"), QStringLiteral("a")), b(QStringLiteral("T"), QStringLiteral("b")),
        other(QStringLiteral("U"), QStringLiteral("a"));
    EXPECT_EQ(a.IsModified(), 0);
    a.MarkModified();
    EXPECT_EQ(a.IsModified(), 1);
    a.MarkSaved();
    EXPECT_EQ(a.IsModified(), 0);
    a.SetPath(QStringLiteral("/p/a.vmproj"));
    EXPECT_EQ(a.GetPath(), QStringLiteral("/p/a.vmproj"));
    // Equality is about the type key: a and b share T and differ in name, while other has the name
    // of a but the type U and is not equal.
    EXPECT_EQ(a.IsEqual(&b), 1);
    EXPECT_EQ(a.IsEqual(&other), 0);
    EXPECT_EQ(a.IsEqual(nullptr), 0);
}

TEST(NameHelperTest, KnowsTheChildrensNamesExactly)
{
    CItem parent(QStringLiteral("T"), QStringLiteral("P"));
    parent.AddChild(new CItem(QStringLiteral("T"), QStringLiteral("Drive1")));
    parent.AddChild(new CItem(QStringLiteral("T"), QStringLiteral("Drive1 (2)")));
    CNameHelper names;
    names.Add(&parent);
    names.Add(nullptr);
    EXPECT_EQ(names.Exist(QStringLiteral("Drive1")), 1);
    EXPECT_EQ(names.Exist(QStringLiteral("drive1")), 0);
    // Both Drive1 and Drive1 (2) are taken, so the count, which starts at 2, goes on to 3. A free
    // name comes back as it is.
    EXPECT_EQ(names.MakeUnique(QStringLiteral("Drive1")), QStringLiteral("Drive1 (3)"));
    EXPECT_EQ(names.MakeUnique(QStringLiteral("Drive2")), QStringLiteral("Drive2"));
}

TEST(NameHelperTest, AUniqueNameStaysWithinTheLongestName)
{
    const QString longest(ItemNames::MaxLength, u'x');
    CItem parent(QStringLiteral("T"), QStringLiteral("P"));
    parent.AddChild(new CItem(QStringLiteral("T"), longest));
    parent.AddChild(new CItem(QStringLiteral("T"), QString(96, u'x') + QStringLiteral(" (2)")));
    CNameHelper names;
    names.Add(&parent);
    // The limit is 100 and the suffix takes 4, so 96 characters of the name are kept. That name
    // with (2) is taken by the second child, which leaves (3).
    EXPECT_EQ(names.MakeUnique(longest), QString(96, u'x') + QStringLiteral(" (3)"));
    // A surrogate pair is not cut in two.
    const QString emoji = QStringLiteral("\U0001F600");
    // 98 UTF-16 units: 95 letters, the two halves of the pair and one letter. Room for the suffix
    // leaves 96, which would end on the first half; the whole pair goes, and 95 letters with the
    // suffix make 99.
    const QString pairAtTheCut = QString(95, u'x') + emoji + u'x';
    parent.AddChild(new CItem(QStringLiteral("T"), pairAtTheCut));
    names.Add(&parent);
    EXPECT_EQ(names.MakeUnique(pairAtTheCut), QString(95, u'x') + QStringLiteral(" (2)"));
}

TEST(ItemNamesTest, CheckTestsEmptinessThenLengthThenCharacters)
{
    using ItemNames::Fault;
    // Rows where two faults meet fix the order of the tests: 120 blanks are Empty, not TooLong;
    // 119 letters and a colon are TooLong, not InvalidChar. Among the characters the first bad one
    // decides, so a colon before a tab gives InvalidChar.
    const struct
    {
        const char *what;
        QString name;
        Fault fault;
    } cases[] = {
        {"empty", QString(), Fault::Empty},
        {"blanks and tabs", QStringLiteral(" \t \n"), Fault::Empty},
        {"120 blanks", QString(120, u' '), Fault::Empty},
        {"100 characters", QString(100, u'a'), Fault::None},
        {"101 characters", QString(101, u'a'), Fault::TooLong},
        {"120 characters with a colon", QString(119, u'a') + u':', Fault::TooLong},
        {"blanks around a name", QStringLiteral(" a "), Fault::None},
        {"Korean", QStringLiteral("펌프 1"), Fault::None},
        {"U+0000", QStringLiteral("a") + QChar(0) + u'b', Fault::ControlChar},
        {"a line break", QStringLiteral("a\nb"), Fault::ControlChar},
        {"a tab", QStringLiteral("a\tb"), Fault::ControlChar},
        {"DEL", QStringLiteral("a\x7f"), Fault::ControlChar},
        {"U+0085", QStringLiteral("a") + QChar(0x85), Fault::ControlChar},
        {"a colon before a tab", QStringLiteral("a:\tb"), Fault::InvalidChar},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ItemNames::Check(c.name), c.fault) << c.what;
    // Pins the set before the loop walks it; with an empty set the loop would pass without testing
    // anything.
    ASSERT_EQ(ItemNames::InvalidChars, u"/*?<>|\"\\:");
    for (const QChar c : ItemNames::InvalidChars)
        EXPECT_EQ(ItemNames::Check(QString(u"a" + QString(c) + u"b")), Fault::InvalidChar) << int(c.unicode());
    EXPECT_EQ(ItemNames::Check(u"a:b", QStringView()), Fault::None) << "an empty set accepts any character";
}

TEST(ItemNamesTest, RepairedNamesPassTheCheck)
{
    // 15 characters and 147 y make 162. Repair replaces the colon, the slash and the backslash by
    // underscores, leaves the dots and cuts to 100: 15 plus 85 y.
    const QString bad = QStringLiteral("Bad:Name/..\\xxx") + QString(147, u'y');
    ASSERT_EQ(bad.size(), 162);
    // The row with a blank at the cut fixes an order: 99 letters, a blank and b are 101 long,
    // cutting to 100 leaves the blank at the end, and it must still go, so trimming cannot come
    // only before the cut.
    const struct
    {
        const char *what;
        QString name;
        QString repaired;
    } cases[] = {
        {"a valid name", QStringLiteral("Pump 1"), QStringLiteral("Pump 1")},
        {"blanks around", QStringLiteral("  Pump 1\t"), QStringLiteral("Pump 1")},
        {"162 characters with : / \\", bad, QStringLiteral("Bad_Name_.._xxx") + QString(85, u'y')},
        {"every invalid character", ItemNames::InvalidChars.toString(), QString(9, u'_')},
        {"a blank at the cut", QString(99, u'a') + QStringLiteral(" b"), QString(99, u'a')},
        {"only blanks", QStringLiteral("   "), QString()},
        {"control characters", QStringLiteral("Pump\n") + QChar(0) + u'1', QStringLiteral("Pump__1")},
    };
    for (const auto &c : cases) {
        const QString repaired = ItemNames::Repaired(c.name);
        EXPECT_EQ(repaired, c.repaired) << c.what;
        // A name of blanks alone is repaired to an empty one, which Check would report as Empty; a
        // caller has to handle that result itself.
        if (!repaired.isEmpty()) {
            EXPECT_EQ(ItemNames::Check(repaired), ItemNames::Fault::None) << c.what;
        }
    }
}

// Target "T" with children A and B; B holds C and D; D holds E.
class ItemPathTest : public ::testing::Test
{
protected:
    // The items are made by their initializers and hung up here in order, which fixes their
    // numbers: A is 0 and B is 1 below the target, C is 0 and D is 1 below B. From then on target
    // owns them, and a to e are plain pointers into its tree.
    ItemPathTest()
    {
        target.AddChild(a);
        target.AddChild(b);
        b->AddChild(c);
        b->AddChild(d);
        d->AddChild(e);
    }
    static CItem *item(const char *name) { return new CItem(QStringLiteral("T"), QString::fromLatin1(name)); }

    CItem target{QStringLiteral("T"), QStringLiteral("T")};
    CItem *a = item("A"), *b = item("B"), *c = item("C"), *d = item("D"), *e = item("E");
};

TEST_F(ItemPathTest, NamesTheTargetAndItsChildrenByNumberAndDeeperItemsByPath)
{
    // An argument has two forms. A direct child is its number with an empty text; a deeper item is
    // its indexes from the target down, with -1 as the number. The target itself is empty and -1.
    // For E the text is 1/1/0: B, then D, then E.
    const struct
    {
        IItem *item;
        QString text;
        int number;
    } cases[] = {{&target, QString(), -1},
                 {a, QString(), 0},
                 {b, QString(), 1},
                 {c, QStringLiteral("1/0"), -1},
                 {d, QStringLiteral("1/1"), -1},
                 {e, QStringLiteral("1/1/0"), -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.item->GetName()));
        const std::optional<ItemPath::Argument> argument = ItemPath::Of(&target, c.item);
        ASSERT_TRUE(argument.has_value());
        EXPECT_EQ(argument->text, c.text);
        EXPECT_EQ(argument->number, c.number);
        EXPECT_EQ(ItemPath::Find(&target, argument->text, argument->number), c.item);
    }
    // The long form names a child as well.
    EXPECT_EQ(ItemPath::Find(&target, QStringLiteral("1"), -1), b);
}

TEST_F(ItemPathTest, AnItemOutsideTheTargetHasNoPath)
{
    CItem loose(QStringLiteral("T"), QStringLiteral("Loose"));
    EXPECT_FALSE(ItemPath::Of(&target, &loose).has_value());
    // a lies in the same tree but beside b, not below it, so sharing a root is not enough.
    EXPECT_FALSE(ItemPath::Of(b, a).has_value());
    EXPECT_FALSE(ItemPath::Of(nullptr, a).has_value());
    EXPECT_FALSE(ItemPath::Of(&target, nullptr).has_value());
}

TEST_F(ItemPathTest, ArgumentsThatNameNoItemFindNothing)
{
    // Find is strict about its input. Numbers past the last child and -2 find nothing, nor does a
    // text together with a number. Empty parts, signs, blanks and letters are refused, as is a
    // digit one from outside ASCII. 4294967297 is 2^32 + 1 and would find B if it wrapped round to
    // 1 in 32 bits.
    const struct
    {
        QString text;
        int number;
    } cases[] = {
        {QString(), 2},
        {QString(), -2},
        {QStringLiteral("1/2"), -1},
        {QStringLiteral("1/0/0"), -1},
        {QStringLiteral("1/1"), 0},
        {QStringLiteral("1//1"), -1},
        {QStringLiteral("1/"), -1},
        {QStringLiteral("/1"), -1},
        {QStringLiteral("+1"), -1},
        {QStringLiteral(" 1"), -1},
        {QStringLiteral("-1"), -1},
        {QStringLiteral("1/x"), -1},
        {QStringLiteral("\u0661"), -1},
        {QStringLiteral("4294967297"), -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ItemPath::Find(&target, c.text, c.number), nullptr) << qPrintable(c.text) << " " << c.number;
    EXPECT_EQ(ItemPath::Find(nullptr, QString(), -1), nullptr);
}

class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The options live in a singleton and in QSettings, and both outlast a test; each case
        // starts with its stored group removed and the memory empty.
        QSettings().remove(QStringLiteral("OptionsTest"));
        options.Clear();
    }
    void TearDown() override { options.Clear(); }
    CAppOptions &options = CAppOptions::GetInstance();
};

TEST_F(OptionsTest, DefaultsApplyToMissingKeys)
{
    EXPECT_EQ(options.GetOpt(QStringLiteral("App.MRU"), 0), 0u);
    EXPECT_EQ(options.GetOpt(QStringLiteral("App.UIStyle"), 2), 2u);
    EXPECT_EQ(options.GetOptStr(QStringLiteral("App.Language"), QStringLiteral("English")), QStringLiteral("English"));
}

TEST_F(OptionsTest, StoreAndLoadRoundTripBelowAPath)
{
    options.SetOpt(QStringLiteral("App.MRU"), 4);
    options.SetOpt(QStringLiteral("App.RibbionRes"), 0xFFFFFFFFu);
    options.SetOptStr(QStringLiteral("App.Language"), QStringLiteral("Korean"));
    options.SetOptStr(QStringLiteral("App.Directory"), QStringLiteral("/home/한글/Projects"));
    // Store is given the path with a backslash at both ends and Load without the first one; both
    // mean the same group.
    options.Store(QStringLiteral("\\OptionsTest\\"));
    options.Clear();
    EXPECT_EQ(options.GetOpt(QStringLiteral("App.MRU"), 0), 0u);

    options.Load(QStringLiteral("OptionsTest\\"));
    EXPECT_EQ(options.GetOpt(QStringLiteral("App.MRU"), 0), 4u);
    EXPECT_EQ(options.GetOpt(QStringLiteral("App.RibbionRes"), 0), 0xFFFFFFFFu);
    EXPECT_EQ(options.GetOptStr(QStringLiteral("App.Language"), {}), QStringLiteral("Korean"));
    EXPECT_EQ(options.GetOptStr(QStringLiteral("App.Directory"), {}), QStringLiteral("/home/한글/Projects"));
}

TEST_F(OptionsTest, TextWhereANumberIsExpectedGivesTheDefault)
{
    // Written past the options in the form Load reads: a group named like the path, then the
    // option's name. Text gives the caller's default of 7, while -1 is a number and keeps its bits
    // as an unsigned value, so the cast returns -1.
    QSettings().setValue(QStringLiteral("OptionsTest/App.MRU"), QStringLiteral("many"));
    QSettings().setValue(QStringLiteral("OptionsTest/App.OpenRecent"), -1);
    options.Load(QStringLiteral("OptionsTest\\"));
    EXPECT_EQ(options.GetOpt(QStringLiteral("App.MRU"), 7), 7u);
    EXPECT_EQ(qint32(options.GetOpt(QStringLiteral("App.OpenRecent"), 0)), -1);
}

// Stored profiles hold these names; an unset key reads as its one default.
TEST_F(OptionsTest, TypedNumbersKeepTheirStoredNamesAndDefaults)
{
    // The name is written out in the table instead of being taken from the option, so that a
    // changed key fails the test instead of changing along with it.
    struct Case
    {
        const Opt::Number &option;
        const char16_t *name;
        quint32 unset;
    };
    const Case cases[] = {
        {Opt::kRibbonRes, u"App.RibbionRes", 1136},
        {Opt::kMru, u"App.MRU", 4},
        {Opt::kOpenRecent, u"App.OpenRecent", 0},
        {Opt::kUIStyle, u"App.UIStyle", 2},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(options.Get(c.option), c.unset) << name.toStdString();
        // 77 goes in through the typed option and is read by name, then 5 goes in by name and is
        // read typed: both ways have to reach the same entry. The fallback 0 differs from 77, so a
        // wrong name shows.
        options.Set(c.option, 77);
        EXPECT_EQ(options.GetOpt(name, 0), 77u) << name.toStdString();
        options.SetOpt(name, 5);
        EXPECT_EQ(options.Get(c.option), 5u) << name.toStdString();
    }
}

TEST_F(OptionsTest, TypedTextsKeepTheirStoredNamesAndDefaults)
{
    struct Case
    {
        const Opt::Text &option;
        const char16_t *name;
        const char16_t *unset;
    };
    const Case cases[] = {
        {Opt::kLanguage, u"App.Language", u"English"}, {Opt::kSetLanguage, u"App.SetLanguage", u""},
        {Opt::kDirectory, u"App.Directory", u""},      {Opt::kModel, u"App.Model", u"K240"},
        {Opt::kVersion, u"App.Version", u"1.6"},       {Opt::kTheme, u"App.Theme", u"Blue"},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(options.Get(c.option), QString::fromUtf16(c.unset)) << name.toStdString();
        options.Set(c.option, QStringLiteral("한글"));
        EXPECT_EQ(options.GetOptStr(name, {}), QStringLiteral("한글")) << name.toStdString();
        // A null QString goes in here; reading has to give an empty text and not the default, such
        // as Blue for App.Theme.
        options.SetOptStr(name, QString());
        EXPECT_EQ(options.Get(c.option), QString()) << "a stored empty text is a value: " << name.toStdString();
    }
}

TEST(StringTableTest, ReadsIdsTextsAndEscapes)
{
    EXPECT_EQ(Utils::LoadStringW(57344), QStringLiteral("Torvane"));
    EXPECT_TRUE(Utils::LoadStringW(1900).contains(u'\n'));
    EXPECT_TRUE(Utils::LoadStringW(4000000).isEmpty());
}

// One object plays both roles the factories ask for, UI handler and object handler. Its DoProcess
// answers 1 to a single request and 0 to others, so a result of 1 shows that the call reached it.
class Handler : public IItem_UI_Handler, public IObjectHandler
{
public:
    int RunCommand(IItem *) override { return 1; }
    int OpenView(IItem *) override { return 1; }
    void GetObjectList(IItem *, QList<CObjectProperty> &list) override
    {
        list.append(CObjectProperty(QStringLiteral("Drive"), QStringLiteral("Drives"), QStringLiteral("A drive"),
                                    QStringLiteral("Drive_Offline")));
    }
    int DoProcess(const QString &request, IItem *, const QString &, int) override
    {
        return request == QStringLiteral("REQ_FOR_DELETE") ? 1 : 0;
    }
};

TEST(FactoriesTest, HandlersAndCreatorsByKeyUntilUnregistered)
{
    // A local object registered in process-wide factories, so both registrations have to be taken
    // back before the test ends; otherwise they would hold a dangling pointer.
    Handler handler;
    CINV_Item_Factory &items = CINV_Item_Factory::GetInstance();
    CObjectHandlerFactory &objects = CObjectHandlerFactory::GetInstance();
    items.RegisterUIHandler(QStringLiteral("TEST"), &handler);
    items.RegisterCreator(QStringLiteral("TEST"), [] { return new CItem(QStringLiteral("TEST"), QString()); });
    objects.RegisterHandler(QStringLiteral("Drive_Offline"), &handler);

    EXPECT_EQ(items.GetUIHandler(QStringLiteral("TEST")), &handler);
    EXPECT_EQ(items.GetUIHandler(QStringLiteral("OTHER")), nullptr);
    std::unique_ptr<IItem> made(items.CreateItem(QStringLiteral("TEST")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeKey(), QStringLiteral("TEST"));
    QList<CObjectProperty> list;
    EXPECT_EQ(objects.GetObjectList(made.get(), list), 1);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].GetHandlerKey(), QStringLiteral("Drive_Offline"));
    EXPECT_EQ(objects.DoProcess(QStringLiteral("Drive_Offline"), QStringLiteral("REQ_FOR_DELETE"), nullptr, {}, 0), 1);
    EXPECT_EQ(objects.DoProcess(QStringLiteral("Missing"), QStringLiteral("REQ_FOR_DELETE"), nullptr, {}, 0), 0);

    // One call drops the creator and the UI handler of the key; the object handler sits in the
    // other factory and needs a call of its own.
    items.Unregister(QStringLiteral("TEST"));
    objects.UnregisterHandler(QStringLiteral("Drive_Offline"), &handler);
    EXPECT_EQ(items.GetUIHandler(QStringLiteral("TEST")), nullptr);
    EXPECT_EQ(items.CreateItem(QStringLiteral("TEST")), nullptr);
    EXPECT_EQ(objects.DoProcess(QStringLiteral("Drive_Offline"), QStringLiteral("REQ_FOR_DELETE"), nullptr, {}, 0), 0);
}

// Two instances of a plug-in in one process: the later one's registration is
// used, and when it goes the earlier one's comes back, whichever goes first.
TEST(FactoriesTest, ARegistrationGoneBringsBackTheOneBeforeIt)
{
    Handler first;
    Handler second;
    CINV_Item_Factory &items = CINV_Item_Factory::GetInstance();
    CObjectHandlerFactory &objects = CObjectHandlerFactory::GetInstance();
    const QString key = QStringLiteral("TWICE");
    const auto madeName = [&] {
        std::unique_ptr<IItem> made(items.CreateItem(key));
        return made ? made->GetName() : QStringLiteral("(none)");
    };
    for (const bool laterGoesFirst : {true, false}) {
        SCOPED_TRACE(laterGoesFirst ? "the later one goes first" : "the earlier one goes first");
        // The last argument names the owner of the registration, by which Unregister later finds
        // what to take out. The object factory uses the handler itself for that.
        items.RegisterCreator(
            key, [key] { return new CItem(key, QStringLiteral("first")); }, &first);
        items.RegisterUIHandler(key, &first, &first);
        objects.RegisterHandler(key, &first);
        items.RegisterCreator(
            key, [key] { return new CItem(key, QStringLiteral("second")); }, &second);
        items.RegisterUIHandler(key, &second, &second);
        objects.RegisterHandler(key, &second);
        EXPECT_EQ(madeName(), QStringLiteral("second"));
        EXPECT_EQ(items.GetUIHandler(key), &second);

        // With second gone, first has to come back into use; with first gone, the entry beneath is
        // taken out and second stays in use. Through stays, the expectations below read the same
        // for both orders.
        Handler *goes = laterGoesFirst ? &second : &first;
        Handler *stays = laterGoesFirst ? &first : &second;
        items.Unregister(key, goes);
        objects.UnregisterHandler(key, goes);
        EXPECT_EQ(madeName(), stays == &first ? QStringLiteral("first") : QStringLiteral("second"));
        EXPECT_EQ(items.GetUIHandler(key), stays);
        EXPECT_EQ(objects.DoProcess(key, QStringLiteral("REQ_FOR_DELETE"), nullptr, {}, 0), 1);

        // Leaves the key empty in both factories, which the next pass of the loop counts on.
        items.Unregister(key, stays);
        objects.UnregisterHandler(key, stays);
        EXPECT_EQ(items.CreateItem(key), nullptr);
        EXPECT_EQ(items.GetUIHandler(key), nullptr);
        EXPECT_EQ(objects.DoProcess(key, QStringLiteral("REQ_FOR_DELETE"), nullptr, {}, 0), 0);
    }
}
} // namespace
