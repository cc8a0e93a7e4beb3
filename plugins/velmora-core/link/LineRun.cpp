#include "link/LineRun.h"

#include "link/DriveLink.h"
#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "model/RegisterMap.h"

#include "pellux/AppOptions.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutexLocker>

#include <algorithm>
#include <map>

namespace {
bool sameValue(const LinkValue &a, const LinkValue &b)
{
    return a.parameter == b.parameter && a.group == b.group;
}

const LinkValue *findValue(const std::vector<LinkValue> &values, const LinkValue &wanted)
{
    const auto it = std::find_if(values.begin(), values.end(),
                                 [&wanted](const LinkValue &value) { return sameValue(value, wanted); });
    return it == values.end() ? nullptr : &*it;
}

// Values read after each block, so that a read's progress counts values.
std::vector<int> valuesAfterBlocks(const CDriveModel &model)
{
    std::vector<int> counts;
    int total = 0;
    const CRegisterMap map(model);
    for (const RegisterBlock &block : map.GetBlocks()) {
        total += int(block.values.size());
        counts.push_back(total);
    }
    return counts;
}

// The project's values that the drive holds otherwise, from both sides.
std::vector<LineDifference> differencesOf(const std::vector<LinkValue> &project, const std::vector<LinkValue> &drive)
{
    std::vector<LineDifference> differences;
    for (const LinkValue &value : project) {
        const LinkValue *held = findValue(drive, value);
        if (held && held->value != value.value)
            differences.push_back({value.group, value.parameter, value.value, held->value});
    }
    return differences;
}
} // namespace

bool LineDriveResult::IsEnded() const
{
    return state == LineDriveState::Done || state == LineDriveState::OtherDrive || state == LineDriveState::Unconfirmed
           || state == LineDriveState::Failed || state == LineDriveState::Cancelled;
}

bool LineDriveResult::IsGood() const
{
    if (state != LineDriveState::Done || !unfit.empty())
        return false;
    return differences.empty() && std::all_of(written.begin(), written.end(), [](const LineWrittenValue &value) {
               return value.result == LineWrittenValue::Result::Confirmed;
           });
}

// The work of one drive in a thread of the pool. It tells the run of its
// progress and its end by queued calls into the run's thread.
class CLineDriveWork
{
public:
    CLineDriveWork(CLineRun &run, CLinkStop &stop, ILinkTrafficObserver *traffic, const CModelCatalog *catalog,
                   int index, const LineDrive &drive)
        : m_run(run), m_stop(stop), m_pTraffic(traffic), m_pCatalog(catalog), m_nIndex(index), m_drive(drive)
    {
        m_clock.start();
    }

    LineDriveResult Run(CLineRun::Kind kind);

    // Lives in the work's thread, where Cancel ends the link's wait.
    QObject *Context() { return &m_context; }
    // The link in its wait, for Cancel to end the wait at once; null while none.
    CDriveLink *Link() const { return m_pLink; }

private:
    void tell(LineDriveState state, int done, int total) const;
    LineDriveResult failed(const CDriveLink &link);
    // The drive is the one to work on; else the result's state says why not.
    bool identified(CDriveLink &link);
    bool readValues(const CDriveTransfer &transfer);
    void write(const CDriveTransfer &transfer);

    CLineRun &m_run;
    CLinkStop &m_stop;
    ILinkTrafficObserver *m_pTraffic;
    const CModelCatalog *m_pCatalog;
    int m_nIndex;
    const LineDrive &m_drive;
    QElapsedTimer m_clock;
    QObject m_context;
    CDriveLink *m_pLink = nullptr;
    LineDriveResult m_result;
};

void CLineDriveWork::tell(LineDriveState state, int done, int total) const
{
    const LineProgress progress{state, done, total, m_clock.elapsed()};
    QMetaObject::invokeMethod(
        &m_run, [run = &m_run, index = m_nIndex, progress] { Q_EMIT run->DriveProgress(index, progress); },
        Qt::QueuedConnection);
}

LineDriveResult CLineDriveWork::failed(const CDriveLink &link)
{
    const bool cancelled = link.GetFault() == LinkFault::Cancelled || m_stop.IsStopped();
    m_result.state = cancelled ? LineDriveState::Cancelled : LineDriveState::Failed;
    m_result.fault = link.GetFault();
    m_result.exception = link.GetException();
    m_result.error = link.GetError();
    return std::move(m_result);
}

bool CLineDriveWork::readValues(const CDriveTransfer &transfer)
{
    const std::vector<int> counts = valuesAfterBlocks(*m_drive.model);
    const int total = counts.empty() ? 0 : counts.back();
    tell(LineDriveState::Reading, 0, total);
    m_result.read = transfer.ReadAll([&](int blocks) { tell(LineDriveState::Reading, counts[blocks - 1], total); });
    return m_result.read.has_value();
}

void CLineDriveWork::write(const CDriveTransfer &transfer)
{
    std::vector<LinkValue> changes;
    for (const LineDifference &difference : differencesOf(m_drive.values, *m_result.read)) {
        changes.push_back({difference.group, difference.parameter, difference.projectValue});
        LineWrittenValue written;
        written.group = difference.group;
        written.parameter = difference.parameter;
        written.before = difference.driveValue;
        written.value = difference.projectValue;
        m_result.written.push_back(std::move(written));
    }
    m_result.unfit = CDriveTransfer::Unfit(changes);
    if (!m_result.unfit.empty() || changes.empty())
        return;
    const int total = int(changes.size());
    tell(LineDriveState::Writing, 0, total);
    const LinkWriteResult outcome = transfer.Write(changes,
                                                   [&](int done) { tell(LineDriveState::Writing, done, total); });
    const int handled = outcome.written + int(outcome.refused.size());
    for (int at = 0; at < handled; ++at) {
        LineWrittenValue &value = m_result.written[size_t(at)];
        const auto refusal = std::find_if(outcome.refused.begin(), outcome.refused.end(),
                                          [&](const LinkRefusal &refused) {
                                              return sameValue(refused.value, changes[size_t(at)]);
                                          });
        if (refusal == outcome.refused.end()) {
            value.result = LineWrittenValue::Result::Confirmed;
            continue;
        }
        value.result = LineWrittenValue::Result::Refused;
        value.fault = refusal->fault;
        value.exception = refusal->exception;
        value.error = refusal->error;
    }
}

bool CLineDriveWork::identified(CDriveLink &link)
{
    m_result.state = LineDriveState::Connecting;
    const CDriveModel *model = m_drive.model;
    if (!model) {
        // No model of the catalogue is the drive's: what answers tells only what it is.
        const CModelCatalog none;
        m_result.found = CDriveTransfer::Detect(link, m_pCatalog ? *m_pCatalog : none);
        m_result.online = m_result.found.has_value();
        if (m_result.online)
            m_result.state = LineDriveState::OtherDrive;
        return false;
    }
    const bool tellsNothing = model->GetIdentity().kind == ModelIdentity::Kind::none;
    m_result.found = CDriveTransfer::ReadIdentity(link, *model, m_pCatalog);
    if (!m_result.found)
        return false;
    m_result.online = true;
    if (tellsNothing) {
        m_result.found.reset();
        if (!m_drive.modelConfirmed)
            m_result.state = LineDriveState::Unconfirmed;
        return m_drive.modelConfirmed;
    }
    if (m_result.found->model != model->GetModel() || m_result.found->version != model->GetVersion()) {
        m_result.state = LineDriveState::OtherDrive;
        return false;
    }
    return true;
}

LineDriveResult CLineDriveWork::Run(CLineRun::Kind kind)
{
    if (m_stop.IsStopped()) {
        m_result.state = LineDriveState::Cancelled;
        m_result.fault = LinkFault::Cancelled;
        return std::move(m_result);
    }
    tell(LineDriveState::Connecting, 0, 0);
    CDriveLink link(m_drive.settings);
    link.SetStop(&m_stop);
    link.SetTrafficObserver(m_pTraffic);
    m_pLink = &link;
    struct Unset
    {
        CDriveLink *&link;
        ~Unset() { link = nullptr; }
    } unset{m_pLink};

    if (!link.Open())
        return failed(link);
    if (!identified(link))
        return m_result.state == LineDriveState::Connecting ? failed(link) : std::move(m_result);
    const CDriveTransfer transfer(link, *m_drive.model);
    if (!readValues(transfer))
        return failed(link);
    if (kind == CLineRun::Kind::Compare)
        m_result.differences = differencesOf(m_drive.values, *m_result.read);
    if (kind == CLineRun::Kind::Write)
        write(transfer);
    const bool stopped = link.GetFault() == LinkFault::Cancelled;
    m_result.state = stopped ? LineDriveState::Cancelled : LineDriveState::Done;
    return std::move(m_result);
}

CLineRun::CLineRun(Kind kind, std::vector<LineDrive> drives, int parallel, QObject *parent)
    : QObject(parent), m_kind(kind), m_drives(std::move(drives)), m_results(m_drives.size())
{
    m_pool.setMaxThreadCount(std::clamp(parallel, 1, kMaxParallel));
}

int CLineRun::ParallelSetting(const CAppOptions &options)
{
    return int(std::clamp<quint32>(options.Get(PluginOpt::kLineParallel), 1, kMaxParallel));
}

CLineRun::~CLineRun()
{
    Cancel();
    m_pool.waitForDone();
}

void CLineRun::Start()
{
    if (m_bStarted)
        return;
    m_bStarted = true;
    // The catalogue reads its files on first use: here, before the threads share it.
    if (m_pCatalog)
        m_pCatalog->Models();
    // A serial port is one task, its drives one after another; every TCP drive is a task of its own.
    std::map<QString, std::vector<int>> ports;
    std::vector<std::vector<int>> tasks;
    for (int index = 0; index < int(m_drives.size()); ++index) {
        const ConnectionSettings &settings = m_drives[size_t(index)].settings;
        if (settings.transport == ConnectionSettings::Rtu)
            ports[settings.SerialPortName()].push_back(index);
        else
            tasks.push_back({index});
    }
    for (auto &[port, drives] : ports)
        tasks.push_back(std::move(drives));
    if (tasks.empty())
        QMetaObject::invokeMethod(this, &CLineRun::Finished, Qt::QueuedConnection);
    for (const std::vector<int> &task : tasks)
        startTask(task);
}

void CLineRun::startTask(const std::vector<int> &drives)
{
    m_pool.start([this, drives] {
        for (const int index : drives) {
            CLineDriveWork work(*this, m_stop, m_pTraffic, m_pCatalog, index, m_drives[size_t(index)]);
            {
                const QMutexLocker lock(&m_workMutex);
                m_working.push_back(&work);
            }
            LineDriveResult result = work.Run(m_kind);
            {
                const QMutexLocker lock(&m_workMutex);
                m_working.erase(std::find(m_working.begin(), m_working.end(), &work));
            }
            QMetaObject::invokeMethod(
                this, [this, index, result = std::move(result)]() mutable { ended(index, std::move(result)); },
                Qt::QueuedConnection);
        }
    });
}

void CLineRun::Cancel()
{
    m_stop.Stop();
    const QMutexLocker lock(&m_workMutex);
    for (CLineDriveWork *work : m_working) {
        // The link lives in its work's thread: its wait ends there.
        QMetaObject::invokeMethod(
            work->Context(),
            [work] {
                if (CDriveLink *link = work->Link())
                    link->Cancel();
            },
            Qt::QueuedConnection);
    }
}

void CLineRun::ended(int drive, LineDriveResult result)
{
    m_results[size_t(drive)] = std::move(result);
    ++m_nEnded;
    Q_EMIT DriveFinished(drive);
    if (m_nEnded == int(m_drives.size()))
        Q_EMIT Finished();
}

bool CLineRun::AllGood() const
{
    return std::all_of(m_results.begin(), m_results.end(),
                       [](const LineDriveResult &result) { return result.IsGood(); });
}
