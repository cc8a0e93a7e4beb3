/*
 * Finds where a value stands in JSON text and turns a byte offset into a line and column. Find
 * walks a path of keys and indices with a forward-only scanner, which passes over unwanted values
 * without building them. Its byte offset is what At takes to count line feeds and characters.
 */
#include "model/JsonPosition.h"

#include <algorithm>

#include <QString>

namespace JsonPosition {

LineColumn At(const QByteArray &bytes, qsizetype offset)
{
    // An offset outside the text counts as its start or end, so the loop stays within the bytes.
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    LineColumn at;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        if (bytes[i] == '\n') {
            ++at.line;
            lineStart = i + 1;
        }
    }
    // Decoding the line up to the offset counts characters, not bytes: in a line "é"x, the x has
    // four bytes before it but stands in column 4.
    at.column = int(QString::fromUtf8(bytes.constData() + lineStart, offset - lineStart).size()) + 1;
    return at;
}

namespace {
// A scanner over a text QJsonDocument has accepted already: it trusts the
// grammar and only stops at the end of the bytes.
class Scanner
{
public:
    explicit Scanner(const QByteArray &bytes) : m_bytes(bytes) {}

    qsizetype find(const QList<QVariant> &path)
    {
        skipBlanks();
        // Kept apart from m_at, which a failed step also moves. In {"a": [5, 7]} the path a, 1
        // gives offset 10; a, 4 stops at the array, offset 6.
        qsizetype found = m_at;
        for (const QVariant &step : path) {
            if (!enter(step))
                break;
            skipBlanks();
            found = m_at;
        }
        return found;
    }

private:
    char peek() const { return m_at < m_bytes.size() ? m_bytes[m_at] : '\0'; }
    void skipBlanks()
    {
        while (m_at < m_bytes.size() && QByteArrayView(" \t\r\n").contains(m_bytes[m_at]))
            ++m_at;
    }
    QByteArray readString()
    {
        const qsizetype start = ++m_at;
        // A backslash takes the next byte with it, so an escaped quote does not end the string.
        while (m_at < m_bytes.size() && m_bytes[m_at] != '"')
            m_at += m_bytes[m_at] == '\\' ? 2 : 1;
        return m_bytes.mid(start, std::min(m_at++, m_bytes.size()) - start);
    }
    void skipValue()
    {
        skipBlanks();
        const char c = peek();
        if (c == '"') {
            readString();
        } else if (c == '{' || c == '[') {
            int depth = 0;
            do {
                const char d = peek();
                // Strings are passed whole, so brackets inside them leave the depth alone.
                if (d == '"') {
                    readString();
                    continue;
                }
                depth += (d == '{' || d == '[') ? 1 : (d == '}' || d == ']') ? -1 : 0;
                ++m_at;
            } while (depth > 0 && m_at < m_bytes.size());
        } else {
            while (m_at < m_bytes.size() && !QByteArrayView(",}] \t\r\n").contains(m_bytes[m_at]))
                ++m_at;
        }
    }
    // Moves onto the value of the key or index; false when there is none.
    bool enter(const QVariant &step)
    {
        skipBlanks();
        const bool wantsKey = step.typeId() == QMetaType::QString;
        if (peek() != (wantsKey ? '{' : '['))
            return false;
        ++m_at;
        for (int index = 0;; ++index) {
            skipBlanks();
            if (peek() == '}' || peek() == ']' || m_at >= m_bytes.size())
                return false;
            bool match = !wantsKey && index == step.toInt();
            if (wantsKey) {
                // Keys are compared as written; model files use plain keys.
                match = QString::fromUtf8(readString()) == step.toString();
                skipBlanks();
                ++m_at; // the colon
            }
            if (match)
                return true;
            skipValue();
            skipBlanks();
            if (peek() == ',')
                ++m_at;
        }
    }

    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};
} // namespace

qsizetype Find(const QByteArray &bytes, const QList<QVariant> &path)
{
    return Scanner(bytes).find(path);
}

} // namespace JsonPosition
