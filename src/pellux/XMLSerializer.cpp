/*
 * Turns an item tree into versioned XML text and back, for files, devices and byte arrays. A store
 * builds the whole text in memory with CXmlItemWriter before a file or device sees it, so a
 * refused tree writes nothing there. A load gathers the bytes, then parseTree tries
 * CXmlTreeScanner and, if that gives nothing, pugixml with CXmlItemReader. Faults travel up as a
 * reason string to failed(), which logs it and gives the result 0.
 */
#include "pellux/XMLSerializer.h"

#include "pellux/IItem.h"
#include "pellux/XmlItemReader.h"
#include "pellux/XmlItemWriter.h"
#include "pellux/XmlNames.h"
#include "pellux/XmlTreeScanner.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QString>

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <utility>

Q_LOGGING_CATEGORY(lcXmlSerializer, "torvane.xmlserializer")

namespace {

// One read from a sequential device, 1 MiB. In readRest the array can pass kMaxBytes by at most
// this much before the load is given up.
constexpr qint64 kChunk = qint64(1) << 20;

QString streamName()
{
    return QStringLiteral("stream");
}

int failed(const char *what, const QString &source, const QString &reason)
{
    qCWarning(lcXmlSerializer).noquote() << what << source << "failed:" << reason;
    return 0;
}

// Appends the whole document to out; on failure out is as it was.
bool buildText(QByteArray &out, const IItem *item, QString &reason)
{
    if (!item) {
        reason = QStringLiteral("there is no item");
        return false;
    }
    // The caller's array may already hold bytes; they end at start, and a failed write is cut back
    // to there, partial elements included.
    const qsizetype start = out.size();
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<");
    out.append(XmlNames::kDocument).append(" ").append(XmlNames::kVersion).append("=\"");
    out.append(QByteArray::number(CXMLSerializer::kVersion)).append("\">\n");
    if (!CXmlItemWriter().Write(out, *item, reason)) {
        out.truncate(start);
        return false;
    }
    out.append("</").append(XmlNames::kDocument).append(">\n");
    return true;
}

bool writeAll(QIODevice &device, const QByteArray &text, QString &reason)
{
    if (!device.isWritable()) {
        reason = QStringLiteral("the device is not open for writing");
        return false;
    }
    if (device.write(text) == text.size())
        return true;
    reason = device.errorString();
    return false;
}

bool tooLarge(qint64 size, QString &reason)
{
    if (size <= CXMLSerializer::kMaxBytes)
        return false;
    reason = QStringLiteral("the document is larger than %1 bytes").arg(CXMLSerializer::kMaxBytes);
    return true;
}

// What is left on the device; a sequential device is read in chunks so that
// an endless one is cut off at the limit.
bool readRest(QIODevice &device, QByteArray &bytes, QString &reason)
{
    if (!device.isReadable()) {
        reason = QStringLiteral("the device is not open for reading");
        return false;
    }
    // Here the size is known, so the limit is checked before anything is read. The position is
    // subtracted because the device may already have been read in part.
    if (!device.isSequential()) {
        if (tooLarge(device.size() - device.pos(), reason))
            return false;
        bytes = device.readAll();
        return true;
    }
    for (QByteArray chunk = device.read(kChunk); !chunk.isEmpty(); chunk = device.read(kChunk)) {
        bytes += chunk;
        if (tooLarge(bytes.size(), reason))
            return false;
    }
    return true;
}

// from_chars skips no blanks and stops at the first foreign character, so the text must be used up
// to its end: "1" passes, "1.0" stops at the point, and " 1" or "" gives no number at all.
bool parseVersion(const char *text, int &version)
{
    const char *end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, version);
    return error == std::errc() && last == end && text != end;
}

bool checkVersion(pugi::xml_node root, QString &reason)
{
    const pugi::xml_attribute attribute = root.attribute(XmlNames::kVersion);
    int version = 0;
    if (!attribute) {
        reason = QStringLiteral("the document element has no \"version\" attribute");
        return false;
    }
    if (!parseVersion(attribute.value(), version) || version < 1 || version > CXMLSerializer::kVersion) {
        reason = QStringLiteral("unsupported version \"%1\"").arg(QString::fromUtf8(attribute.value()));
        return false;
    }
    return true;
}

// The one element below the document element; null with the reason when the
// document is not one of ours.
pugi::xml_node treeElement(const pugi::xml_document &doc, QString &reason)
{
    // pugixml's default options leave the declaration, comments and blank text out of the tree, so
    // the first child is the document element even when a declaration comes before it.
    const pugi::xml_node root = doc.first_child();
    if (root.type() != pugi::node_element || root.next_sibling()) {
        reason = QStringLiteral("the document must hold exactly one element");
        return {};
    }
    if (std::strcmp(root.name(), XmlNames::kDocument) != 0) {
        reason = QStringLiteral("the document element is <%1>, not <%2>")
                     .arg(QString::fromUtf8(root.name()), QLatin1StringView(XmlNames::kDocument));
        return {};
    }
    if (!checkVersion(root, reason))
        return {};
    const pugi::xml_node item = root.first_child();
    if (item.type() != pugi::node_element || std::strcmp(item.name(), XmlNames::kItem) != 0 || item.next_sibling()) {
        reason =
            QStringLiteral("the document element must hold exactly one <%1>").arg(QLatin1StringView(XmlNames::kItem));
        return {};
    }
    return item;
}

// The order matters: the scanner reads the bytes through a view and leaves them as they are, while
// load_buffer_inplace rewrites them. The scanner gives no reason when it fails; a fault such as an
// unknown type key is found again, and named, on the second way.
IItem *parseTree(QByteArray &bytes, QString &reason)
{
    if (bytes.isEmpty()) {
        reason = QStringLiteral("the document is empty");
        return nullptr;
    }
    // The writer's own form is read without a document tree; anything else
    // (a NUL too) goes through the full parser, which also names what is wrong.
    if (IItem *item = CXmlTreeScanner().Read(bytes))
        return item;
    // pugixml would stop at a NUL and take what came before as the document.
    if (const void *nul = std::memchr(bytes.constData(), 0, size_t(bytes.size()))) {
        reason = QStringLiteral("a NUL byte at offset %1").arg(static_cast<const char *>(nul) - bytes.constData());
        return nullptr;
    }
    pugi::xml_document doc;
    // The nodes point into bytes instead of holding copies, so bytes must outlive doc. data()
    // detaches a shared array first, which keeps a caller's own bytes intact.
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(bytes.data(), size_t(bytes.size()),
                                                                  pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        reason = QStringLiteral("damaged document: %1 at offset %2")
                     .arg(QString::fromUtf8(parsed.description()))
                     .arg(parsed.offset);
        return nullptr;
    }
    const pugi::xml_node element = treeElement(doc, reason);
    return element ? CXmlItemReader().Read(element, reason) : nullptr;
}

// The overload for a const array shares its data here, and a copy is made just when pugixml needs
// to write to it. item is assigned on success and failure alike, so the byte array overloads need
// not clear it first.
int loadBytes(QByteArray bytes, IItem *&item, const QString &source)
{
    QString reason;
    item = parseTree(bytes, reason);
    return item ? 1 : failed("Load from", source, reason);
}

} // namespace

int CXMLSerializer::Store(const QString &path, const IItem *item)
{
    QByteArray text;
    QString reason;
    if (!buildText(text, item, reason))
        return failed("Store to", path, reason);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed("Store to", path, file.errorString());
    if (!writeAll(file, text, reason)) {
        file.cancelWriting();
        return failed("Store to", path, reason);
    }
    // commit() moves the temporary file over path and can fail too, so success is known here and
    // not after the write.
    return file.commit() ? 1 : failed("Store to", path, file.errorString());
}

int CXMLSerializer::Store(QIODevice &device, const IItem *item)
{
    QByteArray text;
    QString reason;
    if (!buildText(text, item, reason) || !writeAll(device, text, reason))
        return failed("Store to", streamName(), reason);
    return 1;
}

int CXMLSerializer::Store(QByteArray &bytes, const IItem *item)
{
    QString reason;
    return buildText(bytes, item, reason) ? 1 : failed("Store to", streamName(), reason);
}

int CXMLSerializer::Load(const QString &path, IItem *&item)
{
    // Set before the steps that can return early, so that no stale pointer is left after a
    // failure.
    item = nullptr;
    QFile file(path);
    QByteArray bytes;
    QString reason;
    if (!file.open(QIODevice::ReadOnly))
        return failed("Load from", path, file.errorString());
    if (!readRest(file, bytes, reason))
        return failed("Load from", path, reason);
    return loadBytes(std::move(bytes), item, path);
}

int CXMLSerializer::Load(QIODevice &device, IItem *&item)
{
    item = nullptr;
    QByteArray bytes;
    QString reason;
    if (!readRest(device, bytes, reason))
        return failed("Load from", streamName(), reason);
    return loadBytes(std::move(bytes), item, streamName());
}

int CXMLSerializer::Load(const QByteArray &bytes, IItem *&item)
{
    return loadBytes(bytes, item, streamName());
}

int CXMLSerializer::Load(QByteArray &&bytes, IItem *&item)
{
    // Moved on, because a second reference would make data() copy the bytes before the in-place
    // parse.
    return loadBytes(std::move(bytes), item, streamName());
}
