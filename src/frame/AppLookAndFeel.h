#pragma once

#include "host/IObserverEvent.h"

#include <QColor>
#include <QObject>

class QEvent;
class VisualManager;

// Sets the status colour from the event "OBSSERVER::AppLookAndFeel". The change
// is posted to this hidden receiver, so it runs from the event loop after the
// broadcast has returned, never inside the sender's code.
class CAppLookAndFeel : public QObject, public ISubjectEvent
{
    Q_OBJECT

public:
    // The visual manager is not owned; by default the program's one.
    explicit CAppLookAndFeel(VisualManager *manager = nullptr);

    void OnEvent(IObserverEvent *event) override;
    // The handler of message 2258; the second parameter is not looked at.
    int OnStateColor(quint32 state, qintptr lParam);

    // The colour that a state stands for.
    static QColor ColorOfState(quint32 state);

protected:
    bool event(QEvent *event) override;

private:
    VisualManager *m_pManager; // not owned
};
