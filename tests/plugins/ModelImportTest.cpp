/*
 * Checks how a spreadsheet list of parameters becomes a drive model, first through the library
 * classes and then through the command line tool. CParameterList turns list text into the bytes of
 * a model file, and CModelFileReader turns those bytes into a CDriveModel whose groups, widths and
 * choices are compared. An empty result from ToModelFile means failure, with the message and
 * position kept in the list object. The ModelCommand tests run the tool and judge exit codes,
 * messages and files; they share one user models folder, so those that import a model clear it
 * when they finish.
 */
#include "model/DriveModel.h"
#include "model/ModelFileReader.h"
#include "model/ParameterList.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {
// Stands for the second half of the round trip. The caller must still assert that the result is
// not null before using it, because a failure here is recorded but does not stop the test.
std::unique_ptr<CDriveModel> readModel(const QByteArray &file)
{
    CModelFileReader reader;
    std::unique_ptr<CDriveModel> model = reader.Parse(file);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so does not
    // compile in a function that returns one. The error text has to be read here, while the reader
    // still exists.
    EXPECT_NE(model, nullptr) << qPrintable(reader.GetError());
    return model;
}

// About 200 parameters in 10 groups: signed, 32-bit low word first and
// choice-list values among them, as a spreadsheet writes them (quoted cells
// with commas, a byte order mark, CR LF line ends).
QByteArray largeList()
{
    // The escape of the last mark byte ends at the g of "group", which is no hex digit. A first
    // column starting with a to f would be swallowed into the escape.
    QByteArray list = "\xEF\xBB\xBFgroup,code,name,name_ko,unit,decimals,default,min,max,register,type,wordOrder,"
                      "readOnly,choices\r\n";
    // Next free register. Four rows take 1 + 2 + 1 + 1 = 5 registers, so the 200 rows fill 16 to
    // 265 without a gap or an overlap.
    int address = 16;
    for (int i = 0; i < 200; ++i) {
        // Integer division puts 20 rows into each group: rows 0 to 19 go to G0 and rows 180 to 199
        // to G9.
        const QByteArray group = "G" + QByteArray::number(i / 20);
        const QByteArray code = "C" + QByteArray::number(i);
        QByteArray row;
        // The kinds take turns by row number, so the first four parameters of a group show one of
        // each. Every row must fill all 14 columns of the header, empty cells included, or the
        // values slip into the wrong column.
        switch (i % 4) {
        case 0: // signed 16-bit
            // The quotes keep the comma inside the name. Without them the cell would split in two
            // and move the rest of the row by one column.
            row = group + ',' + code + ",\"Offset, fine\",옵셋,mm,1,-5,-300,300," + QByteArray::number(address)
                  + ",s16,,,";
            address += 1;
            break;
        case 1: // 32-bit, low word first
            row = group + ',' + code + ",Position,,,0,0,-2000000,2000000," + QByteArray::number(address)
                  + ",s32,low-first,,";
            // A 32-bit value covers two registers. Stepping by one would give the next row the
            // upper half of this value.
            address += 2;
            break;
        case 2: // choices
            // The type cell stays empty here, so these rows also cover a list that leaves the type
            // out. Semicolons part the choices, and the quotes protect the comma in "On, slow".
            row = group + ',' + code + ",Mode,,,0,1,0,2," + QByteArray::number(address)
                  + ",,,,\"0=Off;1=On, slow;2=Fast\"";
            address += 1;
            break;
        default: // read-only
            row = group + ',' + code + ",Hours,,h,0,0,0,65535," + QByteArray::number(address) + ",u16,,yes,";
            address += 1;
            break;
        }
        list += row + "\r\n";
    }
    return list;
}
} // namespace

TEST(ParameterList, ALargeSpreadsheetListBecomesAModelWithEveryLayout)
{
    CParameterList list;
    const QByteArray file = list.ToModelFile(largeList(), QStringLiteral("BIG"), QStringLiteral("1.0"));
    // The rest of the test reads the model, so an empty file ends it here with the list's own
    // description of the fault.
    ASSERT_FALSE(file.isEmpty()) << qPrintable(list.Describe(QStringLiteral("list.csv")));
    const std::unique_ptr<CDriveModel> model = readModel(file);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetGroups().size(), 10);
    EXPECT_EQ(model->GetParameterCount(), 200);
    const QList<ParameterInfo> &first = model->GetGroups().at(0).parameters;
    // Entries 0 to 3 are rows 0 to 3 of the list, one of each kind in the order of the switch.
    EXPECT_EQ(first[0].Width(), ValueWidth::s16);
    EXPECT_EQ(first[0].name.en, QStringLiteral("Offset, fine"));
    EXPECT_EQ(first[0].name.ko, QStringLiteral("옵셋"));
    // The minus sign has to survive: -5 lies within -300 to 300 and needs the signed type that the
    // row names.
    EXPECT_EQ(first[0].defaultValue, -5);
    EXPECT_EQ(first[1].Width(), ValueWidth::s32);
    EXPECT_TRUE(first[1].lowWordFirst);
    // Row 0 takes register 16 alone, so the 32-bit value of row 1 starts at 17.
    EXPECT_EQ(first[1].registerAddress, 17);
    // A fatal check, because the next line follows the pointer that ChoiceText gives.
    ASSERT_EQ(first[2].choices.size(), 3);
    EXPECT_EQ(first[2].ChoiceText(1)->en, QStringLiteral("On, slow"));
    EXPECT_TRUE(first[3].readOnly);
    // The choice row leaves its readOnly cell empty, which has to mean writable.
    EXPECT_FALSE(first[2].readOnly);
}

// The template reads back as the model of its two rows, in CSV and, with
// its commas turned into tabs, in TSV.
TEST(ParameterList, TheTemplateReadsBackInCsvAndTsv)
{
    // The replacement works in place, so it runs on a separate copy of the template. It changes
    // every comma, so a template cell with a comma in its text would not come through the tab form
    // unchanged.
    for (const QByteArray &text :
         {CParameterList::Template(), QByteArray(CParameterList::Template()).replace(',', '\t')}) {
        CParameterList list;
        const QByteArray file = list.ToModelFile(text, QStringLiteral("T"), QStringLiteral("1"));
        ASSERT_FALSE(file.isEmpty()) << qPrintable(list.GetError());
        const std::unique_ptr<CDriveModel> model = readModel(file);
        ASSERT_NE(model, nullptr);
        const QList<ParameterInfo> &parameters = model->GetGroups().at(0).parameters;
        // The exact count guards the two indexes used below.
        ASSERT_EQ(parameters.size(), 2);
        EXPECT_EQ(model->GetGroups().at(0).name.ko, QStringLiteral("기본"));
        EXPECT_EQ(parameters[0].ChoiceText(1)->en, QStringLiteral("Vector"));
        EXPECT_EQ(parameters[1].Width(), ValueWidth::s32);
        EXPECT_TRUE(parameters[1].lowWordFirst);
        EXPECT_EQ(parameters[1].decimals, 2);
    }
}

// Each fault, the list's own and the model reader's, names the list's line
// and the column of the cell.
TEST(ParameterList, EachFaultNamesTheListsLineAndColumn)
{
    const QByteArray header = "group,code,name,default,min,max,register\n";
    const struct
    {
        // Shown by SCOPED_TRACE, so that a failure tells which case it belongs to.
        const char *name;
        QByteArray list;
        int line, column;
        // A part of the message is enough, so its remaining words can change without touching the
        // table.
        const char *fault;
    } cases[] = {
        {"unknown column", "group,code,name,colour,default,min,max\n", 1, 17, "no column"},
        {"column twice", "group,code,name,code,default,min,max\n", 1, 17, "appears twice"},
        {"required column missing", "group,code,name,default,min\n", 1, 1, "lacks the column \"max\""},
        {"not a number", header + "A,X,x,0,0,1,16\nA,Y,y,0,0,zz,17\n", 3, 11, "not a 32-bit whole number"},
        {"register taken", header + "A,X,x,0,0,1,16\nA,Z,z,0,0,1,16\n", 3, 13, "register 16 of Z is taken"},
        {"default outside", header + "A,X,x,5,0,1,16\n", 2, 7, "min <= default <= max"},
        {"code twice", header + "A,X,x,0,0,1,16\nB,X,y,0,0,1,17\n", 3, 3, "appears twice"},
        {"blank group name", header + " ,X,x,0,0,1,16\n", 2, 1, "group name needs an English text"},
        {"too many cells", header + "A,X,x,0,0,1,16,9\n", 2, 16, "more cells than the header"},
        {"open quote", header + "A,X,\"x,0,0,1,16\n", 2, 5, "never closed"},
        {"bad choices", "group,code,name,default,min,max,choices\nA,X,x,0,0,1,off\n", 2, 13, "VALUE=TEXT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that no error or position can remain from the case
        // before.
        CParameterList list;
        EXPECT_TRUE(list.ToModelFile(c.list, QStringLiteral("M"), QStringLiteral("1")).isEmpty());
        EXPECT_TRUE(list.GetError().contains(QString::fromUtf8(c.fault))) << qPrintable(list.GetError());
        EXPECT_EQ(list.GetPosition().line, c.line) << qPrintable(list.GetError());
        EXPECT_EQ(list.GetPosition().column, c.column) << qPrintable(list.GetError());
    }
}

// The fuzzer starts from these lists; each must read as its name says.
TEST(ParameterList, FuzzSeedsReadAsTheirNamesSay)
{
    const QDir seeds(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/fuzz/parameter_list"));
    const QStringList names = seeds.entryList(QDir::Files);
    // With no seeds the loop would not run and the test would pass without checking a single one.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        CParameterList list;
        // A seed whose name starts with "ok-" must give a model file, and a seed with another name
        // must be refused. A new seed therefore needs the right prefix, or this comparison fails.
        EXPECT_EQ(!list.ToModelFile(file.readAll(), QStringLiteral("M"), QStringLiteral("1")).isEmpty(),
                  name.startsWith(QStringLiteral("ok-")))
            << qPrintable(name) << ": " << qPrintable(list.GetError());
    }
}

namespace {
// Has to name the same folder that the tool writes to, since the tests look here for the files it
// makes.
QString userModels()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/models");
}
} // namespace

// The tool's model commands on the tests' private user folder: import puts a
// checked model there that list shows, a second import of it is refused,
// remove takes it away again and refuses the plug-in's models.
TEST(ModelCommand, ImportListCheckAndRemoveAUserModel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The folder is removed with all its contents at the end, so its place below XDG_DATA_HOME is
    // checked before the tool is run.
    ASSERT_TRUE(userModels().startsWith(qEnvironmentVariable("XDG_DATA_HOME") + u'/'));
    const QString list = folder.filePath(QStringLiteral("list.csv"));
    // The template serves as the list to import. Its one group and two parameters are the counts
    // that the check command reports below.
    ASSERT_EQ(runCli({QStringLiteral("model"), QStringLiteral("template"), list}).exitCode, 0);
    // Kept in a variable because the same call is made twice: it must succeed first and be refused
    // the second time.
    const QStringList import = {
        QStringLiteral("model"),      QStringLiteral("import"),    list,
        QStringLiteral("--to-model"), QStringLiteral("MINE/../X"), QStringLiteral("--to-version"),
        QStringLiteral("1.0")};
    const CliResult imported = runCli(import);
    ASSERT_EQ(imported.exitCode, 0) << imported.err.constData();
    // The name is kept in the model, never in the path.
    const QString file = userModels() + QStringLiteral("/MINE_.._X_1.0.json");
    EXPECT_TRUE(QFile::exists(file));

    const CliResult listed = runCli({QStringLiteral("model"), QStringLiteral("list")});
    // The fields are parted by tabs: name with version, origin, then path. The closing line break
    // makes sure that the path ends there.
    EXPECT_TRUE(listed.outText().contains(QStringLiteral("MINE/../X 1.0\tuser\t") + file + u'\n'))
        << qPrintable(listed.outText());
    EXPECT_TRUE(listed.outText().contains(QStringLiteral("K240 1.6\tplug-in\t")));
    const CliResult checked = runCli({QStringLiteral("model"), QStringLiteral("check"), file});
    EXPECT_EQ(checked.exitCode, 0);
    EXPECT_EQ(checked.outText(), QStringLiteral("MINE/../X 1.0\tgroups 1\tparameters 2\n"));

    const CliResult again = runCli(import);
    // The tool's exit codes as these tests use them: 0 for success, 1 for a request that was
    // refused or failed, 2 for a wrong call.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(again.err).contains(QStringLiteral("remove it first")));

    // The listing above shows that K240 1.6 exists, so this refusal is about a model of the
    // plug-in and not about an unknown name.
    EXPECT_EQ(runCli({QStringLiteral("model"), QStringLiteral("remove"), QStringLiteral("K240"), QStringLiteral("1.6")})
                  .exitCode,
              1);
    EXPECT_EQ(runCli({QStringLiteral("model"), QStringLiteral("remove"), QStringLiteral("MINE/../X"),
                      QStringLiteral("1.0")})
                  .exitCode,
              0);
    EXPECT_FALSE(QFile::exists(file));
    // The next test expects this folder to be missing or empty, so nothing may stay behind.
    QDir(userModels()).removeRecursively();
}

// A faulty list or model file is named by line and column and writes nothing;
// a wrong call is a usage error.
TEST(ModelCommand, FaultsNameTheirPlaceAndWriteNothing)
{
    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("bad.csv"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The "q" stands in the max column of the second line, after "A,X,x,0,0,", which is 10
    // characters long. The message must therefore point to 2:11.
    file.write("group,code,name,default,min,max\nA,X,x,0,0,q\n");
    // Closing writes the buffered text to disk before the tool opens the file.
    file.close();
    const CliResult imported = runCli({QStringLiteral("model"), QStringLiteral("import"), list,
                                       QStringLiteral("--to-model"), QStringLiteral("B"),
                                       QStringLiteral("--to-version"), QStringLiteral("1")});
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(imported.err).startsWith(list + QStringLiteral(":2:11: \"q\" is not")))
        << imported.err.constData();
    // A missing folder is as good as an empty one. Files left there by another test would fail
    // this check.
    EXPECT_FALSE(QDir(userModels()).exists() && !QDir(userModels()).isEmpty());

    // The CSV list doubles as a broken model file: it is no JSON, so reading stops on its first
    // line.
    const CliResult checked = runCli({QStringLiteral("model"), QStringLiteral("check"), list});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(checked.err).startsWith(list + QStringLiteral(":1:2: JSON error")))
        << checked.err.constData();

    // In turn: no subcommand, an argument too many, an import without name and version, and a
    // removal without a version. The exit code must be 2 and not 1, even though the list given to
    // import is faulty as well.
    for (const QStringList &args :
         {QStringList{QStringLiteral("model")},
          QStringList{QStringLiteral("model"), QStringLiteral("list"), QStringLiteral("x")},
          QStringList{QStringLiteral("model"), QStringLiteral("import"), list},
          QStringList{QStringLiteral("model"), QStringLiteral("remove"), QStringLiteral("K240")}})
        EXPECT_EQ(runCli(args).exitCode, 2) << qPrintable(args.join(u' '));
}

// How the drives of an imported model identify: each text names a model
// file's identity, and anything else is none.
TEST(ParameterList, AnIdentityTextNamesTheModelFilesIdentity)
{
    const QString kind = QStringLiteral("kind");
    const struct
    {
        const char *text;
        // Empty when the text must be refused. The numbers come in pairs: "device-id" stands alone
        // or with both objects, "model-code" needs both its register and its code, and "none"
        // takes no numbers.
        std::optional<QJsonObject> identity;
    } cases[] = {
        {"registers", QJsonObject{{kind, QStringLiteral("registers")}}},
        {"none", QJsonObject{{kind, QStringLiteral("none")}}},
        {"device-id", QJsonObject{{kind, QStringLiteral("device-id")}}},
        {"device-id:129:130", QJsonObject{{kind, QStringLiteral("device-id")},
                                          {QStringLiteral("modelObject"), 129},
                                          {QStringLiteral("versionObject"), 130}}},
        {"model-code:3:42", QJsonObject{{kind, QStringLiteral("model-code")},
                                        {QStringLiteral("register"), 3},
                                        {QStringLiteral("code"), 42}}},
        {"model-code", std::nullopt},
        {"model-code:3", std::nullopt},
        {"device-id:1", std::nullopt},
        {"none:1:2", std::nullopt},
        {"device-id:a:b", std::nullopt},
        {"magic", std::nullopt},
    };
    // Two optionals are equal when both are empty or both hold equal objects, so an empty JSON
    // object would not pass for a refusal.
    for (const auto &c : cases)
        EXPECT_EQ(CParameterList::IdentityOf(QString::fromLatin1(c.text)), c.identity) << c.text;
}

// torvane-cli model import --identity: the model file names it, its
// registers from 0 are free, and an identity the reader refuses is told
// without a line of the list, which it does not come from.
TEST(ModelCommand, ImportGivesTheModelTheIdentityAsked)
{
    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("list.csv"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The parameter lies on register 0 on purpose: whether that register is free depends on the
    // identity chosen below.
    file.write("group,code,name,default,min,max,register\nA,X,x,0,0,9,0\n");
    file.close();
    // Each call asks for the same name and version. That works because the first three are
    // refused; had one of them left a file, the last would be turned away as a second import.
    const auto import = [&list](const QString &identity) {
        return runCli({QStringLiteral("model"), QStringLiteral("import"), list, QStringLiteral("--to-model"),
                       QStringLiteral("CODED"), QStringLiteral("--to-version"), QStringLiteral("1"),
                       QStringLiteral("--identity"), identity});
    };
    // The text has a valid form, so the call is accepted, but the reader refuses the value 300.
    // This gives exit code 1, and the message follows the path with no line or column.
    const CliResult refused = import(QStringLiteral("device-id:300:2"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(refused.err).startsWith(list + QStringLiteral(": \"modelObject\" must lie")))
        << refused.err.constData();
    // This text is no identity at all, which makes it a usage error.
    EXPECT_EQ(import(QStringLiteral("magic")).exitCode, 2);
    EXPECT_EQ(import(QStringLiteral("registers")).exitCode, 1) << "register 0 is the identity's";

    const CliResult imported = import(QStringLiteral("model-code:5:42"));
    ASSERT_EQ(imported.exitCode, 0) << imported.err.constData();
    CModelFileReader reader;
    // Reads the file from disk, so the check covers what the tool stored and not just what it
    // reported.
    const std::unique_ptr<CDriveModel> model = reader.Read(userModels() + QStringLiteral("/CODED_1.json"));
    ASSERT_NE(model, nullptr) << qPrintable(reader.GetError());
    EXPECT_EQ(model->GetIdentity().kind, ModelIdentity::Kind::modelCode);
    EXPECT_EQ(model->GetIdentity().codeRegister, 5);
    EXPECT_EQ(model->GetIdentity().code, 42);
    // With a model code in register 5, the parameter keeps register 0, which the "registers"
    // identity refused above.
    EXPECT_EQ(model->GetGroups().at(0).parameters.at(0).registerAddress, 0);
    QDir(userModels()).removeRecursively();
}
