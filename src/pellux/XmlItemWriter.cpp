#include "pellux/XmlItemWriter.h"

#include "pellux/IItem.h"
#include "pellux/XMLSerializer.h"
#include "pellux/XmlNames.h"

#include <QLatin1StringView>

#include <cstring>
#include <type_traits>

bool CXmlItemWriter::Write(pugi::xml_node parent, const IItem &item, QString &reason)
{
    m_reason.clear();
    const bool written = writeItem(parent, item, 1);
    reason = m_reason;
    return written;
}

bool CXmlItemWriter::writeItem(pugi::xml_node parent, const IItem &item, int depth)
{
    if (depth > CXMLSerializer::kMaxDepth) {
        m_reason = QStringLiteral("the tree is nested deeper than %1 items").arg(CXMLSerializer::kMaxDepth);
        return false;
    }
    pugi::xml_node element = parent.append_child(XmlNames::kItem);
    setText(element.append_attribute(XmlNames::kType), item.GetTypeKey());
    setText(element.append_attribute(XmlNames::kName), item.GetName());
    m_current = element;
    item.StoreValues(*this);
    if (!m_reason.isEmpty()) {
        m_reason += QStringLiteral(" (item \"%1\" of type %2)").arg(item.GetName(), item.GetTypeKey());
        return false;
    }
    for (const IItem *child : item.GetChildren()) {
        if (!writeItem(element, *child, depth + 1))
            return false;
    }
    return true;
}

void CXmlItemWriter::WriteText(QAnyStringView name, QAnyStringView value)
{
    setText(appendValue(name).append_attribute(XmlNames::kValue), value);
}

void CXmlItemWriter::WriteInt(QAnyStringView name, qint64 value)
{
    appendValue(name).append_attribute(XmlNames::kValue).set_value(static_cast<long long>(value));
}

pugi::xml_node CXmlItemWriter::appendValue(QAnyStringView name)
{
    pugi::xml_node value = m_current.append_child(XmlNames::kValue);
    setText(value.append_attribute(XmlNames::kName), name);
    return value;
}

void CXmlItemWriter::setText(pugi::xml_attribute attribute, QAnyStringView text)
{
    const std::string_view utf8 = toUtf8(text);
    if (utf8.empty()) {
        attribute.set_value("");
        return;
    }
    // The stored form ends a text at U+0000; refuse rather than cut it short.
    if (std::memchr(utf8.data(), 0, utf8.size()) && m_reason.isEmpty())
        m_reason = QStringLiteral("a name or value holds U+0000");
    attribute.set_value(utf8.data(), utf8.size());
}

std::string_view CXmlItemWriter::toUtf8(QAnyStringView text)
{
    return text.visit([this](auto view) -> std::string_view {
        using View = decltype(view);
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
    const char *end = m_encoder.appendToBuffer(m_scratch.data(), text);
    return {m_scratch.data(), size_t(end - m_scratch.data())};
}
