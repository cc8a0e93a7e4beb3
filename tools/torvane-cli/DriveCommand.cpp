// torvane-cli drive: a connected drive from the command line, for
// commissioning scripts. The link is the program's own, through the core
// plug-in; the drive's stored settings are used unless options override
// them, and the overrides are never stored.
#include "tools/torvane-cli/CliCommand.h"

#include "compare/Comparison.h"
#include "host/DriveCommands.h"
#include "host/IAppFactory.h"
#include "host/IDriveData.h"
#include "host/IItemCreator.h"
#include "host/IModelCatalog.h"
#include "link/ConnectionSettings.h"
#include "pellux/AppOptions.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "tools/torvane-cli/ProjectReader.h"

#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace {
const QString kSettingsGroup = QStringLiteral("DRIVE:CONNECTION_SETTINGS");
const QString kSerialPort = QStringLiteral("SerialPort");
// compare's exit codes, as diff's: equal, different, not compared.
constexpr int kEqual = 0;
constexpr int kDifferent = 1;
constexpr int kError = 2;

// What one command line asks for, as readRequest fills it. An empty string means that the option
// was not given, and settings holds only the keys that an option named, so the stored values of
// the others stand.
struct DriveRequest
{
    QString action;
    QString file;
    QString drive;
    QHash<QString, int> settings; // overrides of the stored connection settings
    // Kept as text beside the settings, which hold integers only: connect may be given a host
    // name.
    QString host;
    QString serialDevice;
    QString model; // detect: the model and version the user confirms
    QString version;
    bool json = false;
    bool send = false; // write: --yes
};

// "--option value" pairs that become connection settings.
bool readSetting(const QString &option, const QString &value, DriveRequest &request)
{
    static const QHash<QString, QString> kIntegers{
        {QStringLiteral("--port"), QStringLiteral("Port")},
        {QStringLiteral("--unit"), QStringLiteral("UnitId")},
        {QStringLiteral("--baud"), QStringLiteral("BaudRate")},
        {QStringLiteral("--stop"), QStringLiteral("StopBits")},
        {QStringLiteral("--timeout"), QStringLiteral("TimeOut")},
        {QStringLiteral("--retries"), QStringLiteral("Retries")},
    };
    static const QHash<QString, int> kParities{{QStringLiteral("none"), 0},
                                               {QStringLiteral("even"), 1},
                                               {QStringLiteral("odd"), 2}};
    bool ok = false;
    if (kIntegers.contains(option)) {
        // The setting goes in even when the text is no number, as 0; the false returned then makes
        // runDrive drop the whole request. "19200" passes, "19k2" does not.
        request.settings.insert(kIntegers.value(option), value.toInt(&ok));
        return ok;
    }
    if (option == u"--parity" && kParities.contains(value)) {
        request.settings.insert(QStringLiteral("Parity"), kParities.value(value));
        return true;
    }
    if (option == u"--host") {
        // A stored drive may be given any host; a run's override is an IPv4 address.
        const QHostAddress host(value);
        const bool ipv4 = host.protocol() == QAbstractSocket::IPv4Protocol;
        if (request.action == u"connect" ? !ConnectionSettings::IsHostUsable(value) : !ipv4)
            return false;
        request.host = value;
        if (ipv4)
            request.settings.insert(QStringLiteral("Host"), int(host.toIPv4Address()));
        // Naming a host also selects the transport, 0 here and 1 for --serial, whatever the drive
        // has stored. When both options are given, the later one decides this value.
        request.settings.insert(QStringLiteral("Transport"), 0);
        return true;
    }
    if (option == u"--serial" && !value.isEmpty()) {
        request.serialDevice = value;
        request.settings.insert(QStringLiteral("Transport"), 1);
        return true;
    }
    return false;
}

// Stored entries that a setting of the request stands for as well: a drive's
// own device path or host name would win over the serial device given (kept
// in the defaults) or the IPv4 host given (kept as the older integer).
bool replacedByRequest(const QString &name, const DriveRequest &request)
{
    if (!request.serialDevice.isEmpty() && (name == kSerialPort || name.startsWith(u"SerialDevice")))
        return true;
    // Only LinkedTwin asks this, and connect makes no twin, so a --host given has passed the IPv4
    // test and is in the settings.
    return request.settings.contains(QStringLiteral("Host")) && name.startsWith(u"HostName");
}

// Takes the flags from any position, then the action, then FILE --drive NAME for an action on a
// project, and reads the rest as option pairs. When it returns false the request is partly filled,
// and runDrive still looks at its action.
bool readRequest(QStringList args, DriveRequest &request)
{
    // The flags carry no value, so they have to go before the rest is counted and read in pairs.
    request.json = args.removeAll(QStringLiteral("--json")) > 0;
    request.send = args.removeAll(QStringLiteral("--yes")) > 0;
    if (args.isEmpty())
        return false;
    request.action = args.takeFirst();
    if (request.send && request.action != u"write")
        return false;
    const bool onProject = request.action == u"read" || request.action == u"compare" || request.action == u"write"
                           || request.action == u"connect";
    if (!onProject && request.action != u"detect")
        return false;
    if (onProject) {
        // --drive has to follow FILE directly: after "read FILE --drive M1 --unit 3" is taken
        // apart, the one pair --unit 3 is left.
        if (args.size() < 3 || args[1] != u"--drive" || args[2].isEmpty())
            return false;
        request.file = args[0];
        request.drive = args[2];
        args = args.mid(3);
    }
    // An odd count means an option without its value; the loop reads args[i + 1] and relies on
    // this test.
    if (args.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (!onProject && args[i] == u"--model")
            request.model = args[i + 1];
        else if (!onProject && args[i] == u"--version")
            request.version = args[i + 1];
        else if (!readSetting(args[i], args[i + 1], request))
            return false;
    }
    // Model and version come together or not at all, since detect hands both to CreateDrive. For
    // the actions on a project both are empty here.
    return request.model.isEmpty() == request.version.isEmpty();
}

void printMessages(Cli::ProjectReader &reader)
{
    for (const QString &text : reader.takeMessages())
        Cli::err() << text << '\n';
}

// A drive of the model and version of the one given, reached as it is
// reached, with the request's overrides: the project's drive keeps its
// settings.
class LinkedTwin
{
public:
    // Lays the stored settings down first and the request's over them, so that an override wins
    // where both have a key. m_pItem stays null when the drive has no model description or the
    // factory makes no drive of it; Connect and Read then return false, and data() must not be
    // called.
    LinkedTwin(Cli::ProjectReader &reader, IItem &drive, const DriveRequest &request) : m_prompts(reader.prompts())
    {
        IAppFactory &factory = *reader.factory();
        const IModelDescription *model = drive.GetDriveData()->GetModelInfo();
        if (!model)
            return;
        m_pItem.reset(factory.GetItemCreator()->CreateDrive(drive.GetName(), model->GetModel(), model->GetVersion()));
        if (!m_pItem)
            return;
        IPropertyGroup &settings = *data().GetPropertyGroup(kSettingsGroup);
        IPropertyGroup &stored = *drive.GetDriveData()->GetPropertyGroup(kSettingsGroup);
        for (const QString &name : stored.GetNames()) {
            if (!replacedByRequest(name, request))
                settings.SetInt(name, stored.GetInt(name, 0));
        }
        for (auto it = request.settings.cbegin(); it != request.settings.cend(); ++it)
            settings.SetInt(it.key(), it.value());
        // A device path is text and does not fit the integer settings, so it goes into the options
        // of this process.
        if (!request.serialDevice.isEmpty())
            CAppOptions::GetInstance().SetOptStr(QStringLiteral("Drive.Link.SerialDevice"), request.serialDevice);
    }
    // Runs on every way out of a command, also after a failed Connect, so callers need not
    // disconnect. Without an item data() would follow a null pointer, hence the test.
    ~LinkedTwin()
    {
        if (m_pItem)
            data().Disconnect();
    }
    LinkedTwin(const LinkedTwin &) = delete;
    LinkedTwin &operator=(const LinkedTwin &) = delete;

    // The drive's own model is the user's word for a drive that tells
    // nothing of itself: the question that asks for it is answered Yes.
    bool Connect()
    {
        // Queued beforehand because the question comes up inside the call to Connect. The drive
        // may not cause it to be asked, and write therefore clears the prompts before it queues an
        // answer of its own.
        m_prompts.queueAnswer(IPromptService::IdYes);
        return m_pItem && data().Connect(1) == 1;
    }
    // Connected, its values read from the drive.
    bool Read() { return Connect() && data().ReadAll(0) == 1; }
    IItem *Item() const { return m_pItem.get(); }
    IDriveData &data() const { return *m_pItem->GetDriveData(); }

private:
    // Belongs to the reader, which must outlive the twin.
    CScriptedPromptService &m_prompts;
    std::unique_ptr<IItem> m_pItem;
};

// Left is the project and right the drive, the order in which onProject hands them to
// BuildComparison. Without differences the text output is empty and the JSON output is an empty
// array.
void printDiff(const QList<Comparison::DiffLine> &lines, bool json)
{
    if (!json) {
        for (const Comparison::DiffLine &line : lines)
            Cli::out() << line.code << '\t' << line.left << '\t' << line.right << '\n';
        return;
    }
    QJsonArray array;
    for (const Comparison::DiffLine &line : lines)
        array.append(QJsonObject{{QStringLiteral("code"), line.code},
                                 {QStringLiteral("project"), line.left},
                                 {QStringLiteral("drive"), line.right}});
    Cli::out() << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

int detect(Cli::ProjectReader &reader, const DriveRequest &request)
{
    IAppFactory *factory = reader.factory();
    if (!factory)
        return Cli::kFailure;
    // Any drive will do for the link: detection asks the device what it is.
    // A model given is checked the model's way, or confirmed when its drives tell nothing.
    const bool given = !request.model.isEmpty();
    // The probe only supplies a model and settings for LinkedTwin to copy; the connection is the
    // twin's.
    std::unique_ptr<IItem> probe(
        factory->GetItemCreator()->CreateDrive(QStringLiteral("Probe"), given ? request.model : QStringLiteral("K240"),
                                               given ? request.version : QStringLiteral("1.6")));
    if (!probe)
        return Cli::kFailure;
    LinkedTwin twin(reader, *probe, request);
    if (given && !twin.Item()) {
        Cli::err() << "torvane-cli: no model " << request.model << ' ' << request.version << " is known\n";
        return Cli::kFailure;
    }
    QString model = request.model;
    QString version = request.version;
    const bool found = twin.Item() && (given ? twin.Connect() : twin.data().DetectDrive(model, version) == 1);
    // Comes before the result is tested, so that the messages of a failed attempt are shown too.
    printMessages(reader);
    if (!found)
        return Cli::kFailure;
    if (request.json)
        Cli::out() << QJsonDocument(QJsonObject{{QStringLiteral("model"), model}, {QStringLiteral("version"), version}})
                          .toJson(QJsonDocument::Compact)
                   << '\n';
    else
        Cli::out() << model << ' ' << version << '\n';
    return Cli::kSuccess;
}

// JSON goes to standard output either way, with "confirmed" telling good from bad; as plain text a
// bad outcome goes to standard error.
void printOutcome(const QString &text, bool json, bool good)
{
    if (json)
        Cli::out() << QJsonDocument(QJsonObject{{QStringLiteral("message"), text}, {QStringLiteral("confirmed"), good}})
                          .toJson(QJsonDocument::Compact)
                   << '\n';
    else
        (good ? Cli::out() : Cli::err()) << text << '\n';
}

// The program's own write: the changes are listed as its question lists
// them, sent only with --yes, and read back.
int write(Cli::ProjectReader &reader, IItem &drive, LinkedTwin &twin, const DriveRequest &request)
{
    if (!twin.Connect()) {
        printMessages(reader);
        return Cli::kFailure;
    }
    // The project's values go into the connected twin, and the write command runs on the twin; the
    // project's drive is only the source.
    drive.GetDriveData()->CopyValuesTo(&twin.data());
    CScriptedPromptService &prompts = reader.prompts();
    // The tests below take the first prompt for the question and the last for the outcome, so
    // prompts from connecting must not be among them.
    prompts.clear();
    // Without --yes the command still runs and asks, because its question is the list of changes;
    // the answer No keeps it from sending.
    prompts.queueAnswer(request.send ? IPromptService::IdYes : IPromptService::IdNo);
    twin.Item()->OnCommand(DriveCommands::kWrite);
    const QList<CScriptedPromptService::Shown> shown = prompts.shown();
    prompts.clear();
    const bool asked = !shown.isEmpty() && shown.first().icon == IPromptService::Question;
    if (asked && !request.send) {
        // Listing the changes is all that a run without --yes is meant to do, so it counts as good
        // and exits with success.
        printOutcome(shown.first().text + QStringLiteral("\nNothing was sent: --yes sends."), request.json, true);
        return Cli::kSuccess;
    }
    if (asked)
        Cli::out() << shown.first().text << '\n';
    // Success rests on the icon of the last prompt: anything but Information, or no prompt at all,
    // counts as not confirmed.
    const bool confirmed = !shown.isEmpty() && shown.last().icon == IPromptService::Information;
    printOutcome(shown.isEmpty() ? QString() : shown.last().text, request.json, confirmed);
    return confirmed ? Cli::kSuccess : Cli::kFailure;
}

// Stores the drive's connection settings as the connection dialog does:
// every setting, those not given kept as they are, then the program's save.
int connect(Cli::ProjectReader &reader, CINV_Project &project, IItem &drive, const DriveRequest &request)
{
    IPropertyGroup &group = *drive.GetDriveData()->GetPropertyGroup(ConnectionSettings::kGroupName);
    // The options go into the group first, so that FromGroup reads them together with the stored
    // values and IsUsable judges the mixture. Until the save this changes only the project in
    // memory, so a refusal leaves the file as it was.
    for (auto it = request.settings.cbegin(); it != request.settings.cend(); ++it)
        group.SetInt(it.key(), it.value());
    ConnectionSettings settings =
        ConnectionSettings::FromGroup(&group, ConnectionSettings::Defaults(CAppOptions::GetInstance()));
    // Needed for a host name, for which readSetting put no integer into the group.
    if (!request.host.isEmpty())
        settings.host = request.host;
    if (!request.serialDevice.isEmpty())
        settings.SetSerialPortName(request.serialDevice);
    if (!settings.IsUsable()) {
        Cli::err() << "torvane-cli: these connection settings cannot work." << Qt::endl;
        return Cli::kFailure;
    }
    settings.Store(group);
    const int saved = reader.save(project);
    if (saved == Cli::kSuccess)
        Cli::out() << request.drive << ": reached at "
                   << (settings.transport == ConnectionSettings::Rtu
                           ? settings.SerialPortName()
                           : settings.HostText() + u':' + QString::number(settings.port))
                   << " unit " << settings.unitId << '\n';
    return saved;
}

// Opens the project, finds the drive and branches. connect leaves before a twin is made, since it
// changes stored settings and needs no link; write makes its own connection; read and compare
// share one full reading of the drive.
int onProject(Cli::ProjectReader &reader, const DriveRequest &request)
{
    const bool comparing = request.action == u"compare";
    // compare fails with 2, because its 1 already means that the values differ.
    const int failure = comparing ? kError : Cli::kFailure;
    std::unique_ptr<CINV_Project> project = reader.open(request.file);
    IItem *drive = project ? Cli::ProjectReader::find(*project, request.drive, request.file) : nullptr;
    if (!drive)
        return failure;
    if (request.action == u"connect")
        return connect(reader, *project, *drive, request);
    LinkedTwin twin(reader, *drive, request);
    if (request.action == u"write")
        return write(reader, *drive, twin, request);
    const bool read = twin.Read();
    printMessages(reader);
    if (!read)
        return failure;
    if (comparing) {
        CompareNode root;
        Comparison::BuildComparison(root, drive, twin.Item());
        const QList<Comparison::DiffLine> lines = Comparison::CollectDiffLines(root);
        printDiff(lines, request.json);
        return lines.isEmpty() ? kEqual : kDifferent;
    }
    // Both calls report success as 1, and the && keeps the project from being saved when the copy
    // has failed.
    const bool saved = twin.data().CopyValuesTo(drive->GetDriveData()) == 1 && project->Save() == 1;
    printMessages(reader);
    if (!saved) {
        Cli::err() << "torvane-cli: " << request.file << " could not be saved." << Qt::endl;
        return Cli::kFailure;
    }
    if (request.json)
        Cli::out() << QJsonDocument(
                          QJsonObject{{QStringLiteral("drive"), request.drive}, {QStringLiteral("saved"), true}})
                          .toJson(QJsonDocument::Compact)
                   << '\n';
    else
        Cli::out() << request.drive << ": read from the drive and saved in " << request.file << '\n';
    return Cli::kSuccess;
}

int runDrive(const QStringList &args)
{
    DriveRequest request;
    if (!readRequest(args, request)) {
        Cli::usageError(kDriveCommand);
        // readRequest stores the action before it checks what follows, so a faulty compare line is
        // still known as one and exits with 2, not with the usage code.
        return request.action == u"compare" ? kError : Cli::kUsage;
    }
    Cli::ProjectReader reader;
    return request.action == u"detect" ? detect(reader, request) : onProject(reader, request);
}
} // namespace

const CliCommand kDriveCommand = {
    "drive",
    "detect [--model NAME --version V]|read FILE --drive NAME|compare FILE --drive NAME|write FILE --drive NAME "
    "[--yes]|connect FILE --drive NAME [--host IPV4 [--port P] | "
    "--serial DEVICE [--baud B "
    "--parity none|even|odd --stop 1|2]] [--unit U] [--timeout MS] [--retries N] [--json]",
    "Works with a connected drive: detect prints its model and version (with --model and --version it checks that "
    "the drive is of that model, which a drive that tells nothing of itself takes on the user's word); read takes its "
    "values into the project's "
    "drive and saves the file; compare prints \"CODE<TAB>PROJECT<TAB>DRIVE\" for each value that differs and exits "
    "0 equal, 1 different, 2 error; write lists the project's values that the drive holds otherwise and with --yes "
    "sends them, reads them back and exits 1 unless every one was confirmed. The drive's stored settings are used "
    "unless the options give others. connect stores the options as the drive's own settings (its host may be a "
    "name) and saves the file.",
    runDrive};
