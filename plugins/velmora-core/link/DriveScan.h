#pragma once

#include "link/ConnectionSettings.h"
#include "link/DriveTransfer.h"

#include <QList>

class CModelCatalog;

#include <functional>
#include <memory>
#include <vector>

// A drive that answered the scan, with the settings that reached it.
struct FoundDrive
{
    ConnectionSettings settings;
    DriveIdentity identity;
};

// Looks for drives on one serial line (each unit at each baud rate) or
// behind one TCP host:port (each unit), asking every address for its
// identity. It shows nothing: the caller hears each probe and each drive
// found. Every wait runs the link's local event loop, so Cancel (from a
// button, say) ends the scan at once.
class CDriveScan
{
public:
    struct Listener
    {
        std::function<void(int done, int total)> probed;
        std::function<void(const FoundDrive &)> found;
    };

    // base: the transport, host, port or serial line and the time-out of each
    // probe; a probe is never retried. baudRates counts on a serial line only.
    // Each address is asked every way the catalogue's models identify.
    CDriveScan(const CModelCatalog &catalog, const ConnectionSettings &base, int firstUnit, int lastUnit,
               const QList<int> &baudRates);
    ~CDriveScan();

    CDriveScan(const CDriveScan &) = delete;
    CDriveScan &operator=(const CDriveScan &) = delete;

    // The addresses a run asks, for a progress bar.
    int Probes() const { return int(m_probes.size()); }
    // Every drive that answered, in the order asked.
    std::vector<FoundDrive> Run(const Listener &listener);
    // Ends the running scan before its next request; what was found stays found.
    void Cancel();
    bool WasCancelled() const { return m_bCancelled; }
    // A TCP host that refused the connection or could not be reached: no unit was asked.
    bool HostUnreachable() const { return m_bUnreachable; }

private:
    std::optional<DriveIdentity> probe(const ConnectionSettings &settings);

    const CModelCatalog &m_catalog; // not owned: the caller's, which outlives the scan
    std::vector<ConnectionSettings> m_probes;
    std::unique_ptr<CDriveLink> m_pLink; // the probe's link while it runs
    bool m_bCancelled = false;
    bool m_bUnreachable = false;
};
