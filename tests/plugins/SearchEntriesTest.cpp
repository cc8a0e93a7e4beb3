/*
 * Tests the search side of the plug-in's UI handlers: a drive lists its parameters as entries, and
 * a group opens one of them. The entries are flattened to texts, so that a whole entry is compared
 * at once and the groups can be held against the drive's child nodes. No main window exists here,
 * so opening a parameter ends in 0.
 */
#include "VelmoraCoreFixture.h"
#include "host/AppImpl.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "host/IObserverEvent.h"
#include "host/ISearchProvider.h"
#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"

#include <QStringList>

using namespace VelmoraTest;

namespace {

// Gives null if the type has no handler or its handler offers no search.
ISearchProvider *searchProviderOf(const IItem *item)
{
    return dynamic_cast<ISearchProvider *>(CINV_Item_Factory::GetInstance().GetUIHandler(item->GetTypeKey()));
}

// Each entry as "group|English group|Korean group|code|English|Korean|value".
QStringList entryTexts(const IItem *drive)
{
    // The provider is used without a check, so the drive's type must have one.
    QStringList texts;
    for (const SearchEntry &e : searchProviderOf(drive)->ListSearchEntries(drive))
        texts.append(
            QStringList{e.group, e.groupEnglish, e.groupKorean, e.code, e.nameEnglish, e.nameKorean, e.value}.join(
                u'|'));
    return texts;
}

// Keeps each group once, in order of first appearance, so the result can be compared directly with
// the order of the child nodes.
QStringList groupsOf(const QStringList &texts)
{
    QStringList groups;
    for (const QString &text : texts) {
        const QString group = text.section(u'|', 0, 0);
        if (!groups.contains(group))
            groups.append(group);
    }
    return groups;
}

TEST_F(VelmoraCoreTest, ADriveListsItsValuesInBothLanguagesAsItsViewsShowThem)
{
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    ASSERT_NE(searchProviderOf(drive), nullptr);
    // The parameter has two decimals, so 12345 must be listed as 123.45, the text its view shows.
    drive->GetDriveData()->GetPropertyGroup(QStringLiteral("Basic"))->SetInt(QStringLiteral("P0.01"), 12345);

    const QStringList texts = entryTexts(drive);
    // Ends the test here if there are fewer entries, since at(2) needs three.
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.at(0), QStringLiteral("Basic|Basic|기본|P0.00|Control mode|제어 방식|0"));
    EXPECT_EQ(texts.at(1), QStringLiteral("Basic|Basic|기본|P0.01|Command frequency|지령 주파수|123.45"));
    EXPECT_EQ(texts.at(2), QStringLiteral("Basic|Basic|기본|P0.02|Maximum frequency|최대 주파수|60.00"));
    EXPECT_EQ(groupsOf(texts), childNames(drive));
}

TEST_F(VelmoraCoreTest, TheMakerGroupIsSearchedOnlyWhileTheExplorerShowsIt)
{
    IItem *drive = makeDrive(QStringLiteral("S"), QStringLiteral("S100"), QStringLiteral("1.0"));
    EXPECT_FALSE(groupsOf(entryTexts(drive)).contains(QStringLiteral("Maker")));

    manager.GetAppImpl()->SetMakerMode(true);
    // The drive is told after the mode has changed. The entries and the child nodes are compared
    // after that, so both must have followed.
    drive->Notify(ItemNotify::kMakerGroupShown, 0, 0);
    EXPECT_TRUE(groupsOf(entryTexts(drive)).contains(QStringLiteral("Maker")));
    EXPECT_EQ(groupsOf(entryTexts(drive)), childNames(drive));
}

TEST_F(VelmoraCoreTest, OnlyDrivesListEntriesAndOnlyGroupsOpenAParameter)
{
    IItem *drive = makeDrive(QStringLiteral("Pump"));
    IItem *group = drive->GetChildren().first();
    ISearchProvider *provider = searchProviderOf(drive);
    ASSERT_NE(provider, nullptr);
    // The provider found through the drive is also asked about a group and about null; both give
    // an empty list instead of a failure.
    EXPECT_TRUE(provider->ListSearchEntries(group).isEmpty());
    EXPECT_TRUE(provider->ListSearchEntries(nullptr).isEmpty());
    // A drive is refused even for a code that one of its groups has, because a parameter is opened
    // through its group.
    EXPECT_EQ(provider->OpenParameter(drive, QStringLiteral("P0.01")), 0);
    EXPECT_EQ(provider->OpenParameter(nullptr, QStringLiteral("P0.01")), 0);
    // Without a main window there is no document area to open a view in.
    EXPECT_EQ(provider->OpenParameter(group, QStringLiteral("P0.01")), 0);
}

} // namespace
