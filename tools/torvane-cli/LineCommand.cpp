// torvane-cli line: every drive of a project at once, each reached by its
// stored connection settings, on the plug-in's line run. A read takes the
// values into the project and a write sends the project's values; each
// leaves a commissioning record in the project's history, saved with it.
#include "tools/torvane-cli/CliCommand.h"

#include "host/IDriveData.h"
#include "host/IModelCatalog.h"
#include "link/LineProject.h"
#include "link/LineRun.h"
#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "project/StoredHistory.h"
#include "tools/torvane-cli/CorePlugin.h"
#include "tools/torvane-cli/ProjectReader.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace {

// What the lines of a run show: a read, a compare, the changes a write
// would send, or what a write sent.
enum class Listing { Read, Compare, WritePlan, Written };

// What the command line asks for. The initial values stand wherever an option is absent, so
// readRequest overwrites just what was given.
struct LineRequest
{
    CLineRun::Kind kind = CLineRun::Kind::Read;
    QString file;
    QStringList drives; // empty: every drive with settings of its own
    // Starts from the stored option; --jobs replaces it for this run alone. The range check at the
    // end of readRequest covers either source.
    int jobs = CLineRun::ParallelSetting(CAppOptions::GetInstance());
    bool send = false;
    bool json = false;
};

// Takes its own copy of the arguments and eats it from the front: flags out first, then the action
// and the file, and what is left must be options with values. False means a usage error; the
// request may be half filled by then.
bool readRequest(QStringList args, LineRequest &request)
{
    // removeAll finds the flags at any position, so "--json read FILE" works as well as "read FILE
    // --json", and a repeated flag does no harm. It has to run before the size check and the
    // takeFirst calls, which count on the action and the file standing first.
    request.json = args.removeAll(QStringLiteral("--json")) > 0;
    request.send = args.removeAll(QStringLiteral("--yes")) > 0;
    if (args.size() < 2 || args[1].isEmpty())
        return false;
    static const QHash<QString, CLineRun::Kind> kKinds{{QStringLiteral("read"), CLineRun::Kind::Read},
                                                       {QStringLiteral("compare"), CLineRun::Kind::Compare},
                                                       {QStringLiteral("write"), CLineRun::Kind::Write}};
    const QString action = args.takeFirst();
    // --yes is refused with read and compare, not ignored, since it has a meaning for write alone.
    if (!kKinds.contains(action) || (request.send && action != u"write"))
        return false;
    request.kind = kKinds.value(action);
    request.file = args.takeFirst();
    QString drives;
    QString jobs;
    if (!Cli::readOptions(args, {{QStringLiteral("--drives"), &drives}, {QStringLiteral("--jobs"), &jobs}}))
        return false;
    // An empty text leaves the list empty, which open takes as every drive with settings.
    if (!drives.isEmpty())
        request.drives = drives.split(u',');
    // A stray comma gives an empty name: "A,,B" splits into "A", "" and "B". The whole request is
    // turned down, so no run starts on part of a mistyped list.
    if (request.drives.contains(QString()))
        return false;
    // ok stays true when --jobs is absent. For a text such as "x", toInt clears it and returns 0,
    // so the request fails on both counts.
    bool ok = true;
    if (!jobs.isEmpty())
        request.jobs = jobs.toInt(&ok);
    return ok && request.jobs >= 1 && request.jobs <= CLineRun::kMaxParallel;
}

// A drive that was not finished shows its state in the same word for every listing. For the others
// the word depends on the listing, because the same differences mean "drifted" in a compare and
// "to write" in a plan.
const char *stateWord(const LineDriveResult &result, Listing listing)
{
    switch (result.state) {
    case LineDriveState::OtherDrive:
        return "other-drive";
    case LineDriveState::Unconfirmed:
        return "unconfirmed";
    case LineDriveState::Failed:
        return "failed";
    case LineDriveState::Cancelled:
        return "cancelled";
    default:
        break;
    }
    switch (listing) {
    case Listing::Read:
        return "read";
    case Listing::Compare:
        return result.differences.empty() ? "equal" : "drifted";
    case Listing::WritePlan:
        return result.differences.empty() ? "equal" : "to write";
    case Listing::Written:
        break;
    }
    // Unfit values come before the test of the result, so a drive that has some is shown as
    // "unfit" whatever became of the values that were sent.
    if (!result.unfit.empty())
        return "unfit";
    return result.IsGood() ? "confirmed" : "refused";
}

// NotSent leaves the switch for the last return, so the function returns a word on every path.
const char *valueWord(LineWrittenValue::Result result)
{
    switch (result) {
    case LineWrittenValue::Result::Confirmed:
        return "confirmed";
    case LineWrittenValue::Result::Refused:
        return "refused";
    case LineWrittenValue::Result::NotSent:
        break;
    }
    return "not sent";
}

// One value of a drive: its code, two sides and what came of it. The sides
// are the project's and the drive's for a compare and a read, before and
// after for a write.
struct ValueLine
{
    QString code;
    QString first;
    QString second;
    QString outcome;
};

// Builds the lines that both the text and the JSON output show, so the two cannot differ. Each
// listing draws on its own part of the result: the changes a read makes, the differences, or the
// unfit and written values.
std::vector<ValueLine> valueLines(const LineDrive &drive, const LineDriveResult &result, Listing listing)
{
    std::vector<ValueLine> lines;
    switch (listing) {
    case Listing::Read:
        // The same ReadChanges call feeds LineSession::apply, so the values listed are those set
        // in the project. The project's side stays empty.
        for (const LinkValue &value : LineProject::ReadChanges(drive, result))
            lines.push_back({value.parameter->code, {}, value.parameter->Format(value.value), QStringLiteral("read")});
        break;
    case Listing::Compare:
    case Listing::WritePlan:
        for (const LineDifference &difference : result.differences) {
            const QString project = difference.parameter->Format(difference.projectValue);
            const QString onDrive = difference.parameter->Format(difference.driveValue);
            // The sides swap with the listing. With 50 in the project and 40 on the drive, a
            // compare gives 50, 40, "drifted"; a plan gives 40, 50, "to write", since the drive's
            // value is the one before the write.
            lines.push_back(listing == Listing::Compare
                                ? ValueLine{difference.parameter->code, project, onDrive, QStringLiteral("drifted")}
                                : ValueLine{difference.parameter->code, onDrive, project, QStringLiteral("to write")});
        }
        break;
    case Listing::Written:
        // Unfit values have no value before, so that column is empty. They are listed ahead of the
        // values written.
        for (const LinkValue &value : result.unfit)
            lines.push_back({value.parameter->code, {}, value.parameter->Format(value.value), QStringLiteral("unfit")});
        for (const LineWrittenValue &value : result.written)
            lines.push_back({value.parameter->code, value.parameter->Format(value.before),
                             value.parameter->Format(value.value), QString::fromLatin1(valueWord(value.result))});
        break;
    }
    return lines;
}

// Empty when the run found no drive to name, which leaves the column or JSON field in place
// without text.
QString foundText(const LineDriveResult &result)
{
    return result.found ? result.found->model + u' ' + result.found->version : QString();
}

// "NAME<TAB>STATE<TAB>MODEL VERSION<TAB>DETAIL", then "NAME<TAB>CODE<TAB>A<TAB>B<TAB>OUTCOME" a value.
void printText(const CLineRun &run, Listing listing)
{
    // Drives and results are matched by position: the result at an index belongs to the drive at
    // that index.
    for (size_t at = 0; at < run.GetDrives().size(); ++at) {
        const LineDrive &drive = run.GetDrives()[at];
        const LineDriveResult &result = run.GetResults()[at];
        Cli::out() << drive.name << '\t' << stateWord(result, listing) << '\t' << foundText(result) << '\t'
                   << result.error << '\n';
        for (const ValueLine &line : valueLines(drive, result, listing))
            Cli::out() << drive.name << '\t' << line.code << '\t' << line.first << '\t' << line.second << '\t'
                       << line.outcome << '\n';
    }
}

// One object a drive, with its value lines nested under "values". It carries two things the text
// output lacks: whether the drive was online and its connection as text.
QJsonArray driveJson(const CLineRun &run, Listing listing)
{
    const bool written = listing == Listing::WritePlan || listing == Listing::Written;
    // The keys of the two sides follow the order valueLines fills them in, so a change of order
    // there needs the same change here.
    const std::pair<QString, QString> sides = written ? std::pair(QStringLiteral("before"), QStringLiteral("after"))
                                                      : std::pair(QStringLiteral("project"), QStringLiteral("drive"));
    QJsonArray drives;
    for (size_t at = 0; at < run.GetDrives().size(); ++at) {
        const LineDrive &drive = run.GetDrives()[at];
        const LineDriveResult &result = run.GetResults()[at];
        QJsonArray values;
        for (const ValueLine &line : valueLines(drive, result, listing))
            values.append(QJsonObject{{QStringLiteral("code"), line.code},
                                      {sides.first, line.first},
                                      {sides.second, line.second},
                                      {QStringLiteral("outcome"), line.outcome}});
        drives.append(QJsonObject{{QStringLiteral("drive"), drive.name},
                                  {QStringLiteral("state"), QString::fromLatin1(stateWord(result, listing))},
                                  {QStringLiteral("online"), result.online},
                                  {QStringLiteral("found"), foundText(result)},
                                  {QStringLiteral("connection"), LineProject::ConnectionText(drive.settings)},
                                  {QStringLiteral("error"), result.error},
                                  {QStringLiteral("values"), values}});
    }
    return drives;
}

// The drives the request names, or every one with settings of its own.
class LineSession
{
public:
    // Members are destroyed in reverse order of declaration, which would take the drives and the
    // catalog before the project. The reset ends the project first, while all the others still
    // exist.
    ~LineSession() { project.reset(); }

    // Loads the project and the models, then fills drives and items side by side. It must succeed
    // before run, apply or record is called, as record uses the project without a test.
    bool open(const LineRequest &request)
    {
        project = reader.open(request.file);
        if (!project)
            return false;
        Cli::CorePlugin::LoadModels(catalog);
        const ConnectionSettings defaults = ConnectionSettings::Defaults(CAppOptions::GetInstance());
        std::vector<IItem *> items;
        // A drive named without settings ends the command here, before anything is sent to any
        // drive. In the search without names below, such a drive is just passed over.
        for (const QString &name : request.drives) {
            IItem *item = Cli::ProjectReader::find(*project, name, request.file);
            if (!item || !item->GetDriveData())
                return false;
            if (!LineProject::HasConnectionSettings(*item->GetDriveData())) {
                Cli::err() << "torvane-cli: drive '" << name << "' has no connection settings; "
                           << "torvane-cli drive connect stores them." << Qt::endl;
                return false;
            }
            items.push_back(item);
        }
        if (request.drives.isEmpty()) {
            for (IItem *item : Cli::ProjectReader::drives(*project)) {
                if (LineProject::HasConnectionSettings(*item->GetDriveData()))
                    items.push_back(item);
            }
        }
        for (IItem *item : items) {
            IDriveData &data = *item->GetDriveData();
            const IModelDescription *model = data.GetModelInfo();
            // A drive with no model, or with one the catalog does not hold, still joins the run,
            // with a null model handed to DriveOf.
            const CDriveModel *known = model ? catalog.Find(model->GetModel(), model->GetVersion()) : nullptr;
            drives.push_back(LineProject::DriveOf(item->GetName(), data, known, defaults));
            // Pushed together with the entry in drives, so both lists keep the same index; apply
            // depends on that to put a drive's values into the right item.
            this->items.push_back(item);
        }
        // Only a request without names gets here with an empty list, because a named drive is
        // either added or ends open early.
        if (drives.empty())
            Cli::err() << "torvane-cli: no drive of " << request.file << " has connection settings." << Qt::endl;
        return !drives.empty();
    }

    // Runs to the end before it returns, so callers find the results complete. The run keeps a
    // pointer to the session's catalog, so the session must outlive it.
    std::unique_ptr<CLineRun> run(CLineRun::Kind kind, int jobs) const
    {
        auto run = std::make_unique<CLineRun>(kind, drives, jobs);
        run->SetCatalog(&catalog);
        QEventLoop loop;
        // Connected before Start, so an early Finished is not missed. If the run is over by the
        // time Start returns, exec must be skipped: a quit sent before the loop runs has no
        // effect, and the loop would wait for good.
        QObject::connect(run.get(), &CLineRun::Finished, &loop, &QEventLoop::quit);
        run->Start();
        if (run->IsRunning())
            loop.exec();
        return run;
    }

    // The values read go into the project's drives.
    void apply(const CLineRun &read) const
    {
        for (size_t at = 0; at < drives.size(); ++at) {
            IDriveData &data = *items[at]->GetDriveData();
            for (const LinkValue &value : LineProject::ReadChanges(drives[at], read.GetResults()[at]))
                data.GetPropertyGroup(value.group)->SetInt(value.parameter->code, value.value);
        }
    }

    // The run's record, kept with the program's save. The exit code of the save.
    int record(const CLineRun &run)
    {
        // Leaves before the save, so after a read the values apply has set do not reach the file
        // either.
        if (!project->storedHistory().AddRecord(LineProject::RecordOf(run))) {
            Cli::err() << "torvane-cli: the project's history is of a newer version; no record was kept." << Qt::endl;
            return Cli::kFailure;
        }
        // Writes the whole project: the new record and whatever apply changed before it.
        return reader.save(*project);
    }

    Cli::ProjectReader reader;
    std::unique_ptr<CINV_Project> project;
    CModelCatalog catalog; // the drives' models, which the drives' values point into
    std::vector<LineDrive> drives;
    std::vector<IItem *> items; // of the drives, not owned
};

int runLine(const QStringList &arguments)
{
    LineRequest request;
    if (!readRequest(arguments, request))
        return Cli::usageError(kLineCommand);
    LineSession session;
    if (!session.open(request))
        return Cli::kFailure;
    // Without --yes a write only compares, to list what it would send.
    const bool planning = request.kind == CLineRun::Kind::Write && !request.send;
    // A plan runs as a compare, so the run itself is not of the kind that writes.
    const std::unique_ptr<CLineRun> run = session.run(planning ? CLineRun::Kind::Compare : request.kind, request.jobs);
    static constexpr Listing kListings[] = {Listing::Read, Listing::Compare, Listing::Written};
    // The kind's number is the index into kListings, so the table must stay in the order of the
    // Kind values: read, compare, write.
    const Listing listing = planning ? Listing::WritePlan : kListings[int(request.kind)];
    const auto reached = [&run] {
        return std::all_of(run->GetResults().begin(), run->GetResults().end(),
                           [](const LineDriveResult &result) { return result.state == LineDriveState::Done; });
    };
    // A plan succeeds once every drive was reached, even if it lists differences, as finding them
    // is its purpose. Other runs are judged by AllGood.
    int code = (planning ? reached() : run->AllGood()) ? Cli::kSuccess : Cli::kFailure;
    // Must come before record, which saves the project.
    if (request.kind == CLineRun::Kind::Read)
        session.apply(*run);
    // A record is kept for a run that failed in part too. The larger code wins, so a good save
    // does not hide a failed run, and a failed save shows after a good one.
    if (request.kind == CLineRun::Kind::Read || (request.kind == CLineRun::Kind::Write && !planning))
        code = std::max(code, session.record(*run));
    if (request.json)
        Cli::out() << QString::fromUtf8(QJsonDocument(driveJson(*run, listing)).toJson(QJsonDocument::Indented));
    else
        printText(*run, listing);
    // Left out with --json, where the extra line would spoil the JSON on the same output.
    if (planning && !request.json)
        Cli::out() << "Nothing was sent: --yes sends.\n";
    return code;
}
} // namespace

// The option names in the usage text repeat those readRequest accepts, so a new option has to be
// added in both places.
const CliCommand kLineCommand = {
    "line", "read|compare|write FILE [--drives A,B] [--jobs N] [--yes] [--json]",
    "Works with every drive of the project that has connection settings of its own (torvane-cli drive connect "
    "stores them), or the drives named, at most N at once over TCP (default: the option Drive.Line.Parallel, 8) and "
    "one after another on a serial "
    "port: read takes their values into the project, compare lists the values that drifted, write lists the "
    "project's values that the drives hold otherwise and with --yes sends them and reads them back. A line a drive "
    "(NAME, state, model and version found, detail) and a line a value (NAME, CODE, project or before, drive or "
    "after, outcome). read and write --yes keep a commissioning record in the project's history and save the file. "
    "Exits 0 when everything matched or was confirmed, 1 when anything drifted or failed, 2 on a usage error.",
    runLine};
