/*
 * Turns the difference between two project trees into a list of changes, and applies such a list
 * backwards to a tree. For the comparison both trees are read into maps sorted by drive and by
 * key, so neither the order of drives nor that of values counts as a change. For the way back the
 * tree is streamed through a rewriter that copies it token by token and replaces only the drives'
 * own values. Both directions recognise a drive by counting nested item elements.
 */
#include "project/ProjectJournal.h"

#include "host/Contract.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <map>

namespace {

// The equality decides whether a removed and an added drive are one renamed drive. The connection
// settings are not read into it, so a drive that was renamed and connected elsewhere still
// matches.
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

// The values form a flat list in which a "group" value opens the group of those after it, so group
// carries state from one call to the next. The sequence group=A, count=1, x=5 stores "A/x" -> "5";
// count is skipped because it only follows from the others.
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
    else if (name != QLatin1StringView("count") && group != QStringView(kConnectionSettingsGroup))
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
        // The decrement runs for every closing item, and the comparison sees the depth before it.
        // Closing at depth 3 therefore ends the drive and leaves depth 2.
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1StringView("item") && depth-- == kDriveDepth)
            drive = nullptr;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("item") && ++depth == kDriveDepth) {
            // Map nodes do not move, so the pointer stays good while further drives are inserted.
            drive = &drives[xml.attributes().value(QStringLiteral("name")).toString()];
            group.clear();
        } else if (xml.name() == QLatin1StringView("value") && drive && depth == kDriveDepth) {
            // The depth test keeps out the values of items nested inside the drive.
            readValue(xml.attributes(), *drive, group);
        }
    }
    return drives;
}

// Walks both sorted maps in step, like a merge. From {A/x: 1, A/y: 2} to {A/y: 3, A/z: 4} it
// records x from 1 to empty, y from 2 to 3, and z from empty to 4. The walk depends on both maps
// having the same sort order.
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
    // Holds pointers into after, which must not change from here on.
    std::map<QString, const DriveValues *> added;
    for (const auto &[name, values] : after) {
        if (!before.count(name))
            added.emplace(name, &values);
    }
    for (const QString &name : removed) {
        // Takes the first added drive, in name order, whose model, version and values are all
        // equal. If P1 and P2 are gone and Q1 and Q2 are new, all four alike, P1 pairs with Q1 and
        // P2 with Q2, because a matched drive is erased from added.
        const auto same = std::find_if(added.begin(), added.end(),
                                       [&](const auto &entry) { return *entry.second == before.at(name); });
        if (same == added.end()) {
            changes.push_back({JournalChange::driveRemoved, name, {}, {}, {}});
            continue;
        }
        // The drive field carries the new name, since that is the name the tree has after the
        // save.
        changes.push_back({JournalChange::driveRenamed, same->first, {}, name, same->first});
        added.erase(same);
    }
    // This comes after the pairing, so that only drives without a removed counterpart are left.
    for (const auto &[name, values] : added)
        changes.push_back({JournalChange::driveAdded, name, {}, {}, {}});
    return changes;
}

namespace {

// A drive's values in the order the tree holds them, so that a tree written
// back differs only where a change was undone.
struct OrderedValues
{
    QString model;
    QString version;
    std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> groups;

    // Finds the group or appends it. The reference points into a vector, so use it before asking
    // for another group, which may move them all.
    std::vector<std::pair<QString, QString>> &group(const QString &name)
    {
        const auto it = std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return g.first == name; });
        return it != groups.end() ? it->second
                                  : groups.emplace_back(name, std::vector<std::pair<QString, QString>>{}).second;
    }
    // Unlike readValue, this keeps the connection settings, because whatever is not collected here
    // would be missing from the rewritten tree. The count is dropped, as writeValues counts
    // afresh.
    void add(const QXmlStreamAttributes &attributes, QString &currentGroup)
    {
        const QString name = attributes.value(QStringLiteral("name")).toString();
        const QString value = attributes.value(QStringLiteral("value")).toString();
        if (name == QLatin1StringView("model"))
            model = value;
        else if (name == QLatin1StringView("version"))
            version = value;
        else if (name == QLatin1StringView("group"))
            group(currentGroup = value);
        else if (name != QLatin1StringView("count"))
            group(currentGroup).emplace_back(name, value);
    }
    void setBack(const JournalChange &change)
    {
        if (change.kind == JournalChange::versionMoved) {
            version = change.before;
            return;
        }
        // The key is split at its last slash, so "A/B/x" gives the group "A/B" and the code "x".
        const QString groupName = change.key.section(u'/', 0, -2);
        const QString code = change.key.section(u'/', -1);
        auto &values = group(groupName);
        const auto it = std::find_if(values.begin(), values.end(), [&](const auto &v) { return v.first == code; });
        // An empty before means the save introduced the value, so it is taken out. Otherwise the
        // old value is put back, at the end of its group if the code is no longer there.
        if (change.before.isEmpty() && it != values.end())
            values.erase(it);
        else if (!change.before.isEmpty() && it != values.end())
            it->second = change.before;
        else if (!change.before.isEmpty())
            values.emplace_back(code, change.before);
    }
};

void writeValue(QXmlStreamWriter &out, const QString &name, const QString &value)
{
    out.writeEmptyElement(QStringLiteral("value"));
    out.writeAttribute(QStringLiteral("name"), name);
    out.writeAttribute(QStringLiteral("value"), value);
}

// The group line must precede its values, since readers assign values to the last group seen. The
// count is taken after the changes were undone, so it fits values added or removed by that.
void writeValues(QXmlStreamWriter &out, const OrderedValues &drive)
{
    writeValue(out, QStringLiteral("model"), drive.model);
    writeValue(out, QStringLiteral("version"), drive.version);
    for (const auto &[name, values] : drive.groups) {
        writeValue(out, QStringLiteral("group"), name);
        writeValue(out, QStringLiteral("count"), QString::number(values.size()));
        for (const auto &[code, value] : values)
            writeValue(out, code, value);
    }
}

// Rewrites one tree, token by token, with a drive's values held back until
// the drive's first child item or its end.
class TreeRewrite
{
public:
    // The reader works on its own copy of the tree, but the changes are held by reference and must
    // outlive Run.
    TreeRewrite(QByteArrayView tree, const std::vector<JournalChange> &changes)
        : m_in(tree.toByteArray()), m_out(&m_bytes), m_changes(changes)
    {
        m_out.setAutoFormatting(true);
    }

    QByteArray Run()
    {
        while (!m_in.atEnd()) {
            const QXmlStreamReader::TokenType token = m_in.readNext();
            // The writer indents by itself, so the whitespace of the source is dropped rather than
            // mixed with the new indentation.
            if (token == QXmlStreamReader::Characters && m_in.isWhitespace())
                continue;
            if (token == QXmlStreamReader::StartElement)
                start();
            else if (token == QXmlStreamReader::EndElement)
                end();
            else if (token != QXmlStreamReader::Invalid)
                m_out.writeCurrentToken(m_in);
        }
        // A parse error gives an empty array instead of half a tree.
        return m_in.hasError() ? QByteArray() : m_bytes;
    }

private:
    bool changed(JournalChange::Kind kind, const QString &drive) const
    {
        return std::any_of(m_changes.begin(), m_changes.end(),
                           [&](const JournalChange &c) { return c.kind == kind && c.drive == drive; });
    }
    void start()
    {
        const bool item = m_in.name() == QLatin1StringView("item");
        // Inside a drive its values are collected, not copied. Skipping the element consumes its
        // end tag too, so end() does not see it.
        if (m_drive && m_depth == kDriveDepth && !item) {
            m_values.add(m_in.attributes(), m_group);
            m_in.skipCurrentElement();
            return;
        }
        // A child item of the drive gets here with the values still held back; they have to be
        // written before it.
        flush();
        // An item that opens at depth 2 is a drive. startDrive deals with its tag and the depth
        // itself, hence the early return.
        if (item && m_depth + 1 == kDriveDepth && startDrive())
            return;
        m_depth += item ? 1 : 0;
        m_out.writeCurrentToken(m_in);
    }
    // False when the drive came with the save and is left out.
    bool startDrive()
    {
        QString name = m_in.attributes().value(QStringLiteral("name")).toString();
        if (changed(JournalChange::driveAdded, name)) {
            // The end tag is skipped along with the rest, so m_depth must stay as it is.
            m_in.skipCurrentElement();
            return true;
        }
        const auto renamed = std::find_if(m_changes.begin(), m_changes.end(), [&](const JournalChange &c) {
            return c.kind == JournalChange::driveRenamed && c.after == name;
        });
        m_out.writeStartElement(QStringLiteral("item"));
        for (const QXmlStreamAttribute &attribute : m_in.attributes()) {
            const bool isName = attribute.name() == QLatin1StringView("name");
            m_out.writeAttribute(attribute.qualifiedName().toString(),
                                 isName && renamed != m_changes.end() ? renamed->before : attribute.value().toString());
        }
        ++m_depth;
        m_drive = true;
        // The name as read is kept, not the one written out, because the changes name a renamed
        // drive by its new name.
        m_driveName = name;
        m_values = {};
        m_group.clear();
        return true;
    }
    void flush()
    {
        if (!m_drive)
            return;
        for (const JournalChange &c : m_changes) {
            if (c.drive == m_driveName && (c.kind == JournalChange::value || c.kind == JournalChange::versionMoved))
                m_values.setBack(c);
        }
        writeValues(m_out, m_values);
        // flush runs at nearly every tag, and clearing the flag makes it write a drive's values
        // only once.
        m_drive = false;
    }
    void end()
    {
        // A drive without child items gets its values written here, ahead of its closing tag.
        flush();
        if (m_in.name() == QLatin1StringView("item"))
            --m_depth;
        m_out.writeCurrentToken(m_in);
    }

    QXmlStreamReader m_in;
    // Declared before m_out, which is constructed to write into it.
    QByteArray m_bytes;
    QXmlStreamWriter m_out;
    const std::vector<JournalChange> &m_changes;
    int m_depth = 0;
    bool m_drive = false; // inside a drive whose values are not written yet
    QString m_driveName;
    OrderedValues m_values;
    QString m_group;
};

} // namespace

QByteArray TreeBeforeChanges(QByteArrayView tree, const std::vector<JournalChange> &changes)
{
    return TreeRewrite(tree, changes).Run();
}
