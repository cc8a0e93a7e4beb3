/*
 * Turns a broadcast state number into the visual manager's status colour. OnEvent checks the event
 * and posts the number to this object; event() later passes it to OnStateColor, which maps it to a
 * colour and repaints if that colour is new.
 */
#include "frame/AppLookAndFeel.h"

#include "pack/VisualManager.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
const QColor kNoProjectPurple = QColor::fromRgb(104, 33, 122);

// Message 2258 as a posted event: the colour state travels as wParam.
class StateColorEvent : public QEvent
{
public:
    // The message number doubles as the Qt event type, which is what event() goes by before it
    // casts back to this class.
    explicit StateColorEvent(quint32 state)
        : QEvent(static_cast<QEvent::Type>(ShellMessage::kSetStatusColour)), m_state(state)
    {
    }
    quint32 state() const { return m_state; }

private:
    quint32 m_state;
};
} // namespace

CAppLookAndFeel::CAppLookAndFeel(VisualManager *manager) : m_pManager(manager ? manager : &VisualManager::instance()) {}

void CAppLookAndFeel::OnEvent(IObserverEvent *event)
{
    if (!event || event->GetName() != QStringView(Events::kLookAndFeel))
        return;
    const auto *data = dynamic_cast<CUnsignedEvent *>(event);
    if (!data || !data->m_pData)
        return;
    // The number is copied, so the sender's data need not outlive the broadcast. Qt's queue owns
    // the posted event.
    QCoreApplication::postEvent(this, new StateColorEvent(*data->m_pData));
}

int CAppLookAndFeel::OnStateColor(quint32 state, qintptr)
{
    const QColor colour = ColorOfState(state);
    // States may share a colour: going from 4 to 5 changes nothing and causes no redraw.
    if (colour == m_pManager->stateColor())
        return 0;
    m_pManager->setStateColor(colour);
    m_pManager->redrawAll();
    return 0;
}

QColor CAppLookAndFeel::ColorOfState(quint32 state)
{
    switch (state) {
    case 0:
    case 1:
        return VisualManager::accentColor(0);
    case 3:
        return VisualManager::accentColor(2);
    case 4:
    case 5:
        return VisualManager::accentColor(8);
    case 6:
        return VisualManager::accentColor(4);
    default: // 2 and every state above 6
        return kNoProjectPurple;
    }
}

bool CAppLookAndFeel::event(QEvent *event)
{
    if (event->type() != static_cast<QEvent::Type>(ShellMessage::kSetStatusColour))
        return QObject::event(event);
    OnStateColor(static_cast<StateColorEvent *>(event)->state(), 0);
    return true;
}
