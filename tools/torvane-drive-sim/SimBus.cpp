/*
 * Routes a request to the responder of the unit it names, or to all of them for unit 0, where each
 * responder decides whether that is a broadcast.
 */
#include "SimBus.h"

#include "SimDrive.h"

namespace {
constexpr int kBroadcastUnit = 0;
} // namespace

CSimBus::CSimBus() = default;
CSimBus::~CSimBus() = default;

void CSimBus::Add(int unit, std::unique_ptr<CSimDrive> drive, bool broadcasts, const CSimResponder::Faults &faults)
{
    m_nDelayMs = faults.delayMs;
    // The responder keeps a reference to the drive, which stays valid when the owning pointer
    // moves.
    auto responder = std::make_unique<CSimResponder>(*drive, unit, broadcasts, faults);
    m_units[unit] = {std::move(drive), std::move(responder)};
}

void CSimBus::Handle(int unit, const QModbusRequest &request, QObject *context, const CSimResponder::Send &send)
{
    if (unit == kBroadcastUnit) {
        for (auto &entry : m_units)
            entry.second.responder->Handle(unit, request, context, send);
        return;
    }
    if (const auto it = m_units.find(unit); it != m_units.end())
        it->second.responder->Handle(unit, request, context, send);
}
