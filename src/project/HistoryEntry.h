#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class CProjectHistory;

// The project history as one entry of the project file, of the type that
// readers of the container skip, so the entry "contents" and what older
// readers find stay as they were. Layout in docs/file-formats.md.
namespace HistoryEntry {

inline const QString kName = QStringLiteral("history");
// A history that could not be read is kept under this name, as it was.
inline const QString kAsideName = QStringLiteral("history-unreadable");
inline constexpr quint32 kMagic = 0x54534948; // the bytes "HIST"
// The newest layout read; an entry without commissioning records is
// written in the first, so older readers keep adding to it.
inline constexpr quint32 kFirstVersion = 1;
inline constexpr quint32 kRecordsVersion = 2;
inline constexpr quint32 kVersion = kRecordsVersion;
inline constexpr qsizetype kHeaderSize = 16;

enum class ReadResult { ok, damaged, newerVersion };

QByteArray Write(const CProjectHistory &history);
// Never throws on any input; history is emptied unless the result is ok.
ReadResult Read(QByteArrayView bytes, CProjectHistory &history);

} // namespace HistoryEntry
