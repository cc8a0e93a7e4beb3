#pragma once

#include <QString>

class QComboBox;
class QWidget;

// The selectors of the option pages.
namespace OptionComboBox {
// A read-only selector known by its control ID.
QComboBox *make(int id, QWidget *parent);
// Selects the first entry that begins with the text, letter case aside; an
// empty text, or one that no entry begins with, leaves no selection.
bool selectPrefix(QComboBox *combo, const QString &text);
} // namespace OptionComboBox
