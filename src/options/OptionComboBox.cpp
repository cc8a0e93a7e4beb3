/*
 * Builds the option pages' drop-down selectors and picks an entry by the beginning of its text.
 */
#include "options/OptionComboBox.h"

#include <QComboBox>

namespace OptionComboBox {

QComboBox *make(int id, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

bool selectPrefix(QComboBox *combo, const QString &text)
{
    // The empty text is tested first because each string begins with it, so entry 0 would match.
    for (int i = 0; !text.isEmpty() && i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    combo->setCurrentIndex(-1);
    return false;
}

} // namespace OptionComboBox
