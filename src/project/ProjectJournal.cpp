#include "project/ProjectJournal.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace {

struct DriveValues
{
    QString model;
    QString version;
    std::map<QString, QString> values; // "group/code" -> value
    bool operator==(const DriveValues &) const = default;
};

using Drives = std::map<QString, DriveValues>;

// The drives are the items two levels below the root item (root, project, drive).
constexpr int kDriveDepth = 3;

void readValue(const QXmlStreamAttributes &attributes, DriveValues &drive, QString &group)
{
    const QString name = attributes.value(QStringLiteral("name")).toString();
    const QString value = attributes.value(QStringLiteral("value")).toString();
    if (name == QLatin1StringView("model"))
        drive.model = value;
    else if (name == QLatin1StringView("version"))
        drive.version = value;
    else if (name == QLatin1StringView("group"))
        group = value;
    else if (name != QLatin1StringView("count"))
        drive.values[group + u'/' + name] = value;
}

// A tree that does not parse gives the drives read before the fault.
Drives readDrives(QByteArrayView tree)
{
    Drives drives;
    QXmlStreamReader xml(tree.toByteArray());
    int depth = 0;
    DriveValues *drive = nullptr;
    QString group;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1StringView("item") && depth-- == kDriveDepth)
            drive = nullptr;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("item") && ++depth == kDriveDepth) {
            drive = &drives[xml.attributes().value(QStringLiteral("name")).toString()];
            group.clear();
        } else if (xml.name() == QLatin1StringView("value") && drive && depth == kDriveDepth) {
            readValue(xml.attributes(), *drive, group);
        }
    }
    return drives;
}

void addValueChanges(const QString &name, const DriveValues &before, const DriveValues &after,
                     std::vector<JournalChange> &changes)
{
    if (before.version != after.version)
        changes.push_back({JournalChange::versionMoved, name, {}, before.version, after.version});
    auto b = before.values.begin();
    auto a = after.values.begin();
    while (b != before.values.end() || a != after.values.end()) {
        if (a == after.values.end() || (b != before.values.end() && b->first < a->first)) {
            changes.push_back({JournalChange::value, name, b->first, b->second, {}});
            ++b;
        } else if (b == before.values.end() || a->first < b->first) {
            changes.push_back({JournalChange::value, name, a->first, {}, a->second});
            ++a;
        } else {
            if (a->second != b->second)
                changes.push_back({JournalChange::value, name, a->first, b->second, a->second});
            ++a;
            ++b;
        }
    }
}

} // namespace

std::vector<JournalChange> JournalChanges(QByteArrayView savedTree, QByteArrayView currentTree)
{
    const Drives before = readDrives(savedTree);
    Drives after = readDrives(currentTree);
    std::vector<JournalChange> changes;
    std::vector<QString> removed;
    for (const auto &[name, values] : before) {
        const auto now = after.find(name);
        if (now == after.end())
            removed.push_back(name);
        else
            addValueChanges(name, values, now->second, changes);
    }
    std::map<QString, const DriveValues *> added;
    for (const auto &[name, values] : after) {
        if (!before.count(name))
            added.emplace(name, &values);
    }
    for (const QString &name : removed) {
        const auto same = std::find_if(added.begin(), added.end(),
                                       [&](const auto &entry) { return *entry.second == before.at(name); });
        if (same == added.end()) {
            changes.push_back({JournalChange::driveRemoved, name, {}, {}, {}});
            continue;
        }
        changes.push_back({JournalChange::driveRenamed, same->first, {}, name, same->first});
        added.erase(same);
    }
    for (const auto &[name, values] : added)
        changes.push_back({JournalChange::driveAdded, name, {}, {}, {}});
    return changes;
}
