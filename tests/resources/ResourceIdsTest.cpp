/*
 * Checks that each numeric ID found in the resource folders has a name in resource.h. The header
 * is parsed into single values and inclusive ranges. Each folder is then searched for IDs, which
 * are kept with the place they came from, so that a failure can say where an unnamed one is used.
 */
#include "pellux/Utils.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// The IDs that resource.h names: single values, and the spans of each
// NAME_FIRST and NAME_LAST pair.
class NamedIds
{
public:
    // A header that cannot be opened leaves the object empty, which the caller must check with
    // isEmpty().
    explicit NamedIds(const QString &header);

    bool names(unsigned id) const;
    bool isEmpty() const { return m_values.empty(); }

private:
    std::set<unsigned> m_values;
    // Both ends belong to the range.
    std::vector<std::pair<unsigned, unsigned>> m_ranges;
};

NamedIds::NamedIds(const QString &header)
{
    QFile file(header);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    static const QRegularExpression define(QStringLiteral("^#define\\s+(\\w+)\\s+(\\S+)"));
    std::map<QString, unsigned> firsts;
    std::map<QString, unsigned> lasts;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QRegularExpressionMatch match = define.match(line);
        bool ok = false;
        // Base 0 reads the prefix, so 0x10 is 16. A define whose value is not a plain number, such
        // as a string or another name, leaves ok false and is skipped.
        const unsigned value = match.hasMatch() ? match.captured(2).toUInt(&ok, 0) : 0;
        if (!ok)
            continue;
        m_values.insert(value);
        const QString name = match.captured(1);
        // Cutting off the ending leaves a stem that joins the two halves, in whatever order they
        // appear. With X_FIRST 100 and X_LAST 199 the stem is X and the range 100 to 199, so 150
        // counts as named.
        if (name.endsWith(u"_FIRST"))
            firsts[name.chopped(6)] = value;
        else if (name.endsWith(u"_LAST"))
            lasts[name.chopped(5)] = value;
    }
    // A first without a last makes no range; only its own value stays named.
    for (const auto &[stem, first] : firsts) {
        if (const auto last = lasts.find(stem); last != lasts.end())
            m_ranges.emplace_back(first, last->second);
    }
}

bool NamedIds::names(unsigned id) const
{
    if (m_values.count(id))
        return true;
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [id](const auto &range) { return range.first <= id && id <= range.second; });
}

struct Use
{
    unsigned id;
    QString where;
};

// The attributes of the bar definitions that hold an ID; 0 stands for none.
void collectXml(const QString &path, std::vector<Use> &uses)
{
    static const QStringList idAttributes = {QStringLiteral("id"), QStringLiteral("text"), QStringLiteral("caption"),
                                             QStringLiteral("first-command"), QStringLiteral("command")};
    QFile file(path);
    // The ASSERT leaves only this function, which must therefore return void. The failure is
    // recorded and the caller goes on with the next file.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
            bool ok = false;
            // Decimal only, unlike the header: a value such as "0x10" or a plain word does not
            // convert and is passed over.
            const unsigned id = attribute.value().toUInt(&ok);
            if (ok && id != 0 && idAttributes.contains(attribute.name()))
                uses.push_back({id, path + u':' + attribute.name()});
        }
    }
    // The loop also ends at malformed XML, because atEnd() is true after an error; without this
    // check the rest of the file would go unread in silence.
    ASSERT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
}

// Every number that one bundle folder uses as an ID: numbered file names,
// the string table's keys and the IDs in the bar definitions.
std::vector<Use> usesIn(const QString &folder)
{
    std::vector<Use> uses;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo info(it.next());
        bool numbered = false;
        // The name up to its last dot must be a number: "120.png" gives 120, "120.2x.png" gives
        // none.
        const unsigned id = info.completeBaseName().toUInt(&numbered);
        if (numbered)
            uses.push_back({id, info.filePath()});
        if (info.suffix() == u"xml")
            collectXml(info.filePath(), uses);
    }
    const QString strings = folder + QStringLiteral("/strings");
    const QMap<unsigned, QString> table = Utils::ReadStringTable(strings);
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        uses.push_back({it.key(), strings});
    return uses;
}

TEST(ResourceIds, EveryIdTheBundlesUseIsNamedInTheHeader)
{
    const QString root = TestEnvironment::sourceDir() + QStringLiteral("/resources");
    const NamedIds named(root + QStringLiteral("/resource.h"));
    // Stops with one clear failure where an unread header would make each ID fail.
    ASSERT_FALSE(named.isEmpty());
    for (const QString &folder : {QStringLiteral("en"), QStringLiteral("ko"), QStringLiteral("common")}) {
        const std::vector<Use> uses = usesIn(root + u'/' + folder);
        // With no uses the loop below would pass without checking anything.
        ASSERT_FALSE(uses.empty()) << folder.toStdString();
        for (const Use &use : uses)
            EXPECT_TRUE(named.names(use.id))
                << use.where.toStdString() << ": " << use.id << " has no name in resource.h";
    }
}

} // namespace
