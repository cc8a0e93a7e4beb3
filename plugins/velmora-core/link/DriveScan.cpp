#include "link/DriveScan.h"

#include <QSet>

CDriveScan::CDriveScan(const CModelCatalog &catalog, const ConnectionSettings &base, int firstUnit, int lastUnit,
                       const QList<int> &baudRates)
    : m_catalog(catalog)
{
    const QList<int> rates = base.transport == ConnectionSettings::Rtu ? baudRates : QList<int>{base.baudRate};
    for (const int rate : rates) {
        for (int unit = firstUnit; unit <= lastUnit; ++unit) {
            ConnectionSettings settings = base;
            settings.baudRate = rate;
            settings.unitId = unit;
            settings.retries = 0;
            // An address the link would refuse is no probe: RTU's broadcast 0, say.
            if (settings.IsUsable())
                m_probes.push_back(settings);
        }
    }
}

CDriveScan::~CDriveScan() = default;

std::vector<FoundDrive> CDriveScan::Run(const Listener &listener)
{
    m_bCancelled = false;
    m_bUnreachable = false;
    std::vector<FoundDrive> found;
    // A unit stands once on a line: found at one rate, it is not asked at the others.
    QSet<int> foundUnits;
    const int total = Probes();
    for (int done = 0; done < total && !m_bCancelled && !m_bUnreachable; ++done) {
        const ConnectionSettings &settings = m_probes[size_t(done)];
        if (foundUnits.contains(settings.unitId)) {
            // asked already
        } else if (std::optional<DriveIdentity> identity = probe(settings)) {
            foundUnits.insert(settings.unitId);
            found.push_back({settings, *identity});
            if (listener.found)
                listener.found(found.back());
        }
        if (listener.probed)
            listener.probed(done + 1, total);
    }
    return found;
}

// Each probe has a link of its own: a unit that keeps silent leaves no late
// reply for the next one, and a serial line changes its rate.
std::optional<DriveIdentity> CDriveScan::probe(const ConnectionSettings &settings)
{
    m_pLink = std::make_unique<CDriveLink>(settings);
    std::optional<DriveIdentity> identity;
    if (m_pLink->Open())
        identity = CDriveTransfer::Detect(*m_pLink, m_catalog);
    else if (settings.transport == ConnectionSettings::Tcp)
        m_bUnreachable = m_pLink->GetFault() != LinkFault::Cancelled;
    if (m_pLink->GetFault() == LinkFault::Cancelled)
        m_bCancelled = true;
    m_pLink.reset();
    if (identity && identity->model.isEmpty())
        return std::nullopt;
    return identity;
}

void CDriveScan::Cancel()
{
    m_bCancelled = true;
    if (m_pLink)
        m_pLink->Cancel();
}
