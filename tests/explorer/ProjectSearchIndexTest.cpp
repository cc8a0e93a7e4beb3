/*
 * Checks which texts of a project a query finds and what the rows of the matches show. Tests hang
 * items below a project item, and a test provider answers for each drive with the entries stored
 * under its address. find builds a new index, queries it and reads the matches back through the
 * model as joined text. The provider is registered under the drives' type key before a test runs
 * and withdrawn after it.
 */
#include "explorer/ProjectSearchIndex.h"
#include "explorer/ProjectSearchModel.h"
#include "host/ISearchProvider.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/Item.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The type key joins the two sides: SetUp registers the provider under it, and addDrive creates
// its items with it.
const QString kDriveKey = QStringLiteral("TEST#SEARCH_DRIVE");

// Lists, for each drive item, the entries a test gave it.
class TestProvider : public IItem_UI_Handler, public ISearchProvider
{
public:
    int RunCommand(IItem *) override { return 0; }
    int OpenView(IItem *) override { return 0; }
    // QHash::value gives an empty list for an address that was not inserted, so such a drive has
    // no entries.
    QList<SearchEntry> ListSearchEntries(const IItem *drive) const override { return entries.value(drive); }
    int OpenParameter(IItem *, const QString &) override { return 0; }

    QHash<const IItem *, QList<SearchEntry>> entries;
};

// The group is the same in each entry, so the tests differ in code, names and value alone.
SearchEntry entry(const QString &code, const QString &english, const QString &korean, const QString &value)
{
    return {QStringLiteral("Basic"), QStringLiteral("Basic"), QStringLiteral("기본"), code, english, korean, value};
}

// A project item of test drives whose entries come from the test provider.
class ProjectSearchIndexTest : public ::testing::Test
{
protected:
    void SetUp() override { CINV_Item_Factory::GetInstance().RegisterUIHandler(kDriveKey, &provider); }
    // The factory outlives the fixture, so it must let go of the pointer before the member
    // provider is destroyed.
    void TearDown() override { CINV_Item_Factory::GetInstance().RegisterUIHandler(kDriveKey, nullptr); }

    void addDrive(const QString &name, const QList<SearchEntry> &entries)
    {
        // The same address serves as child of the project and as key of the entries; without the
        // second step the drive would list no parameters.
        auto *drive = new CItem(kDriveKey, name);
        project.AddChild(drive);
        provider.entries.insert(drive, entries);
    }
    // Drive, code, name and value of each match, in the order found.
    QStringList find(const QString &query, bool korean = false)
    {
        // Built anew on each call, so drives added since the last call are seen. The model gets a
        // pointer to the index, so the index has to stay in scope until the rows are read.
        ProjectSearchIndex index;
        index.Build(&project);
        ProjectSearchModel model;
        // The language decides which name is displayed; Find gets the query alone.
        model.SetKorean(korean);
        model.SetMatches(&index, index.Find(query));
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            for (int column : {ProjectSearchModel::kDrive, ProjectSearchModel::kCode, ProjectSearchModel::kName,
                               ProjectSearchModel::kValue})
                cells.append(model.index(row, column).data().toString());
            // Empty cells keep their separators, so an item found by its name alone reads "Loose
            // item|||".
            rows.append(cells.join(u'|'));
        }
        return rows;
    }

    TestProvider provider;
    CItem project{QStringLiteral("TEST#SEARCH_PROJECT"), QStringLiteral("Plant")};
};

TEST_F(ProjectSearchIndexTest, TheSameCodeWithOtherNamesKeepsEachDrivesNames)
{
    addDrive(QStringLiteral("A"), {entry(QStringLiteral("P0.02"), QStringLiteral("Maximum frequency"),
                                         QStringLiteral("최대 주파수"), QStringLiteral("60.00"))});
    addDrive(QStringLiteral("B"), {entry(QStringLiteral("P0.02"), QStringLiteral("Top speed"),
                                         QStringLiteral("최고 속도"), QStringLiteral("60.00"))});
    EXPECT_EQ(find(QStringLiteral("P0.02")), (QStringList{QStringLiteral("A|P0.02|Maximum frequency|60.00"),
                                                          QStringLiteral("B|P0.02|Top speed|60.00")}));
    // Both drives use code P0.02, but the word stands in B's name for it alone, so A must not turn
    // up.
    EXPECT_EQ(find(QStringLiteral("speed")), QStringList{QStringLiteral("B|P0.02|Top speed|60.00")});
    EXPECT_EQ(find(QStringLiteral("최고"), true), QStringList{QStringLiteral("B|P0.02|최고 속도|60.00")});
}

TEST_F(ProjectSearchIndexTest, EveryValueOfAParameterWithManyDistinctValuesIsFound)
{
    // i runs from 0 to 39 and gives the values 100.25 to 139.25, all for the one code P0.01.
    for (int i = 0; i < 40; ++i) {
        addDrive(QStringLiteral("Drive %1").arg(i),
                 {entry(QStringLiteral("P0.01"), QStringLiteral("Command frequency"), QStringLiteral("지령 주파수"),
                        QStringLiteral("%1.25").arg(100 + i))});
    }
    for (int i = 0; i < 40; ++i) {
        // For i = 7 the query is 107.25, and the single row must be that of Drive 7.
        EXPECT_EQ(find(QStringLiteral("%1.25").arg(100 + i)),
                  QStringList{QStringLiteral("Drive %1|P0.01|Command frequency|%2.25").arg(i).arg(100 + i)})
            << i;
    }
}

TEST_F(ProjectSearchIndexTest, AMatchNeverSpansTwoTextsOfAnEntry)
{
    addDrive(QStringLiteral("A"),
             {entry(QStringLiteral("P1"), QStringLiteral("Gain"), QStringLiteral("이득"), QStringLiteral("5"))});
    // Code and name must not be found as one text, neither run together nor with a line break
    // between them.
    EXPECT_TRUE(find(QStringLiteral("P1Gain")).isEmpty());
    EXPECT_TRUE(find(QStringLiteral("P1\nGain")).isEmpty());
    EXPECT_EQ(find(QStringLiteral("gain")), QStringList{QStringLiteral("A|P1|Gain|5")});
}

TEST_F(ProjectSearchIndexTest, AnItemWithoutASearchProviderListsOnlyItsName)
{
    // The fixture registers a handler for kDriveKey alone, so this key has none.
    project.AddChild(new CItem(QStringLiteral("TEST#NO_PROVIDER"), QStringLiteral("Loose item")));
    EXPECT_EQ(find(QStringLiteral("loose")), QStringList{QStringLiteral("Loose item|||")});
}

} // namespace
