#pragma once

#include "host/Contract.h"
#include "host/IObserverEvent.h"

#include <QEvent>

// A private window message between the shell's windows and the plug-in's,
// delivered as a Qt event whose type is the message number (1232 is the zoom
// sent to the document windows). The numbers lie in Qt's user range
// (QEvent::User = 1000 to QEvent::MaxUser), and QEvent::registerEventType
// hands out types from the top of that range, so they do not collide.
class TORVANE_CONTRACT CShellMessageEvent : public QEvent
{
public:
    CShellMessageEvent(int message, quintptr wParam, qintptr lParam)
        : QEvent(QEvent::Type(message)), m_wParam(wParam), m_lParam(lParam)
    {
    }

    int message() const { return int(type()); }
    quintptr wParam() const { return m_wParam; }
    qintptr lParam() const { return m_lParam; }

private:
    quintptr m_wParam;
    qintptr m_lParam;
};

static_assert(QEvent::User <= ShellMessage::kZoom && ShellMessage::kSetStatusColour <= QEvent::MaxUser,
              "shell messages must be user event types");
