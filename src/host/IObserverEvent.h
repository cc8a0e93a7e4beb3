#pragma once

#include "host/Contract.h"

#include <QString>

class IItem;

// An application event: a name and a payload owned by the sender, valid only
// while the broadcast runs.
class TORVANE_CONTRACT IObserverEvent
{
public:
    virtual ~IObserverEvent() = default;
    virtual void SetName(const QString &name) = 0;
    virtual QString GetName() const = 0;
};

template<typename T> class TORVANE_CONTRACT CObserverEventData : public IObserverEvent
{
public:
    CObserverEventData() = default;
    CObserverEventData(const QString &name, T *data) : m_strName(name), m_pData(data) {}

    void SetName(const QString &name) override { m_strName = name; }
    QString GetName() const override { return m_strName; }

    QString m_strName;
    T *m_pData = nullptr; // not owned: a variable of the sender
};

// Payload "pair": a number or the address of a QString owned by the sender,
// then the event type. The first value is pointer-sized so that an address
// survives on 64-bit systems.
struct TORVANE_CONTRACT EventPair
{
    quintptr value;
    qint32 type;
};

// The two payload kinds; receivers tell them apart by a run-time type check.
using CUnsignedEvent = CObserverEventData<quint32>;
using CPairEvent = CObserverEventData<EventPair>;

// Payload of Events::kLinkTransfer: values the link read from a drive or
// wrote to it, and where the drive was reached.
struct TORVANE_CONTRACT LinkTransfer
{
    enum Direction : qint32 { read = 0, written = 1 };
    const IItem *drive; // not owned: the drive item
    Direction direction;
    qint32 values;
    QString connection; // "TCP host:port unit N" or "RTU device unit N"
};
using CLinkTransferEvent = CObserverEventData<LinkTransfer>;

// Receiver of application events.
class TORVANE_CONTRACT ISubjectEvent
{
public:
    virtual ~ISubjectEvent() = default;
    virtual void OnEvent(IObserverEvent *event) = 0;
};

namespace Events {
// "OBSSERVER" is spelt as the peers spell it: the core plug-in registers and raises these exact names.
inline constexpr char16_t kProjectRename[] = u"OBSSERVER::PROJECT::RENAME";
inline constexpr char16_t kStatusBar[] = u"Drive::StatusBar";
inline constexpr char16_t kLookAndFeel[] = u"OBSSERVER::AppLookAndFeel";
inline constexpr char16_t kConnectInfo[] = u"OBSSERVER::CONNECTINFO";
// A CLinkTransferEvent: the drive link read a drive's values or wrote to it.
inline constexpr char16_t kLinkTransfer[] = u"Torvane::LinkTransfer";
} // namespace Events

// Item notification codes delivered with Notify(code, 0, 0).
namespace ItemNotify {
inline constexpr unsigned kBeforeSave = 1280;
inline constexpr unsigned kOptionsChanged = 1281;
inline constexpr unsigned kMakerGroupShown = 4099;
} // namespace ItemNotify

// Private window messages, kept by number; in Qt they are event types or calls.
namespace ShellMessage {
inline constexpr int kShowContextCategory = 1282;
inline constexpr int kReportRowDoubleClick = 1324;
inline constexpr int kOpenProject = 1326;
inline constexpr int kSetStatusColour = 2258;
inline constexpr int kZoom = 1232;
} // namespace ShellMessage
