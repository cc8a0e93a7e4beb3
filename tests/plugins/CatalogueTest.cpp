/*
 * Checks how the model catalogue is filled from JSON model files: through the loaded plug-in,
 * through the command line and on catalogue objects the tests build themselves. The first tests
 * compare the shipped models with a fixed list. The later ones copy the plug-in into a temporary
 * folder, write model files beside it and then ask for the catalogue, which is when the files are
 * read. One good file's bytes are the base for the renamed, overriding and damaged ones. Most
 * results are compared as "model version" lines, so content and order are checked together.
 */
#include "VelmoraCoreFixture.h"

#include "model/DriveModel.h"
#include "model/ModelCatalog.h"

#include "host/IAppFactory.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "host/IModelCatalog.h"
#include "pellux/IItem.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <limits>

namespace {
// The order counts, because the lists are compared element by element: a new K240 1.7, say, would
// have to stand between K240 1.6 and K280 2.0.
const QStringList kCatalogue = {QStringLiteral("K240 1.5"), QStringLiteral("K240 1.6"), QStringLiteral("K280 2.0"),
                                QStringLiteral("K280 2.1"), QStringLiteral("S100 1.0")};

// The groups expected as a drive's children, in this order. "Maker" is absent although the drive's
// data has such a group.
const QStringList kVisibleGroups = {
    QStringLiteral("Basic"),      QStringLiteral("Motor"),        QStringLiteral("Acceleration/Deceleration"),
    QStringLiteral("Protection"), QStringLiteral("Input/Output"), QStringLiteral("Communication")};

// Joins model and version with one blank, the form the models command prints too, so both can be
// compared with kCatalogue.
QStringList catalogueLines(const IModelCatalog &catalog)
{
    QStringList lines;
    for (int i = 0; i < catalog.GetCount(); ++i)
        lines.append(catalog.GetAt(i)->GetModel() + u' ' + catalog.GetAt(i)->GetVersion());
    return lines;
}
} // namespace

TEST_F(VelmoraCoreTest, CatalogueListsTheShippedModelsByModelThenVersion)
{
    const IModelCatalog *catalog = factory->GetModelCatalog();
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalogueLines(*catalog), kCatalogue);
    // The last valid index is GetCount() - 1, so -1 and GetCount() are the nearest indexes outside
    // the range, and both must give null.
    EXPECT_EQ(catalog->GetAt(-1), nullptr);
    EXPECT_EQ(catalog->GetAt(catalog->GetCount()), nullptr);
}

TEST_F(VelmoraCoreTest, EveryModelHasTheInverterGroupsAndAFewDozenParameters)
{
    const IModelCatalog *catalog = factory->GetModelCatalog();
    for (int i = 0; i < catalog->GetCount(); ++i) {
        const IModelDescription *model = catalog->GetAt(i);
        SCOPED_TRACE(qPrintable(model->GetModel() + u' ' + model->GetVersion()));
        IItem *drive = makeDrive(QStringLiteral("Drive"), model->GetModel(), model->GetVersion());
        ASSERT_NE(drive, nullptr);
        EXPECT_EQ(VelmoraTest::childNames(drive), kVisibleGroups);
        int parameters = 0;
        // Maker is added by name, so the minimum of 40 below also counts parameters that are not
        // under the drive's visible children.
        for (const QString &group : kVisibleGroups + QStringList{QStringLiteral("Maker")})
            parameters += drive->GetDriveData()->GetPropertyGroup(group)->GetNames().size();
        EXPECT_GE(parameters, 40);
        EXPECT_FALSE(drive->GetDriveData()->GetPropertyGroup(QStringLiteral("Maker"))->GetNames().isEmpty());
    }
}

TEST(VelmoraCoreCli, ModelsCommandPrintsTheCatalogueInOrder)
{
    const CliResult models = runCli({QStringLiteral("models")});
    EXPECT_EQ(models.exitCode, 0) << models.err.constData();
    // SkipEmptyParts drops the empty piece after a final line feed, which would otherwise count as
    // one more entry.
    EXPECT_EQ(models.outText().split(u'\n', Qt::SkipEmptyParts), kCatalogue);
}

// A copy of the plug-in in a folder of its own, with model files of the test's
// choosing beside it: the plug-in must read its models from there.
class ModelFolderTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on the copied
    // plug-in and on goodBytes.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(VelmoraTest::pluginPath(), folder.filePath(QStringLiteral("libVelmoraCore.so"))));
        QFile good(TestEnvironment::binDir() + QStringLiteral("/velmora-models/K240_1.6.json"));
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        goodBytes = good.readAll();
    }
    // Unloads while the temporary folder still exists, since the members are destroyed only after
    // TearDown.
    void TearDown() override { manager.UnloadAll(); }

    // Creates the model folder on first use, so a test that never calls this has a plug-in without
    // one. The file is closed on return, so the next reader finds its bytes. A failed ASSERT
    // leaves this helper only, not the calling test.
    void writeModel(const QString &name, const QByteArray &bytes)
    {
        QDir(folder.path()).mkpath(QStringLiteral("velmora-models"));
        QFile file(folder.filePath(QStringLiteral("velmora-models/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Loads the plug-in and asks its catalogue at once, so model files must be written beforehand.
    // "no factory" keeps a failed load apart from an empty catalogue, which one test expects.
    QStringList loadCatalogue()
    {
        manager.LoadPlugin(folder.filePath(QStringLiteral("libVelmoraCore.so")));
        IAppFactory *factory = manager.FindFactory(QStringLiteral("Drive"));
        return factory ? catalogueLines(*factory->GetModelCatalog()) : QStringList{QStringLiteral("no factory")};
    }

    QTemporaryDir folder;
    QByteArray goodBytes;
    CApplicationManager manager;
};

TEST_F(ModelFolderTest, WithoutModelFolderTheCatalogueIsEmptyAndDrivesAreRefused)
{
    EXPECT_EQ(loadCatalogue(), QStringList());
    IAppFactory *factory = manager.FindFactory(QStringLiteral("Drive"));
    ASSERT_NE(factory, nullptr);
    // The factory must exist without models; it is creating the drive that fails, with null, even
    // for a model that is otherwise shipped.
    EXPECT_EQ(factory->GetItemCreator()->CreateDrive(QStringLiteral("D"), QStringLiteral("K240"),
                                                     QStringLiteral("1.6")),
              nullptr);
}

TEST_F(ModelFolderTest, ASecondFileOfTheSameModelAndVersionIsSkipped)
{
    writeModel(QStringLiteral("a.json"), goodBytes);
    writeModel(QStringLiteral("b.json"), goodBytes);
    writeModel(QStringLiteral("ignored.txt"), goodBytes);
    EXPECT_EQ(loadCatalogue(), QStringList{QStringLiteral("K240 1.6")});
}

// Loading the plug-in reads no model file: the catalogue reads them when it
// is first asked, and then once only.
TEST_F(ModelFolderTest, TheModelFilesAreReadWhenTheCatalogueIsFirstAsked)
{
    writeModel(QStringLiteral("a.json"), goodBytes);
    // loadCatalogue would ask the catalogue in the same step; loading by hand leaves room to write
    // b.json in between. K240 9.9 could not be listed below if loading had already read the
    // folder.
    manager.LoadPlugin(folder.filePath(QStringLiteral("libVelmoraCore.so")));
    IAppFactory *factory = manager.FindFactory(QStringLiteral("Drive"));
    ASSERT_NE(factory, nullptr);
    QJsonObject later = QJsonDocument::fromJson(goodBytes).object();
    later[u"version"] = QStringLiteral("9.9");
    writeModel(QStringLiteral("b.json"), QJsonDocument(later).toJson());
    EXPECT_EQ(catalogueLines(*factory->GetModelCatalog()),
              (QStringList{QStringLiteral("K240 1.6"), QStringLiteral("K240 9.9")}));
    writeModel(QStringLiteral("c.json"), QByteArray("not a model"));
    QFile::remove(folder.filePath(QStringLiteral("velmora-models/b.json")));
    // A second read would miss b.json and skip c.json, giving 1; a count of 2 shows that the first
    // result is kept.
    EXPECT_EQ(factory->GetModelCatalog()->GetCount(), 2);
}

// A catalogue asked before it had its folder (an empty catalogue) reads the
// folder it is given afterwards.
TEST_F(ModelFolderTest, ACatalogueAskedBeforeItsFolderReadsTheFolderItIsGiven)
{
    writeModel(QStringLiteral("a.json"), goodBytes);
    CModelCatalog catalogue;
    EXPECT_EQ(catalogue.GetCount(), 0);
    catalogue.LoadFolder(folder.filePath(QStringLiteral("velmora-models")));
    EXPECT_EQ(catalogueLines(catalogue), QStringList{QStringLiteral("K240 1.6")});
    // This folder does not exist, so it supplies no models; K240 1.6 would remain if loads added
    // to each other.
    catalogue.LoadFolder(folder.filePath(QStringLiteral("none")));
    EXPECT_EQ(catalogue.GetCount(), 0) << "a new folder replaces the models of the last";
}

// Three folders, as the plug-in's, the system's and the user's: the user's
// model replaces the others' of one model and version, and each model names
// its file.
TEST_F(ModelFolderTest, AUserModelReplacesTheSameModelAndVersionOfTheOtherFolders)
{
    QTemporaryDir system, user;
    // Writes root with its description set to text, which is how the test later tells whose copy
    // of K240 1.6 was taken. root is passed by value, so the caller's object stays as it was.
    const auto writeInto = [](const QTemporaryDir &dir, const QString &name, QJsonObject root, const QString &text) {
        root[u"description"] = QJsonObject{{QStringLiteral("en"), text}};
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(root).toJson());
    };
    const QJsonObject k240 = QJsonDocument::fromJson(goodBytes).object();
    QJsonObject other = k240;
    other[u"version"] = QStringLiteral("7.0");
    // Three of the four files describe K240 1.6, one in each folder, and K240 7.0 is in the system
    // folder alone, so two entries remain.
    writeModel(QStringLiteral("k240.json"), goodBytes);
    writeInto(system, QStringLiteral("k240.json"), k240, QStringLiteral("system"));
    writeInto(system, QStringLiteral("other.json"), other, QStringLiteral("system"));
    writeInto(user, QStringLiteral("mine.json"), k240, QStringLiteral("user"));

    CModelCatalog catalogue;
    // Given in any order, the folders count by their origin.
    catalogue.LoadFolders({{user.path(), ModelOrigin::user},
                           {folder.filePath(QStringLiteral("velmora-models")), ModelOrigin::plugin},
                           {system.path(), ModelOrigin::system}});
    ASSERT_EQ(catalogueLines(catalogue), (QStringList{QStringLiteral("K240 1.6"), QStringLiteral("K240 7.0")}));
    const CDriveModel *mine = catalogue.Find(QStringLiteral("K240"), QStringLiteral("1.6"));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetDescription().en, QStringLiteral("user"));
    const ModelSource *source = catalogue.GetSourceAt(0);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->origin, ModelOrigin::user);
    EXPECT_EQ(source->path, user.filePath(QStringLiteral("mine.json")));
    // The replaced files are listed plug-in first, then system, although the folders were passed
    // with the user's first.
    EXPECT_EQ(source->replaced, (QStringList{folder.filePath(QStringLiteral("velmora-models/k240.json")),
                                             system.filePath(QStringLiteral("k240.json"))}));
    EXPECT_EQ(catalogue.GetSourceAt(1)->origin, ModelOrigin::system);
    EXPECT_TRUE(catalogue.GetSourceAt(1)->replaced.isEmpty());
    EXPECT_EQ(catalogue.GetSourceAt(2), nullptr);
    EXPECT_EQ(catalogue.FolderOf(ModelOrigin::user), user.path());

    // Read again, with the user's file gone, the others' model is back; the
    // one read before stays valid for the drives that hold it.
    QFile::remove(user.filePath(QStringLiteral("mine.json")));
    // The folder list is copied before the call, so the catalogue is not handed its own list while
    // it replaces it.
    catalogue.LoadFolders(std::vector<ModelFolder>(catalogue.GetFolders()));
    EXPECT_EQ(catalogue.Find(QStringLiteral("K240"), QStringLiteral("1.6"))->GetDescription().en,
              QStringLiteral("system"));
    EXPECT_EQ(mine->GetDescription().en, QStringLiteral("user"));
}

// The plug-in's folders: its own beside it, the system's in the installed
// tree, the user's in the application data folder (the tests' private one).
TEST_F(ModelFolderTest, ThePluginReadsTheUsersModelFolder)
{
    const std::vector<ModelFolder> folders = CModelCatalog::StandardFolders(folder.path());
    ASSERT_EQ(folders.size(), 3U);
    EXPECT_EQ(folders[0].path, folder.filePath(QStringLiteral("velmora-models")));
    // Goes two levels up from the plug-in's folder: /a/b/c gives /a/share/torvane/models.
    // cleanPath resolves the dots, without which the texts would differ.
    EXPECT_EQ(folders[1].path, QDir::cleanPath(folder.filePath(QStringLiteral("../../share/torvane/models"))));
    const QString userFolder = folders[2].path;
    EXPECT_EQ(userFolder,
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/models"));
    // Fatal, because the test goes on to create this folder and finally removes it with all its
    // content; a path that does not start with XDG_DATA_HOME's value stops it first.
    ASSERT_TRUE(userFolder.startsWith(qEnvironmentVariable("XDG_DATA_HOME") + u'/'));

    ASSERT_TRUE(QDir().mkpath(userFolder));
    QJsonObject root = QJsonDocument::fromJson(goodBytes).object();
    root[u"model"] = QStringLiteral("MINE");
    QFile file(userFolder + QStringLiteral("/mine.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root).toJson());
    // The file object lives until the test ends, so without this its bytes could still be buffered
    // when the catalogue reads the file.
    file.close();
    writeModel(QStringLiteral("k240.json"), goodBytes);
    EXPECT_EQ(loadCatalogue(), (QStringList{QStringLiteral("K240 1.6"), QStringLiteral("MINE 1.6")}));
    // This folder is not part of the temporary one; a MINE 1.6 left in it could turn up in the
    // catalogues of later tests.
    QDir(userFolder).removeRecursively();
}

namespace {
using Change = std::function<void(QJsonObject &)>;

// Applies the change to the first parameter of the first group.
Change onFirstParameter(const Change &change)
{
    // The JSON arrays and objects taken out are copies, so each level is stored back into the one
    // above it; leaving out a step would lose the change. The captured change is a copy too,
    // because the returned function outlives this call.
    return [change](QJsonObject &root) {
        QJsonArray groups = root.value(u"groups").toArray();
        QJsonObject group = groups.at(0).toObject();
        QJsonArray parameters = group.value(u"parameters").toArray();
        QJsonObject parameter = parameters.at(0).toObject();
        change(parameter);
        parameters[0] = parameter;
        group[u"parameters"] = parameters;
        groups[0] = group;
        root[u"groups"] = groups;
    };
}

// Adds the key or replaces its value in whichever object it is given: the whole document when used
// directly, the first parameter when wrapped in onFirstParameter.
Change setting(const QString &key, const QJsonValue &value)
{
    return [key, value](QJsonObject &object) { object[key] = value; };
}

// A case with a null change needs a replacement that is not empty, since calling an empty
// std::function throws.
struct DamagedCase
{
    const char *label;
    Change change;          // applied to a good model file renamed to version 9.9
    QByteArray replacement; // used instead when not empty
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in DamagedCase's namespace;
// failures then show the label instead of raw bytes.
void PrintTo(const DamagedCase &c, std::ostream *os)
{
    *os << c.label;
}

class DamagedModelFileTest : public ModelFolderTest, public ::testing::WithParamInterface<DamagedCase>
{
};

// The label becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. Some values sit at a limit: register 65536 is one above the largest 16-bit number.
// binary_bytes passes its length because its first byte is zero and would end a plain C string.
const DamagedCase kDamagedCases[] = {
    {"not_json", nullptr, "{ \"format\": "},
    {"array_document", nullptr, "[]"},
    {"binary_bytes", nullptr, QByteArray("\x00\xff\xfe\x01", 4)},
    {"wrong_format_name", setting(QStringLiteral("format"), QStringLiteral("Other model")), {}},
    {"newer_format_version", setting(QStringLiteral("formatVersion"), 3), {}},
    {"model_with_blank", setting(QStringLiteral("model"), QStringLiteral("K 240")), {}},
    {"version_missing", [](QJsonObject &root) { root.remove(u"version"); }, {}},
    {"no_groups", setting(QStringLiteral("groups"), QJsonArray()), {}},
    {"group_without_parameters",
     [](QJsonObject &root) {
         QJsonArray groups = root.value(u"groups").toArray();
         QJsonObject group = groups.at(0).toObject();
         group[u"parameters"] = QJsonArray();
         groups[0] = group;
         root[u"groups"] = groups;
     },
     {}},
    {"duplicate_group",
     [](QJsonObject &root) {
         // Same group name, parameter codes of its own.
         QJsonArray groups = root.value(u"groups").toArray();
         QJsonObject twin = groups.at(0).toObject();
         QJsonArray parameters = twin.value(u"parameters").toArray();
         for (qsizetype i = 0; i < parameters.size(); ++i) {
             QJsonObject parameter = parameters.at(i).toObject();
             parameter[u"code"] = QString(u'X' + parameter.value(u"code").toString());
             parameters[i] = parameter;
         }
         twin[u"parameters"] = parameters;
         groups.append(twin);
         root[u"groups"] = groups;
     },
     {}},
    {"duplicate_code", onFirstParameter(setting(QStringLiteral("code"), QStringLiteral("P0.01"))), {}},
    {"default_above_maximum", onFirstParameter(setting(QStringLiteral("default"), 2)), {}},
    {"minimum_above_maximum", onFirstParameter(setting(QStringLiteral("min"), 5)), {}},
    {"fractional_default", onFirstParameter(setting(QStringLiteral("default"), 0.5)), {}},
    {"maximum_beyond_32_bits", onFirstParameter(setting(QStringLiteral("max"), 1e10)), {}},
    {"limit_as_text", onFirstParameter(setting(QStringLiteral("max"), QStringLiteral("1"))), {}},
    {"register_among_the_identification", onFirstParameter(setting(QStringLiteral("register"), 15)), {}},
    {"register_beyond_16_bits", onFirstParameter(setting(QStringLiteral("register"), 65536)), {}},
    {"register_taken_twice", onFirstParameter(setting(QStringLiteral("register"), 257)), {}},
    {"register_as_text", onFirstParameter(setting(QStringLiteral("register"), QStringLiteral("256"))), {}},
    {"two_registers_at_the_top_of_int",
     onFirstParameter([](QJsonObject &parameter) {
         // A second register after 2147483647 has a number that does not fit an int, so a range
         // check that adds before it compares would overflow.
         parameter[u"min"] = -1;
         parameter[u"register"] = std::numeric_limits<int>::max();
     }),
     {}},
    {"decimals_out_of_range", onFirstParameter(setting(QStringLiteral("decimals"), 9)), {}},
    {"name_without_english",
     onFirstParameter(setting(QStringLiteral("name"), QJsonObject{{QStringLiteral("ko"), QStringLiteral("이름")}})),
     {}},
    {"maker_not_boolean",
     [](QJsonObject &root) {
         QJsonArray groups = root.value(u"groups").toArray();
         QJsonObject group = groups.at(0).toObject();
         // QJsonValue::toBool gives false for a number without complaint, so refusing this file
         // takes a check of the type itself.
         group[u"maker"] = 1;
         groups[0] = group;
         root[u"groups"] = groups;
     },
     {}},
};
} // namespace

TEST_P(DamagedModelFileTest, IsSkippedAndTheOtherFilesStillLoad)
{
    const DamagedCase &damaged = GetParam();
    QByteArray bytes = damaged.replacement;
    if (bytes.isEmpty()) {
        QJsonObject root = QJsonDocument::fromJson(goodBytes).object();
        // Set before the damage is applied, because version_missing removes it again. With version
        // 1.6 the file could be skipped as a mere duplicate of the good one; as 9.9 it would show
        // in the list if it were accepted.
        root[u"version"] = QStringLiteral("9.9");
        damaged.change(root);
        bytes = QJsonDocument(root).toJson();
    }
    writeModel(QStringLiteral("K240_1.6.json"), goodBytes);
    writeModel(QStringLiteral("damaged.json"), bytes);
    EXPECT_EQ(loadCatalogue(), QStringList{QStringLiteral("K240 1.6")});
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedModelFileTest, ::testing::ValuesIn(kDamagedCases),
                         [](const auto &info) { return std::string(info.param.label); });
