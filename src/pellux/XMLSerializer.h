#pragma once

#include "pellux/PelluxExport.h"

#include <QtGlobal>

class IItem;
class QByteArray;
class QIODevice;
class QString;

// Stores an item tree as indented UTF-8 XML and rebuilds it through
// CINV_Item_Factory (docs/file-formats.md, "Project tree XML"). Results are
// 1 for success and 0 for failure; every failure logs its reason under the
// category "torvane.xmlserializer". Neither direction calls anything on the
// items beyond reading and building them: the visitors around a store or a
// load are the caller's.
class PELLUX_EXPORT CXMLSerializer
{
public:
    // Written on the document element; a document of a later version is refused.
    static constexpr int kVersion = 1;
    // Items nested deeper than this are refused by both directions, so a
    // stored tree always loads and a hostile document cannot exhaust the stack.
    static constexpr int kMaxDepth = 256;
    // Larger inputs are refused before they are read.
    static constexpr qint64 kMaxBytes = qint64(1) << 30;

    // Writes the file through a temporary file beside it: a failed store
    // leaves an existing file as it was.
    static int Store(const QString &path, const IItem *item);
    // Appends to the device at its current position.
    static int Store(QIODevice &device, const IItem *item);
    static int Store(QByteArray &bytes, const IItem *item);

    // On success item is the new tree, owned by the caller; on failure it is
    // null and nothing was kept. What item pointed to before is not touched.
    static int Load(const QString &path, IItem *&item);
    // Reads the rest of the device, from its current position to its end.
    static int Load(QIODevice &device, IItem *&item);
    static int Load(const QByteArray &bytes, IItem *&item);
    // Parses the bytes where they lie (they are used up), without a copy.
    static int Load(QByteArray &&bytes, IItem *&item);
};
