// Store and Load of a project-sized tree through CXMLSerializer, against a
// plain pugixml save and parse of the same XML in the same run.

#include "TimeRatioReporter.h"
#include "pellux/IItemValueReader.h"
#include "pellux/IItemValueWriter.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/Item.h"
#include "pellux/XMLSerializer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDrives = 200;
constexpr int kGroups = 10;
constexpr int kParameters = 200; // per group: 200 x 10 x 200 = 400 000 values

const QString kContainerType = QStringLiteral("BENCH#CONTAINER");
const QString kDriveType = QStringLiteral("DRIVE#{69D29A1B-8D17-4E1D-BB8B-AE24F55C67A6}");
const QString kGroupType = QStringLiteral("BENCH#GROUP");

// The parameter codes of one group, shared by every drive of the model.
struct GroupDefinition
{
    QStringList codes;
    // The inverse of codes: index[codes[p]] == p, for finding a code that comes out of turn.
    QHash<QString, int> index;
};

// Built once, on the first call, and never changed afterwards, so references into it stay valid
// while items are stored and loaded.
const std::vector<GroupDefinition> &definitions()
{
    static const std::vector<GroupDefinition> groups = [] {
        std::vector<GroupDefinition> result(kGroups);
        for (int g = 0; g < kGroups; ++g) {
            for (int p = 0; p < kParameters; ++p) {
                // Padded with zeros to two and three digits: group 3, parameter 7 gives P03-007.
                const QString code =
                    QStringLiteral("P%1-%2").arg(g, 2, 10, QLatin1Char('0')).arg(p, 3, 10, QLatin1Char('0'));
                result[g].index.insert(code, p);
                result[g].codes.append(code);
            }
        }
        return result;
    }();
    return groups;
}

// A parameter group as a drive model keeps it: integer values by code.
class GroupItem : public CItem
{
public:
    GroupItem() : CItem(kGroupType, {}) {}

    // The group must be below kGroups, because StoreValues uses it to index definitions().
    void fill(int group, int seed)
    {
        m_group = group;
        m_values.resize(kParameters);
        // Spreads the values over -32768 to 32767, the same in every run. Seed 1 and p 1 give
        // 112648, which is 47112 modulo 65536 and is kept as 14344.
        for (int p = 0; p < kParameters; ++p)
            m_values[p] = (seed * 7919 + p * 104729) % 65536 - 32768;
    }

    // The group goes first because LoadValues needs it to choose the codes. Either fill or
    // LoadValues must have run before this: m_values starts empty, and the loop reads kParameters
    // of them.
    void StoreValues(IItemValueWriter &writer) const override
    {
        writer.WriteInt(u"group", m_group);
        const QStringList &codes = definitions()[m_group].codes;
        for (int p = 0; p < kParameters; ++p)
            writer.WriteInt(codes[p], m_values[p]);
    }

    int LoadValues(IItemValueReader &reader) override
    {
        // The number comes from the XML, so its range is tested before it indexes definitions().
        qint64 group = -1;
        if (!reader.Next() || !reader.NameIs(u"group") || !reader.ToInt(group) || group < 0 || group >= kGroups)
            return 0;
        m_group = int(group);
        const GroupDefinition &definition = definitions()[m_group];
        // A code absent from the XML then reads as 0, and nothing remains from an earlier fill.
        m_values.assign(kParameters, 0);
        // Counts the entries read, not the codes found. Were P00-005 missing, P00-006 would arrive
        // when 5 is expected, and it and those after it would be looked up in the hash.
        for (int expected = 0; reader.Next(); ++expected) {
            // Stored in code order: the next code is almost always the one expected.
            int p = expected < kParameters && reader.NameIs(definition.codes[expected])
                        ? expected
                        : definition.index.value(reader.Name().toString(), -1);
            // An unknown code gives -1 and ends the load; testing p first keeps -1 from being used
            // as an index.
            if (p < 0 || !reader.ToInt(m_values[p]))
                return 0;
        }
        return 1;
    }

private:
    int m_group = 0;
    std::vector<qint64> m_values;
};

class DriveItem : public CItem
{
public:
    DriveItem() : CItem(kDriveType, {}) {}

    void StoreValues(IItemValueWriter &writer) const override
    {
        writer.WriteText(u"model", m_model);
        writer.WriteText(u"version", m_version);
    }

    // Takes the names in any order and passes over others; a missing one leaves the member's
    // default in place.
    int LoadValues(IItemValueReader &reader) override
    {
        while (reader.Next()) {
            if (reader.NameIs(u"model"))
                m_model = reader.ToText();
            else if (reader.NameIs(u"version"))
                m_version = reader.ToText();
        }
        return 1;
    }

    QString m_model = QStringLiteral("K240");
    QString m_version = QStringLiteral("1.6");
};

// A container holding the project container, which holds 200 drives of 10 groups each. The
// returned pointer holds the root; the items below it are handed to AddChild as raw pointers.
std::unique_ptr<IItem> makeProject()
{
    auto root = std::make_unique<CItem>(kContainerType, QStringLiteral("Bench"));
    auto *project = new CItem(kContainerType, QStringLiteral("Bench"));
    root->AddChild(project);
    for (int d = 0; d < kDrives; ++d) {
        auto *drive = new DriveItem;
        drive->SetName(QStringLiteral("Drive %1").arg(d + 1));
        for (int g = 0; g < kGroups; ++g) {
            auto *group = new GroupItem;
            group->SetName(QStringLiteral("Group %1").arg(g + 1));
            // A different seed for each group, 0 to 1999: the third drive's fourth group gets 2 *
            // 10 + 3 = 23.
            group->fill(g, d * kGroups + g);
            drive->AddChild(group);
        }
        project->AddChild(drive);
    }
    return root;
}

// Ties each type name in the tree to a creator of a blank item. A GroupItem made this way has no
// values until LoadValues fills it.
void registerTypes()
{
    auto &factory = CINV_Item_Factory::GetInstance();
    factory.RegisterCreator(kContainerType, [] { return new CItem(kContainerType, {}); });
    factory.RegisterCreator(kDriveType, [] { return new DriveItem; });
    factory.RegisterCreator(kGroupType, [] { return new GroupItem; });
}

// The project, its XML and a parsed copy, made once for every benchmark.
struct Fixture
{
    // The order matters: the XML is stored from the tree, and both the parsed document and the
    // file are made from that XML.
    Fixture()
    {
        registerTypes();
        tree = makeProject();
        CXMLSerializer::Store(xml, tree.get());
        // load_buffer parses a copy of its own, so xml stays unchanged for the load benchmarks.
        document.load_buffer(xml.constData(), size_t(xml.size()));
        path = QDir(dir.path()).filePath(QStringLiteral("project.xml"));
        // pugixml takes a narrow path; converting it here keeps the conversion out of the timed
        // loops.
        nativePath = QFile::encodeName(path).toStdString();
        // Closed when the constructor ends, which flushes the bytes before a benchmark opens the
        // path.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(xml);
    }

    // Deletes the folder and the project file in it when the fixture is destroyed.
    QTemporaryDir dir;
    std::unique_ptr<IItem> tree;
    QByteArray xml;
    pugi::xml_document document;
    QString path;
    std::string nativePath;
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

// Collects the pieces pugixml writes, in order, into a byte array that must outlive the writer.
class ByteWriter final : public pugi::xml_writer
{
public:
    explicit ByteWriter(QByteArray &bytes) : m_bytes(bytes) {}
    void write(const void *data, size_t size) override
    {
        m_bytes.append(static_cast<const char *>(data), qsizetype(size));
    }

private:
    QByteArray &m_bytes;
};

// Called after the loop, when iterations() has its final count. Every benchmark uses the size of
// the same XML, so their byte rates can be compared.
void setBytes(benchmark::State &state)
{
    state.SetBytesProcessed(state.iterations() * fixture().xml.size());
}

void BM_SerializerStore(benchmark::State &state)
{
    for (auto _ : state) {
        // A new array for each pass, so growing it is part of the time, as in BM_PugixmlSave.
        QByteArray bytes;
        benchmark::DoNotOptimize(CXMLSerializer::Store(bytes, fixture().tree.get()));
    }
    setBytes(state);
}

void BM_PugixmlSave(benchmark::State &state)
{
    for (auto _ : state) {
        QByteArray bytes;
        ByteWriter writer(bytes);
        fixture().document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
        benchmark::DoNotOptimize(bytes.data());
    }
    setBytes(state);
}

void BM_SerializerLoad(benchmark::State &state)
{
    for (auto _ : state) {
        // Null first, so the delete does nothing if Load sets no item. Deleting the tree is kept
        // out of the time.
        IItem *item = nullptr;
        benchmark::DoNotOptimize(CXMLSerializer::Load(fixture().xml, item));
        state.PauseTiming();
        delete item;
        state.ResumeTiming();
    }
    setBytes(state);
}

void BM_PugixmlParse(benchmark::State &state)
{
    for (auto _ : state) {
        // A new document for each pass; the copy that load_buffer makes counts as part of the
        // parse.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(fixture().xml.constData(), size_t(fixture().xml.size())));
    }
    setBytes(state);
}

void BM_SerializerStoreFile(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CXMLSerializer::Store(fixture().path, fixture().tree.get()));
    setBytes(state);
}

// Writes over the file that BM_SerializerStoreFile wrote. In the registered order, both file loads
// then read the output of this one.
void BM_PugixmlSaveFile(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().document.save_file(fixture().nativePath.c_str(), "  ", pugi::format_indent));
    setBytes(state);
}

void BM_SerializerLoadFile(benchmark::State &state)
{
    for (auto _ : state) {
        IItem *item = nullptr;
        benchmark::DoNotOptimize(CXMLSerializer::Load(fixture().path, item));
        state.PauseTiming();
        delete item;
        state.ResumeTiming();
    }
    setBytes(state);
}

void BM_PugixmlLoadFile(benchmark::State &state)
{
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(fixture().nativePath.c_str()));
    }
    setBytes(state);
}

BENCHMARK(BM_SerializerStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializerLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializerStoreFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSaveFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializerLoadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlLoadFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; anything left stops the program before the
    // fixture is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The first use of fixture(), so the tree, XML and file are made before any timing starts. The
    // extra one per group is its number: 200 * 10 * 201 = 402000 values.
    std::printf("%zu values, %.1f MB of XML\n", size_t(kDrives) * kGroups * (kParameters + 1),
                double(fixture().xml.size()) / 1e6);
    // The names must equal those of the registered functions. A pair with one side filtered out on
    // the command line prints no ratio.
    TimeRatioReporter reporter({{"BM_SerializerStore", "BM_PugixmlSave", "(goal <= 3)"},
                                {"BM_SerializerLoad", "BM_PugixmlParse", "(goal <= 3)"},
                                {"BM_SerializerStoreFile", "BM_PugixmlSaveFile", "(goal <= 3)"},
                                {"BM_SerializerLoadFile", "BM_PugixmlLoadFile", "(goal <= 3)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
