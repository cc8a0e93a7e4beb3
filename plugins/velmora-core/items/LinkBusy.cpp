/*
 * Holds the user's input back for as long as one object lives, and drives the status bar's
 * progress bar meanwhile. The constructor installs a filter on the application object, which sees
 * events before their receivers do, and the destructor removes it, so the object's scope must
 * enclose the exchange.
 */
#include "items/LinkBusy.h"

#include "items/DriveContext.h"
#include "link/DriveLink.h"

#include "host/IObserverEvent.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {
// Event types of the status bar's progress bar.
constexpr qint32 kProgressRange = 6;
constexpr qint32 kProgressPosition = 7;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::Close:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}
} // namespace

CLinkBusy::CLinkBusy(const DriveContext &context, CDriveLink &link, int steps)
    : m_context(context), m_link(link), m_bProgress(steps > 0)
{
    QCoreApplication::instance()->installEventFilter(this);
    progress(kProgressRange, steps);
    progress(kProgressPosition, 0);
}

CLinkBusy::~CLinkBusy()
{
    QCoreApplication::instance()->removeEventFilter(this);
    progress(kProgressPosition, 0);
    progress(kProgressRange, 0); // the work is over: the bar goes
}

void CLinkBusy::SetPosition(int done)
{
    progress(kProgressPosition, done);
}

void CLinkBusy::progress(int type, int value)
{
    // With zero steps or no host, every call ends here, including those of the constructor and
    // destructor.
    if (!m_bProgress || !m_context.pAppImpl)
        return;
    EventPair pair{quintptr(value), type};
    CPairEvent event(QString::fromUtf16(Events::kStatusBar), &pair);
    m_context.pAppImpl->Broadcast(&event);
}

bool CLinkBusy::eventFilter(QObject *watched, QEvent *event)
{
    if (!isUserInput(event->type()))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        m_link.Cancel();
    // A close event starts out accepted, and swallowing it alone would still let the window close.
    if (event->type() == QEvent::Close)
        event->ignore();
    // Input is dropped, not queued, so nothing is replayed afterwards. Escape ends here too, once
    // it has cancelled the link.
    return true;
}
