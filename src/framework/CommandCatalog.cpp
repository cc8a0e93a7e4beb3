/*
 * Parses the command list into a local map and moves it into place after the whole document was
 * read, so a failed load keeps the previous entries. Pointers from find() hold until the next
 * successful load.
 */
#include "framework/CommandCatalog.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString where(const QString &path, const QXmlStreamReader &xml)
{
    return path + u':' + QString::number(xml.lineNumber());
}
} // namespace

bool CCommandCatalog::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, path + QStringLiteral(": ") + file.errorString());
    std::map<unsigned, Entry> entries;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != u"commands")
        return fail(error, where(path, xml) + QStringLiteral(": the root element must be <commands>"));
    while (xml.readNextStartElement()) {
        bool ok = false;
        // A missing or non-numeric id leaves ok false; 0 is refused as well.
        const unsigned id = xml.attributes().value(QLatin1String("id")).toUInt(&ok);
        if (xml.name() != u"command" || !ok || id == 0)
            return fail(error, where(path, xml) + QStringLiteral(": expected <command id=\"number\">"));
        // For a repeated id the later element wins.
        entries[id] = Entry{xml.attributes().value(QLatin1String("icon")).toString(),
                            xml.attributes().value(QLatin1String("shortcut")).toString()};
        // Moves past the element's end, so the next call finds a sibling and not a child.
        xml.skipCurrentElement();
    }
    // The loop ends the same way at the closing root tag and at malformed XML; the error flag
    // tells them apart.
    if (xml.hasError())
        return fail(error, where(path, xml) + QStringLiteral(": ") + xml.errorString());
    m_entries = std::move(entries);
    return true;
}

const CCommandCatalog::Entry *CCommandCatalog::find(unsigned id) const
{
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second;
}
