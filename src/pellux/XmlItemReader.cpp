/*
 * Builds items from a pugixml tree, depth first. For each element readItem sorts the content into
 * values and child elements, creates the item, lets it load its values and then reads and adopts
 * the children. Values and pending children lie in members shared by all levels, so this order
 * must be kept. On a fault the unique_ptrs delete what was built on the way back up.
 * CXmlTreeScanner uses CreateItem and Adopt as well, so both ways of reading build items alike.
 */
#include "pellux/XmlItemReader.h"

#include "pellux/IItem.h"
#include "pellux/INV_Item_Factory.h"
#include "pellux/XMLSerializer.h"
#include "pellux/XmlNames.h"

namespace {
// Inline, because a project holds hundreds of thousands of names to check
// and a call into the C library for each one shows in the load time.
template<size_t N> bool isName(const char *name, const char (&expected)[N])
{
    // N counts the terminating zero, so the length must match too, and the loop ends at the first
    // difference without reading past a shorter name. Against "item", "ite" fails at index 3 and
    // "items" at index 4.
    for (size_t i = 0; i < N; ++i) {
        if (name[i] != expected[i])
            return false;
    }
    return true;
}

template<size_t N> bool isElement(pugi::xml_node node, const char (&expected)[N])
{
    return node.type() == pugi::node_element && isName(node.name(), expected);
}
} // namespace

IItem *CXmlItemReader::Read(pugi::xml_node element, QString &reason)
{
    m_reason.clear();
    // The root counts as level 1, so with a kMaxDepth of 256 the 257th level is the first to be
    // refused.
    std::unique_ptr<IItem> item = readItem(element, 1);
    m_names.clear(); // its keys point into this document
    m_children.clear();
    reason = m_reason;
    return item.release();
}

std::unique_ptr<IItem> CXmlItemReader::readItem(pugi::xml_node element, int depth)
{
    if (depth > CXMLSerializer::kMaxDepth) {
        fail(element, QStringLiteral("items nested deeper than %1").arg(CXMLSerializer::kMaxDepth));
        return {};
    }
    // This item's range in m_children begins here; the size has to be taken before collectContent
    // appends to it.
    const size_t firstChild = m_children.size();
    if (!collectContent(element))
        return {};
    std::unique_ptr<IItem> item = createItem(element);
    if (!item)
        return {};
    // The values must be handed over before readChildren, because collectContent clears m_values
    // for each child.
    CXmlValueReader values(m_values, m_names);
    if (!item->LoadValues(values)) {
        fail(element, QStringLiteral("the item refused its values"));
        return {};
    }
    if (!readChildren(firstChild, *item, depth))
        return {};
    return item;
}

std::unique_ptr<IItem> CXmlItemReader::createItem(pugi::xml_node element)
{
    const pugi::xml_attribute type = element.attribute(XmlNames::kType);
    const pugi::xml_attribute name = element.attribute(XmlNames::kName);
    if (!type || !name) {
        fail(element, QStringLiteral("an item without its \"%1\" attribute")
                          .arg(QLatin1StringView(type ? XmlNames::kName : XmlNames::kType)));
        return {};
    }
    // A document holds few type keys, each in many items, and most names
    // (a drive's groups) come back in item after item.
    const QString typeKey = CXmlValueReader::Pooled(m_names, QUtf8StringView(type.value()));
    std::unique_ptr<IItem> item = CreateItem(typeKey, CXmlValueReader::Pooled(m_names, QUtf8StringView(name.value())));
    if (!item)
        fail(element, QStringLiteral("unknown type key \"%1\"").arg(typeKey));
    return item;
}

std::unique_ptr<IItem> CXmlItemReader::CreateItem(const QString &typeKey, const QString &name)
{
    std::unique_ptr<IItem> item(CINV_Item_Factory::GetInstance().CreateItem(typeKey));
    if (item)
        item->SetName(name);
    return item;
}

bool CXmlItemReader::Adopt(IItem &parent, std::unique_ptr<IItem> &child)
{
    // AddChild is judged by its effect: the parent took the child if its list grew by exactly one.
    // Ownership moves after that check, so a refused child is still deleted by its unique_ptr.
    const qsizetype before = parent.GetChildren().size();
    parent.AddChild(child.get());
    if (parent.GetChildren().size() != before + 1)
        return false;
    child.release(); // the parent owns it now
    return true;
}

// Example: the root has children A and B, so first is 0 and end is 2. Reading A puts its own
// children at 2 and up, and the nested call cuts the vector back to 2 before B is read. After a
// failure the range is left for Read to clear.
bool CXmlItemReader::readChildren(size_t first, IItem &item, int depth)
{
    const size_t end = m_children.size();
    for (size_t i = first; i < end; ++i) {
        // By index: reading a child appends its own children behind end.
        const pugi::xml_node node = m_children[i];
        std::unique_ptr<IItem> child = readItem(node, depth + 1);
        if (!child)
            return false;
        if (!Adopt(item, child))
            return fail(node, QStringLiteral("the parent refused the item"));
    }
    m_children.resize(first);
    return true;
}

// Only "value" elements with both attributes and "item" elements; anything
// else (text, a foreign element) means the document is not ours or damaged.
bool CXmlItemReader::collectContent(pugi::xml_node element)
{
    // Values and items may come in any order here, since the items are put aside until the values
    // are loaded; the scanner insists on values first.
    m_values.clear();
    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling()) {
        if (isElement(node, XmlNames::kItem)) {
            m_children.push_back(node);
            continue;
        }
        if (!isElement(node, XmlNames::kValue))
            return fail(node, node.type() == pugi::node_element
                                  ? QStringLiteral("unexpected element <%1>").arg(QString::fromUtf8(node.name()))
                                  : QStringLiteral("unexpected text"));
        if (!collectValue(node))
            return false;
    }
    return true;
}

bool CXmlItemReader::collectValue(pugi::xml_node node)
{
    // Other attributes are passed over, and of a repeated one the last counts.
    const char *name = nullptr;
    const char *value = nullptr;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (isName(attribute.name(), XmlNames::kName))
            name = attribute.value();
        else if (isName(attribute.name(), XmlNames::kValue))
            value = attribute.value();
    }
    if (!name || !value)
        return fail(node, QStringLiteral("a value without its \"%1\" attribute")
                              .arg(QLatin1StringView(name ? XmlNames::kValue : XmlNames::kName)));
    // Views, not copies: they point into the parsed buffer and hold as long as the document does.
    m_values.push_back({QUtf8StringView(name), QUtf8StringView(value)});
    return true;
}

bool CXmlItemReader::fail(pugi::xml_node where, const QString &what)
{
    if (m_reason.isEmpty())
        m_reason = QStringLiteral("%1 at offset %2").arg(what).arg(where.offset_debug());
    return false;
}
