/*
 * Writes an item and its subtree as indented XML text by recursion. writeItem leaves the start tag
 * open and calls the item's StoreValues, which comes back into WriteText and WriteInt; the first
 * value or child ends the tag, and an item with neither becomes a self-closing element. m_nLevel
 * and m_bStartOpen carry this state between the calls. Text collects in m_chunk and moves to the
 * target between items and once at the end.
 */
#include "pellux/XmlItemWriter.h"

#include "pellux/IItem.h"
#include "pellux/XMLSerializer.h"
#include "pellux/XmlNames.h"

#include <QLatin1StringView>

#include <charconv>
#include <type_traits>

namespace {
constexpr size_t kIndentWidth = 2; // spaces per level, as the serializer always wrote
constexpr size_t kChunkSize = size_t(64) << 10;

// What pugixml escapes in an attribute value (">" it leaves as it is).
bool needsEscape(char c)
{
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // pass for control characters.
    return c == '&' || c == '<' || c == '"' || static_cast<unsigned char>(c) < 32;
}
} // namespace

bool CXmlItemWriter::Write(QByteArray &out, const IItem &item, QString &reason)
{
    m_pTarget = &out;
    m_reason.clear();
    // The size is checked at the start of an item, so the chunk can run past 64 KiB by what an
    // item adds; the extra 32 KiB leave room for that.
    m_chunk.reserve(kChunkSize + kChunkSize / 2);
    const bool written = writeItem(item, 1);
    flush();
    reason = m_reason;
    m_pTarget = nullptr;
    return written;
}

void CXmlItemWriter::flush()
{
    m_pTarget->append(m_chunk.data(), qsizetype(m_chunk.size()));
    m_chunk.clear();
}

bool CXmlItemWriter::writeItem(const IItem &item, int depth)
{
    if (depth > CXMLSerializer::kMaxDepth) {
        m_reason = QStringLiteral("the tree is nested deeper than %1 items").arg(CXMLSerializer::kMaxDepth);
        return false;
    }
    if (m_chunk.size() >= kChunkSize)
        flush();
    indent(depth);
    m_pOut->append(1, '<').append(XmlNames::kItem);
    attribute(XmlNames::kType, item.GetTypeKey());
    attribute(XmlNames::kName, item.GetName());
    // Used by the WriteText and WriteInt calls that StoreValues makes. Child items overwrite it
    // later, when this item's values are already out.
    m_nLevel = depth;
    m_bStartOpen = true;
    item.StoreValues(*this);
    // Covers the type key and name above as well as the values. The levels above return at once on
    // false, so the item is added to the reason just once.
    if (!m_reason.isEmpty()) {
        m_reason += QStringLiteral(" (item \"%1\" of type %2)").arg(item.GetName(), item.GetTypeKey());
        return false;
    }
    for (const IItem *child : item.GetChildren()) {
        openContent();
        if (!writeItem(*child, depth + 1))
            return false;
    }
    if (m_bStartOpen) {
        m_pOut->append(" />\n");
        m_bStartOpen = false;
        return true;
    }
    indent(depth);
    m_pOut->append("</").append(XmlNames::kItem).append(">\n");
    return true;
}

void CXmlItemWriter::WriteText(QAnyStringView name, QAnyStringView value)
{
    beginValue(name);
    attribute(XmlNames::kValue, value);
    m_pOut->append(" />\n");
}

void CXmlItemWriter::WriteInt(QAnyStringView name, qint64 value)
{
    beginValue(name);
    // The longest value, -9223372036854775808, takes 20 characters, and to_chars adds no
    // terminator.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    Q_ASSERT(error == std::errc());
    m_pOut->append(1, ' ')
        .append(XmlNames::kValue)
        .append("=\"")
        .append(digits, size_t(end - digits))
        .append("\" />\n");
}

void CXmlItemWriter::openContent()
{
    if (m_bStartOpen)
        m_pOut->append(">\n");
    m_bStartOpen = false;
}

void CXmlItemWriter::beginValue(QAnyStringView name)
{
    openContent();
    indent(m_nLevel + 1);
    m_pOut->append(1, '<').append(XmlNames::kValue);
    attribute(XmlNames::kName, name);
}

void CXmlItemWriter::indent(int level)
{
    m_pOut->append(size_t(level) * kIndentWidth, ' ');
}

void CXmlItemWriter::attribute(const char *name, QAnyStringView text)
{
    m_pOut->append(1, ' ').append(name).append("=\"");
    appendEscaped(toUtf8(text));
    m_pOut->append(1, '"');
}

// Runs without special characters go in whole; the rest as pugixml writes them.
void CXmlItemWriter::appendEscaped(std::string_view utf8)
{
    // start is the first byte not yet written. For a<b the stop at index 1 writes a and the escape
    // and sets start to 2, so b follows after the loop.
    size_t start = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (!needsEscape(c))
            continue;
        m_pOut->append(utf8.substr(start, i - start));
        start = i + 1;
        switch (c) {
        case '&':
            m_pOut->append("&amp;");
            break;
        case '<':
            m_pOut->append("&lt;");
            break;
        case '"':
            m_pOut->append("&quot;");
            break;
        default: // a control character, as two decimal digits
            // The stored form ends a text at U+0000; refuse rather than cut it short.
            if (c == 0 && m_reason.isEmpty())
                m_reason = QStringLiteral("a name or value holds U+0000");
            // c is below 32 here, so two digits are enough: a tab gives &#09; and a line feed
            // &#10;. Written raw, they would come back from an XML parser as spaces.
            m_pOut->append("&#").append(1, char('0' + c / 10)).append(1, char('0' + c % 10)).append(1, ';');
            break;
        }
    }
    m_pOut->append(utf8.substr(start));
}

std::string_view CXmlItemWriter::toUtf8(QAnyStringView text)
{
    return text.visit([this](auto view) -> std::string_view {
        using View = decltype(view);
        // UTF-16 and Latin-1 are converted into m_scratch, UTF-8 is handed on as a view of the
        // caller's text. A result in m_scratch lasts until the next conversion, so it must be used
        // up before that.
        if constexpr (std::is_same_v<View, QStringView>)
            return encode(view);
        else if constexpr (std::is_same_v<View, QLatin1StringView>)
            return encode(QString(view));
        else
            return {reinterpret_cast<const char *>(view.data()), size_t(view.size())};
    });
}

std::string_view CXmlItemWriter::encode(QStringView text)
{
    const qsizetype need = m_encoder.requiredSpace(text.size());
    if (qsizetype(m_scratch.size()) < need)
        m_scratch.resize(size_t(need));
    // Most names and values are ASCII: copied as they are, without the encoder.
    char *out = m_scratch.data();
    for (const QChar c : text) {
        // At the first character beyond ASCII the whole text is encoded afresh from its beginning,
        // over what was copied so far.
        if (c.unicode() >= 0x80)
            return {m_scratch.data(), size_t(m_encoder.appendToBuffer(m_scratch.data(), text) - m_scratch.data())};
        *out++ = char(c.unicode());
    }
    return {m_scratch.data(), size_t(out - m_scratch.data())};
}
