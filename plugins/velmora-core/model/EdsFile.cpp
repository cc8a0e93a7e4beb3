/*
 * Feeds a data sheet to libinih line by line and builds the section list from the keys it hands
 * back. Parse resets the state, chooses the encoding and starts the library, which calls readLine
 * for the next line and takeKey for a key found in it. The two callbacks share the current line
 * and its number through the object, and this is how an entry gets its place. A fault recorded in
 * either stops the reading, and Parse settles which fault to report.
 */
#include "model/EdsFile.h"

#include <QStringDecoder>

#include <ini.h>

#include <cstring>

namespace {
bool isUtf8(const QByteArray &bytes)
{
    // The decoder works only when its result is turned into a QString, so the unused text is what
    // makes hasError meaningful.
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = decoder(bytes);
    return !decoder.hasError();
}
} // namespace

bool CEdsFile::fail(const JsonPosition::LineColumn &at, const QString &error)
{
    // The first fault is the one to mend; the reader goes on to the end.
    if (m_strError.isEmpty()) {
        m_position = at;
        m_strError = error;
    }
    return false;
}

QString CEdsFile::decode(const char *text) const
{
    return m_latin1 ? QString::fromLatin1(text) : QString::fromUtf8(text);
}

// libinih's fgets: one line at a time, so that the handler knows its line.
char *CEdsFile::readLine(char *line, int size, void *self)
{
    auto *file = static_cast<CEdsFile *>(self);
    const QByteArray &bytes = *file->m_pBytes;
    if (file->m_offset >= bytes.size() || !file->m_strError.isEmpty())
        return nullptr;
    const qsizetype newline = bytes.indexOf('\n', file->m_offset);
    const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
    file->m_currentLine = bytes.mid(file->m_offset, end - file->m_offset);
    file->m_offset = end;
    ++file->m_line;
    // libinih would read the rest of a longer line as a line of its own.
    if (file->m_currentLine.size() > size - 1) {
        // The buffer also holds the closing NUL; the length in the message leaves out two more
        // bytes for CR LF, so a buffer of 200 gives 197.
        file->fail({file->m_line, size},
                   QStringLiteral("the line is longer than the %1 bytes a line may have").arg(size - 3));
        return nullptr;
    }
    const QByteArray trimmed = file->m_currentLine.trimmed();
    if (trimmed.startsWith('['))
        file->m_headerLine = file->m_line;
    std::memcpy(line, file->m_currentLine.constData(), size_t(file->m_currentLine.size()));
    line[file->m_currentLine.size()] = '\0';
    return line;
}

int CEdsFile::takeKey(void *self, const char *section, const char *name, const char *value)
{
    auto *file = static_cast<CEdsFile *>(self);
    // libinih takes zero as a refusal of the line.
    return file->addKey(file->decode(section), file->decode(name), file->decode(value)) ? 1 : 0;
}

bool CEdsFile::addKey(const QString &sectionName, const QString &name, const QString &value)
{
    const QString section = sectionName.toLower();
    const QString key = name.toLower();
    if (!m_strError.isEmpty())
        return false;
    // The raw line is decoded as well, so that columns count characters and not bytes.
    const QString line = decode(m_currentLine.constData());
    if (!line.isEmpty() && line.front().isSpace())
        return fail({m_line, 1}, QStringLiteral("the line is indented, which INI reads as more of the value of "
                                                "\"%1\"; a data sheet's lines start at their first column")
                                     .arg(name));
    if (section.isEmpty())
        return fail({m_line, 1}, QStringLiteral("\"%1\" stands before the first [section]").arg(name));
    // A header line since the last key starts a section, even one of the same name.
    if (m_sections.isEmpty() || m_sections.constLast().line != m_headerLine || m_sections.constLast().name != section) {
        // Sections are added only here, with their first key; a header without keys leaves nothing
        // for Find.
        if (m_sectionIndex.contains(section))
            return fail({m_headerLine, 1}, QStringLiteral("section [%1] appears twice; the first is on line %2")
                                               .arg(sectionName)
                                               .arg(m_sections[m_sectionIndex.value(section)].line));
        // The index holds places and not addresses, as the list may move its sections while it
        // grows.
        m_sectionIndex.insert(section, int(m_sections.size()));
        m_sections.append({section, m_headerLine, {}});
    }
    Section &current = m_sections.last();
    if (current.keys.contains(key))
        return fail({m_line, 1}, QStringLiteral("\"%1\" appears twice in [%2]; the first is on line %3")
                                     .arg(name, sectionName)
                                     .arg(current.keys.value(key).at.line));
    // libinih splits at the first '=' or ':'.
    qsizetype start = 0;
    while (start < line.size() && line.at(start) != u'=' && line.at(start) != u':')
        ++start;
    // In "DefaultValue= 5" the '=' is the 13th character, so the value is named at column 15; a
    // blank value would be named at 14.
    qsizetype valueStart = ++start;
    while (valueStart < line.size() && (line.at(valueStart) == u' ' || line.at(valueStart) == u'\t'))
        ++valueStart;
    // A blank value is named just after its '='.
    if (!value.isEmpty())
        start = valueStart;
    current.keys.insert(key, {value, {m_line, int(start) + 1}});
    return true;
}

const CEdsFile::Section *CEdsFile::Find(const QString &name) const
{
    const auto found = m_sectionIndex.constFind(name.toLower());
    return found == m_sectionIndex.cend() ? nullptr : &m_sections[found.value()];
}

bool CEdsFile::Parse(const QByteArray &bytes)
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_strError.clear();
    m_position = {0, 0};
    m_offset = 0;
    m_line = m_headerLine = 0;
    m_pBytes = &bytes;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        const QByteArray before = bytes.left(nul);
        const qsizetype lineStart = before.lastIndexOf('\n') + 1;
        return fail({int(before.count('\n')) + 1, int(nul - lineStart) + 1},
                    QStringLiteral("a NUL byte: the file is no text"));
    }
    m_latin1 = !isUtf8(bytes);
    const int faultLine = ini_parse_stream(&CEdsFile::readLine, this, &CEdsFile::takeKey, this);
    m_pBytes = nullptr;
    if (faultLine > 0 && (m_strError.isEmpty() || faultLine < m_position.line)) {
        m_strError.clear();
        return fail({faultLine, 1}, QStringLiteral("the line is neither a [section], a KEY=VALUE pair nor a comment"));
    }
    return m_strError.isEmpty();
}
