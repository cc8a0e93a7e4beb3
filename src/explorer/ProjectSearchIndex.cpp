/*
 * Turns the search entries of a project's drives into tables that refer to each other by position,
 * and answers queries from those tables alone. Build empties the index and hands each drive to
 * addDrive, which looks up or adds the group, then the parameter, then the value, and stores an
 * entry as two ids. An id is a position in its vector, so records are only appended until Clear
 * drops everything. Find turns each table into flags with the same positions, and
 * appendDriveMatches reads those flags for each entry.
 */
#include "explorer/ProjectSearchIndex.h"

#include "pellux/IItem.h"
#include "pellux/IItem_UI_Handler.h"
#include "pellux/INV_Item_Factory.h"

namespace {
// Texts tested together are joined by a character that no name, code or
// value holds; a query that holds it matches nothing, so that a match never
// spans two of the texts.
constexpr char16_t kSeparator = u'\n';
// Distinct values of one parameter kept beside it.
constexpr size_t kFewValues = 8;

// Folds and joins the texts for one contains test: "P1", "Speed" and "Rate" become "p1", "speed"
// and "rate" with a separator between neighbours.
QString joinedFolded(std::initializer_list<const QString *> texts)
{
    QString joined;
    for (const QString *text : texts) {
        if (!joined.isEmpty())
            joined += kSeparator;
        joined += text->toCaseFolded();
    }
    return joined;
}

// One flag per record: does its folded text hold the query.
template<typename Record, typename Text>
std::vector<char> matching(const std::vector<Record> &records, Text text, const QString &folded)
{
    std::vector<char> found(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        found[i] = char(text(records[i]).contains(folded));
    return found;
}
} // namespace

ISearchProvider *ProjectSearchIndex::ProviderOf(const IItem *item)
{
    // The cast also gives null when the type's handler does not implement ISearchProvider.
    return dynamic_cast<ISearchProvider *>(CINV_Item_Factory::GetInstance().GetUIHandler(item->GetTypeKey()));
}

void ProjectSearchIndex::Clear()
{
    *this = ProjectSearchIndex();
}

void ProjectSearchIndex::Build(const IItem *project)
{
    // Cleared before the null check, so that a null project leaves an empty index instead of the
    // previous one.
    Clear();
    if (!project)
        return;
    m_drives.reserve(size_t(project->GetChildren().size()));
    for (IItem *drive : project->GetChildren()) {
        const ISearchProvider *provider = ProviderOf(drive);
        // A drive without a provider still gets its record, with no entries, so its name can be
        // found.
        addDrive(drive, provider ? provider->ListSearchEntries(drive) : QList<SearchEntry>());
    }
}

void ProjectSearchIndex::addDrive(IItem *drive, const QList<SearchEntry> &entries)
{
    const QString name = drive->GetName();
    // Recorded before the entries are appended, as the table's size is then the drive's first
    // position: after a drive of 3 entries the next one starts at 3.
    m_drives.push_back({drive, name, name.toCaseFolded(), int(m_entries.size()), int(entries.size())});
    int group = -1;
    for (const SearchEntry &entry : entries) {
        group = internGroup(entry, group);
        const int parameter = internParameter(group, entry);
        // The reference into m_parameters stays valid here because internValue adds to the value
        // tables only.
        m_entries.push_back({parameter, internValue(m_parameters[size_t(parameter)], entry.value)});
    }
}

int ProjectSearchIndex::internGroup(const SearchEntry &entry, int previous)
{
    const auto same = [&entry](const Group &group) {
        return group.item == entry.group && group.english == entry.groupEnglish && group.korean == entry.groupKorean;
    };
    // Entries of one group in a row cost one comparison; the scan below runs when the group
    // changes or a drive begins.
    if (previous >= 0 && same(m_groups[size_t(previous)]))
        return previous;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        if (same(m_groups[i]))
            return int(i);
    }
    m_groups.push_back(
        {entry.group, entry.groupEnglish, entry.groupKorean, joinedFolded({&entry.groupEnglish, &entry.groupKorean})});
    return int(m_groups.size() - 1);
}

bool ProjectSearchIndex::isParameter(int id, int group, const SearchEntry &entry) const
{
    const Parameter &known = m_parameters[size_t(id)];
    return known.group == group && known.code == entry.code && known.english == entry.nameEnglish
           && known.korean == entry.nameKorean;
}

int ProjectSearchIndex::internParameter(int group, const SearchEntry &entry)
{
    // The address is only a hint: the same code text can serve another group, and a freed text's
    // address can be used again. A hit therefore counts only after isParameter has compared the
    // contents.
    const auto stored = m_parametersByStorage.find(entry.code.constData());
    if (stored != m_parametersByStorage.end() && isParameter(stored->second, group, entry))
        return stored->second;
    const int id = findParameter(group, entry);
    m_parametersByStorage[entry.code.constData()] = id;
    return id;
}

int ProjectSearchIndex::findParameter(int group, const SearchEntry &entry)
{
    std::vector<int> &candidates = m_parametersByCode[entry.code];
    for (const int id : candidates) {
        if (isParameter(id, group, entry))
            return id;
    }
    m_parameters.push_back({group,
                            entry.code,
                            entry.nameEnglish,
                            entry.nameKorean,
                            joinedFolded({&entry.code, &entry.nameEnglish, &entry.nameKorean}),
                            {}});
    candidates.push_back(int(m_parameters.size() - 1));
    return candidates.back();
}

// Most parameters keep their default in most drives: a few comparisons find
// the value; only a parameter with many distinct values takes the hash.
int ProjectSearchIndex::internValue(Parameter &parameter, const QString &text)
{
    for (const int id : parameter.values) {
        if (m_values[size_t(id)] == text)
            return id;
    }
    // With eight values kept, a ninth distinct one goes to the hash shared by all parameters.
    // Values kept here are not entered there, so one text can have several ids; equal texts get
    // equal flags, so matches are unaffected.
    if (parameter.values.size() < kFewValues) {
        const int id = addValue(text);
        parameter.values.push_back(id);
        return id;
    }
    if (const auto known = m_valueIds.constFind(text); known != m_valueIds.cend())
        return *known;
    const int id = addValue(text);
    m_valueIds.insert(text, id);
    return id;
}

int ProjectSearchIndex::addValue(const QString &text)
{
    // Both vectors grow together, so that one id serves the text and its folded form.
    m_values.push_back(text);
    m_foldedValues.push_back(text.toCaseFolded());
    return int(m_values.size() - 1);
}

std::vector<ProjectSearchIndex::Match> ProjectSearchIndex::Find(const QString &query) const
{
    std::vector<Match> matches;
    const QString folded = query.trimmed().toCaseFolded();
    // An empty query has to stop here, since every text contains the empty string.
    if (folded.isEmpty() || folded.contains(kSeparator))
        return matches;
    const std::vector<char> groups = matching(
        m_groups, [](const Group &group) -> const QString & { return group.folded; }, folded);
    const std::vector<char> parameters = matching(
        m_parameters, [](const Parameter &parameter) -> const QString & { return parameter.folded; }, folded);
    const std::vector<char> values = matching(
        m_foldedValues, [](const QString &text) -> const QString & { return text; }, folded);
    for (int drive = 0; drive < DriveCount(); ++drive)
        appendDriveMatches(drive, folded, groups, parameters, values, matches);
    return matches;
}

void ProjectSearchIndex::appendDriveMatches(int drive, const QString &folded, const std::vector<char> &groups,
                                            const std::vector<char> &parameters, const std::vector<char> &values,
                                            std::vector<Match> &matches) const
{
    const Drive &record = m_drives[size_t(drive)];
    if (record.folded.contains(folded))
        matches.push_back({Kind::Drive, drive, -1});
    // Starts afresh for each drive, so a group that also ended the previous drive is reported
    // again for this one.
    int group = -1;
    for (int i = 0; i < record.entryCount; ++i) {
        const Value &value = m_entries[size_t(record.firstEntry) + size_t(i)];
        const int parameterGroup = m_parameters[size_t(value.parameter)].group;
        // For entries of groups 0, 0, 1 a hit on group 1 is reported with entry 2, its first
        // parameter. The position counts from the drive's start, as Entry expects.
        if (parameterGroup != group) {
            group = parameterGroup;
            if (groups[size_t(group)])
                matches.push_back({Kind::Group, drive, i});
        }
        // One match even when both the parameter's texts and its value hold the query.
        if (parameters[size_t(value.parameter)] || values[size_t(value.text)])
            matches.push_back({Kind::Parameter, drive, i});
    }
}

SearchEntry ProjectSearchIndex::Entry(int drive, int entry) const
{
    // The entry must come from a group or parameter match of the same drive: at() checks against
    // the whole table, not against the drive's own range, and a drive match carries -1.
    const Value &value = m_entries.at(size_t(m_drives.at(size_t(drive)).firstEntry) + size_t(entry));
    const Parameter &parameter = m_parameters[size_t(value.parameter)];
    const Group &group = m_groups[size_t(parameter.group)];
    return {group.item,
            group.english,
            group.korean,
            parameter.code,
            parameter.english,
            parameter.korean,
            m_values[size_t(value.text)]};
}
