/*
 * Shows the program's version in Qt's standard about box, which blocks until the user closes it.
 */
#include "app/AboutBox.h"

#include "pellux/Utils.h"
#include "resource.h"

#include <QMessageBox>

namespace AboutBox {

void show(QWidget *parent)
{
    const QString text = Utils::LoadStringW(IDS_ABOUT_TEXT).arg(QStringLiteral(TORVANE_VERSION));
    QMessageBox::about(parent, Utils::LoadStringW(IDS_ABOUT_CAPTION), text);
}

} // namespace AboutBox
