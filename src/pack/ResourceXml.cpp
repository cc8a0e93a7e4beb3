/*
 * Builds resource paths, formats error messages with their position in the file and parses
 * unsigned attributes for the XML readers.
 */
#include "pack/ResourceXml.h"

#include <QXmlStreamReader>

namespace ResourceXml {

QString path(const QString &root, const QString &folder, unsigned id)
{
    return root + u'/' + folder + u'/' + QString::number(id) + QStringLiteral(".xml");
}

bool fail(QString *error, const QString &path, const QXmlStreamReader &xml, const QString &message)
{
    if (error)
        *error = path + u':' + QString::number(xml.lineNumber()) + QStringLiteral(": ") + message;
    return false;
}

bool readUInt(const QXmlStreamReader &xml, QLatin1String name, unsigned fallback, unsigned &out)
{
    if (!xml.attributes().hasAttribute(name)) {
        out = fallback;
        return true;
    }
    // toUInt() gives 0 on failure, as for "abc" or "-1", so only the returned flag tells that from
    // a real 0.
    bool ok = false;
    out = xml.attributes().value(name).toUInt(&ok);
    return ok;
}

} // namespace ResourceXml
