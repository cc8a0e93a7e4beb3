#pragma once

#include "host/ISearchProvider.h"

#include <QHash>
#include <QString>

#include <unordered_map>
#include <vector>

class IItem;

// The searchable texts of a project's drives, read once through the search
// providers of the drives' types and then searched as often as the user
// types. Names and codes repeat in every drive of a model and values repeat
// across drives, so each distinct text is kept and matched once per query;
// a query then costs one test of the distinct texts plus one pass over
// small numbers per value.
class ProjectSearchIndex
{
public:
    enum class Kind { Drive, Group, Parameter };

    struct Match
    {
        Kind kind;
        int drive;
        int entry; // the parameter, or the first parameter of the group; -1 for a drive
    };

    // The search provider of the item's type, or null.
    static ISearchProvider *ProviderOf(const IItem *item);

    // Forgets what it held and reads the drives below the project item
    // (none for null).
    void Build(const IItem *project);
    void Clear();
    bool IsEmpty() const { return m_drives.empty(); }
    int DriveCount() const { return int(m_drives.size()); }
    int EntryCount() const { return int(m_entries.size()); }

    // Matches of the query in any of the names, the code or the value,
    // ignoring case; drives, then their groups and parameters in the order
    // the drive lists them. Nothing for a query of blanks only.
    std::vector<Match> Find(const QString &query) const;

    // Not owned; may be gone once the project changed.
    IItem *DriveItem(int drive) const { return m_drives.at(size_t(drive)).item; }
    QString DriveName(int drive) const { return m_drives.at(size_t(drive)).name; }
    // The texts of an entry of a drive, as its provider gave them.
    SearchEntry Entry(int drive, int entry) const;

private:
    struct Drive
    {
        IItem *item;
        QString name;
        QString folded;
        int firstEntry;
        int entryCount;
    };
    // A group's names, shared by every drive of the models that have it.
    struct Group
    {
        QString item;
        QString english;
        QString korean;
        QString folded; // both names, for one test
    };
    // What repeats from drive to drive: all but the value.
    struct Parameter
    {
        int group;
        QString code;
        QString english;
        QString korean;
        QString folded;          // code and both names, for one test
        std::vector<int> values; // the distinct values it has, while they are few
    };
    struct Value
    {
        int parameter;
        int text; // in m_values
    };

    void addDrive(IItem *drive, const QList<SearchEntry> &entries);
    int internGroup(const SearchEntry &entry, int previous);
    int internParameter(int group, const SearchEntry &entry);
    int findParameter(int group, const SearchEntry &entry);
    bool isParameter(int id, int group, const SearchEntry &entry) const;
    int internValue(Parameter &parameter, const QString &text);
    int addValue(const QString &text);
    void appendDriveMatches(int drive, const QString &folded, const std::vector<char> &groups,
                            const std::vector<char> &parameters, const std::vector<char> &values,
                            std::vector<Match> &matches) const;

    std::vector<Drive> m_drives;
    std::vector<Value> m_entries; // every drive's entries, one drive after the other
    std::vector<Group> m_groups;
    std::vector<Parameter> m_parameters;
    std::vector<QString> m_values;       // distinct value texts
    std::vector<QString> m_foldedValues; // the same, case-folded
    // code -> the parameters of that code (one per model that has it, mostly)
    QHash<QString, std::vector<int>> m_parametersByCode;
    // A provider hands out the same shared code text for every drive of a
    // model: its storage finds the parameter without hashing the text.
    std::unordered_map<const QChar *, int> m_parametersByStorage;
    QHash<QString, int> m_valueIds; // for parameters with many distinct values
};
