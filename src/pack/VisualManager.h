#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The state-colour visual manager: the status bar and the frame parts that are
// attached to it take one colour that follows the program's state.
class VisualManager : public QObject
{
    Q_OBJECT

public:
    explicit VisualManager(QObject *parent = nullptr);

    static VisualManager &instance();

    // Accent number 0, 2, 4 or 8 of the palette; any other number gives accent 0.
    static QColor accentColor(int number);

    QColor stateColor() const { return m_stateColor; }
    // Takes effect on the attached widgets at the next redrawAll.
    void setStateColor(const QColor &colour) { m_stateColor = colour; }

    // The widget takes the state colour as its background at once and at
    // every redrawAll until it is destroyed or detached.
    void attach(QWidget *widget);
    void detach(QWidget *widget);
    // Gives every attached widget the state colour and repaints it.
    void redrawAll();

Q_SIGNALS:
    void redrawn(const QColor &stateColour);

private:
    void apply(QWidget *widget) const;

    QColor m_stateColor;
    QList<QPointer<QWidget>> m_widgets;
};
