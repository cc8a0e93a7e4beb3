#include "pellux/AppOptions.h"

#include "framework/AppOptionKeys.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/IItemVisitor.h"
#include "pellux/IItem_UI_Handler.h"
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
    EXPECT_EQ(root.TakeChild(first), first);
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(root.TakeChild(first), nullptr);
    EXPECT_EQ(root.GetChildren(), QList<IItem *>{second});
    delete first;
    EXPECT_EQ(deleted, 1);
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
    EXPECT_EQ(names.MakeUnique(QStringLiteral("Drive1")), QStringLiteral("Drive1 (3)"));
    EXPECT_EQ(names.MakeUnique(QStringLiteral("Drive2")), QStringLiteral("Drive2"));
}

class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
    QSettings().setValue(QStringLiteral("OptionsTest/App.MRU"), QStringLiteral("many"));
    QSettings().setValue(QStringLiteral("OptionsTest/App.OpenRecent"), -1);
    options.Load(QStringLiteral("OptionsTest\\"));
    EXPECT_EQ(options.GetOpt(QStringLiteral("App.MRU"), 7), 7u);
    EXPECT_EQ(qint32(options.GetOpt(QStringLiteral("App.OpenRecent"), 0)), -1);
}

// Stored profiles hold these names; an unset key reads as its one default.
TEST_F(OptionsTest, TypedNumbersKeepTheirStoredNamesAndDefaults)
{
    struct Case
    {
        const Opt::Number &option;
        const char16_t *name;
        quint32 unset;
    };
    const Case cases[] = {
        {Opt::kRibbonRes, u"App.RibbionRes", 1136}, {Opt::kMru, u"App.MRU", 4},
        {Opt::kOpenRecent, u"App.OpenRecent", 0},   {Opt::kUIStyle, u"App.UIStyle", 2},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(options.Get(c.option), c.unset) << name.toStdString();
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

    items.Unregister(QStringLiteral("TEST"));
    objects.UnregisterHandler(QStringLiteral("Drive_Offline"));
    EXPECT_EQ(items.GetUIHandler(QStringLiteral("TEST")), nullptr);
    EXPECT_EQ(items.CreateItem(QStringLiteral("TEST")), nullptr);
    EXPECT_EQ(objects.DoProcess(QStringLiteral("Drive_Offline"), QStringLiteral("REQ_FOR_DELETE"), nullptr, {}, 0), 0);
}
} // namespace
