#pragma once

#include "pellux/IItemValueWriter.h"

#include <QString>
#include <QStringEncoder>
#include <QStringView>

#include <pugixml.hpp>

#include <string_view>
#include <vector>

class IItem;

// Builds the "item" elements of a stored tree; each item's own values come
// in through the IItemValueWriter side. Private to the serializer.
class CXmlItemWriter final : public IItemValueWriter
{
public:
    // Appends the element of item and its subtree below parent. False with
    // the first fault in reason (too deep, a text holding U+0000).
    bool Write(pugi::xml_node parent, const IItem &item, QString &reason);

    void WriteText(QAnyStringView name, QAnyStringView value) override;
    void WriteInt(QAnyStringView name, qint64 value) override;

private:
    bool writeItem(pugi::xml_node parent, const IItem &item, int depth);
    pugi::xml_node appendValue(QAnyStringView name);
    void setText(pugi::xml_attribute attribute, QAnyStringView text);
    std::string_view toUtf8(QAnyStringView text);
    std::string_view encode(QStringView text);

    pugi::xml_node m_current; // the element whose values are being written
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    std::vector<char> m_scratch; // reused: a tree has hundreds of thousands of texts
    QString m_reason;
};
