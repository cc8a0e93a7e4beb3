#pragma once

#include <QList>
#include <QString>

// What a drive dump file holds (docs/file-formats.md, "Drive dump files"):
// the drive's model, version and name and its values by group, in order.
struct DriveDumpContent
{
    struct Value
    {
        QString code;
        qint32 value = 0;
    };
    struct Group
    {
        QString name;
        QList<Value> values;
    };

    QString model;
    QString version;
    QString name;
    QList<Group> groups;
};

namespace DriveDumpFormat {
inline constexpr char kMagic[] = "VMDRVDMP"; // the first 8 bytes, without the terminator
inline constexpr qsizetype kMagicBytes = 8;
inline constexpr quint16 kVersion = 1;
// Magic, format version (2 bytes) and body length (4 bytes).
inline constexpr qsizetype kHeaderBytes = kMagicBytes + 2 + 4;
// The CRC-32 after the body.
inline constexpr qsizetype kChecksumBytes = 4;
// Far more than a drive has: a larger file is refused before it is read.
inline constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
// A text is led by its length in two bytes.
inline constexpr qsizetype kMaxTextBytes = 0xFFFF;
inline constexpr qsizetype kMaxGroups = 0xFFFF;
} // namespace DriveDumpFormat
