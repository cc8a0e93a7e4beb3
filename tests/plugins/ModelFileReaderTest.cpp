/*
 * Feeds model files to CModelFileReader, as bytes through Parse() or as paths through Read(), and
 * checks either the CDriveModel that comes back or the null result with its error text and
 * position. The bytes come from the shipped models, from the fuzzer's seeds or from JSON built in
 * the test. Some tests carry the parameters on into CRegisterMap, DriveRegisters and
 * CDriveTransfer, to see that what the file says decides how values are laid out in registers and
 * which of them may be written.
 */
#include "link/DriveTransfer.h"
#include "model/DriveModel.h"
#include "model/ModelFileReader.h"
#include "model/RegisterMap.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {
// A file that cannot be opened gives empty bytes, so a caller can test isEmpty() first and tell a
// missing file from a fault in the reader.
QByteArray shippedModel(const QString &name)
{
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/plugins/velmora-core/models/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The catalogue reads with one reader per file, but nothing in the reader
// ties it to one file: what it remembers of a file must not reach the next.
TEST(ModelFileReader, AReaderUsedAgainReadsEachFileAsIfItWereTheFirst)
{
    const QByteArray first = shippedModel(QStringLiteral("K240_1.6.json"));
    const QByteArray second = shippedModel(QStringLiteral("K240_1.5.json"));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    CModelFileReader reader;
    // The same file twice in a row would fail if codes or registers of the first pass were still
    // held as taken. The broken "{" comes before a good file, so an error left standing would show
    // in the last pass.
    for (const QByteArray &bytes : {first, first, second, QByteArray("{"), first}) {
        const std::unique_ptr<CDriveModel> model = reader.Parse(bytes);
        const bool damaged = bytes == "{";
        EXPECT_EQ(model == nullptr, damaged) << reader.GetError().toStdString();
        EXPECT_EQ(reader.GetError().isEmpty(), !damaged);
    }
}

// The fuzzer starts from these files; one that no longer reads as its name
// says would send it down the wrong paths without anyone noticing.
TEST(ModelFileReader, FuzzSeedsReadAsTheirNamesSay)
{
    const QDir seeds(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/fuzz/model_file"));
    const QStringList names = seeds.entryList(QDir::Files);
    // Without this an empty or missing folder would pass, as the loop would have nothing to check.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        CModelFileReader reader;
        // The prefix decides both ways: a seed named "ok-" must give a model, and a seed with
        // another name must be refused.
        EXPECT_EQ(reader.Parse(file.readAll()) != nullptr, name.startsWith(QStringLiteral("ok-")))
            << name.toStdString() << ": " << reader.GetError().toStdString();
    }
}

// A model file that is no regular file is refused before it is opened, and a
// file is read only up to the limit.
TEST(ModelFileReader, WhatIsNoRegularFileOrTooLargeIsRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fifo = folder.filePath(QStringLiteral("fifo.json"));
    // Opening a fifo for reading waits until someone writes to it. A reader that opened first and
    // checked later would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = folder.filePath(QStringLiteral("zero.json"));
    // The link leads to a device that never ends and whose reported size is no guide, so the check
    // has to follow the link and look at the kind of file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString large = folder.filePath(QStringLiteral("large.json"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Spaces after the closing brace are valid JSON, so the size alone is the reason to refuse
    // this file: the padding fills the limit by itself and the model's own bytes take it over.
    file.write(shippedModel(QStringLiteral("K240_1.6.json")) + QByteArray(CModelFileReader::kMaxFileBytes, ' '));
    // Closing writes out what is still buffered, so the reader finds the file at its full size.
    file.close();
    const struct
    {
        QString path;
        const char *reason;
    } cases[] = {
        {fifo, "not a regular file"},
        {zero, "not a regular file"},
        {large, "larger than 4194304 bytes"},
    };
    for (const auto &c : cases) {
        CModelFileReader reader;
        EXPECT_EQ(reader.Read(c.path), nullptr) << qPrintable(c.path);
        EXPECT_TRUE(reader.GetError().contains(QString::fromUtf8(c.reason))) << qPrintable(reader.GetError());
    }
}

namespace {
QByteArray fuzzSeed(const QString &name)
{
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/fuzz/model_file/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks only in the first group, and the index must be within it. The reference leads into the
// model, so the model has to stay alive as long as it is used.
const ParameterInfo &parameterAt(const CDriveModel &model, int index)
{
    return model.GetGroups().at(0).parameters.at(index);
}
} // namespace

// Format 2: how the drive identifies itself, the link's limits, and each
// value's width, word order, register type, write access and choices.
TEST(ModelFileReader, AFormat2FileGivesTheIdentityTheLinkLimitsAndEachValuesLayout)
{
    CModelFileReader reader;
    const std::unique_ptr<CDriveModel> model = reader.Parse(fuzzSeed(QStringLiteral("ok-format2")));
    ASSERT_NE(model, nullptr) << qPrintable(reader.GetError());
    EXPECT_EQ(model->GetIdentity().kind, ModelIdentity::Kind::deviceId);
    EXPECT_EQ(model->GetIdentity().modelObject, 1);
    EXPECT_EQ(model->GetIdentity().versionObject, 2);
    EXPECT_EQ(model->GetLinkLimits().maxRegisters, 60);
    EXPECT_EQ(model->GetLinkLimits().pauseMs, 20);
    // A range is its first and last register, both given: 40 to 49.
    EXPECT_EQ(model->GetLinkLimits().neverRead, (QList<std::pair<int, int>>{{40, 49}}));

    // One row for each of the first five parameters, in file order. The register count follows
    // from the width, one for 16 bits and two for 32; the fifth is an input register and therefore
    // also expected to be read-only.
    const struct
    {
        ValueWidth width;
        int registers;
        bool lowWordFirst, input, readOnly;
    } expected[] = {
        {ValueWidth::s16, 1, false, false, false}, {ValueWidth::s32, 2, true, false, false},
        {ValueWidth::u16, 1, false, false, false}, {ValueWidth::u32, 2, false, false, true},
        {ValueWidth::u16, 1, false, true, true},
    };
    for (int i = 0; i < 5; ++i) {
        const ParameterInfo &parameter = parameterAt(*model, i);
        SCOPED_TRACE(qPrintable(parameter.code));
        EXPECT_EQ(parameter.Width(), expected[i].width);
        EXPECT_EQ(parameter.RegisterCount(), expected[i].registers);
        EXPECT_EQ(parameter.lowWordFirst, expected[i].lowWordFirst);
        EXPECT_EQ(parameter.inputRegister, expected[i].input);
        EXPECT_EQ(parameter.readOnly, expected[i].readOnly);
    }
    const ParameterInfo &torque = parameterAt(*model, 5);
    EXPECT_EQ(torque.scale, 5);
    EXPECT_EQ(parameterAt(*model, 0).scale, 1);
    const ParameterInfo &mode = parameterAt(*model, 2);
    ASSERT_EQ(mode.choices.size(), 3);
    ASSERT_NE(mode.ChoiceText(0), nullptr);
    EXPECT_EQ(mode.ChoiceText(0)->ko, QStringLiteral("끔"));
    EXPECT_EQ(mode.ChoiceText(2)->en, QStringLiteral("Torque"));
    // The choices cover 0 to 2 here, and a value without a choice gives null, so callers must test
    // before they use the text.
    EXPECT_EQ(mode.ChoiceText(3), nullptr);

    // A signed 16-bit value comes back negative, an unsigned 32-bit one above
    // the signed range.
    const quint16 minusFive[] = {0xFFFB};
    // 0xFFFB is 65531; read as signed 16 bits it is 65531 - 65536 = -5.
    EXPECT_EQ(DriveRegisters::DecodeValue(parameterAt(*model, 0), minusFive), -5);
    const quint16 large[] = {0x8000, 0x0001};
    ParameterInfo wide = parameterAt(*model, 3);
    // High word first: 0x8000 * 65536 + 1 = 2147483649. Decoded through a signed 32-bit type it
    // would come out as -2147483647.
    EXPECT_EQ(DriveRegisters::DecodeValue(wide, large), 0x80000001LL);
}

// A format 1 file keeps its meaning: what format 2 adds is not read from it.
TEST(ModelFileReader, AFormat1FileIgnoresWhatFormat2Adds)
{
    // The unknown identity kind and the number given for choices are there to trip a reader that
    // looks at them: in format 2 such a kind is a fault, so merely getting a model shows it was
    // passed over.
    const QByteArray bytes = R"({"format": "Velmora drive model", "formatVersion": 1, "model": "T", "version": "1",
        "identity": {"kind": "nonsense"}, "groups": [{"name": {"en": "G"}, "parameters": [
        {"code": "A", "name": {"en": "a"}, "type": "s16", "readOnly": true, "registerType": "input",
         "choices": 5, "default": 0, "min": -5, "max": 5, "register": 16}]}]})";
    CModelFileReader reader;
    const std::unique_ptr<CDriveModel> model = reader.Parse(bytes);
    ASSERT_NE(model, nullptr) << qPrintable(reader.GetError());
    const ParameterInfo &parameter = parameterAt(*model, 0);
    // The file says s16, but a format 1 value is s32 whatever its type field holds, and so takes
    // two registers.
    EXPECT_EQ(parameter.Width(), ValueWidth::s32);
    EXPECT_EQ(parameter.RegisterCount(), 2);
    EXPECT_FALSE(parameter.readOnly);
    EXPECT_FALSE(parameter.inputRegister);
    EXPECT_TRUE(parameter.choices.isEmpty());
    EXPECT_EQ(model->GetIdentity().kind, ModelIdentity::Kind::registers);
}

// Every fault names where it lies: the JSON error's place, or the field (or
// object) that breaks a rule.
TEST(ModelFileReader, EachFaultNamesItsLineAndColumn)
{
    const QByteArray head =
        "{\"format\": \"Velmora drive model\",\n \"formatVersion\": 2, \"model\": \"T\", \"version\": "
        "\"1\",\n";
    const QByteArray group = " \"groups\": [{\"name\": {\"en\": \"G\"}, \"parameters\": [\n";
    // Closes the brackets that group opens. Cases with a fault ahead of the groups add both, so
    // that the rest of the file is in order and only the fault under test can be reported.
    const QByteArray valid =
        "  {\"code\": \"Z\", \"name\": {\"en\": \"z\"}, \"default\": 0, \"min\": 0, \"max\": 1}]}]}";
    const struct
    {
        const char *name;
        QByteArray text;
        // Both count from 1, and a broken rule is placed at the start of the offending value. In
        // the kind case the opening quote of "magic" is character 23 of its line. Where a field is
        // absent, as with the choice that has no text, the place is the opening brace of the
        // object that lacks it.
        int line, column;
        const char *fault;
    } cases[] = {
        // Qt places a syntax error just past the character it stopped at.
        {"json syntax", head + " \"groups\": [}", 3, 14, "JSON error"},
        {"format version", "{\"format\": \"Velmora drive model\",\n  \"formatVersion\": 9}", 2, 20, "not supported"},
        {"identity kind", head + " \"identity\": {\"kind\": \"magic\"},\n" + group + valid, 3, 23,
         "\"kind\" must be one of"},
        {"max registers", head + " \"link\": {\"maxRegisters\": 300},\n" + group + valid, 3, 27, "maxRegisters"},
        {"never-read range", head + " \"link\": {\"neverRead\": [[1, 2], [5, 3]]},\n" + group + valid, 3, 33,
         "first <= last"},
        {"second parameter's register",
         head + group
             + "  {\"code\": \"A\", \"name\": {\"en\": \"a\"}, \"default\": 0, \"min\": 0, \"max\": 1, \"register\": "
               "16},\n"
               "  {\"code\": \"B\", \"name\": {\"en\": \"b\"}, \"default\": 0, \"min\": 0, \"max\": 1, \"register\": "
               "16}]}]}",
         5, 84, "register 16 of B is taken"},
        {"type too small",
         head + group
             + "  {\"code\": \"A\", \"name\": {\"en\": \"a\"}, \"type\": \"u16\", \"default\": 0, \"min\": -1, "
               "\"max\": 1}]}]}",
         4, 46, "does not fit its type"},
        {"choice text",
         head + group
             + "  {\"code\": \"A\", \"name\": {\"en\": \"a\"}, \"default\": 0, \"min\": 0, \"max\": 1,\n"
               "   \"choices\": [{\"value\": 0, \"text\": {\"en\": \"off\"}}, {\"value\": 1}]}]}]}",
         5, 53, "needs an English text"},
        {"scale zero",
         head + group
             + "  {\"code\": \"A\", \"name\": {\"en\": \"a\"}, \"scale\": 0, \"default\": 0, \"min\": 0, "
               "\"max\": 1}]}]}",
         4, 47, "\"scale\" of A must lie between 1 and"},
        {"default off the scale",
         head + group
             + "  {\"code\": \"A\", \"name\": {\"en\": \"a\"}, \"scale\": 5, \"default\": 7, \"min\": 0, "
               "\"max\": 10}]}]}",
         4, 61, "default of A must be a multiple of its scale"},
        {"a pair wider than a read",
         head + " \"link\": {\"maxRegisters\": 1},\n" + group
             + "  {\"code\": \"A\", \"name\": {\"en\": \"a\"}, \"type\": \"s32\", \"default\": 0, \"min\": 0, "
               "\"max\": 1, \"register\": 16}]}]}",
         5, 99, "more than \"maxRegisters\""},
        {"group without name",
         head + group
             + "  {\"code\": \"A\", \"name\": {\"en\": \"a\"}, \"default\": 0, \"min\": 0, "
               "\"max\": 1}]},\n {\"parameters\": []}]}",
         5, 2, "group name needs an English text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CModelFileReader reader;
        EXPECT_EQ(reader.Parse(c.text), nullptr);
        EXPECT_TRUE(reader.GetError().contains(QString::fromUtf8(c.fault))) << qPrintable(reader.GetError());
        EXPECT_EQ(reader.GetPosition().line, c.line) << qPrintable(reader.GetError());
        EXPECT_EQ(reader.GetPosition().column, c.column) << qPrintable(reader.GetError());
        // The error text goes in last, so nothing in it can be taken for one of the numbered
        // places that arg() fills.
        EXPECT_EQ(reader.Describe(QStringLiteral("m.json")),
                  QStringLiteral("m.json:%1:%2: %3").arg(c.line).arg(c.column).arg(reader.GetError()));
    }
}

// A model file may put the low word of a two-register value first.
TEST(ModelFileReader, TheWordOrderOfAModelReachesItsRegisters)
{
    const QByteArray shipped = shippedModel(QStringLiteral("K240_1.6.json"));
    ASSERT_FALSE(shipped.isEmpty());
    // Puts the order in front of the groups key and leaves the rest of the shipped file as it is.
    // replace() does not search the text it has just inserted, so the key within it is not
    // replaced again.
    const auto withOrder = [&shipped](const char *order) {
        QByteArray bytes = shipped;
        const QByteArray key = QByteArray("\"wordOrder\": \"") + order + "\", \"groups\"";
        return bytes.replace("\"groups\"", key);
    };
    CModelFileReader reader;
    // 115200 is 0x1C200, more than 16 bits hold: the high word is 0x0001 and the low word 0xC200.
    // Encoding and decoding are both checked, since a swap made in only one of them would spoil
    // values read from or written to the drive.
    for (const auto &[order, words] : {std::pair{"high-first", QList<quint16>{0x0001, 0xC200}},
                                       std::pair{"low-first", QList<quint16>{0xC200, 0x0001}}}) {
        SCOPED_TRACE(order);
        const std::unique_ptr<CDriveModel> model = reader.Parse(withOrder(order));
        ASSERT_NE(model, nullptr) << reader.GetError().toStdString();
        const CRegisterMap map(*model);
        const MappedValue *baud = map.Find(QStringLiteral("P5.02")); // two registers, 1200 to 115200
        ASSERT_NE(baud, nullptr);
        EXPECT_EQ(DriveRegisters::EncodeValue(*baud->parameter, 115200), words);
        EXPECT_EQ(DriveRegisters::DecodeValue(*baud->parameter, words.constData()), 115200);
    }
    // An unknown order is refused and not taken as one of the two known ones.
    EXPECT_EQ(reader.Parse(withOrder("middle-first")), nullptr);
    EXPECT_TRUE(reader.GetError().contains(QStringLiteral("wordOrder"))) << reader.GetError().toStdString();
}

// A write sends a value only when it has room in its registers by the
// value's own width and signedness, and never a read-only one.
TEST(DriveTransfer, AValueFitsItsRegistersByItsWidthAndAReadOnlyOneIsNeverSent)
{
    CModelFileReader reader;
    const std::unique_ptr<CDriveModel> model = reader.Parse(fuzzSeed(QStringLiteral("ok-format2")));
    ASSERT_NE(model, nullptr);
    const ParameterInfo &offset = parameterAt(*model, 0); // s16, -100..100
    const ParameterInfo &hours = parameterAt(*model, 3);  // u32, read-only
    EXPECT_TRUE(offset.FitsRegisters(-5));
    // 40000 is past 32767, the highest signed 16-bit value. Below, 3000000000 is past the signed
    // 32-bit range but within the unsigned one, which has no place for -1.
    EXPECT_FALSE(offset.FitsRegisters(40000));
    EXPECT_TRUE(hours.FitsRegisters(3000000000LL));
    EXPECT_FALSE(hours.FitsRegisters(-1));
    // The 7 would fit an unsigned 32-bit value with ease, so hours is returned for being read-only
    // alone. The result hands back the same parameter pointer, which leads into the model.
    const std::vector<LinkValue> unfit = CDriveTransfer::Unfit(
        {{QStringLiteral("Basic"), &offset, -5}, {QStringLiteral("Basic"), &hours, 7}});
    ASSERT_EQ(unfit.size(), 1U);
    EXPECT_EQ(unfit.front().parameter, &hours);
}
