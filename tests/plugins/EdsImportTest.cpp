/*
 * Turns CANopen electronic data sheets into drive model files and checks the result on two levels.
 * The EdsImport tests call CEdsImport::ToModelFile in process and read its bytes back through
 * CModelFileReader, so what they compare is the parsed CDriveModel and not the text of the file. A
 * failed import gives empty bytes and leaves its reason in the importer's error and position,
 * while things left out or held back become notes. The EdsImportCommand tests run the command line
 * tool instead, which writes into the user's models folder, and then read a simulated drive of the
 * imported model over Modbus. That folder is shared by these tests, so a file left there by one is
 * seen by the next.
 */
#include "link/ModbusClient.h"
#include "model/DriveModel.h"
#include "model/EdsImport.h"
#include "model/ModelFileReader.h"
#include "support/CliRunner.h"
#include "support/TestEnvironment.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The data sheet of a small CiA 402 drive written for the tests: 1000 and
// 1018 of the communication profile, manufacturer objects 2000 (UNSIGNED16),
// 2001 (INTEGER16), a VISIBLE_STRING 2002, a REAL32 2003 and the array 2100
// of INTEGER32, then 6040, 6041, 6060 (INTEGER8) and 60FF (INTEGER32).
namespace {
QString smallDrive()
{
    return TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/eds/small-drive.eds");
}

// EXPECT is used here and in the helpers below because GoogleTest's ASSERT macros return without a
// value and so fit void functions only. A sheet that can't be opened therefore marks the test as
// failed and goes on with empty bytes.
QByteArray smallDriveBytes()
{
    QFile file(smallDrive());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Takes rules the grammar accepts; an empty text gives the default rule. Rules meant to be refused
// are tested with EdsMapRule::Parse directly, as this helper fails the test on them.
EdsMapRule ruleOf(const QString &text)
{
    EdsMapRule rule;
    QString error;
    EXPECT_TRUE(EdsMapRule::Parse(text, rule, error)) << qPrintable(error);
    return rule;
}

// The importer belongs to the caller, so its notes and error can still be asked for after the
// model is returned. Each import goes through CModelFileReader as well, so a file the reader
// refuses fails the test even when the importer was content. The result can be null, hence the
// ASSERT_NE before each use.
std::unique_ptr<CDriveModel> import(const QByteArray &eds, const QString &rule, CEdsImport &importer)
{
    const QByteArray file = importer.ToModelFile(eds, QStringLiteral("SD-402"), QStringLiteral("1.2"), ruleOf(rule));
    EXPECT_FALSE(file.isEmpty()) << qPrintable(importer.Describe(QStringLiteral("drive.eds")));
    CModelFileReader reader;
    std::unique_ptr<CDriveModel> model = reader.Parse(file);
    EXPECT_NE(model, nullptr) << qPrintable(reader.GetError());
    return model;
}

// "CODE@REGISTER" of every value, group by group.
QStringList layoutOf(const CDriveModel &model)
{
    // The order of groups and values is kept, so comparing this list checks the order of the model
    // along with its registers.
    QStringList values;
    for (const ParameterGroupInfo &group : model.GetGroups()) {
        for (const ParameterInfo &parameter : group.parameters)
            values.append(parameter.code + u'@' + QString::number(parameter.registerAddress));
    }
    return values;
}

// The pointer leads into the model and is good only as long as that model lives. An unknown code
// gives null.
const ParameterInfo *find(const CDriveModel &model, const QString &code)
{
    for (const ParameterGroupInfo &group : model.GetGroups()) {
        for (const ParameterInfo &parameter : group.parameters) {
            if (parameter.code == code)
                return &parameter;
        }
    }
    return nullptr;
}

// A data sheet of one section [2000] with the given keys.
QByteArray oneObject(const QByteArray &keys)
{
    return "[FileInfo]\nFileName=x.eds\n\n[2000]\nParameterName=Gain\nObjectType=0x7\n" + keys;
}
} // namespace

// Follows one import from the sheet to the model: groups, registers, then type, access and limits
// value by value, and last the notes on what was left out.
TEST(EdsImport, TheSmallDriveBecomesValuesOfItsTypesAccessAndLimits)
{
    CEdsImport importer;
    const std::unique_ptr<CDriveModel> model = import(smallDriveBytes(), QStringLiteral("start=1000,step=2"), importer);
    ASSERT_NE(model, nullptr);
    QStringList groups;
    for (const ParameterGroupInfo &group : model->GetGroups())
        groups.append(group.name.en);
    EXPECT_EQ(groups,
              (QStringList{QStringLiteral("2000-20FF"), QStringLiteral("2100-21FF"), QStringLiteral("6000-60FF")}));
    // With a step of 2 a value's register depends on its place alone and not on its width: the
    // first is at 1000 and the ninth, 60FF, at 1000 + 8 * 2 = 1016. Objects left out take no
    // place, so 2100sub0 follows 2001 directly.
    EXPECT_EQ(layoutOf(*model).join(u' '),
              QStringLiteral("2000@1000 2001@1002 2100sub0@1004 2100sub1@1006 2100sub2@1008 6040@1010 6041@1012 "
                             "6060@1014 60FF@1016"));
    // Values of 8 bits are widened to a 16-bit register but keep their own range: 6060 is an
    // INTEGER8 and comes back as s16 with limits -3 to 10, and 2100sub0 is a u16 that ends at 255.
    const struct
    {
        const char *code;
        ValueWidth width;
        bool readOnly;
        // The lowest 32-bit value is written as -0x7FFFFFFF - 1 in the rows below, since
        // 0x80000000 doesn't fit an int and its negation would be unsigned.
        int minimum, maximum, defaultValue;
    } values[] = {
        {"2000", ValueWidth::u16, false, 1, 1000, 120},
        {"2001", ValueWidth::s16, false, -500, 500, -20},
        {"2100sub0", ValueWidth::u16, true, 0, 255, 2},
        {"2100sub1", ValueWidth::s32, false, -0x7FFFFFFF - 1, 0x7FFFFFFF, -100000},
        {"6040", ValueWidth::u16, false, 0, 65535, 0},
        {"6041", ValueWidth::u16, true, 0, 65535, 0},
        {"6060", ValueWidth::s16, false, -3, 10, 3},
        {"60FF", ValueWidth::s32, false, -0x7FFFFFFF - 1, 0x7FFFFFFF, 0},
    };
    for (const auto &v : values) {
        SCOPED_TRACE(v.code);
        const ParameterInfo *parameter = find(*model, QString::fromLatin1(v.code));
        // Ends the test on a missing code, before the pointer is used. It also covers the lookup
        // of 6040 after the loop, which has no check of its own.
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->Width(), v.width);
        EXPECT_EQ(parameter->readOnly, v.readOnly);
        EXPECT_EQ(parameter->minimum, v.minimum);
        EXPECT_EQ(parameter->maximum, v.maximum);
        EXPECT_EQ(parameter->defaultValue, v.defaultValue);
    }
    EXPECT_EQ(find(*model, QStringLiteral("6040"))->name.en, QStringLiteral("Controlword"));
    // The string and the REAL32 are left out with their lines, the
    // communication profile as a whole.
    EXPECT_EQ(importer.DescribeNotes(QStringLiteral("drive.eds")),
              (QStringList{QStringLiteral("drive.eds:82: 2002 \"Serial number\" is left out: VISIBLE_STRING is no "
                                          "whole number of 16 or 32 bits"),
                           QStringLiteral("drive.eds:90: 2003 \"Motor constant\" is left out: REAL32 is no whole "
                                          "number of 16 or 32 bits"),
                           QStringLiteral("drive.eds: 4 objects below 0x2000 (the communication profile) are left "
                                          "out; the rule \"from=0x1000\" takes them")}));
}

// With a step of 1 each value follows the one before, a 32-bit value taking
// two registers; the group rule makes one group per object or wider ranges.
TEST(EdsImport, TheRuleSetsRegistersGroupsAndTheNodeId)
{
    // The empty rule shows the defaults: registers from 16 on, a step of 1 and groups of 0x100
    // indices. There 2100sub1 takes 19 and 20 as a 32-bit value, so 2100sub2 starts at 21 and 6040
    // at 23. With a step of 4 the width no longer shows, as two registers fit into each step.
    // Numbers in a rule may be hexadecimal, so start=0x100 begins at 256.
    const struct
    {
        const char *rule;
        const char *layout;
        const char *groups;
    } cases[] = {
        {"", "2000@16 2001@17 2100sub0@18 2100sub1@19 2100sub2@21 6040@23 6041@24 6060@25 60FF@26",
         "2000-20FF|2100-21FF|6000-60FF"},
        {"start=100, group=object",
         "2000@100 2001@101 2100sub0@102 2100sub1@103 2100sub2@105 6040@107 6041@108 "
         "6060@109 60FF@110",
         "2000 Current loop gain|2001 Brake delay|2100 Position limits|6040 Controlword|6041 Statusword|6060 Modes "
         "of operation|60FF Target velocity"},
        {"start=0x100,step=4,group=0x1000",
         "2000@256 2001@260 2100sub0@264 2100sub1@268 2100sub2@272 6040@276 "
         "6041@280 6060@284 60FF@288",
         "2000-2FFF|6000-6FFF"},
        {"from=0x1000,step=2,node=5",
         "1000@16 1018sub0@18 1018sub1@20 2000@22 2001@24 2100sub0@26 2100sub1@28 "
         "2100sub2@30 6040@32 6041@34 6060@36 60FF@38",
         "1000-10FF|2000-20FF|2100-21FF|6000-60FF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        CEdsImport importer;
        const std::unique_ptr<CDriveModel> model = import(smallDriveBytes(), QString::fromLatin1(c.rule), importer);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(layoutOf(*model).join(u' '), QString::fromLatin1(c.layout));
        QStringList groups;
        // Group names hold spaces, as in "2000 Current loop gain", so they are joined with a bar
        // and not with a space like the layout.
        for (const ParameterGroupInfo &group : model->GetGroups())
            groups.append(group.name.en);
        EXPECT_EQ(groups.join(u'|'), QString::fromLatin1(c.groups));
    }
}

// Numbers as CiA 306 writes them; $NODEID is the rule's node.
TEST(EdsImport, NumbersAreDecimalHexOctalOrNodeSums)
{
    // A leading zero makes a number octal, so 010 is 8. With node=5 the sum $NODEID+0x180 is
    // 0x185, the node may stand on either side of the plus, and neither its letters nor those of
    // the 0x prefix depend on case. Blanks around a number don't count.
    const struct
    {
        const char *text;
        int value;
    } cases[] = {{"25", 25},
                 {"-25", -25},
                 {"0x1F", 31},
                 {"0X1f", 31},
                 {"010", 8},
                 {"0", 0},
                 {"$NODEID+0x180", 0x185},
                 {"0x200+$NODEID", 0x205},
                 {"$nodeid", 5},
                 {" 7 ", 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        CEdsImport importer;
        // The data type is INTEGER32, wide enough for the negative number and the node sums alike,
        // so no row can fail on the range of its type. The number is checked by way of the default
        // value it becomes.
        const std::unique_ptr<CDriveModel> model =
            import(oneObject("DataType=0x0004\nAccessType=rw\nDefaultValue=" + QByteArray(c.text) + "\n"),
                   QStringLiteral("node=5"), importer);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->GetGroups().at(0).parameters.at(0).defaultValue, c.value);
    }
}

// An unsigned 32-bit value keeps to what a model holds, with a note where
// the data sheet asks for more; a value without a default takes 0, or its
// low limit above 0.
TEST(EdsImport, LimitsBeyondAModelAreHeldAndAMissingDefaultIsFound)
{
    CEdsImport importer;
    std::unique_ptr<CDriveModel> model = import(oneObject("DataType=0x0007\nAccessType=rw\nHighLimit=0xFFFFFFFF\n"), {},
                                                importer);
    ASSERT_NE(model, nullptr);
    // This refers into the first model and dangles once model is assigned again below, so its
    // checks have to stay above that line.
    const ParameterInfo &wide = model->GetGroups().at(0).parameters.at(0);
    EXPECT_EQ(wide.Width(), ValueWidth::u32);
    EXPECT_EQ(wide.maximum, 0x7FFFFFFF);
    EXPECT_EQ(wide.RegisterCount(), 2);
    EXPECT_EQ(importer.DescribeNotes(QStringLiteral("x.eds")),
              QStringList{QStringLiteral("x.eds:4: 2000: HighLimit 4294967295 is held at 2147483647, the most a "
                                         "model holds")});
    // UNSIGNED8 with a low limit of 10 and no default: 0 would lie below the range, so 10 is
    // taken. An AccessType of const makes the value read-only.
    model = import(oneObject("DataType=0x0005\nAccessType=const\nLowLimit=10\n"), {}, importer);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetGroups().at(0).parameters.at(0).defaultValue, 10);
    EXPECT_TRUE(model->GetGroups().at(0).parameters.at(0).readOnly);
    // The importer is the one that noted the held limit before, so an empty list shows that notes
    // of an earlier import don't carry over.
    EXPECT_TRUE(importer.GetNotes().isEmpty());
}

namespace {
// count UNSIGNED16 objects from 0x2000 on.
QByteArray manyObjects(int count)
{
    QByteArray eds;
    for (int i = 0; i < count; ++i)
        eds += "[" + QByteArray::number(0x2000 + i / 256, 16) + "sub" + QByteArray::number(i % 256, 16)
               + "]\nParameterName=Value " + QByteArray::number(i) + "\nDataType=6\nAccessType=rw\n";
    return eds;
}
} // namespace

// Many objects take registers up to 65535 and no further, and a model file
// stays within what the catalogue reads.
TEST(EdsImport, ManyObjectsStayWithinTheRegistersAndTheModelFilesSize)
{
    CEdsImport importer;
    // The start is chosen so that the last value just fits: 60536 + 4999 = 65535.
    const std::unique_ptr<CDriveModel> model = import(manyObjects(5000), QStringLiteral("start=60536"), importer);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetParameterCount(), 5000);
    EXPECT_EQ(model->GetGroups().last().parameters.last().registerAddress, 65535);

    EXPECT_TRUE(importer
                    .ToModelFile(manyObjects(5001), QStringLiteral("M"), QStringLiteral("1"),
                                 ruleOf(QStringLiteral("start=60536")))
                    .isEmpty());
    EXPECT_EQ(importer.GetError(), QStringLiteral("2013sub88 would take register 65536, past 65535"));
    EXPECT_EQ(importer.GetPosition().line, 5000 * 4 + 1);

    // The registers have room here, as the last would be 16 + 29999 * 2 = 60014, so the size of
    // the file is the limit that is met.
    EXPECT_TRUE(
        importer
            .ToModelFile(manyObjects(30000), QStringLiteral("M"), QStringLiteral("1"), ruleOf(QStringLiteral("step=2")))
            .isEmpty());
    EXPECT_TRUE(importer.GetError().endsWith(QStringLiteral("more than the 4194304 a model file may have")))
        << qPrintable(importer.GetError());
}

// A data sheet that is not UTF-8 is read as Latin-1, as older tools write it.
TEST(EdsImport, ALatin1SheetKeepsItsNames)
{
    CEdsImport importer;
    // A lone byte B5 is no valid UTF-8, which is what brings on the reading as Latin-1, where it
    // is the micro sign. The escape ends before the s because s is no hexadecimal digit.
    const std::unique_ptr<CDriveModel> model =
        import("[2000]\nParameterName=Drehmoment \xB5s\nDataType=6\nAccessType=rw\n", {}, importer);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetGroups().at(0).parameters.at(0).name.en, QStringLiteral("Drehmoment µs"));
}

// Each fault of the data sheet names its line and column, and gives no file.
TEST(EdsImport, EachFaultNamesTheSheetsLineAndColumn)
{
    const QByteArray ok = "DataType=0x0002\nAccessType=rw\n";
    const QByteArray longName(300, 'n');
    const struct
    {
        const char *name;
        // A QByteArray and not a C string, as one row holds a NUL byte. That row gives the length
        // 11 itself, since a length found by searching for the NUL would drop the very byte under
        // test.
        QByteArray eds;
        const char *rule;
        // Both count from 1. A bad value is named where the value begins, so HighLimit=200 gives
        // column 11, just behind the equals sign. A missing key has no place of its own and is
        // named at its section's line, column 1. When nothing at all could be imported there is no
        // place to name, and both are 0.
        int line, column;
        const char *fault;
    } cases[] = {
        {"no ParameterName", "[2000]\nDataType=6\nAccessType=rw\n", "", 1, 1, "needs a ParameterName"},
        {"blank ParameterName", "[2000]\nParameterName=  \nDataType=6\nAccessType=rw\n", "", 2, 15,
         "needs a ParameterName"},
        {"no DataType", oneObject("AccessType=rw\n"), "", 4, 1, "has no DataType"},
        {"no AccessType", oneObject("DataType=6\n"), "", 4, 1, "has no AccessType"},
        {"bad AccessType", oneObject("DataType=6\nAccessType=read\n"), "", 8, 12, "no AccessType"},
        {"bad DataType", oneObject("DataType=six\nAccessType=rw\n"), "", 7, 10, "no data type number"},
        {"bad ObjectType", "[2000]\nParameterName=G\nObjectType=0x3\n", "", 3, 12, "no ObjectType"},
        {"limit outside the type", oneObject(ok + "HighLimit=200\n"), "", 9, 11,
         "HighLimit of 2000 lies outside its data type (-128 to 127)"},
        {"low above high", oneObject(ok + "LowLimit=10\nHighLimit=5\n"), "", 9, 10, "lies above its HighLimit"},
        {"default outside", oneObject(ok + "LowLimit=1\nDefaultValue=0\n"), "", 10, 14,
         "DefaultValue of 2000 lies outside"},
        {"no number", oneObject(ok + "DefaultValue=0x\n"), "", 9, 14, "\"0x\" is no whole number"},
        {"default beyond a model", oneObject("DataType=7\nAccessType=rw\nDefaultValue=0x80000000\n"), "", 9, 14,
         "DefaultValue 2147483648 of 2000 lies above 2147483647"},
        {"section twice", oneObject(ok) + "[2000]\nParameterName=Again\n", "", 9, 1,
         "section [2000] appears twice; the first is on line 4"},
        {"key twice", oneObject(ok + "DataType=5\n"), "", 9, 1, "\"DataType\" appears twice in [2000]"},
        {"no key", oneObject(ok + "LowLimit\n"), "", 9, 1, "neither a [section], a KEY=VALUE pair"},
        {"section not closed", "[2000\nParameterName=G\n", "", 1, 1, "neither a [section]"},
        {"indented line", oneObject(ok + "  HighLimit=5\n"), "", 9, 1, "indented"},
        {"key before a section", "ParameterName=G\n[2000]\n", "", 1, 1, "before the first [section]"},
        {"line too long", "[2000]\nParameterName=" + longName + "\n", "", 2, 200, "longer than the"},
        {"NUL byte", oneObject(QByteArray("DataType=6\0", 11) + "\n"), "", 7, 11, "NUL byte"},
        {"register taken by the identity", oneObject(ok), "start=4", 4, 1,
         "\"register\" of 2000 must lie between 16 and 65535"},
        {"past 65535", oneObject("DataType=7\nAccessType=rw\n"), "start=65535", 4, 1,
         "2000 would take register 65536, past 65535"},
        {"nothing to import", "[FileInfo]\nFileName=x\n", "", 0, 0, "no object of the data sheet became a value"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CEdsImport importer;
        // The importer is new for each row, so an error or position can't come from the row
        // before.
        EXPECT_TRUE(
            importer.ToModelFile(c.eds, QStringLiteral("M"), QStringLiteral("1"), ruleOf(QString::fromLatin1(c.rule)))
                .isEmpty());
        // The fault is a part of the message, not the whole of it, so the wording around it may
        // change without touching the table.
        EXPECT_TRUE(importer.GetError().contains(QString::fromUtf8(c.fault))) << qPrintable(importer.GetError());
        EXPECT_EQ(importer.GetPosition().line, c.line) << qPrintable(importer.GetError());
        EXPECT_EQ(importer.GetPosition().column, c.column) << qPrintable(importer.GetError());
    }
}

// Shows first what a rule with a table may hold, then a list of rules that must be refused with an
// error text.
TEST(EdsImport, ARuleThatBreaksTheGrammarIsRefused)
{
    // A table's path takes the rest of the rule, commas and all.
    const EdsMapRule table = ruleOf(QStringLiteral("group=object, node=3, table=/tmp/a, b.csv"));
    EXPECT_EQ(table.table, QStringLiteral("/tmp/a, b.csv"));
    // group=object is held as a span of one index, so each object gets a group of its own.
    EXPECT_EQ(table.groupSpan, 1);
    EXPECT_EQ(table.nodeId, 3);
    // A start and a table exclude each other, as both say where registers go, while group and node
    // went together with a table above. The others are an unknown key, a step of 0 that would put
    // values on the same register, numbers out of range, a key without a value, an empty path and
    // an empty group span.
    for (const char *text : {"start=1000,table=map.csv", "colour=red", "step=0", "node=200", "start=70000", "start",
                             "table=", "group=0"}) {
        SCOPED_TRACE(text);
        EdsMapRule rule;
        QString error;
        EXPECT_FALSE(EdsMapRule::Parse(QString::fromLatin1(text), rule, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

namespace {
// Writes register tables to one path in a folder of its own. The folder is deleted along with the
// fixture, so the fixture has to outlive the imports that read from it.
struct TableFixture
{
    QString write(const QByteArray &bytes)
    {
        // The name is the same on every call, so a new table replaces the one before, and a path
        // from an earlier call then leads to the new content.
        const QString path = folder.filePath(QStringLiteral("map.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is closed as the function returns, so the bytes are on disk before the caller
        // gets to use the path.
        file.write(bytes);
        return path;
    }
    QTemporaryDir folder;
};
} // namespace

// A register table maps the objects it names, in any order; the others are
// left out, and the table's faults name its own line.
TEST(EdsImport, ARegisterTableMapsTheObjectsItNames)
{
    TableFixture table;
    // The header decides what a column means, so subindex may come first. The rows are out of
    // order on purpose: the model still lists 2100 before 6040 and 60FF.
    const QString path = table.write("subindex,index,register\n0,0x6040,300\n0,0x60FF,310\n1,0x2100,40\n");
    CEdsImport importer;
    const std::unique_ptr<CDriveModel> model = import(smallDriveBytes(), QStringLiteral("table=") + path, importer);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(layoutOf(*model).join(u' '), QStringLiteral("2100sub1@40 6040@300 60FF@310"));

    const struct
    {
        const char *name;
        QByteArray table;
        int line, column;
        const char *fault;
    } cases[] = {
        {"no such object", "index,subindex,register\n0x6040,0,300\n0x6050,0,301\n0x6051,0,302\n0x6052,0,303\n", 3, 10,
         "no object 0x6050 sub 0"},
        {"register taken", "index,subindex,register\n0x6040,0,300\n0x6041,0,300\n", 3, 10,
         "register 300 of 6041 is taken"},
        {"32-bit pair overlaps", "index,register\n0x60FF,300\n0x6040,301\n", 2, 8, "register 301 of 60FF is taken"},
        {"row twice", "index,register\n0x6040,300\n0x6040,302\n", 3, 1, "appears twice; the first is on line 2"},
        {"bad number", "index,register\n0x6040,x\n", 2, 8, "the register needs a whole number"},
        {"bad header", "index,address\n", 1, 7, "the header of a register table"},
        {"register past 65535", "index,register\n0x60FF,65535\n", 2, 8, "must lie between 16 and 65535"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString tablePath = table.write(c.table);
        CEdsImport failing;
        EXPECT_TRUE(failing
                        .ToModelFile(smallDriveBytes(), QStringLiteral("M"), QStringLiteral("1"),
                                     ruleOf(QStringLiteral("table=") + tablePath))
                        .isEmpty());
        // Describe is handed the name of the sheet, yet the text must start with the path of the
        // table, as that is the file the line and column belong to.
        EXPECT_TRUE(failing.Describe(QStringLiteral("drive.eds"))
                        .startsWith(QStringLiteral("%1:%2:%3: ").arg(tablePath).arg(c.line).arg(c.column)))
            << qPrintable(failing.Describe(QStringLiteral("drive.eds")));
        EXPECT_TRUE(failing.GetError().contains(QString::fromUtf8(c.fault))) << qPrintable(failing.GetError());
    }
}

// The fuzzer starts from these sheets; each must read as its name says.
TEST(EdsImport, FuzzSeedsReadAsTheirNamesSay)
{
    const QDir seeds(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/fuzz/eds"));
    const QStringList names = seeds.entryList(QDir::Files);
    // Without this check an empty or misplaced folder would let the test pass with nothing read.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        CEdsImport importer;
        // Compares two truths, so it fails both ways: when a seed named ok- gives no file and when
        // another one does give a file.
        EXPECT_EQ(
            !importer.ToModelFile(file.readAll(), QStringLiteral("M"), QStringLiteral("1"), EdsMapRule()).isEmpty(),
            name.startsWith(QStringLiteral("ok-")))
            << qPrintable(name) << ": " << qPrintable(importer.GetError());
    }
}

namespace {
QString userModels()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/models");
}

// The model name and version decide the file name SD-402_1.2.json that the tests look for. An
// empty rule leaves --map out altogether instead of passing it an empty text.
QStringList importArgs(const QString &file, const QString &rule)
{
    QStringList args = {QStringLiteral("model"),      QStringLiteral("import"), file,
                        QStringLiteral("--to-model"), QStringLiteral("SD-402"), QStringLiteral("--to-version"),
                        QStringLiteral("1.2")};
    if (!rule.isEmpty())
        args += {QStringLiteral("--map"), rule};
    return args;
}
} // namespace

// The tool imports the data sheet into the user's folder, lists the model,
// and the drive link reads a drive of it from the simulator serving it:
// signed and 32-bit values come back as the simulator holds them.
TEST(EdsImportCommand, TheImportedModelIsListedAndReadBackFromTheSimulator)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Checked before the first import, since the test writes into this folder and deletes a file
    // from it at the end.
    ASSERT_TRUE(userModels().startsWith(qEnvironmentVariable("XDG_DATA_HOME") + u'/'));
    const CliResult imported = runCli(importArgs(smallDrive(), QStringLiteral("start=1000,step=2")));
    ASSERT_EQ(imported.exitCode, 0) << imported.err.constData();
    const QString file = userModels() + QStringLiteral("/SD-402_1.2.json");
    const QStringList report = imported.outText().split(u'\n', Qt::SkipEmptyParts);
    // One line for the model and three for the notes: two objects whose type doesn't fit and the
    // communication profile as a whole.
    ASSERT_EQ(report.size(), 4) << qPrintable(imported.outText());
    EXPECT_EQ(report[0], QStringLiteral("SD-402 1.2\t") + file);
    EXPECT_TRUE(report[1].startsWith(smallDrive() + QStringLiteral(":82: 2002 \"Serial number\" is left out")));
    EXPECT_TRUE(runCli({QStringLiteral("model"), QStringLiteral("list")})
                    .outText()
                    .contains(QStringLiteral("SD-402 1.2\tuser\t") + file + u'\n'));
    EXPECT_EQ(runCli({QStringLiteral("model"), QStringLiteral("check"), file}).outText(),
              QStringLiteral("SD-402 1.2\tgroups 3\tparameters 9\n"));

    const QString project = folder.filePath(QStringLiteral("line.vmproj"));
    ASSERT_EQ(runCli({QStringLiteral("new"), project, QStringLiteral("--name"), QStringLiteral("Line"),
                      QStringLiteral("--drive"), QStringLiteral("Axis"), QStringLiteral("--model"),
                      QStringLiteral("SD-402"), QStringLiteral("--version"), QStringLiteral("1.2")})
                  .exitCode,
              0);
    // The simulator loads the model file the tool has just written, so tool and simulator work
    // from the same registers.
    DriveSimulator sim({QStringLiteral("--models"), userModels(), QStringLiteral("--model"), QStringLiteral("SD-402"),
                        QStringLiteral("--version"), QStringLiteral("1.2")});
    ASSERT_TRUE(sim.Serving());
    {
        // The client lives in a block of its own and is gone before the tool opens its link to the
        // same simulator.
        ModbusClient client = ModbusClient::Tcp(sim.Port(), 1);
        ASSERT_TRUE(client.IsConnected());
        EXPECT_EQ(client.Write(1002, quint16(-7)), 0);          // 2001, INTEGER16
        // A 32-bit value goes out high word first: -100000 is 0xFFFE7960, so 0xFFFE goes to 1006
        // and 0x7960 to 1007. In the same way 70000 is 0x00011170. The single writes around it
        // send the 16-bit two's complement, -7 as 0xFFF9.
        EXPECT_EQ(client.WriteMany(1006, {0xFFFE, 0x7960}), 0); // 2100sub1, INTEGER32: -100000
        EXPECT_EQ(client.WriteMany(1016, {0x0001, 0x1170}), 0); // 60FF: 70000
        EXPECT_EQ(client.Write(1014, quint16(-2)), 0);          // 6060, INTEGER8
    }
    const QStringList link = {QStringLiteral("--drive"),   QStringLiteral("Axis"),   QStringLiteral("--host"),
                              QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(sim.Port())};
    const CliResult read = runCli(QStringList{QStringLiteral("drive"), QStringLiteral("read"), project} + link);
    ASSERT_EQ(read.exitCode, 0) << read.err.constData();
    QStringList values;
    // The read put the values into the project, so they are taken from its text form. The fields
    // count from 0: the fourth holds the code and the sixth the value.
    for (const QString &line : runCli({QStringLiteral("textconv"), project}).outText().split(u'\n', Qt::SkipEmptyParts))
        values.append(line.section(u'\t', 3, 3) + u'=' + line.section(u'\t', 5, 5));
    // Values that weren't written show what the simulator started with, such as 2000 with its
    // default of 120. The signs of -7 and -2 survive the way through unsigned registers.
    EXPECT_EQ(values.join(u' '), QStringLiteral("2000=120 2001=-7 2100sub0=2 2100sub1=-100000 2100sub2=100000 "
                                                "6040=0 6041=0 6060=-2 60FF=70000"));
    EXPECT_EQ(runCli(QStringList{QStringLiteral("drive"), QStringLiteral("compare"), project} + link).exitCode, 0);
    // The next test expects that no such file exists in the shared folder.
    QFile::remove(file);
}

// A faulty sheet is named by line and column and writes nothing; a sheet
// too large is refused before it is read; a bad rule is named too.
TEST(EdsImportCommand, FaultsNameTheirPlaceAndWriteNothing)
{
    QTemporaryDir folder;
    const QString eds = folder.filePath(QStringLiteral("bad.eds"));
    QFile file(eds);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(oneObject("DataType=0x0002\nAccessType=rw\nHighLimit=300\n"));
    file.close();
    const CliResult imported = runCli(importArgs(eds, {}));
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_TRUE(imported.errText().startsWith(eds + QStringLiteral(":9:11: HighLimit of 2000 lies outside")))
        << imported.err.constData();
    EXPECT_TRUE(imported.errText().contains(QStringLiteral("nothing was written")));
    EXPECT_FALSE(QFile::exists(userModels() + QStringLiteral("/SD-402_1.2.json")));

    const QString huge = folder.filePath(QStringLiteral("huge.eds"));
    QFile hugeFile(huge);
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
    // One byte more than the reader takes, so this is the smallest file that must be refused. The
    // message has no line or column, as nothing was parsed.
    hugeFile.write(QByteArray(CModelFileReader::kMaxFileBytes + 1, ';'));
    hugeFile.close();
    const CliResult tooLarge = runCli(importArgs(huge, {}));
    EXPECT_EQ(tooLarge.exitCode, 1);
    EXPECT_TRUE(tooLarge.errText().startsWith(huge + QStringLiteral(": no regular file, or larger than 4194304")))
        << tooLarge.err.constData();

    const CliResult badRule = runCli(importArgs(smallDrive(), QStringLiteral("start=1,colour=red")));
    EXPECT_EQ(badRule.exitCode, 1);
    EXPECT_TRUE(badRule.errText().contains(QStringLiteral("the register rule \"start=1,colour=red\"")))
        << badRule.err.constData();
    // A parameter list needs no rule for registers, so --map is refused with it even though the
    // list itself is a good one.
    const CliResult ruleForAList = runCli(
        importArgs(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/fuzz/parameter_list/ok-template.csv"),
                   QStringLiteral("start=100")));
    EXPECT_EQ(ruleForAList.exitCode, 1);
    EXPECT_TRUE(ruleForAList.errText().contains(QStringLiteral("for a device description (.eds) only")))
        << ruleForAList.err.constData();
    // Looks once more after the last run, so it covers the three refusals since the check above.
    EXPECT_FALSE(QFile::exists(userModels() + QStringLiteral("/SD-402_1.2.json")));
}
