/*
 * Wraps a horizontal slider with two optional step buttons and reports user moves as
 * positionChanged. The slider holds the position; dragging and stepBy change it with signals on,
 * whereas setPosition blocks them. A caller can thus mirror an outside zoom value without hearing
 * it back.
 */
#include "pack/ZoomSlider.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

ZoomSlider::ZoomSlider(int minimum, int maximum, int position, QWidget *parent)
    : QWidget(parent),
      m_pSlider(new QSlider(Qt::Horizontal, this)),
      m_pOut(new QToolButton(this)),
      m_pIn(new QToolButton(this))
{
    // The range comes before the value, which is clamped to the range in force: a position of 100
    // set first would be cut to QSlider's default maximum of 99.
    m_pSlider->setRange(minimum, maximum);
    m_pSlider->setValue(position);
    m_pSlider->setSingleStep(m_step);
    m_pSlider->setPageStep(m_step);
    m_pOut->setText(QStringLiteral("\u2212"));
    m_pIn->setText(QStringLiteral("+"));
    for (QToolButton *button : {m_pOut, m_pIn}) {
        button->setAutoRaise(true);
        button->hide();
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_pOut);
    row->addWidget(m_pSlider, 1);
    row->addWidget(m_pIn);
    // Programmatic moves block the slider's signals, so this is the user's.
    connect(m_pSlider, &QSlider::valueChanged, this, &ZoomSlider::positionChanged);
    connect(m_pOut, &QToolButton::clicked, this, [this] { stepBy(-1); });
    connect(m_pIn, &QToolButton::clicked, this, [this] { stepBy(1); });
}

int ZoomSlider::position() const
{
    return m_pSlider->value();
}

void ZoomSlider::setPosition(int position)
{
    // Signals stay blocked until the blocker leaves scope at the end of the method.
    const QSignalBlocker blocker(m_pSlider);
    m_pSlider->setValue(position);
}

void ZoomSlider::setZoomButtons(bool on)
{
    m_pOut->setVisible(on);
    m_pIn->setVisible(on);
}

bool ZoomSlider::hasZoomButtons() const
{
    // Tells whether the buttons were switched on, even while the window itself is not shown.
    return !m_pOut->isHidden();
}

void ZoomSlider::stepBy(int steps)
{
    // QSlider clamps the sum: from 95 in a range of 0 to 100, one step asks for 105 and lands on
    // 100. A further step changes nothing and so emits nothing.
    m_pSlider->setValue(position() + steps * m_step);
}
