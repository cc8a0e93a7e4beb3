/*
 * Looks up interface strings by number in one table shared by the process, filled from text files.
 * The first LoadStringW() call loads it from the default root if ReloadStrings() has not run yet.
 * ReadStringTable() returns a fresh map, so a caller can parse a folder without disturbing the
 * shared table.
 */
#include "framework/StringTable.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStrings, "torvane.strings")

namespace Utils {
namespace {
QMap<unsigned, QString> &table()
{
    static QMap<unsigned, QString> strings;
    return strings;
}

// Kept apart from the table so that a load that found no strings still counts and is not repeated
// on every lookup.
bool &loaded()
{
    static bool done = false;
    return done;
}

QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has nothing to escape and stays as it is.
        if (c != u'\\' || i + 1 == text.size()) {
            out.append(c);
            continue;
        }
        // Steps past the escaped character, so the second backslash of a pair cannot start another
        // escape.
        const QChar next = text[++i];
        if (next == u'n')
            out.append(u'\n');
        else if (next == u't')
            out.append(u'\t');
        else
            out.append(next);
    }
    return out;
}

void readFile(const QString &path, QMap<unsigned, QString> &strings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStrings) << "cannot read string file" << path;
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        // Without a tab, or with one at the start, there is no ID and ok stays false. Further tabs
        // belong to the text.
        const unsigned id = tab > 0 ? line.left(tab).toUInt(&ok) : 0;
        if (!ok) {
            qCWarning(lcStrings) << "bad string line in" << path << line;
            continue;
        }
        strings.insert(id, unescape(QStringView(line).mid(tab + 1)));
    }
}
} // namespace

QMap<unsigned, QString> ReadStringTable(const QString &folder)
{
    QMap<unsigned, QString> strings;
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : files)
        readFile(dir.filePath(name), strings);
    return strings;
}

void ReloadStrings(const QString &root)
{
    // Replaces the whole table, so no string of the previous bundle lingers.
    table() = ReadStringTable(root + QStringLiteral("/strings"));
    loaded() = true;
}

QString LoadStringW(unsigned id)
{
    if (!loaded())
        ReloadStrings();
    const auto it = table().constFind(id);
    if (it == table().cend()) {
        qCWarning(lcStrings) << "no string" << id;
        return {};
    }
    return *it;
}

} // namespace Utils
