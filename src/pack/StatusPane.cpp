/*
 * Shows plain text and emits clicked when the left button is released inside the pane, so dragging
 * off it first cancels the click.
 */
#include "pack/StatusPane.h"

#include <QMouseEvent>

StatusPane::StatusPane(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setContentsMargins(4, 0, 4, 0);
}

void StatusPane::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}
