#pragma once

#include <QByteArray>
#include <QString>

class IItem;

// Copies one item with its subtree to the system clipboard in the private
// format "VELMORA_Explorer", and reads it back. The payload: the value
// 0x00010000, the byte length N of the type key, the type key in UTF-16LE
// (N bytes), then the tree as CXMLSerializer writes it. All integers are
// unsigned 32-bit little-endian. Clipboard data may come from any program:
// a payload whose header does not fit its bytes is no object of this format.
class CClipboardHelper
{
public:
    static constexpr quint32 kHeaderMark = 0x00010000;
    static constexpr qsizetype kHeaderSize = 8;

    virtual ~CClipboardHelper() = default;

    // The clipboard format's name as the platform's clipboard knows it.
    static QString FormatName();

    // 1 when the item is on the clipboard; 0 (clipboard unchanged) when the
    // tree could not be written.
    int Copy(IItem *item);
    // The clipboard's object as a new tree owned by the caller, or null.
    IItem *ReadObject();
    // Reads only the type key; leaves it unchanged without an object.
    void ReadTypeKey();
    QString GetTypeKey() const { return m_strTypeKey; }

    // The header of a payload; false when the block is shorter than the
    // header, or N is odd or beyond the block.
    static bool ParseHeader(const QByteArray &payload, QString &typeKey, qsizetype &bodyOffset);

private:
    static QByteArray MakeHeader(const QString &typeKey);
    static QByteArray ClipboardPayload();

    QString m_strTypeKey;
};
