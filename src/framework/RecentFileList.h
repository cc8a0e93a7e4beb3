#pragma once

#include <QString>
#include <QStringList>

// The framework's recent-file list: a fixed number of entries, most recent
// first, kept in the profile as "<format % n>" values of one section.
class CRecentFileList
{
public:
    CRecentFileList(int firstCommandOffset, const QString &section, const QString &entryFormat, int size,
                    int maxDisplayLength = 30);

    int GetSize() const { return m_paths.size(); }
    // The path of an entry; empty when the list remembers fewer projects.
    QString operator[](int index) const { return m_paths.value(index); }
    int firstCommandOffset() const { return m_firstCommandOffset; }

    // Puts the path, made absolute, at the top; a path already in the list
    // moves there.
    void Add(const QString &path);
    void Remove(int index);

    // The entry shortened for a menu to at most the display length.
    QString GetDisplayName(int index) const;

    void ReadList();
    void WriteList() const;

private:
    QString entryName(int index) const;

    int m_firstCommandOffset;
    QString m_section;
    QString m_entryFormat;
    int m_maxDisplayLength;
    QStringList m_paths; // always m_size entries, empty ones at the end
};
