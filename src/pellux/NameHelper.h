#pragma once

#include "pellux/PelluxExport.h"

#include <QSet>
#include <QString>
#include <QStringView>

class IItem;

// The one rule for the names of projects, drives and items, whoever brings
// them in: the user (rename, the new-project and add-object dialogs) or
// another program (the clipboard, a dump, an integration file). Names read
// from a project file are kept as they are.
namespace ItemNames {
// Characters that a name may not contain, in this order.
inline constexpr QStringView InvalidChars = u"/*?<>|\"\\:";
inline constexpr int MaxLength = 100;

enum class Fault { None, Empty, TooLong, InvalidChar, ControlChar };
// Tested in this order: empty or only blanks, longer than MaxLength, one of
// invalidChars, a control character (U+0000 to U+001F, U+007F to U+009F:
// no file system or screen shows them). The name is judged as given;
// callers trim it first.
PELLUX_EXPORT Fault Check(QStringView name, QStringView invalidChars = InvalidChars);
// A name that passes Check, made from any text: trimmed, each invalid or
// control character replaced by '_', cut to MaxLength; empty when nothing is left.
PELLUX_EXPORT QString Repaired(QStringView name);
} // namespace ItemNames

// The names of an item's children, to test a new name against.
class PELLUX_EXPORT CNameHelper
{
public:
    void Add(const IItem *parent);
    // 1 when the name is one of the collected names (exact comparison).
    int Exist(const QString &name) const { return m_names.contains(name) ? 1 : 0; }
    // The base name itself when free, else "base (2)", "base (3)", ...; the
    // base is shortened as far as the number needs to stay within
    // ItemNames::MaxLength.
    QString MakeUnique(const QString &base) const;

private:
    QSet<QString> m_names;
};
