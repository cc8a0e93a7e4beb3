/*
 * Exercises project, drive and group items through the host and plugin interfaces: creating and
 * naming them, comparing drives, switching maker mode, and storing and reading back values. The
 * fixture supplies the creator, factory and manager, and its makeDrive gives a K240 1.6 when no
 * model is named. Values live in a drive's property groups while child items show those groups, so
 * tests check the two separately. For storage, RecordingWriter turns the output of StoreValues
 * into a list of pairs and ReplayReader feeds such a list to LoadValues. AfterSerialize(1) then
 * has to run before the copy's child groups are compared with the original's.
 */
#include "VelmoraCoreFixture.h"

#include "host/AppImpl.h"
#include "host/Contract.h"
#include "host/IAppFactory.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "host/IModelCatalog.h"
#include "host/IObserverEvent.h"
#include "pellux/IItem.h"
#include "pellux/IItemValueReader.h"
#include "pellux/IItemValueWriter.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/XMLSerializer.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>

#include <algorithm>

using VelmoraTest::child;
using VelmoraTest::childNames;

namespace {
// The key is UTF-16 text given without a length, so the conversion runs up to its terminating
// zero. CreateItem and CanPaste take the QString form.
const QString kDriveKey = QString::fromUtf16(kDriveTypeKey);
// The slash is part of the name and does not separate a path. The same text finds the property
// group and the child item, is stored under "group" and serves as the English label.
const QString kAccel = QStringLiteral("Acceleration/Deceleration");
// A drive holds this group's values even while no child item shows it, so a null child does not
// mean that the values are missing.
const QString kMaker = QStringLiteral("Maker");

// Passes -1 to GetInt as the fallback, so a code that the group lacks reads as -1. P2.04 gives 40
// on a K240 1.6 and -1 on a 1.5, which has no such parameter.
int value(IItem *drive, const QString &group, const QString &code)
{
    return drive->GetDriveData()->GetPropertyGroup(group)->GetInt(code, -1);
}

// Takes the raw integer, not the shown text: 125 for P2.00 is shown as 12.5. It must also work for
// a group name outside the model, since one comparison test stores into "Extra" this way.
void setValue(IItem *drive, const QString &group, const QString &code, int newValue)
{
    drive->GetDriveData()->GetPropertyGroup(group)->SetInt(code, newValue);
}

// Keeps what an item writes, in order, as the stored tree would.
class RecordingWriter : public IItemValueWriter
{
public:
    // Both views are copied into byte arrays because the text behind them need not outlive the
    // call.
    void WriteText(QAnyStringView name, QAnyStringView text) override
    {
        values.append({name.toString().toUtf8(), text.toString().toUtf8()});
    }
    // Numbers become decimal text, 5000 turning into "5000", so they can be replayed and compared
    // in the same way as written text.
    void WriteInt(QAnyStringView name, qint64 number) override
    {
        values.append({name.toString().toUtf8(), QByteArray::number(number)});
    }
    // A list and not a map, because the names repeat: "group" and "count" come again for a further
    // group, and only the order tells which values belong to which group.
    QList<QPair<QByteArray, QByteArray>> values;
};

// Hands the values back one at a time.
class ReplayReader : public IItemValueReader
{
public:
    // Keeps its own copy of the list, so a reader built from a temporary list stays valid.
    explicit ReplayReader(const QList<QPair<QByteArray, QByteArray>> &values) : m_values(values) {}
    // Moves first and tests afterwards, so Next has to succeed before Name or Value is called.
    // With two pairs it gives true at 0 and 1 and false at 2; an empty list gives false at once.
    bool Next() override { return ++m_nAt < m_values.size(); }
    // The view points into m_values, so it must not be used after the reader is gone.
    QUtf8StringView Name() const override { return QUtf8StringView(m_values.at(m_nAt).first); }
    QUtf8StringView Value() const override { return QUtf8StringView(m_values.at(m_nAt).second); }

private:
    QList<QPair<QByteArray, QByteArray>> m_values;
    // Starts before the first pair, so that the first Next lands on index 0.
    qsizetype m_nAt = -1;
};

// Takes a snapshot of what an item would store. Comparing two snapshots checks order and exact
// text too, which is stricter than IsEqual.
QList<QPair<QByteArray, QByteArray>> stored(const IItem *item)
{
    RecordingWriter writer;
    item->StoreValues(writer);
    return writer.values;
}
} // namespace

TEST_F(VelmoraCoreTest, FactoryIsNamedDriveAndKeepsTheHostServices)
{
    EXPECT_EQ(factory->GetName(), QStringLiteral("Drive"));
    // Compares addresses: the factory must hold the manager's own object. Later tests switch
    // language and maker mode on that object and expect the items to follow.
    EXPECT_EQ(factory->GetAppImpl(), manager.GetAppImpl());
    EXPECT_NE(factory->GetUIProvider(), nullptr);
    EXPECT_NE(factory->GetCommandHandler(), nullptr);
}

TEST_F(VelmoraCoreTest, CreateRootAndProject)
{
    IItem *root = keep(creator->CreateRoot(QStringLiteral("Root")));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), QStringLiteral("Root"));
    EXPECT_TRUE(root->GetChildren().isEmpty());

    const ProjectCreateInfo info{QStringLiteral("Line 3"), QStringLiteral("/data/Line 3.vmproj"),
                                 QStringLiteral("Pump"), QStringLiteral("K240"), QStringLiteral("1.6")};
    IItem *project = keep(creator->CreateProject(info));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetName(), QStringLiteral("Line 3"));
    EXPECT_EQ(project->GetPath(), QStringLiteral("/data/Line 3.vmproj"));
    // Naming Pump, K240 and 1.6 in the info does not make a child drive. A test that needs one
    // adds it itself.
    EXPECT_TRUE(project->GetChildren().isEmpty());
    EXPECT_EQ(project->IsModified(), 0);
    project->MarkModified();
    EXPECT_EQ(project->IsModified(), 1);

    // An empty name gives null instead of a project. The loop below does the same with blanks
    // alone, a name with a bar in it and one of 101 characters.
    EXPECT_EQ(creator->CreateProject(ProjectCreateInfo{}), nullptr);
    for (const QString &name : {QStringLiteral("   "), QStringLiteral("Line|3"), QString(101, u'L')})
        EXPECT_EQ(creator->CreateProject({name, {}, {}, {}, {}}), nullptr) << qPrintable(name);
    EXPECT_EQ(keep(creator->CreateProject({QStringLiteral(" Line 4 "), {}, {}, {}, {}}))->GetName(),
              QStringLiteral("Line 4"));
    EXPECT_EQ(makeDrive(QStringLiteral("\tPump 2 "))->GetName(), QStringLiteral("Pump 2"));
    EXPECT_EQ(creator->CreateDriveFromDump(QStringLiteral("/data/pump.dmp")), nullptr);
}

// One parameter of one model version with its raw default. The pointers refer to string literals,
// so they stay valid for the whole run.
struct DefaultCase
{
    const char *model;
    const char *version;
    const char *group;
    const char *code;
    int expected; // -1: the model has no such parameter
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of DefaultCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const DefaultCase &c, std::ostream *os)
{
    *os << c.model << ' ' << c.version << ' ' << c.code;
}

class DriveDefaultTest : public VelmoraCoreTest, public ::testing::WithParamInterface<DefaultCase>
{
};

TEST_P(DriveDefaultTest, NewDriveHoldsTheModelDefault)
{
    const DefaultCase &c = GetParam();
    IItem *drive = makeDrive(QStringLiteral("Pump"), QString::fromLatin1(c.model), QString::fromLatin1(c.version));
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(value(drive, QString::fromLatin1(c.group), QString::fromLatin1(c.code)), c.expected);
    // A right default alone could come from another version that shares it, so the drive must also
    // name the model and version it was made from.
    const IModelDescription *model = drive->GetDriveData()->GetModelInfo();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetModel(), QString::fromLatin1(c.model));
    EXPECT_EQ(model->GetVersion(), QString::fromLatin1(c.version));
}

// Pairs of versions show that the version picks the parameters: P3.09 is missing in K280 2.0 and
// is 1 in 2.1. The cases are named by index because test names may not hold the dots and slashes
// found in the versions and groups.
INSTANTIATE_TEST_SUITE_P(Models, DriveDefaultTest,
                         ::testing::Values(DefaultCase{"K240", "1.6", "Basic", "P0.02", 6000},
                                           DefaultCase{"K240", "1.6", "Acceleration/Deceleration", "P2.00", 50},
                                           DefaultCase{"K240", "1.6", "Acceleration/Deceleration", "P2.04", 40},
                                           DefaultCase{"K240", "1.5", "Acceleration/Deceleration", "P2.04", -1},
                                           DefaultCase{"K240", "1.5", "Motor", "P1.01", 380},
                                           DefaultCase{"K280", "2.0", "Acceleration/Deceleration", "P2.00", 200},
                                           DefaultCase{"K280", "2.0", "Protection", "P3.09", -1},
                                           DefaultCase{"K280", "2.1", "Protection", "P3.09", 1},
                                           DefaultCase{"K280", "2.1", "Motor", "P1.00", 1100},
                                           DefaultCase{"S100", "1.0", "Motor", "P1.01", 220},
                                           DefaultCase{"S100", "1.0", "Maker", "P9.04", 100},
                                           DefaultCase{"S100", "1.0", "Communication", "P5.02", 9600}),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST_F(VelmoraCoreTest, CreateDriveRefusesUnknownModelsVersionsAndEmptyNames)
{
    // Has to outlive the table below, which keeps only the pointer from c_str.
    const std::string tooLong(101, 'x');
    const struct
    {
        const char *name, *model, *version;
    } refused[] = {{"D", "K240", "1.7"},    {"D", "K999", "1.6"},
                   {"D", "k240", "1.6"},    {"D", "K240", " 1.6"},
                   {"D", "", ""},           {"", "K240", "1.6"},
                   {" \t ", "K240", "1.6"}, {"A:B", "K240", "1.6"},
                   {"A/B", "K240", "1.6"},  {tooLong.c_str(), "K240", "1.6"}};
    // Model and version must match exactly: "k240" fails on its case and " 1.6" on its blank.
    // Names are trimmed first, so a blank, a tab and a blank count as empty, while a colon or
    // slash inside a name is refused.
    for (const auto &c : refused) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.model + "/" + c.version);
        EXPECT_EQ(keep(creator->CreateDrive(QString::fromLatin1(c.name), QString::fromLatin1(c.model),
                                            QString::fromLatin1(c.version))),
                  nullptr);
    }
}

TEST_F(VelmoraCoreTest, TypeKeysAreDistinctAndRegisteredForReadingBack)
{
    IItem *root = keep(creator->CreateRoot(QStringLiteral("R")));
    IItem *project = keep(creator->CreateProject({QStringLiteral("P"), {}, {}, {}, {}}));
    IItem *drive = makeDrive(QStringLiteral("D"));
    IItem *group = drive->GetChildren().at(0);
    EXPECT_EQ(drive->GetTypeKey(), kDriveKey);
    const QStringList keys = {root->GetTypeKey(), project->GetTypeKey(), drive->GetTypeKey(), group->GetTypeKey()};
    // A set drops duplicates, so four entries mean that no two kinds share a key.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 4);
    for (const QString &key : keys) {
        SCOPED_TRACE(qPrintable(key));
        // An item can be made from its key alone, which is how the stored value tests make theirs.
        // A kind that is not registered would fail here.
        IItem *made = keep(CINV_Item_Factory::GetInstance().CreateItem(key));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTypeKey(), key);
    }
}

TEST_F(VelmoraCoreTest, ActionsAllowedPerItemKind)
{
    IItem *root = keep(creator->CreateRoot(QStringLiteral("R")));
    IItem *project = keep(creator->CreateProject({QStringLiteral("P"), {}, {}, {}, {}}));
    IItem *drive = makeDrive(QStringLiteral("D"));
    IItem *group = child(drive, QStringLiteral("Basic"));
    ASSERT_NE(group, nullptr);
    const struct
    {
        const char *kind;
        IItem *item;
        // The last column asks whether the item takes a pasted drive: the project does, and a
        // drive does not take another drive.
        int canDelete, canRename, canCopy, pasteDrive;
    } expected[] = {{"root", root, 0, 0, 0, 0},
                    {"project", project, 0, 1, 0, 1},
                    {"drive", drive, 1, 1, 1, 0},
                    {"group", group, 0, 0, 0, 0}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.kind);
        EXPECT_EQ(e.item->CanDelete(), e.canDelete);
        EXPECT_EQ(e.item->CanRename(), e.canRename);
        EXPECT_EQ(e.item->CanCopy(), e.canCopy);
        EXPECT_EQ(e.item->CanPaste(kDriveKey), e.pasteDrive);
        // None of the four takes a group, not even the drive that holds such groups.
        EXPECT_EQ(e.item->CanPaste(group->GetTypeKey()), 0);
    }
}

TEST_F(VelmoraCoreTest, GroupLabelShowsTheGroupNameInTheInterfaceLanguage)
{
    IItem *drive = makeDrive(QStringLiteral("D"));
    IItem *group = child(drive, kAccel);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetLabel(), kAccel);
    // The same item changes its label at once, so the label is worked out when asked for. The name
    // must stay as it is, because child and GetPropertyGroup look groups up by it.
    manager.GetAppImpl()->SetKoreanInterface(true);
    EXPECT_EQ(group->GetLabel(), QStringLiteral("가감속"));
    EXPECT_EQ(group->GetName(), kAccel);
}

// Gives two drives of equal name, model and values, so whatever a test changes on one side is the
// sole difference.
class CompareTest : public VelmoraCoreTest
{
protected:
    void SetUp() override
    {
        // Must come first, since makeDrive needs what the base fixture sets up.
        VelmoraCoreTest::SetUp();
        left = makeDrive(QStringLiteral("Pump"));
        right = makeDrive(QStringLiteral("Pump"));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use both
        // pointers unchecked.
        ASSERT_TRUE(left && right);
    }
    IItem *left = nullptr;
    IItem *right = nullptr;
};

TEST_F(CompareTest, EqualDrivesAndGroupsHaveNoDetails)
{
    EXPECT_EQ(left->IsEqual(right), 1);
    EXPECT_TRUE(left->GetValueDifferences(right).isEmpty());
    for (IItem *group : left->GetChildren())
        EXPECT_EQ(group->IsEqual(child(right, group->GetName())), 1);
}

TEST_F(CompareTest, AChangedValueMarksItsDriveAndGroupAndIsListed)
{
    // P2.00 goes from its default 50 to 125. With one decimal place these are listed as "5.0" and
    // "12.5".
    setValue(right, kAccel, QStringLiteral("P2.00"), 125);
    EXPECT_EQ(left->IsEqual(right), 0);
    EXPECT_EQ(child(left, kAccel)->IsEqual(child(right, kAccel)), 0);
    EXPECT_EQ(child(left, QStringLiteral("Basic"))->IsEqual(child(right, QStringLiteral("Basic"))), 1);

    const QList<ValueDifference> inGroup = child(left, kAccel)->GetValueDifferences(child(right, kAccel));
    ASSERT_EQ(inGroup.size(), 1);
    const ValueDifference &difference = inGroup.first();
    EXPECT_EQ(difference.group, kAccel);
    EXPECT_EQ(difference.code, QStringLiteral("P2.00"));
    EXPECT_EQ(difference.name, QStringLiteral("Acceleration time"));
    EXPECT_EQ(difference.left, QStringLiteral("5.0"));
    EXPECT_EQ(difference.right, QStringLiteral("12.5"));
    EXPECT_EQ(difference.unit, QStringLiteral("s"));
    EXPECT_EQ(difference.defaultValue, QStringLiteral("5.0"));
    // Zero means that both sides have the parameter.
    EXPECT_EQ(difference.nMissing, 0);
    const QList<ValueDifference> inDrive = left->GetValueDifferences(right);
    ASSERT_EQ(inDrive.size(), 1);
    EXPECT_EQ(inDrive.first().group, kAccel);
    EXPECT_EQ(inDrive.first().right, QStringLiteral("12.5"));

    // Putting the default back makes the drives equal again, so the comparison looks at values and
    // not at whether something was ever written.
    setValue(right, kAccel, QStringLiteral("P2.00"), 50);
    EXPECT_EQ(left->IsEqual(right), 1);
}

TEST_F(CompareTest, HiddenMakerValuesStillCount)
{
    // Outside maker mode the group has no child item, so comparing the children alone would miss
    // this change. The drive has to compare its property groups.
    setValue(right, kMaker, QStringLiteral("P9.00"), 1010);
    EXPECT_EQ(child(right, kMaker), nullptr);
    EXPECT_EQ(left->IsEqual(right), 0);
    EXPECT_EQ(left->GetValueDifferences(right).size(), 1);
}

// A group that one side stores and the other lacks counts from either side.
TEST_F(CompareTest, AGroupOnlyOneSideStoresMakesTheDrivesUnequalBothWays)
{
    // The model has no such group. A comparison that walked only the groups of its own side would
    // find it from the right and miss it from the left, hence both directions.
    setValue(right, QStringLiteral("Extra"), QStringLiteral("X1"), 7);
    EXPECT_EQ(left->IsEqual(right), 0);
    EXPECT_EQ(right->IsEqual(left), 0);
}

TEST_F(CompareTest, DifferentModelsAreNamedFirstAndOneSidedValuesAreMarked)
{
    IItem *older = makeDrive(QStringLiteral("Pump"), QStringLiteral("K240"), QStringLiteral("1.5"));
    const QList<ValueDifference> details = left->GetValueDifferences(older);
    ASSERT_FALSE(details.isEmpty());
    // An empty group marks the entry that tells of the models themselves. It comes before the
    // parameters.
    EXPECT_EQ(details.first().group, QString());
    EXPECT_EQ(details.first().left, QStringLiteral("K240 1.6"));
    EXPECT_EQ(details.first().right, QStringLiteral("K240 1.5"));
    // 1.6 has parameters that 1.5 lacks.
    const auto sCurve = std::find_if(details.begin(), details.end(),
                                     [](const ValueDifference &d) { return d.code == QStringLiteral("P2.04"); });
    ASSERT_NE(sCurve, details.end());
    EXPECT_EQ(sCurve->left, QStringLiteral("40"));
    EXPECT_EQ(sCurve->right, QString());
    // The number tells which side lacks the parameter: 1 for the right and 2 for the left, as the
    // reverse comparison shows. The text of that side is empty.
    EXPECT_EQ(sCurve->nMissing, 1);
    const QList<ValueDifference> reverse = older->GetValueDifferences(left);
    EXPECT_TRUE(std::any_of(reverse.begin(), reverse.end(), [](const ValueDifference &d) {
        return d.code == QStringLiteral("P2.04") && d.nMissing == 2 && d.left.isEmpty();
    }));
    EXPECT_EQ(left->IsEqual(older), 0);
}

TEST_F(CompareTest, ItemsOfAnotherKindAreNotEqual)
{
    // Bears the same name as the drive, so the kind is what makes them unequal.
    IItem *project = keep(creator->CreateProject({QStringLiteral("Pump"), {}, {}, {}, {}}));
    EXPECT_EQ(left->IsEqual(project), 0);
    EXPECT_EQ(left->IsEqual(nullptr), 0);
    EXPECT_EQ(child(left, kAccel)->IsEqual(right), 0);
}

TEST_F(VelmoraCoreTest, MakerGroupAppearsOnlyInMakerMode)
{
    IItem *drive = makeDrive(QStringLiteral("D"));
    EXPECT_EQ(child(drive, kMaker), nullptr);
    // Outside maker mode the notification must change nothing.
    drive->Notify(ItemNotify::kMakerGroupShown, 0, 0);
    EXPECT_EQ(child(drive, kMaker), nullptr);

    manager.GetAppImpl()->SetMakerMode(true);
    EXPECT_EQ(drive->Notify(ItemNotify::kMakerGroupShown, 0, 0), 1);
    ASSERT_NE(child(drive, kMaker), nullptr);
    EXPECT_EQ(childNames(drive).last(), kMaker);
    // A second notification must not add the group twice.
    drive->Notify(ItemNotify::kMakerGroupShown, 0, 0);
    EXPECT_EQ(childNames(drive).count(kMaker), 1);
    // A drive made while maker mode is on has the group from the start, without a notification.
    EXPECT_EQ(child(makeDrive(QStringLiteral("E")), kMaker) != nullptr, true);
}

class StoredValuesTest : public VelmoraCoreTest
{
protected:
    // A drive made the way a stored tree is read back.
    IItem *readBack(const QList<QPair<QByteArray, QByteArray>> &values, int *result)
    {
        // Made from the key and not by the creator, so the model has to come from the values that
        // are loaded.
        IItem *drive = keep(CINV_Item_Factory::GetInstance().CreateItem(kDriveKey));
        // The stored values carry no name, so it is set by hand.
        drive->SetName(QStringLiteral("Pump"));
        ReplayReader reader(values);
        *result = drive->LoadValues(reader);
        return drive;
    }
};

TEST_F(StoredValuesTest, DriveValuesRoundTrip)
{
    IItem *original = makeDrive(QStringLiteral("Pump"), QStringLiteral("K280"), QStringLiteral("2.1"));
    setValue(original, kAccel, QStringLiteral("P2.01"), 777);
    // A value hidden from the tree and a connection setting are changed too, since both must be
    // stored with the drive.
    setValue(original, kMaker, QStringLiteral("P9.05"), 1);
    original->GetDriveData()
        ->GetPropertyGroup(QString::fromUtf16(kConnectionSettingsGroup))
        ->SetInt(QString::fromUtf16(kConnectFlagSetting), 1);
    int result = 0;
    IItem *copy = readBack(stored(original), &result);
    ASSERT_EQ(result, 1);
    copy->AfterSerialize(1);
    EXPECT_EQ(copy->IsEqual(original), 1);
    // The copy was given values but no child items, so its groups must have been built from what
    // was loaded.
    EXPECT_EQ(childNames(copy), childNames(original));
    EXPECT_EQ(stored(copy), stored(original));
    EXPECT_EQ(copy->GetDriveData()->GetModelInfo()->GetVersion(), QStringLiteral("2.1"));
}

TEST_F(StoredValuesTest, ProjectTreeRoundTripsThroughTheXmlSerializer)
{
    IItem *root = keep(creator->CreateRoot(QStringLiteral("Root")));
    // Only the root is passed to keep; the project and drives are left to the tree they are added
    // to.
    IItem *project = creator->CreateProject({QStringLiteral("Line"), {}, {}, {}, {}});
    root->AddChild(project);
    IItem *pump = creator->CreateDrive(QStringLiteral("Pump"), QStringLiteral("K240"), QStringLiteral("1.5"));
    IItem *fan = creator->CreateDrive(QStringLiteral("Fan"), QStringLiteral("S100"), QStringLiteral("1.0"));
    project->AddChild(pump);
    project->AddChild(fan);
    setValue(fan, kAccel, QStringLiteral("P2.00"), 321);

    QByteArray bytes;
    ASSERT_EQ(CXMLSerializer::Store(bytes, root), 1);
    IItem *loaded = nullptr;
    ASSERT_EQ(CXMLSerializer::Load(bytes, loaded), 1);
    keep(loaded);
    IItem *loadedProject = child(loaded, QStringLiteral("Line"));
    ASSERT_NE(loadedProject, nullptr);
    EXPECT_EQ(childNames(loadedProject), childNames(project));
    for (IItem *drive : loadedProject->GetChildren()) {
        SCOPED_TRACE(qPrintable(drive->GetName()));
        // The test makes this call itself after the load, before it compares the drive and its
        // groups.
        drive->AfterSerialize(1);
        IItem *original = child(project, drive->GetName());
        EXPECT_EQ(drive->IsEqual(original), 1);
        EXPECT_EQ(childNames(drive), childNames(original));
        EXPECT_EQ(child(drive, kAccel)->GetLabel(), kAccel);
    }
    EXPECT_EQ(value(child(loadedProject, QStringLiteral("Fan")), kAccel, QStringLiteral("P2.00")), 321);
}

TEST_F(StoredValuesTest, ParametersMissingFromAnOlderStoreGetTheirDefaults)
{
    // The stored layout is model, version, then a group's name, its count and that many values.
    // Here Basic has one value and the other groups are absent, so P2.04 must come from the model
    // as 40.
    QList<QPair<QByteArray, QByteArray>> values = {
        {"model", "K240"}, {"version", "1.6"}, {"group", "Basic"}, {"count", "1"}, {"P0.02", "5000"}};
    int result = 0;
    IItem *drive = readBack(values, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(value(drive, QStringLiteral("Basic"), QStringLiteral("P0.02")), 5000);
    EXPECT_EQ(value(drive, kAccel, QStringLiteral("P2.04")), 40);
}

// Values stored in another order than the model's keep their values, and none
// gets a second entry.
TEST_F(StoredValuesTest, ValuesStoredOutOfTheModelsOrderKeepTheirValues)
{
    IItem *original = makeDrive(QStringLiteral("Pump"));
    setValue(original, kAccel, QStringLiteral("P2.00"), 11);
    setValue(original, kAccel, QStringLiteral("P2.01"), 22);
    QList<QPair<QByteArray, QByteArray>> values = stored(original);
    const qsizetype group = values.indexOf(QPair<QByteArray, QByteArray>("group", kAccel.toUtf8()));
    ASSERT_GE(group, 0);
    const qsizetype count = values[group + 1].second.toInt();
    ASSERT_GT(count, 2);
    // The pair at the found index names the group and the next one holds the count, so the values
    // begin two further on. With the group at 10 and a count of 3, entries 12 to 14 are turned
    // round while 10 and 11 stay.
    std::reverse(values.begin() + group + 2, values.begin() + group + 2 + count);
    int result = 0;
    IItem *drive = readBack(values, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(value(drive, kAccel, QStringLiteral("P2.00")), 11);
    EXPECT_EQ(value(drive, kAccel, QStringLiteral("P2.01")), 22);
    // A value that was not matched to its parameter would be added beside the default and raise
    // this number.
    EXPECT_EQ(drive->GetDriveData()->GetPropertyGroup(kAccel)->GetNames().size(), count);
    EXPECT_EQ(drive->IsEqual(original), 1);
}

TEST_F(StoredValuesTest, UnknownModelIsKeptAsStored)
{
    const QList<QPair<QByteArray, QByteArray>> values = {
        {"model", "Z900"}, {"version", "3.0"}, {"group", "Basic"}, {"count", "1"}, {"P0.01", "12"}};
    int result = 0;
    IItem *drive = readBack(values, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(drive->GetDriveData()->GetModelInfo(), nullptr);
    drive->AfterSerialize(1);
    // With no model there are no defaults to fill in, so exactly the loaded pairs must come out
    // again.
    EXPECT_EQ(stored(drive), values);
}

TEST_F(StoredValuesTest, StoredMakerGroupIsHiddenAgainOutsideMakerMode)
{
    manager.GetAppImpl()->SetMakerMode(true);
    IItem *original = makeDrive(QStringLiteral("Pump"));
    manager.GetAppImpl()->SetMakerMode(false);
    int result = 0;
    IItem *copy = readBack(stored(original), &result);
    ASSERT_EQ(result, 1);
    // Loading values alone brings no stored child items, so the groups of the original are added
    // by hand as a stored tree would hold them, the maker group among them.
    for (const IItem *group : original->GetChildren()) {
        IItem *groupCopy = CINV_Item_Factory::GetInstance().CreateItem(group->GetTypeKey());
        groupCopy->SetName(group->GetName());
        copy->AddChild(groupCopy);
    }
    ASSERT_NE(child(copy, kMaker), nullptr);
    copy->AfterSerialize(1);
    EXPECT_EQ(child(copy, kMaker), nullptr);
    // Only the child item goes; the value stays in the property group.
    EXPECT_EQ(value(copy, kMaker, QStringLiteral("P9.00")), 1000);
}

TEST_F(StoredValuesTest, MalformedValuesAreRefused)
{
    // Each case must be refused, not mended. Reading "1x" up to the first wrong character would
    // give 1, and 4294967296 cut to 32 bits would give 0, so both would pass for real values. A
    // count of 2 with one value left runs into the end of the list.
    const struct
    {
        const char *label;
        QList<QPair<QByteArray, QByteArray>> values;
    } cases[] = {
        {"empty", {}},
        {"no version", {{"model", "K240"}}},
        {"empty model", {{"model", ""}, {"version", "1.6"}}},
        {"value outside a group", {{"model", "K240"}, {"version", "1.6"}, {"P0.01", "1"}}},
        {"count missing", {{"model", "K240"}, {"version", "1.6"}, {"group", "Basic"}}},
        {"count not a number", {{"model", "K240"}, {"version", "1.6"}, {"group", "Basic"}, {"count", "x"}}},
        {"negative count", {{"model", "K240"}, {"version", "1.6"}, {"group", "Basic"}, {"count", "-1"}}},
        {"fewer values than counted",
         {{"model", "K240"}, {"version", "1.6"}, {"group", "Basic"}, {"count", "2"}, {"P0.01", "1"}}},
        {"value not a number",
         {{"model", "K240"}, {"version", "1.6"}, {"group", "Basic"}, {"count", "1"}, {"P0.01", "1x"}}},
        {"value beyond 32 bits",
         {{"model", "K240"}, {"version", "1.6"}, {"group", "Basic"}, {"count", "1"}, {"P0.01", "4294967296"}}},
        {"group without name", {{"model", "K240"}, {"version", "1.6"}, {"group", ""}, {"count", "0"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Starts as success, so that a 0 has to come from LoadValues.
        int result = 1;
        readBack(c.values, &result);
        EXPECT_EQ(result, 0);
    }
}
