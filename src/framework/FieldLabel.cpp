#include "framework/FieldLabel.h"

#include <QLabel>
#include <QRegularExpression>

namespace FieldLabel {
void Attach(QLabel *label, QWidget *field)
{
    if (!label || !field)
        return;
    label->setBuddy(field);
    // "&Folder:" and the Korean "폴더(&F):" both read as the words alone.
    static const QRegularExpression trailingMnemonic(QStringLiteral("\\(&[^&]\\)"));
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    QString name = label->text();
    name.remove(trailingMnemonic);
    name.replace(mnemonic, QStringLiteral("\\1"));
    if (name.endsWith(u':'))
        name.chop(1);
    field->setAccessibleName(name.trimmed());
}
} // namespace FieldLabel
