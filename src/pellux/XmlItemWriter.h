#pragma once

#include "pellux/IItemValueWriter.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringView>

#include <string>
#include <string_view>
#include <vector>

class IItem;

// Writes the "item" elements of a stored tree as indented XML text, laid out
// and escaped exactly as pugixml's indented output of the same elements;
// each item's own values come in through the IItemValueWriter side. Written
// straight as text, as building a document first took most of a save.
// Private to the serializer.
class CXmlItemWriter final : public IItemValueWriter
{
public:
    // Appends the element of item and its subtree to out, one level below
    // the document element. False with the first fault in reason (too deep,
    // a text holding U+0000); out then holds a partial element.
    bool Write(QByteArray &out, const IItem &item, QString &reason);

    void WriteText(QAnyStringView name, QAnyStringView value) override;
    void WriteInt(QAnyStringView name, qint64 value) override;

private:
    bool writeItem(const IItem &item, int depth);
    // Ends the start tag of the current element before its first content.
    void openContent();
    void beginValue(QAnyStringView name);
    void indent(int level);
    void attribute(const char *name, QAnyStringView text);
    void appendEscaped(std::string_view utf8);
    std::string_view toUtf8(QAnyStringView text);
    std::string_view encode(QStringView text);

    // Moves what m_chunk holds to the end of m_pTarget.
    void flush();

    // The text goes into a small chunk that stays in the cache, and from it
    // in large pieces to the target, which grows in place: a large document
    // is then neither copied while it grows nor once more at the end.
    QByteArray *m_pTarget = nullptr;
    std::string m_chunk;
    std::string *m_pOut = &m_chunk;
    int m_nLevel = 0;          // indentation of the element whose values are being written
    bool m_bStartOpen = false; // its start tag still waits for ">" or " />"
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    std::vector<char> m_scratch; // reused: a tree has hundreds of thousands of texts
    QString m_reason;
};
