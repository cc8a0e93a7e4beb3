#pragma once

#include "pellux/XmlValueReader.h"

#include <QByteArrayView>

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IItem;

// Builds an item tree straight from a document in the form that the writer
// gives it, without a document tree in between: a project's document tree
// takes three times the memory of its text, and building it most of the
// time of a parse. Anything in another form (comments, single quotes, an
// unknown entity, text, values after child items, a NUL) or anything wrong
// makes it give up, and the full parser reads the document instead, with
// its messages; so what it builds is what the full parser would. Private to
// the serializer.
class CXmlTreeScanner
{
public:
    // The new tree, owned by the caller, or null when the full parser must decide.
    IItem *Read(QByteArrayView document);

private:
    // Views into the document, or into m_decoded for values that held escapes.
    struct Attribute
    {
        std::string_view name;
        std::string_view value;
    };

    bool readDocumentElement();
    // At "<item": the item with everything below it, or null.
    std::unique_ptr<IItem> readItem(int depth);
    std::unique_ptr<IItem> startItem(const std::vector<Attribute> &attributes);
    bool readValue();
    // At " name=": a value in the writer's form, without escapes; false
    // with the position unchanged for anything else, which readValue judges.
    bool readWrittenValue();
    // At " NAME=\"": the text up to the closing quote when none of it needs a
    // second look (an escape, a blank, "<").
    bool takeAttribute(std::string_view name, std::string_view &value);
    // The attributes up to "/>" (closed true) or ">" (closed false).
    bool readAttributes(std::vector<Attribute> &attributes, bool &closed);
    bool readAttributeValue(std::string_view &value);
    bool decode(std::string_view raw, std::string_view &value);
    void skipSpace();
    bool take(std::string_view text);
    // take(text) when a blank, "/" or ">" follows it, so "<item" is not "<items".
    bool takeName(std::string_view text);

    const char *m_pos = nullptr;
    const char *m_end = nullptr;
    std::vector<CXmlValueReader::Entry> m_values;
    std::vector<Attribute> m_attributes;
    CXmlValueReader::NamePool m_names;
    CXmlValueReader::RecentNames m_recentNames;
    std::deque<std::string> m_decoded; // texts that held escapes; the pool's keys may point here
};
