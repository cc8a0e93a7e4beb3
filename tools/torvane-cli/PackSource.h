#pragma once

#include <QByteArray>
#include <QString>

namespace Cli {

// Reads one source of pack to its end, whatever size it reports (a file of
// /proc reports 0). Regular files and pipes that this process was handed
// (standard input, a process substitution) are read; a FIFO in the file
// system, a device or a socket is refused, as its end might never come.
// False after a message on standard error.
bool ReadPackSource(const QString &path, QByteArray &bytes);

} // namespace Cli
