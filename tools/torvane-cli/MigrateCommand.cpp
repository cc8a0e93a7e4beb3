/*
 * Moves one drive of a project to another version of its model and saves the result under a second
 * name. runMigrate checks the arguments and that both names mean different files, then a
 * MigrateSession opens the project, plans the change, carries it out and saves. The plan is made
 * before the change, and its steps are printed after the save. The save goes through the program's
 * interactive Save As, with a scripted prompt service installed for that time to supply the path.
 */
#include "tools/torvane-cli/CliCommand.h"

#include "framework/Exceptions.h"
#include "framework/ScriptedPromptService.h"
#include "host/IVersionChange.h"
#include "pellux/IItem.h"
#include "project/FileStatus.h"
#include "project/INV_Project.h"
#include "tools/torvane-cli/ProjectReader.h"

#include <QFileInfo>

#include <memory>

namespace {

struct MigrateRequest
{
    QString file;
    QString out;
    QString drive;
    QString version;
};

// All four values are required. FILE and OUT stand first by position, so options are read from the
// third argument on; an option left out stays empty and fails the last test.
bool readRequest(const QStringList &args, MigrateRequest &request)
{
    if (args.size() < 2)
        return false;
    request.file = args[0];
    request.out = args[1];
    if (!Cli::readOptions(args.mid(2),
                          {{QStringLiteral("--drive"), &request.drive}, {QStringLiteral("--to"), &request.version}}))
        return false;
    return !request.file.isEmpty() && !request.out.isEmpty() && !request.drive.isEmpty() && !request.version.isEmpty();
}

// The same file under another name (a link, a hard link, "./", another
// spelling) counts as FILE.
bool sameFile(const QString &a, const QString &b)
{
    // Equal absolute paths settle it without a look at the files. Different ones may still lead to
    // one file, which the status comparison finds.
    if (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath())
        return true;
    return FileStatus::Of(a).sameFileAs(FileStatus::Of(b));
}

const char *kindWord(VersionChangeStep::Kind kind)
{
    switch (kind) {
    case VersionChangeStep::Dropped:
        return "dropped";
    case VersionChangeStep::Added:
        return "added";
    case VersionChangeStep::Clamped:
        return "clamped";
    default:
        return "kept";
    }
}

void printSteps(const QList<VersionChangeStep> &steps)
{
    for (const VersionChangeStep &step : steps) {
        // Kept parameters are in the plan but are not printed, so a change that touches nothing
        // prints no lines.
        if (step.kind != VersionChangeStep::Kept)
            Cli::out() << kindWord(step.kind) << '\t' << step.group << '\t' << step.code << '\t' << step.before << '\t'
                       << step.after << '\n';
    }
}

// Saves the project as OUT through the program's own Save As, the file
// dialog answered with OUT: a new file renamed over any old one. The exit code.
int write(CINV_Project &project, const QString &out)
{
    // The service in place is remembered, because prompts is a local object and must not stay
    // installed once this function returns.
    IPromptService &reader = Prompt::service();
    CScriptedPromptService prompts;
    prompts.queuePath(out);
    Prompt::install(&prompts);
    int code = Cli::kFailure;
    try {
        code = project.SaveAs() == 1 ? Cli::kSuccess : Cli::kFailure;
    } catch (const CException &e) {
        code = Cli::failure(e);
    }
    // Put back after a caught exception as well as after a normal save, and before the messages
    // are printed.
    Prompt::install(&reader);
    // Messages the save would have shown in a dialog were collected by the scripted service; here
    // they reach the user on the error output.
    for (const QString &text : prompts.messageTexts())
        Cli::err() << text << '\n';
    if (code == Cli::kFailure)
        Cli::err() << "torvane-cli: " << out << " could not be written." << Qt::endl;
    return code;
}

// Keeps the reader and the project together for one migration. Copying is ruled out, since the
// project has a single owner.
class MigrateSession
{
public:
    MigrateSession() = default;
    ~MigrateSession() { m_pProject.reset(); } // its items come from the reader's plug-in
    MigrateSession(const MigrateSession &) = delete;
    MigrateSession &operator=(const MigrateSession &) = delete;

    int run(const MigrateRequest &request)
    {
        m_pProject = m_reader.open(request.file);
        IItem *item = m_pProject ? Cli::ProjectReader::find(*m_pProject, request.drive, request.file) : nullptr;
        // The cast gives null for a project that did not open, a drive that was not found and an
        // item that cannot change version, so one test covers all three.
        auto *drive = dynamic_cast<IVersionChange *>(item);
        if (!drive)
            return Cli::kFailure;
        QList<VersionChangeStep> steps;
        // Planned while the drive still has its old version, so the steps can hold the values
        // before. A version the model lacks stops here with the project unchanged.
        if (!drive->PlanVersionChange(request.version, steps)) {
            Cli::err() << "torvane-cli: the model of drive '" << request.drive << "' has no version '"
                       << request.version << "'; installed: " << drive->GetModelVersions().join(QStringLiteral(", "))
                       << '.' << Qt::endl;
            return Cli::kFailure;
        }
        drive->ChangeVersion(request.version);
        const int code = write(*m_pProject, QFileInfo(request.out).absoluteFilePath());
        // A failed write prints no steps, so the output does not report changes that are in no
        // file.
        if (code != Cli::kFailure)
            printSteps(steps);
        return code;
    }

private:
    Cli::ProjectReader m_reader;
    std::unique_ptr<CINV_Project> m_pProject;
};

int runMigrate(const QStringList &args)
{
    MigrateRequest request;
    if (!readRequest(args, request))
        return Cli::usageError(kMigrateCommand);
    // Tested before the project is opened, so Save As is not reached with FILE as its target.
    if (sameFile(request.file, request.out)) {
        Cli::err() << "torvane-cli: OUT must not be FILE; the project file is never changed." << Qt::endl;
        return Cli::usageError(kMigrateCommand);
    }
    MigrateSession session;
    return session.run(request);
}

} // namespace

const CliCommand kMigrateCommand = {
    "migrate", "FILE OUT --drive NAME --to VERSION",
    "Moves the drive to another version of its model and writes the project to OUT (FILE stays as it is): "
    "one \"KIND<TAB>GROUP<TAB>CODE<TAB>BEFORE<TAB>AFTER\" line per parameter that is dropped, added (with its "
    "default) or clamped to the new range; exits 1 when the drive or the version does not exist.",
    runMigrate};
