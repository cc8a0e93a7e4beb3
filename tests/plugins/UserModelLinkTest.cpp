// A drive of a model the user brought: the link reads and writes it as its
// model file lays it out, and the simulator serves that file.
#include "LinkValueOf.h"
#include "link/DriveTransfer.h"
#include "link/LinkTraffic.h"
#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "model/ModelFileReader.h"
#include "model/ParameterList.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include "support/CliRunner.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {
constexpr int kReadHolding = 3;
constexpr int kReadInput = 4;

// About 200 parameters as a spreadsheet holds them, in 10 groups of six
// layouts each: signed 16-bit, signed 32-bit low word first, an input
// register, a read-only holding register, a choice list and a scaled value.
QByteArray parameterList()
{
    QByteArray list = "group,code,name,unit,decimals,scale,default,min,max,register,type,wordOrder,registerType,"
                      "readOnly,choices\n";
    // Identified by device identification, the model keeps no register for it.
    int holding = 0;
    int input = 0;
    for (int i = 0; i < 198; ++i) {
        const QByteArray start = "G" + QByteArray::number(i / 20) + ",C" + QByteArray::number(i) + ',';
        const auto at = [](int &next, int count) { return QByteArray::number(std::exchange(next, next + count)); };
        switch (i % 6) {
        case 0:
            list += start + "Offset,mm,1,,-5,-300,300," + at(holding, 1) + ",s16,,,,\n";
            break;
        case 1:
            list += start + "Position,,0,,-1234567,-2000000,2000000," + at(holding, 2) + ",s32,low-first,,,\n";
            break;
        case 2:
            list += start + "Temperature,C,1,,215,-400,1500," + at(input, 1) + ",s16,,input,,\n";
            break;
        case 3:
            list += start + "Hours,h,0,,12,0,65535," + at(holding, 1) + ",u16,,,yes,\n";
            break;
        case 4:
            list += start + "Mode,,0,,1,0,2," + at(holding, 1) + ",,,,,\"0=Off;1=Slow;2=Fast\"\n";
            break;
        default:
            list += start + "Torque,%,1,5,125,-1000,1000," + at(holding, 1) + ",s16,,,,\n";
            break;
        }
    }
    return list;
}

// The list as a model file of a drive that tells its model by device
// identification, in objects of the extended range.
QByteArray importedModel()
{
    CParameterList list;
    const QByteArray file = list.ToModelFile(parameterList(), QStringLiteral("BIG"), QStringLiteral("2.0"),
                                             *CParameterList::IdentityOf(QStringLiteral("device-id:129:130")));
    EXPECT_FALSE(file.isEmpty()) << qPrintable(list.Describe(QStringLiteral("list.csv")));
    return file;
}

// A small model file of format 2 with the identity and link limits given.
QByteArray smallModel(const QString &model, const QJsonObject &identity, const QJsonObject &link = {})
{
    QByteArray parameters;
    for (int i = 0; i < 4; ++i)
        parameters += (i ? ",\n" : "")
                      + QStringLiteral(R"({"code": "%1.%2", "name": {"en": "v%2"}, "default": %2, "min": 0,
                                          "max": 100, "register": %3})")
                            .arg(model)
                            .arg(i)
                            .arg(20 + i)
                            .toUtf8();
    QJsonObject root = QJsonDocument::fromJson("{\"groups\": [{\"name\": {\"en\": \"G\"}, \"parameters\": ["
                                               + parameters + "]}]}")
                           .object();
    root.insert(QStringLiteral("format"), QStringLiteral("Velmora drive model"));
    root.insert(QStringLiteral("formatVersion"), 2);
    root.insert(QStringLiteral("model"), model);
    root.insert(QStringLiteral("version"), QStringLiteral("1.0"));
    root.insert(QStringLiteral("identity"), identity);
    if (!link.isEmpty())
        root.insert(QStringLiteral("link"), link);
    return QJsonDocument(root).toJson();
}

QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << qPrintable(path);
    return path;
}

std::unique_ptr<CDriveModel> readModel(const QString &path)
{
    CModelFileReader reader;
    std::unique_ptr<CDriveModel> model = reader.Read(path);
    EXPECT_NE(model, nullptr) << qPrintable(reader.Describe(path));
    return model;
}

std::unique_ptr<CDriveLink> openLink(const DriveSimulator &sim, int pauseMs = 0)
{
    ConnectionSettings settings;
    settings.port = sim.Port();
    settings.retries = 0;
    settings.pauseMs = pauseMs;
    auto link = std::make_unique<CDriveLink>(settings);
    EXPECT_TRUE(link->Open());
    return link;
}

std::map<QString, int> byCode(const std::vector<LinkValue> &values)
{
    std::map<QString, int> codes;
    for (const LinkValue &value : values)
        codes[value.parameter->code] = value.value;
    return codes;
}

// The requests the link sent, as function, first register and count, and
// when each request and each reply went.
class RequestLog : public ILinkTrafficObserver
{
public:
    struct Request
    {
        int function, first, count;
        bool operator==(const Request &) const = default;
    };

    void OnTraffic(const TrafficRecord &record) override
    {
        if (record.direction == TrafficRecord::Direction::Request) {
            requests.push_back({record.function, record.address, record.count});
            requestTimes.push_back(record.time);
        } else {
            replyTimes.push_back(record.time);
        }
    }

    std::vector<Request> requests;
    std::vector<QDateTime> requestTimes;
    std::vector<QDateTime> replyTimes;
};

void PrintTo(const RequestLog::Request &request, std::ostream *out)
{
    *out << "FC" << request.function << ' ' << request.first << '+' << request.count;
}
} // namespace

TEST(UserModelLink, AnImportedListIsIdentifiedReadAndWrittenAgainstTheSimulatorServingIt)
{
    QTemporaryDir folder;
    const QString path = writeFile(folder, QStringLiteral("BIG_2.0.json"), importedModel());
    const std::unique_ptr<CDriveModel> model = readModel(path);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetParameterCount(), 198);
    DriveSimulator sim({QStringLiteral("--model-file"), path});
    ASSERT_NE(sim.Port(), 0);
    const std::unique_ptr<CDriveLink> link = openLink(sim);
    RequestLog log;
    link->SetTrafficObserver(&log);

    const std::optional<DriveIdentity> identity = CDriveTransfer::ReadIdentity(*link, *model, nullptr);
    ASSERT_TRUE(identity) << qPrintable(link->GetError());
    EXPECT_EQ(identity->model, QStringLiteral("BIG"));
    EXPECT_EQ(identity->version, QStringLiteral("2.0"));
    constexpr int kIdentification = 0x2B;
    EXPECT_EQ(log.requests, (std::vector<RequestLog::Request>{{kIdentification, -1, -1}, {kIdentification, -1, -1}}))
        << "one request for each object";

    const CDriveTransfer transfer(*link, *model);
    log.requests.clear();
    const auto values = transfer.ReadAll([](int) {});
    ASSERT_TRUE(values) << qPrintable(link->GetError());
    ASSERT_EQ(values->size(), 198u);
    for (const LinkValue &value : *values)
        EXPECT_EQ(value.value, value.parameter->defaultValue) << qPrintable(value.parameter->code);
    // 33 values of each layout; four of one register and the pair in
    // holding registers: 198 in 125 + 73; 33 input registers in one request.
    EXPECT_EQ(log.requests,
              (std::vector<RequestLog::Request>{{kReadHolding, 0, 125}, {kReadHolding, 125, 73}, {kReadInput, 0, 33}}));

    const std::vector<LinkValue> changes{LinkValueOf(*model, QStringLiteral("C0"), -250),
                                         LinkValueOf(*model, QStringLiteral("C1"), -1500000),
                                         LinkValueOf(*model, QStringLiteral("C4"), 2),
                                         LinkValueOf(*model, QStringLiteral("C5"), -750)};
    const LinkWriteResult written = transfer.Write(changes, [](int) {});
    EXPECT_EQ(written.written, 4);
    EXPECT_TRUE(written.refused.empty());
    const auto after = transfer.ReadAll([](int) {});
    ASSERT_TRUE(after);
    const std::map<QString, int> read = byCode(*after);
    EXPECT_EQ(read.at(QStringLiteral("C0")), -250);
    EXPECT_EQ(read.at(QStringLiteral("C1")), -1500000);
    EXPECT_EQ(read.at(QStringLiteral("C4")), 2);
    EXPECT_EQ(read.at(QStringLiteral("C5")), -750);
    EXPECT_EQ(read.at(QStringLiteral("C7")), -1234567) << "a pair beside the one written keeps its value";

    // The pair lies low word first; the scaled value holds value / scale.
    const ParameterInfo &pair = *LinkValueOf(*model, QStringLiteral("C1"), 0).parameter;
    const auto pairWords = link->ReadHolding(pair.registerAddress, 2);
    ASSERT_TRUE(pairWords);
    EXPECT_EQ(*pairWords, (QList<quint16>{quint16(-1500000 & 0xFFFF), quint16((-1500000 >> 16) & 0xFFFF)}));
    const ParameterInfo &scaled = *LinkValueOf(*model, QStringLiteral("C5"), 0).parameter;
    const auto scaledWords = link->ReadHolding(scaled.registerAddress, 1);
    ASSERT_TRUE(scaledWords);
    EXPECT_EQ(*scaledWords, (QList<quint16>{quint16(-150)}));
}

// The link never sends a read-only value, and the simulator refuses one as
// a drive does; a value off its scale's step or an input register is no
// write either.
TEST(UserModelLink, ReadOnlyValuesAreNeverSentAndTheDriveRefusesThem)
{
    QTemporaryDir folder;
    const QString path = writeFile(folder, QStringLiteral("BIG_2.0.json"), importedModel());
    const std::unique_ptr<CDriveModel> model = readModel(path);
    ASSERT_NE(model, nullptr);
    DriveSimulator sim({QStringLiteral("--model-file"), path, QStringLiteral("--trace")});
    const std::unique_ptr<CDriveLink> link = openLink(sim);
    const CDriveTransfer transfer(*link, *model);
    const qsizetype before = sim.Requests().size();
    const LinkWriteResult result =
        transfer.Write({LinkValueOf(*model, QStringLiteral("C3"), 13), LinkValueOf(*model, QStringLiteral("C2"), 200),
                        LinkValueOf(*model, QStringLiteral("C5"), 126), LinkValueOf(*model, QStringLiteral("C0"), 1)},
                       [](int) {});
    EXPECT_EQ(result.written, 0);
    ASSERT_EQ(result.unfit.size(), 3u);
    EXPECT_EQ(result.unfit[0].parameter->code, QStringLiteral("C3"));
    EXPECT_EQ(result.unfit[1].parameter->code, QStringLiteral("C2"));
    EXPECT_EQ(result.unfit[2].parameter->code, QStringLiteral("C5"));
    EXPECT_EQ(sim.Requests().size(), before) << "nothing was sent";

    const ParameterInfo &hours = *LinkValueOf(*model, QStringLiteral("C3"), 0).parameter;
    EXPECT_FALSE(link->WriteHolding(hours.registerAddress, {13}));
    EXPECT_EQ(link->GetFault(), CDriveLink::Fault::Exception);
    EXPECT_EQ(link->GetException(), 2);
    const auto words = link->ReadHolding(hours.registerAddress, 1);
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, (QList<quint16>{12}));
}

// Each way a model file names is how a drive of it is found: the catalogue's
// models that share a model-code register make its table of codes.
TEST(UserModelLink, DetectFindsADriveByEachWayOfIdentifying)
{
    QTemporaryDir folder;
    const QString kind = QStringLiteral("kind");
    const struct
    {
        const char *model;
        QJsonObject identity;
    } models[] = {
        {"REGS", {{kind, QStringLiteral("registers")}}},
        {"DEVID",
         {{kind, QStringLiteral("device-id")},
          {QStringLiteral("modelObject"), 5},
          {QStringLiteral("versionObject"), 6}}},
        {"CODE7", {{kind, QStringLiteral("model-code")}, {QStringLiteral("register"), 3}, {QStringLiteral("code"), 7}}},
        {"CODE9", {{kind, QStringLiteral("model-code")}, {QStringLiteral("register"), 3}, {QStringLiteral("code"), 9}}},
        {"MUTE", {{kind, QStringLiteral("none")}}},
    };
    for (const auto &entry : models)
        writeFile(folder, QString::fromLatin1(entry.model) + QStringLiteral("_1.0.json"),
                  smallModel(QString::fromLatin1(entry.model), entry.identity));
    CModelCatalog catalog;
    catalog.LoadFolder(folder.path());
    ASSERT_EQ(catalog.GetCount(), 5);
    for (const auto &entry : models) {
        const QString name = QString::fromLatin1(entry.model);
        SCOPED_TRACE(entry.model);
        DriveSimulator sim({QStringLiteral("--model-file"), folder.filePath(name + QStringLiteral("_1.0.json"))});
        ASSERT_NE(sim.Port(), 0);
        const std::unique_ptr<CDriveLink> link = openLink(sim);
        const std::optional<DriveIdentity> found = CDriveTransfer::Detect(*link, catalog);
        const CDriveModel *model = catalog.Find(name, QStringLiteral("1.0"));
        ASSERT_NE(model, nullptr);
        if (model->GetIdentity().kind == ModelIdentity::Kind::none) {
            // Nothing the drive says names a model: the user must say it.
            EXPECT_TRUE(!found || !catalog.Find(found->model, found->version));
            EXPECT_EQ(CDriveTransfer::ReadIdentity(*link, *model, &catalog)->model, QString());
            continue;
        }
        ASSERT_TRUE(found) << qPrintable(link->GetError());
        EXPECT_EQ(found->model, name);
        EXPECT_EQ(found->version, QStringLiteral("1.0"));
        const std::optional<DriveIdentity> asModel = CDriveTransfer::ReadIdentity(*link, *model, &catalog);
        ASSERT_TRUE(asModel);
        EXPECT_EQ(asModel->model, name);
    }
}

// A code that no model of the table holds names no model.
TEST(UserModelLink, AModelCodeOutsideTheTableNamesNoModel)
{
    QTemporaryDir folder;
    const QJsonObject seven{{QStringLiteral("kind"), QStringLiteral("model-code")},
                            {QStringLiteral("register"), 3},
                            {QStringLiteral("code"), 7}};
    QJsonObject eight = seven;
    eight.insert(QStringLiteral("code"), 8);
    writeFile(folder, QStringLiteral("A.json"), smallModel(QStringLiteral("SEVEN"), seven));
    const QString other = writeFile(folder, QStringLiteral("B.json"), smallModel(QStringLiteral("EIGHT"), eight));
    CModelCatalog catalog;
    catalog.LoadFolder(folder.path());
    const CDriveModel *expected = catalog.Find(QStringLiteral("SEVEN"), QStringLiteral("1.0"));
    ASSERT_NE(expected, nullptr);
    DriveSimulator sim({QStringLiteral("--model-file"), other});
    const std::unique_ptr<CDriveLink> link = openLink(sim);
    const std::optional<DriveIdentity> seen = CDriveTransfer::ReadIdentity(*link, *expected, nullptr);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->model, QStringLiteral("8")) << "only its own code is known without the catalogue";
    EXPECT_EQ(CDriveTransfer::ReadIdentity(*link, *expected, &catalog)->model, QStringLiteral("EIGHT"));
}

// A model that lets a read ask for 8 registers at most and keeps a range
// from every read: the blocks stop at 8 and at the range, the simulator
// refuses a read of the range with exception 02, and the link keeps the
// model's pause when it is longer than the connection's.
TEST(UserModelLink, ReadsStayWithinTheModelsLimitsAndKeepItsPause)
{
    QTemporaryDir folder;
    QByteArray parameters;
    // Holding 20 to 39, but for 30 and 31, which are never read.
    for (int address = 20; address < 40; ++address) {
        if (address == 30 || address == 31)
            continue;
        parameters += (parameters.isEmpty() ? "" : ",\n")
                      + QStringLiteral(R"({"code": "R%1", "name": {"en": "r"}, "default": %1, "min": 0, "max": 1000,
                                           "register": %1})")
                            .arg(address)
                            .toUtf8();
    }
    const QByteArray file = R"({"format": "Velmora drive model", "formatVersion": 2, "model": "LIM", "version": "1",
        "identity": {"kind": "none"},
        "link": {"maxRegisters": 8, "pauseMs": 40, "neverRead": [[30, 31]]},
        "groups": [{"name": {"en": "G"}, "parameters": [)"
                            + parameters + "]}]}";
    const QString path = writeFile(folder, QStringLiteral("LIM_1.json"), file);
    const std::unique_ptr<CDriveModel> model = readModel(path);
    ASSERT_NE(model, nullptr);
    DriveSimulator sim({QStringLiteral("--model-file"), path});
    const std::unique_ptr<CDriveLink> link = openLink(sim, 5);
    RequestLog log;
    link->SetTrafficObserver(&log);
    const CDriveTransfer transfer(*link, *model);
    const auto values = transfer.ReadAll([](int) {});
    ASSERT_TRUE(values) << qPrintable(link->GetError());
    EXPECT_EQ(byCode(*values).at(QStringLiteral("R39")), 39);
    EXPECT_EQ(log.requests,
              (std::vector<RequestLog::Request>{{kReadHolding, 20, 8}, {kReadHolding, 28, 2}, {kReadHolding, 32, 8}}));
    ASSERT_EQ(log.requestTimes.size(), 3u);
    ASSERT_EQ(log.replyTimes.size(), 3u);
    // A coarse timer may end up to 5 % early; the connection's own 5 ms would be far below.
    for (size_t i = 1; i < log.requestTimes.size(); ++i)
        EXPECT_GE(log.replyTimes[i - 1].msecsTo(log.requestTimes[i]), 37) << "request " << i;

    EXPECT_FALSE(link->ReadHolding(29, 3));
    EXPECT_EQ(link->GetException(), 2);
    EXPECT_TRUE(link->ReadHolding(32, 2));
}

// A model file that cannot be read, or values of another model, start no
// simulated drive.
TEST(UserModelLink, TheSimulatorRefusesADamagedModelFileAndValuesOfAnotherModel)
{
    QTemporaryDir folder;
    const QString damaged = writeFile(folder, QStringLiteral("bad.json"), "{\"format\": \"Velmora drive model\",");
    const QString good = writeFile(folder, QStringLiteral("MUTE_1.0.json"),
                                   smallModel(QStringLiteral("MUTE"),
                                              {{QStringLiteral("kind"), QStringLiteral("none")}}));
    const QString dump = folder.filePath(QStringLiteral("k240.dmp"));
    ASSERT_EQ(runCli(
                  {QStringLiteral("dump"), QStringLiteral("K240"), QStringLiteral("1.6"), QStringLiteral("Pump"), dump})
                  .exitCode,
              0);
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("--model-file"), damaged},
          QStringList{QStringLiteral("--model-file"), folder.filePath(QStringLiteral("absent.json"))},
          QStringList{QStringLiteral("--model-file"), good, QStringLiteral("--dump"), dump}}) {
        SCOPED_TRACE(qPrintable(arguments.join(u' ')));
        EXPECT_FALSE(DriveSimulator(arguments).Serving());
    }
    EXPECT_TRUE(DriveSimulator({QStringLiteral("--model-file"), good}).Serving());
}
