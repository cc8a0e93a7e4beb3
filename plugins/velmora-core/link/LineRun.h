#pragma once

#include "link/ConnectionSettings.h"
#include "link/DriveTransfer.h"
#include "link/LinkFault.h"
#include "link/LinkStop.h"
#include "model/PluginOptionKeys.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <optional>
#include <vector>

class CAppOptions;
class CDriveModel;
class CLineDriveWork;
class CModelCatalog;
class ILinkTrafficObserver;

// One drive of a line as the caller gives it.
struct LineDrive
{
    QString name;
    ConnectionSettings settings;
    const CDriveModel *model = nullptr; // not owned; the drive must be of its model and version
    // For a model whose drives tell nothing of themselves: the user's word
    // that the drive is one. Without it such a drive is not worked on.
    bool modelConfirmed = false;
    // The project's values: compared with the drive's, or for a write the
    // values the drive is to hold (only those it holds otherwise are sent).
    std::vector<LinkValue> values;
};

// A value the drive holds otherwise than the project.
struct LineDifference
{
    QString group;
    const ParameterInfo *parameter = nullptr; // not owned: the model's
    int projectValue = 0;
    int driveValue = 0;
};

// A value of a write: what the drive held before, what was to be written,
// and what came of it.
struct LineWrittenValue
{
    enum class Result { Confirmed, Refused, NotSent };

    QString group;
    const ParameterInfo *parameter = nullptr; // not owned: the model's
    int before = 0;
    int value = 0;
    Result result = Result::NotSent;
    LinkFault fault = LinkFault::None; // with Refused: None when the value read back otherwise
    int exception = 0;                 // with LinkFault::Exception
    QString error;
};

// Where a drive of a run is; the last five end it.
enum class LineDriveState {
    Waiting,    // for its turn: a free slot, or its serial port
    Connecting, // opening the link and reading the identity
    Reading,
    Writing,
    Done,        // read, compared or written (a write may hold refused values)
    OtherDrive,  // the drive is of another model or version: nothing was read or sent
    Unconfirmed, // the drive tells nothing of itself and its model was not confirmed: nothing read or sent
    Failed,      // the link failed; the fault says why
    Cancelled,   // the run was cancelled before this drive ended
};

struct LineProgress
{
    LineDriveState state = LineDriveState::Waiting;
    int done = 0;  // values read or written so far
    int total = 0; // values to read or write in this state
    qint64 elapsedMs = 0;
};

// What came of one drive. Read values are whole or absent: a read that
// did not finish leaves them empty, and its drive's values untouched.
struct LineDriveResult
{
    LineDriveState state = LineDriveState::Waiting;
    bool online = false; // the link opened and the drive told its identity
    std::optional<DriveIdentity> found;
    LinkFault fault = LinkFault::None;
    int exception = 0;
    QString error;
    // Read and compare: every value as the drive holds it, in the form the
    // single drive's read applies them.
    std::optional<std::vector<LinkValue>> read;
    std::vector<LineDifference> differences; // compare
    std::vector<LineWrittenValue> written;   // write: every value sent or to be sent
    std::vector<LinkValue> unfit;            // write: values the drive cannot take; then nothing was sent
    qint64 elapsedMs = 0;

    bool IsEnded() const;
    // Compare: no difference; write: every value confirmed; read: read.
    bool IsGood() const;
};

// A run over the drives of a line: read, compare or write each. Drives on
// Modbus TCP run in parallel, at most a set number at once; drives that
// share a serial port run one after another on it, ports in parallel, each
// port taking one of the slots. One drive's failure never stops the others.
// The run itself never touches a project: the caller applies what it returns.
// Signals come in the thread that made the run, which must run an event loop.
class CLineRun : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Read, Compare, Write };
    static constexpr int kMaxParallel = 256;

    CLineRun(Kind kind, std::vector<LineDrive> drives, int parallel = int(PluginOpt::kLineParallel.defaultValue),
             QObject *parent = nullptr);
    ~CLineRun() override; // cancels and waits for the drives still running

    CLineRun(const CLineRun &) = delete;
    CLineRun &operator=(const CLineRun &) = delete;

    // Hears every frame of every drive, from the drives' threads, so it
    // must be safe to call from any thread; it may call Cancel. Set before Start.
    void SetTrafficObserver(ILinkTrafficObserver *observer) { m_pTraffic = observer; }
    // The models whose codes tell a drive's model (not owned; null: each
    // drive's own model only). It must not load anew while the run runs. Set before Start.
    void SetCatalog(const CModelCatalog *catalog) { m_pCatalog = catalog; }
    void Start();
    // At once: no request goes out once it returns; drives still waiting
    // end cancelled, a write stops before its next request. Finished follows.
    void Cancel();
    bool IsRunning() const { return m_bStarted && m_nEnded < int(m_drives.size()); }
    bool IsCancelled() const { return m_stop.IsStopped(); }

    // The option page's number of drives at once, within 1 and kMaxParallel.
    static int ParallelSetting(const CAppOptions &options);

    Kind GetKind() const { return m_kind; }
    const std::vector<LineDrive> &GetDrives() const { return m_drives; }
    const std::vector<LineDriveResult> &GetResults() const { return m_results; }
    // Every drive ended good (see LineDriveResult::IsGood).
    bool AllGood() const;

Q_SIGNALS:
    void DriveProgress(int drive, const LineProgress &progress);
    void DriveFinished(int drive);
    void Finished();

private:
    void startTask(const std::vector<int> &drives);
    void ended(int drive, LineDriveResult result);

    Kind m_kind;
    std::vector<LineDrive> m_drives;
    std::vector<LineDriveResult> m_results;
    int m_nEnded = 0;
    bool m_bStarted = false;
    CLinkStop m_stop;
    ILinkTrafficObserver *m_pTraffic = nullptr; // not owned
    const CModelCatalog *m_pCatalog = nullptr;  // not owned
    QMutex m_workMutex;
    std::vector<CLineDriveWork *> m_working; // the drives in the pool's threads now, under m_workMutex
    QThreadPool m_pool;
};

Q_DECLARE_METATYPE(LineProgress)
