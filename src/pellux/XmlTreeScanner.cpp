#include "pellux/XmlTreeScanner.h"

#include "pellux/IItem.h"
#include "pellux/XMLSerializer.h"
#include "pellux/XmlItemReader.h"
#include "pellux/XmlNames.h"

#include <QString>

#include <array>
#include <charconv>
#include <cstring>

namespace {
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What a byte may be, looked up in one step: the scan of names and values
// is most of the reading.
enum ByteClass : unsigned char { nameByte = 1, valueStop = 2 };

// Bytes from 0x80 up are in neither class: they pass through a value unexamined and end an
// attribute name.
constexpr std::array<unsigned char, 256> kByteClass = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        const bool name = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                          || c == '_';
        // The end of a value, an escape, and what the full parser must judge.
        const bool stop = c == '"' || c == '&' || c == '<' || c < 0x20;
        classes[size_t(c)] = (name ? nameByte : 0) | (stop ? valueStop : 0);
    }
    return classes;
}();

bool is(char c, ByteClass what)
{
    // Without the cast, a byte from 0x80 up would give an index outside the table where char is
    // signed.
    return (kByteClass[static_cast<unsigned char>(c)] & what) != 0;
}

// A code point as UTF-8; false for one that a document cannot hold.
bool appendUtf8(std::string &out, unsigned long code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC comes here: its top bits, 2, give E2, the middle six, 0x02, give 82, and the low
        // six, 0x2C, give AC.
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
    return true;
}

// "&...;" at the start of text, decoded onto out; its length, or 0.
size_t appendEscape(std::string_view text, std::string &out)
{
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto &[entity, c] : kNamed) {
        if (text.substr(0, entity.size()) == entity) {
            out += c;
            return entity.size();
        }
    }
    // For &#09; the semicolon is at 4, the digits run from 2 up to it, code becomes 9 and the
    // result is 5.
    const size_t semicolon = text.find(';');
    // The shortest reference, such as &#9;, has four characters. With # at index 1 the semicolon
    // lies at 2 or later, and behind an x at 3 or later, so first never passes last.
    if (text.size() < 4 || text[1] != '#' || semicolon == std::string_view::npos)
        return 0;
    const bool hex = text[2] == 'x';
    const char *first = text.data() + (hex ? 3 : 2);
    const char *last = text.data() + semicolon;
    unsigned long code = 0;
    const auto [end, error] = std::from_chars(first, last, code, hex ? 16 : 10);
    if (error != std::errc() || end != last || first == last || !appendUtf8(out, code))
        return 0;
    return semicolon + 1;
}
} // namespace

IItem *CXmlTreeScanner::Read(QByteArrayView document)
{
    m_pos = document.data();
    m_end = m_pos + document.size();
    std::unique_ptr<IItem> item;
    if (readDocumentElement()) {
        skipSpace();
        if (take("<item"))
            item = readItem(1);
    }
    skipSpace();
    // The end tag must stand as the writer puts it, without blanks inside, and nothing but blanks
    // may follow it. If either rule is broken, item deletes the finished tree on return.
    const bool whole = item && take("</") && take(XmlNames::kDocument) && take(">");
    skipSpace();
    // The keys of both point into the document or into m_decoded.
    m_recentNames.clear();
    m_names.clear();
    m_decoded.clear();
    return whole && m_pos == m_end ? item.release() : nullptr;
}

// The declaration that the writer puts first, and the document element's start.
bool CXmlTreeScanner::readDocumentElement()
{
    // The declaration may be absent. What it says is not looked at; the bytes are taken as UTF-8,
    // just as parseTree tells pugixml to.
    if (take("<?xml ")) {
        const char *close = static_cast<const char *>(memmem(m_pos, size_t(m_end - m_pos), "?>", 2));
        // Everywhere else a NUL stops the scan as a byte out of place.
        if (!close || std::memchr(m_pos, 0, size_t(close - m_pos)))
            return false;
        m_pos = close + 2;
    }
    skipSpace();
    bool closed = false;
    if (!take("<") || !takeName(XmlNames::kDocument) || !readAttributes(m_attributes, closed) || closed)
        return false;
    const Attribute *version = nullptr;
    for (const Attribute &attribute : m_attributes) {
        // The first one counts, as with root.attribute() in checkVersion.
        if (!version && attribute.name == XmlNames::kVersion)
            version = &attribute;
    }
    int number = 0;
    if (!version)
        return false;
    const char *last = version->value.data() + version->value.size();
    const auto [end, error] = std::from_chars(version->value.data(), last, number);
    return error == std::errc() && end == last && !version->value.empty() && number >= 1
           && number <= CXMLSerializer::kVersion;
}

std::unique_ptr<IItem> CXmlTreeScanner::readItem(int depth)
{
    bool closed = false;
    if (depth > CXMLSerializer::kMaxDepth || !takeName("") || !readAttributes(m_attributes, closed))
        return {};
    std::unique_ptr<IItem> item = startItem(m_attributes);
    m_values.clear();
    if (!item)
        return {};
    bool loaded = false;
    // Values come before child items, as the writer puts them.
    const auto load = [&] {
        CXmlValueReader reader(m_values, m_names, &m_recentNames);
        loaded = true;
        return item->LoadValues(reader) != 0;
    };
    if (closed)
        return load() ? std::move(item) : nullptr;
    for (;;) {
        skipSpace();
        if (take("</")) {
            if (!take(XmlNames::kItem) || !take(">") || (!loaded && !load()))
                return {};
            return item;
        }
        if (take("<value")) {
            if (loaded || !(readWrittenValue() || readValue()))
                return {};
        } else if (take("<item")) {
            if (!loaded && !load())
                return {};
            std::unique_ptr<IItem> child = readItem(depth + 1);
            if (!child || !CXmlItemReader::Adopt(*item, child))
                return {};
        } else {
            return {};
        }
    }
}

std::unique_ptr<IItem> CXmlTreeScanner::startItem(const std::vector<Attribute> &attributes)
{
    const Attribute *type = nullptr;
    const Attribute *name = nullptr;
    // Of a repeated attribute the first counts, as in CXmlItemReader::createItem; in readValue it
    // is the last.
    for (const Attribute &attribute : attributes) {
        if (!type && attribute.name == XmlNames::kType)
            type = &attribute;
        else if (!name && attribute.name == XmlNames::kName)
            name = &attribute;
    }
    if (!type || !name)
        return {};
    const auto pooled = [this](std::string_view text) {
        return CXmlValueReader::Pooled(m_names, QUtf8StringView(text.data(), qsizetype(text.size())));
    };
    return CXmlItemReader::CreateItem(pooled(type->value), pooled(name->value));
}

// A value element; the last of its name and value attributes count, as for the full parser.
bool CXmlTreeScanner::readValue()
{
    bool closed = false;
    // A value must close itself; one with a separate end tag is left to the full parser.
    if (!takeName("") || !readAttributes(m_attributes, closed) || !closed)
        return false;
    const Attribute *name = nullptr;
    const Attribute *value = nullptr;
    for (const Attribute &attribute : m_attributes) {
        if (attribute.name == XmlNames::kName)
            name = &attribute;
        else if (attribute.name == XmlNames::kValue)
            value = &attribute;
    }
    if (!name || !value)
        return false;
    m_values.push_back({QUtf8StringView(name->value.data(), qsizetype(name->value.size())),
                        QUtf8StringView(value->value.data(), qsizetype(value->value.size()))});
    return true;
}

bool CXmlTreeScanner::readWrittenValue()
{
    const char *start = m_pos;
    std::string_view name;
    std::string_view value;
    if (takeAttribute(XmlNames::kName, name) && takeAttribute(XmlNames::kValue, value)) {
        skipSpace();
        if (take("/>")) {
            m_values.push_back({QUtf8StringView(name.data(), qsizetype(name.size())),
                                QUtf8StringView(value.data(), qsizetype(value.size()))});
            return true;
        }
    }
    m_pos = start;
    return false;
}

bool CXmlTreeScanner::takeAttribute(std::string_view name, std::string_view &value)
{
    if (!take(" ") || !take(name) || !take("=\""))
        return false;
    const char *start = m_pos;
    while (m_pos < m_end && !is(*m_pos, valueStop))
        ++m_pos;
    if (m_pos == m_end || *m_pos != '"')
        return false;
    value = std::string_view(start, size_t(m_pos - start));
    ++m_pos;
    return true;
}

bool CXmlTreeScanner::readAttributes(std::vector<Attribute> &attributes, bool &closed)
{
    attributes.clear();
    for (;;) {
        // In a="1"b="2" no blank is skipped before b, so m_pos still equals before and the tag is
        // refused.
        const char *before = m_pos;
        skipSpace();
        if (m_pos < m_end && *m_pos == '>') {
            ++m_pos;
            closed = false;
            return true;
        }
        if (take("/>")) {
            closed = true;
            return true;
        }
        // Attributes are apart from the name and from each other.
        if (m_pos == before)
            return false;
        const char *name = m_pos;
        while (m_pos < m_end && is(*m_pos, nameByte))
            ++m_pos;
        // Filled where it stays: a copy of a just written view stalls the processor.
        Attribute &attribute = attributes.emplace_back();
        attribute.name = std::string_view(name, size_t(m_pos - name));
        if (attribute.name.empty() || !take("=\"") || !readAttributeValue(attribute.value))
            return false;
    }
}

bool CXmlTreeScanner::readAttributeValue(std::string_view &value)
{
    const char *start = m_pos;
    bool escaped = false;
    for (;; ++m_pos) {
        // For a&lt;b the scan halts at the ampersand, notes it in escaped and goes on to the
        // closing quote; decode then makes a<b of the whole piece. Without an escape the value
        // stays a view into the document.
        while (m_pos < m_end && !is(*m_pos, valueStop))
            ++m_pos;
        // The full parser turns blanks into spaces and refuses "<"; leave both to it.
        if (m_pos == m_end || *m_pos == '<' || static_cast<unsigned char>(*m_pos) < 0x20)
            return false;
        if (*m_pos == '"')
            break;
        escaped = true;
    }
    const std::string_view raw(start, size_t(m_pos - start));
    ++m_pos;
    if (!escaped) {
        value = raw;
        return true;
    }
    return decode(raw, value);
}

bool CXmlTreeScanner::decode(std::string_view raw, std::string_view &value)
{
    // value ends up pointing into this string, so m_decoded must keep its strings in place as it
    // grows, until Read clears it.
    std::string &out = m_decoded.emplace_back();
    for (size_t i = 0; i < raw.size();) {
        if (raw[i] != '&') {
            out += raw[i++];
            continue;
        }
        const size_t length = appendEscape(raw.substr(i), out);
        if (length == 0)
            return false;
        i += length;
    }
    value = out;
    return true;
}

void CXmlTreeScanner::skipSpace()
{
    while (m_pos < m_end && isSpace(*m_pos))
        ++m_pos;
}

bool CXmlTreeScanner::take(std::string_view text)
{
    // The length is compared first, so memcmp stays within m_end.
    if (size_t(m_end - m_pos) < text.size() || std::memcmp(m_pos, text.data(), text.size()) != 0)
        return false;
    m_pos += text.size();
    return true;
}

bool CXmlTreeScanner::takeName(std::string_view text)
{
    const char *before = m_pos;
    // The byte behind the name must be a blank, a slash or the closing bracket. take may already
    // have moved m_pos by then, so it is set back.
    if (!take(text) || m_pos == m_end || !(isSpace(*m_pos) || *m_pos == '/' || *m_pos == '>')) {
        m_pos = before;
        return false;
    }
    return true;
}
