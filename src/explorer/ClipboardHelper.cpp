/*
 * Turns an item's tree into one block of bytes for the clipboard and builds a tree from such a
 * block again. Copy writes the header, lets the serializer append the tree behind it and hands
 * over the block only when that worked. ReadObject and ReadTypeKey both fetch the block and go
 * through ParseHeader first, so an absent format, which arrives as an empty block, ends there as
 * too short.
 */
#include "explorer/ClipboardHelper.h"

#include "pellux/IItem.h"
#include "pellux/XMLSerializer.h"
#include "project/ProjectVisitor.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QtEndian>

Q_LOGGING_CATEGORY(lcClipboard, "torvane.clipboard")

namespace {
const QString kFormat = QStringLiteral("VELMORA_Explorer");
} // namespace

QString CClipboardHelper::FormatName()
{
#ifdef Q_OS_WIN
    // A registered clipboard format of that name, not a MIME type.
    return QStringLiteral("application/x-qt-windows-mime;value=\"") + kFormat + u'"';
#else
    return kFormat;
#endif
}

QByteArray CClipboardHelper::MakeHeader(const QString &typeKey)
{
    // The length counts bytes, not characters: the key "AB" gives 4, and a header of 8 + 4 = 12
    // bytes.
    const qsizetype keyBytes = typeKey.size() * qsizetype(sizeof(char16_t));
    QByteArray header(kHeaderSize + keyBytes, Qt::Uninitialized);
    char *out = header.data();
    qToLittleEndian<quint32>(kHeaderMark, out);
    qToLittleEndian<quint32>(quint32(keyBytes), out + 4);
    qToLittleEndian<quint16>(typeKey.utf16(), typeKey.size(), out + kHeaderSize);
    return header;
}

bool CClipboardHelper::ParseHeader(const QByteArray &payload, QString &typeKey, qsizetype &bodyOffset)
{
    if (payload.size() < kHeaderSize)
        return false;
    // Held in 64 bits, so that a huge length is compared unchanged. In a block of 12 bytes a
    // length of 6 is refused, as only 4 bytes follow the fixed part.
    const quint64 keyBytes = qFromLittleEndian<quint32>(payload.constData() + 4);
    if (keyBytes % 2 != 0 || keyBytes > quint64(payload.size() - kHeaderSize))
        return false;
    const qsizetype length = qsizetype(keyBytes / 2);
    QString key(length, Qt::Uninitialized);
    qFromLittleEndian<quint16>(payload.constData() + kHeaderSize, length, key.data());
    // The results are set only after all checks, so a refused block leaves the caller's variables
    // alone.
    typeKey = key;
    bodyOffset = kHeaderSize + qsizetype(keyBytes);
    return true;
}

QByteArray CClipboardHelper::ClipboardPayload()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(FormatName()))
        return {};
    return data->data(FormatName());
}

int CClipboardHelper::Copy(IItem *item)
{
    if (!item)
        return 0;
    QByteArray payload = MakeHeader(item->GetTypeKey());
    CPreSerializeVisitor before(0);
    item->Accept(before);
    QBuffer buffer(&payload);
    buffer.open(QIODevice::WriteOnly);
    // Opening starts at position 0 and keeps the header's bytes; without the seek the tree would
    // overwrite them.
    buffer.seek(payload.size());
    const int stored = CXMLSerializer::Store(buffer, item);
    buffer.close();
    // Runs before the result is looked at, so the tree gets its closing visit after a failed write
    // too.
    CPostSerializeVisitor after(0);
    item->Accept(after);
    if (!stored) {
        qCWarning(lcClipboard) << "the object could not be written; the clipboard is unchanged";
        return 0;
    }
    // Made only once the tree is written; the clipboard takes ownership of it.
    auto *data = new QMimeData;
    data->setData(FormatName(), payload);
    QGuiApplication::clipboard()->setMimeData(data);
    return 1;
}

IItem *CClipboardHelper::ReadObject()
{
    QByteArray payload = ClipboardPayload();
    QString typeKey;
    qsizetype bodyOffset = 0;
    if (!ParseHeader(payload, typeKey, bodyOffset))
        return nullptr;
    QBuffer buffer(&payload);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(bodyOffset);
    IItem *item = nullptr;
    if (!CXMLSerializer::Load(buffer, item) || !item)
        return nullptr;
    CPostSerializeVisitor after(1);
    item->Accept(after);
    return item;
}

void CClipboardHelper::ReadTypeKey()
{
    QString typeKey;
    qsizetype bodyOffset = 0;
    if (ParseHeader(ClipboardPayload(), typeKey, bodyOffset))
        m_strTypeKey = typeKey;
}
