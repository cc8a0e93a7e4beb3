#pragma once

#include <QWidget>

class QSlider;
class QToolButton;

// The status bar's zoom slider, with optional zoom-out and zoom-in buttons
// that move it by one step.
class ZoomSlider : public QWidget
{
    Q_OBJECT

public:
    ZoomSlider(int minimum, int maximum, int position, QWidget *parent = nullptr);

    int position() const;
    // Moves the slider without reporting a user change.
    void setPosition(int position);
    void setZoomButtons(bool on);
    bool hasZoomButtons() const;
    int step() const { return m_step; }

    QSlider *slider() const { return m_pSlider; }
    QToolButton *zoomOutButton() const { return m_pOut; }
    QToolButton *zoomInButton() const { return m_pIn; }

Q_SIGNALS:
    // The user moved the slider (dragged it, clicked it or used a button).
    void positionChanged(int position);

private:
    void stepBy(int steps);

    QSlider *m_pSlider;
    QToolButton *m_pOut;
    QToolButton *m_pIn;
    int m_step = 10;
};
