/*
 * Keeps a fixed number of paths in order of use and stores them in the profile. The constructor
 * fills the list with empty strings, and Add() and Remove() put one entry in for each they take
 * out, so its length stays constant. Both change memory only: ReadList() and WriteList() must be
 * called to load and save.
 */
#include "framework/RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

CRecentFileList::CRecentFileList(int firstCommandOffset, const QString &section, const QString &entryFormat, int size,
                                 int maxDisplayLength)
    : m_firstCommandOffset(firstCommandOffset),
      m_section(section),
      m_entryFormat(entryFormat),
      m_maxDisplayLength(maxDisplayLength)
{
    for (int i = 0; i < size; ++i)
        m_paths.append(QString());
}

void CRecentFileList::Add(const QString &path)
{
    if (m_paths.isEmpty() || path.isEmpty())
        return;
    // The program may be started from another folder next time.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    int found = m_paths.indexOf(clean);
    // An unknown path pushes out the last entry: adding D to A, B, C, empty gives D, A, B, C,
    // while adding B gives B, A, C, empty.
    if (found < 0)
        found = m_paths.size() - 1;
    m_paths.removeAt(found);
    m_paths.prepend(clean);
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= m_paths.size())
        return;
    m_paths.removeAt(index);
    m_paths.append(QString());
}

QString CRecentFileList::GetDisplayName(int index) const
{
    const QString path = m_paths.value(index);
    if (path.size() <= m_maxDisplayLength)
        return path;
    // Keep the file name and as much of the folder's start as fits.
    const QString ellipsis = QStringLiteral("...");
    const QString fileName = QFileInfo(path).fileName();
    const QString tail = QDir::separator() + fileName;
    // With a limit of 30 and the name plan.txt, 30 - (3 + 9) leaves 18 characters for the start of
    // the path.
    const int room = m_maxDisplayLength - int(ellipsis.size() + tail.size());
    if (room <= 0)
        return fileName.left(m_maxDisplayLength);
    return path.left(room) + ellipsis + tail;
}

void CRecentFileList::ReadList()
{
    QSettings settings;
    settings.beginGroup(m_section);
    for (int i = 0; i < m_paths.size(); ++i)
        m_paths[i] = settings.value(entryName(i)).toString();
}

void CRecentFileList::WriteList() const
{
    QSettings settings;
    settings.beginGroup(m_section);
    // Inside the group an empty key removes the whole section, so entries dropped from the list do
    // not come back on the next read.
    settings.remove(QString());
    for (int i = 0; i < m_paths.size(); ++i) {
        if (!m_paths[i].isEmpty())
            settings.setValue(entryName(i), m_paths[i]);
    }
}

QString CRecentFileList::entryName(int index) const
{
    QString name = m_entryFormat;
    return name.replace(QStringLiteral("%d"), QString::number(index + 1));
}
