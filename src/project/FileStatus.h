#pragma once

#include <QString>
#include <QtGlobal>

class QFileDevice;

// What the file system says about a path or an open file, without reading
// it: its kind, the read-only attribute, its size and its identity (two
// names of one file have the same identity).
struct FileStatus
{
    enum Kind { missing, regular, folder, link, other };

    Kind kind = missing;
    bool readOnly = false; // the owner may not write to it
    qint64 size = 0;
    quint64 device = 0;
    quint64 node = 0;
    int error = 0; // the system's code when the lookup failed for another reason than a missing name

    // Follows a symbolic link to the file it names.
    static FileStatus Of(const QString &path);
    // The link itself when path names one.
    static FileStatus OfLink(const QString &path);
    // The file behind an open device's handle.
    static FileStatus Of(const QFileDevice &file);

    bool exists() const { return kind != missing; }
    bool sameFileAs(const FileStatus &other) const
    {
        return exists() && other.exists() && device == other.device && node == other.node;
    }
};
