#include "pack/SpinButton.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

SpinButton::SpinButton(QWidget *parent)
    : QWidget(parent), m_pUp(makeButton(Qt::UpArrow, +1)), m_pDown(makeButton(Qt::DownArrow, -1))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pUp);
    layout->addWidget(m_pDown);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

// The limits are just stored for callers to read; stepped is emitted without consulting them.
void SpinButton::setRange(int lowest, int highest)
{
    m_lowest = lowest;
    m_highest = highest;
}

void SpinButton::setToolTips(const QString &up, const QString &down)
{
    m_pUp->setToolTip(up);
    m_pDown->setToolTip(down);
    // Arrows alone say nothing to a screen reader.
    m_pUp->setAccessibleName(up);
    m_pDown->setAccessibleName(down);
}

void SpinButton::setBuddy(QWidget *field)
{
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = field;
    if (field)
        field->installEventFilter(this);
}

bool SpinButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Q_EMIT stepped(key == Qt::Key_Up ? +1 : -1);
            // Returning true consumes the key, so the field does not also act on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QToolButton *SpinButton::makeButton(Qt::ArrowType arrow, int step)
{
    auto *button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The focus stays in the value field, as it does with an up-down control.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(18);
    // A click hands the focus to the field, without a focus proxy, which
    // would have screen readers report the buttons as focused with the field.
    connect(button, &QToolButton::pressed, this, [this] {
        if (m_pBuddy)
            m_pBuddy->setFocus(Qt::MouseFocusReason);
    });
    connect(button, &QToolButton::clicked, this, [this, step] { Q_EMIT stepped(step); });
    return button;
}
