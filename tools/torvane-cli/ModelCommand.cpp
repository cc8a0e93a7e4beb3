/*
 * Lists, checks, imports and removes drive model files, and writes an empty parameter list to
 * start from. runModel picks the action by the first argument and passes on the rest; each action
 * checks its own arguments and returns the exit code. Those that need to know the installed models
 * load a fresh catalog, which tells where a model came from and which file holds it. Import and
 * remove use that origin to confine their changes to the user's models.
 */
#include "tools/torvane-cli/CliCommand.h"

#include "model/DriveModel.h"
#include "model/ModelCatalog.h"
#include "model/ModelFileReader.h"
#include "model/ModelImport.h"
#include "model/ParameterList.h"
#include "tools/torvane-cli/CorePlugin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The user origin leaves the switch for the last return, so every path gives a word. The words
// also appear in the message of remove.
const char *originName(ModelOrigin origin)
{
    switch (origin) {
    case ModelOrigin::plugin:
        return "plug-in";
    case ModelOrigin::system:
        return "system";
    case ModelOrigin::user:
        break;
    }
    return "user";
}

// Prints the message and returns the failure code, so a caller can report and leave in one
// statement.
int fail(const QString &message)
{
    Cli::err() << "torvane-cli: " << message << Qt::endl;
    return Cli::kFailure;
}

int list(const QStringList &args)
{
    if (!args.isEmpty())
        return Cli::usageError(kModelCommand);
    CModelCatalog catalog;
    Cli::CorePlugin::LoadModels(catalog);
    for (int i = 0; i < catalog.GetCount(); ++i) {
        const ModelSource *source = catalog.GetSourceAt(i);
        Cli::out() << catalog.GetAt(i)->GetModel() << ' ' << catalog.GetAt(i)->GetVersion() << '\t'
                   << originName(source->origin) << '\t' << source->path;
        // Replaced files follow on the same line, each after a tab, so a model stays one line
        // however many files it replaces.
        for (const QString &replaced : source->replaced)
            Cli::out() << "\treplaces " << replaced;
        Cli::out() << '\n';
    }
    return Cli::kSuccess;
}

// Reads the file by itself, without the catalog, so it can be checked before it is installed
// anywhere.
int check(const QStringList &args)
{
    if (args.size() != 1)
        return Cli::usageError(kModelCommand);
    CModelFileReader reader;
    const std::unique_ptr<CDriveModel> model = reader.Read(args[0]);
    if (!model) {
        // The reader keeps the fault of its last Read, so Describe must be asked on the same
        // object.
        Cli::err() << reader.Describe(args[0]) << Qt::endl;
        return Cli::kFailure;
    }
    Cli::out() << model->GetModel() << ' ' << model->GetVersion() << "\tgroups " << model->GetGroups().size()
               << "\tparameters " << model->GetParameterCount() << '\n';
    return Cli::kSuccess;
}

// Converts first and writes last: arguments, conversion, a clash with a user's model and the
// folder are all settled before the output file is written.
int import(const QStringList &args)
{
    // The identity text keeps "registers" unless --identity replaces it. A missing --map is no
    // usage error; the rule goes on to Import empty.
    QString model, version, rule, identityText = QStringLiteral("registers");
    // The empty test has to stand first: it guards the use of args[0] further down, and the name
    // and version are tested after readOptions has filled them.
    if (args.isEmpty()
        || !Cli::readOptions(args.mid(1), {{QStringLiteral("--to-model"), &model},
                                           {QStringLiteral("--to-version"), &version},
                                           {QStringLiteral("--map"), &rule},
                                           {QStringLiteral("--identity"), &identityText}})
        || model.isEmpty() || version.isEmpty())
        return Cli::usageError(kModelCommand);
    const std::optional<QJsonObject> identity = CParameterList::IdentityOf(identityText);
    if (!identity)
        return Cli::usageError(kModelCommand);
    const QString &input = args[0];
    const ModelImport::Outcome outcome = ModelImport::Import(input, model, version, rule, *identity);
    // An empty file is how Import reports failure, with the reason in fault.
    if (outcome.file.isEmpty()) {
        Cli::err() << outcome.fault << Qt::endl << "torvane-cli: nothing was written." << Qt::endl;
        return Cli::kFailure;
    }
    const QByteArray &file = outcome.file;
    CModelCatalog catalog;
    Cli::CorePlugin::LoadModels(catalog);
    const QString folder = catalog.FolderOf(ModelOrigin::user);
    const ModelSource *known = catalog.GetSourceAt(catalog.IndexOf(model, version));
    // Only a user's model of the same name and version blocks the import. One from a plug-in or
    // the system does not, and a model not known at all gives a null source.
    if (known && known->origin == ModelOrigin::user)
        return fail(QStringLiteral("%1 %2 is in %3 already; remove it first. Nothing was written.")
                        .arg(model, version, known->path));
    // mkpath also succeeds when the folder exists, so this makes it on the first import and passes
    // on later ones.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return fail(QStringLiteral("the user's model folder %1 cannot be made; nothing was written.").arg(folder));
    const QString out = QDir(folder).filePath(CModelCatalog::UserFileName(model, version));
    const int code = Cli::writeOutput(out, file, input);
    if (code != Cli::kSuccess)
        return code;
    Cli::out() << model << ' ' << version << '\t' << out << '\n';
    // What the import left out is told after the file is written, since it describes that file.
    for (const QString &note : outcome.notes)
        Cli::out() << note << '\n';
    return code;
}

int writeTemplate(const QStringList &args)
{
    if (args.size() != 1)
        return Cli::usageError(kModelCommand);
    return Cli::writeOutput(args[0], CParameterList::Template());
}

// Needs the exact name and version. The path to delete comes from the catalog, not from the user,
// so a file that is not a loaded model cannot be named here.
int remove(const QStringList &args)
{
    if (args.size() != 2)
        return Cli::usageError(kModelCommand);
    CModelCatalog catalog;
    Cli::CorePlugin::LoadModels(catalog);
    const ModelSource *source = catalog.GetSourceAt(catalog.IndexOf(args[0], args[1]));
    if (!source)
        return fail(QStringLiteral("there is no model %1 %2.").arg(args[0], args[1]));
    // Checked before the file is touched. The message gives origin and path, so the user sees why
    // this model stays.
    if (source->origin != ModelOrigin::user)
        return fail(QStringLiteral("%1 %2 is a %3 model (%4); only the user's models can be removed.")
                        .arg(args[0], args[1], QString::fromLatin1(originName(source->origin)), source->path));
    QFile file(source->path);
    if (!file.remove())
        return fail(QStringLiteral("%1 cannot be removed: %2").arg(source->path, file.errorString()));
    Cli::out() << "removed " << source->path << '\n';
    return Cli::kSuccess;
}

// Compares the first argument with each name exactly. "remove X 2" calls remove with "X" and "2";
// "list" alone calls list with no arguments, as mid(1) is then empty. No argument or an unknown
// name ends in the usage error.
int runModel(const QStringList &args)
{
    // A new action needs an entry here and its form in the usage text of kModelCommand.
    const std::pair<const char *, int (*)(const QStringList &)> actions[] = {
        {"list", list}, {"check", check}, {"import", import}, {"template", writeTemplate}, {"remove", remove}};
    for (const auto &[name, action] : actions) {
        if (!args.isEmpty() && args[0] == QLatin1StringView(name))
            return action(args.mid(1));
    }
    return Cli::usageError(kModelCommand);
}
} // namespace

const CliCommand kModelCommand = {
    "model",
    "list | check FILE | import FILE --to-model NAME --to-version V [--map RULE] [--identity registers|"
    "device-id[:M:V]|model-code:REGISTER:CODE|none] | template OUT | remove NAME VERSION",
    "The drive models: list prints \"MODEL VERSION<TAB>ORIGIN<TAB>FILE\" (plug-in, system or user, and the files a "
    "model replaces); check reads a model file, prints \"MODEL VERSION<TAB>groups N<TAB>parameters N\" and names a "
    "fault by FILE:LINE:COLUMN; import turns a CSV or TSV "
    "parameter list, or a CANopen device description (.eds) with the register rule RULE (start=N,step=N or "
    "table=FILE.csv, with group=N and node=N; docs/file-formats.md), into a model file in the user's model folder, "
    "its drives identified as --identity says (the identity registers unless given), and prints what it left out; "
    "template writes an empty list with two example "
    "rows; remove deletes one of the user's models.",
    runModel};
