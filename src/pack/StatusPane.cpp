/*
 * Lets a label act as a button once setClickable has switched that on, and composes the text that
 * a screen reader speaks for it.
 */
#include "pack/StatusPane.h"

#include "pack/PackAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>

StatusPane::StatusPane(QWidget *parent) : QLabel(parent)
{
    PackAccessible::install();
    setTextFormat(Qt::PlainText);
    setContentsMargins(4, 0, 4, 0);
}

void StatusPane::setClickable(bool clickable)
{
    m_bClickable = clickable;
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
}

QString StatusPane::spokenText() const
{
    if (!accessibleName().isEmpty())
        return accessibleName();
    // A text equal to the caption is spoken once; "Zoom" with "100%" gives "Zoom: 100%".
    if (m_caption.isEmpty() || text().isEmpty() || text() == m_caption)
        return m_caption.isEmpty() ? text() : m_caption;
    return m_caption + QStringLiteral(": ") + text();
}

void StatusPane::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the pane cancels the click.
    if (m_bClickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void StatusPane::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_bClickable && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}
