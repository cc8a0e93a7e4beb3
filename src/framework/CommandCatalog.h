#pragma once

#include <QString>

#include <map>

// What the bundles say about each command beyond its texts: the icon and the
// shortcut, read from "<root>/commands.xml". Texts live in the string table
// under the command's ID: "label\ndescription".
class CCommandCatalog
{
public:
    struct Entry
    {
        QString icon;     // file stem below "<root>/icons/"
        QString shortcut; // portable key sequence texts parted by "; ", may be empty
    };

    // Replaces the entries; false with a message (file, line) on bad input.
    bool load(const QString &path, QString *error = nullptr);

    const Entry *find(unsigned id) const;
    const std::map<unsigned, Entry> &entries() const { return m_entries; }

private:
    std::map<unsigned, Entry> m_entries;
};
