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
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        CModelFileReader reader;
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
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = folder.filePath(QStringLiteral("zero.json"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString large = folder.filePath(QStringLiteral("large.json"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(shippedModel(QStringLiteral("K240_1.6.json")) + QByteArray(CModelFileReader::kMaxFileBytes, ' '));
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

// A model file may put the low word of a two-register value first.
TEST(ModelFileReader, TheWordOrderOfAModelReachesItsRegisters)
{
    const QByteArray shipped = shippedModel(QStringLiteral("K240_1.6.json"));
    ASSERT_FALSE(shipped.isEmpty());
    const auto withOrder = [&shipped](const char *order) {
        QByteArray bytes = shipped;
        const QByteArray key = QByteArray("\"wordOrder\": \"") + order + "\", \"groups\"";
        return bytes.replace("\"groups\"", key);
    };
    CModelFileReader reader;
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
    EXPECT_EQ(reader.Parse(withOrder("middle-first")), nullptr);
    EXPECT_TRUE(reader.GetError().contains(QStringLiteral("wordOrder"))) << reader.GetError().toStdString();
}
