#pragma once

#include <QString>

class QXmlStreamReader;

// Small helpers shared by the readers of the bundles' XML resources (menus,
// toolbars, ribbon definitions): paths by numeric ID and error messages that
// name the file and line.
namespace ResourceXml {

// "<root>/<folder>/<id>.xml"
QString path(const QString &root, const QString &folder, unsigned id);

// Sets *error (when given) to "path:line: message" and returns false.
bool fail(QString *error, const QString &path, const QXmlStreamReader &xml, const QString &message);

// Reads an unsigned attribute; a missing one gives fallback, a present one
// that is not a number gives false.
bool readUInt(const QXmlStreamReader &xml, QLatin1String name, unsigned fallback, unsigned &out);

} // namespace ResourceXml
