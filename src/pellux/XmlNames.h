#pragma once

// Element and attribute names of the stored tree; one place, so the writer
// and the reader cannot drift apart.
namespace XmlNames {
inline constexpr char kDocument[] = "pellux-tree";
inline constexpr char kVersion[] = "version";
inline constexpr char kItem[] = "item";
inline constexpr char kType[] = "type";
inline constexpr char kName[] = "name";
// The value element, and the attribute that holds its text.
inline constexpr char kValue[] = "value";
} // namespace XmlNames
