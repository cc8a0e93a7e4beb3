#pragma once

#include "SimResponder.h"

#include <QModbusPdu>

#include <map>
#include <memory>

class CSimDrive;
class QObject;

// The drives that answer on one port, each its own unit with its own
// values, as on a serial bus or behind a gateway. Every drive hears a
// broadcast; a request to a unit that is not there goes unanswered.
class CSimBus
{
public:
    CSimBus();
    ~CSimBus();
    CSimBus(const CSimBus &) = delete;
    CSimBus &operator=(const CSimBus &) = delete;

    // The drive answers requests to unit.
    void Add(int unit, std::unique_ptr<CSimDrive> drive, bool broadcasts, const CSimResponder::Faults &faults);
    void Handle(int unit, const QModbusRequest &request, QObject *context, const CSimResponder::Send &send);
    // The delay of every reply.
    int DelayMs() const { return m_nDelayMs; }

private:
    struct Unit
    {
        std::unique_ptr<CSimDrive> drive;
        std::unique_ptr<CSimResponder> responder;
    };
    std::map<int, Unit> m_units;
    int m_nDelayMs = 0;
};
