#pragma once

#include "pellux/XmlValueReader.h"

#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <vector>

class IItem;

// Rebuilds an item tree from its "item" element through CINV_Item_Factory.
// Checks each element before it makes the item, and deletes everything it
// built when anything is wrong. Private to the serializer.
class CXmlItemReader
{
public:
    // The new tree, owned by the caller, or null with the reason.
    IItem *Read(pugi::xml_node element, QString &reason);

    // A named item of a stored type key; null when the factory knows no such type.
    static std::unique_ptr<IItem> CreateItem(const QString &typeKey, const QString &name);
    // Hands child to parent; false, with child still the caller's, when the parent refused it.
    static bool Adopt(IItem &parent, std::unique_ptr<IItem> &child);

private:
    std::unique_ptr<IItem> readItem(pugi::xml_node element, int depth);
    std::unique_ptr<IItem> createItem(pugi::xml_node element);
    // Reads the child elements from first on in m_children, then drops them.
    bool readChildren(size_t first, IItem &item, int depth);
    // Collects the values into m_values and appends the child elements to m_children.
    bool collectContent(pugi::xml_node element);
    bool collectValue(pugi::xml_node node);
    bool fail(pugi::xml_node where, const QString &what);

    // The values of the item being read; reused, as an item's values are
    // handed over before its children are read.
    std::vector<CXmlValueReader::Entry> m_values;
    // The child elements of the items being read, a range per level: one
    // vector for the whole tree instead of one per item.
    std::vector<pugi::xml_node> m_children;
    CXmlValueReader::NamePool m_names;
    QString m_reason;
};
