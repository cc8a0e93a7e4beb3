// torvane-drive-sim: a drive of one model and version on Modbus TCP or RTU,
// for trying the program and for the tests of the drive link.
#include "InputLifeline.h"
#include "ProjectValues.h"
#include "SimBus.h"
#include "SimDrive.h"
#include "SimModels.h"
#include "SimResponder.h"
#include "SimRtuServer.h"
#include "SimTcpServer.h"
#include "model/DriveModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>
#include <limits>
#include <optional>

namespace {
// Fifty drives of a line and some room; each port is a server of its own.
constexpr int kMaxDrives = 256;

// Returns the exit status, so that main can report and leave in one statement. The text goes to
// standard error because standard output carries the lines that tell where the drives are served.
int failWith(const QString &text)
{
    std::fprintf(stderr, "torvane-drive-sim: %s\n", qPrintable(text));
    return 1;
}

// Turns "3,7" into a set. Empty parts are skipped, so an option not given yields an empty set with
// ok true. One bad part, such as the 0 in "3,0", clears ok and throws away the whole list, because
// replies are counted from 1.
QSet<int> replyNumbers(const QString &list, bool &ok)
{
    QSet<int> numbers;
    ok = true;
    for (const QString &part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int number = part.toInt(&ok);
        if (!ok || number < 1)
            return (ok = false, QSet<int>());
        numbers.insert(number);
    }
    return numbers;
}

// A number of the option within [low, high], or nothing.
std::optional<int> numberOf(const QCommandLineParser &parser, const QCommandLineOption &option, int low, int high)
{
    bool ok = false;
    const int number = parser.value(option).toInt(&ok);
    return ok && number >= low && number <= high ? std::optional<int>(number) : std::nullopt;
}

// "A-B" or "A": the unit ids, within [low, high].
std::optional<std::pair<int, int>> unitRangeOf(const QString &text, int low, int high)
{
    // A minus sign is taken as the separator: "-3" splits into an empty text and "3", and the
    // empty first end is refused.
    const QStringList ends = text.split(QLatin1Char('-'));
    bool firstOk = false;
    bool lastOk = false;
    const int first = ends.front().toInt(&firstOk);
    // With a single end the comma expression copies firstOk and uses the same number twice, so "7"
    // becomes 7 to 7. Three or more ends also come this way but are turned down by the size check
    // below.
    const int last = ends.size() == 2 ? ends.back().toInt(&lastOk) : (lastOk = firstOk, first);
    if (ends.size() > 2 || !firstOk || !lastOk || first < low || last > high || first > last)
        return std::nullopt;
    return std::pair(first, last);
}

// The names must match exactly, case included: "even" is found, "Even" gives nothing and main
// reports it.
std::optional<QSerialPort::Parity> parityOf(const QString &name)
{
    static const QHash<QString, QSerialPort::Parity> parities{{QStringLiteral("none"), QSerialPort::NoParity},
                                                              {QStringLiteral("even"), QSerialPort::EvenParity},
                                                              {QStringLiteral("odd"), QSerialPort::OddParity}};
    const auto it = parities.constFind(name);
    return it == parities.cend() ? std::nullopt : std::optional<QSerialPort::Parity>(*it);
}

// Without a value name the option is a plain switch that takes no value. A default is returned by
// value() but does not make isSet() true, and main relies on that to tell what was really given on
// the command line.
QCommandLineOption option(const char *name, const char *text, const char *value = nullptr,
                          const char *defaultValue = nullptr)
{
    QCommandLineOption result(QString::fromLatin1(name), QString::fromLatin1(text));
    if (value)
        result.setValueName(QString::fromLatin1(value));
    if (defaultValue)
        result.setDefaultValue(QString::fromLatin1(defaultValue));
    return result;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A simulated drive on Modbus TCP or RTU."));
    parser.addHelpOption();
    const QCommandLineOption model = option("model", "Drive model.", "name", "K240");
    const QCommandLineOption version = option("version", "Firmware version.", "version", "1.6");
    const QCommandLineOption host = option("host", "Address to listen on.", "address", "127.0.0.1");
    const QCommandLineOption port = option("port", "TCP port; 0 picks a free one.", "port", "1502");
    const QCommandLineOption dump = option("dump", "Start with the values of a drive dump file.", "file");
    const QCommandLineOption project = option("project", "Be a drive of a project file: its model, version and values.",
                                              "file");
    const QCommandLineOption drive = option("drive", "The drive of --project; the first when not given.", "name");
    const QCommandLineOption models = option("models", "Folder of the drive model files.", "folder");
    const QCommandLineOption modelFile = option("model-file", "Be a drive of this model file.", "file");
    const QCommandLineOption reference = option("reference", "Code of the speed reference.", "code", "P0.01");
    const QCommandLineOption load = option("load", "Motor load in percent.", "percent", "40");
    const QCommandLineOption delay = option("delay", "Delay of every reply in milliseconds.", "ms", "0");
    const QCommandLineOption drop = option("drop-replies", "Replies never sent, counted from 1.", "list");
    const QCommandLineOption cut = option("short-replies", "Read replies one register short, counted as above.",
                                          "list");
    const QCommandLineOption trace = option("trace", "Print a line for every request.");
    const QCommandLineOption unit = option("unit", "The unit that answers; requests to others go unanswered.", "id",
                                           "1");
    const QCommandLineOption units = option("units", "Units that answer, each a drive of its own: FIRST-LAST.",
                                            "range");
    const QCommandLineOption drives = option("drives", "Serve this many drives on as many TCP ports from --port.",
                                             "count", "1");
    const QCommandLineOption idle = option("idle-timeout", "Close a TCP connection idle this long; 0 never.", "ms",
                                           "0");
    const QCommandLineOption rtu = option("rtu", "Modbus RTU on this serial device instead of TCP.", "device");
    const QCommandLineOption baud = option("baud", "Baud rate of --rtu.", "rate", "19200");
    const QCommandLineOption dataBits = option("data-bits", "Data bits of --rtu: 7 or 8.", "bits", "8");
    const QCommandLineOption parity = option("parity", "Parity of --rtu: none, even or odd.", "parity", "even");
    const QCommandLineOption stopBits = option("stop-bits", "Stop bits of --rtu: 1 or 2.", "bits", "1");
    parser.addOptions(
        {model, version, host, port, dump, project, drive, models, reference, load, delay, drop, cut, trace});
    const QCommandLineOption lifeline = option("end-with-input", "End when standard input closes.");
    parser.addOptions({unit, units, drives, idle, rtu, baud, dataBits, parity, stopBits, lifeline, modelFile});
    // Unknown options and --help end the program inside this call, so every option has to be added
    // before it.
    parser.process(app);

    // Stays empty when neither --project nor --dump is given, which is no error: the drives then
    // start without loaded values.
    std::optional<DriveDumpContent> values;
    QString error;
    if (parser.isSet(project) && parser.isSet(dump))
        return failWith(QStringLiteral("give --project or --dump, not both"));
    if (parser.isSet(project))
        values = ReadProjectDrive(parser.value(project), parser.value(drive), error);
    else if (parser.isSet(dump)) {
        CDriveDumpReader reader(DumpTexts());
        values = reader.Read(parser.value(dump));
        error = reader.GetError();
    }
    // Empty values count as a failure only when a source was named; error then holds the text of
    // whichever reader ran.
    if ((parser.isSet(project) || parser.isSet(dump)) && !values)
        return failWith(error);
    // A project or dump brings its own model and version, which take the place of --model and
    // --version.
    const QString modelName = values ? values->model : parser.value(model);
    const QString versionName = values ? values->version : parser.value(version);

    CSimModels found;
    // With --model-file the catalogue is not searched and the two names above are not used. The
    // pointer comes from found, which lives until main returns, and nothing here deletes it.
    const CDriveModel *driveModel = parser.isSet(modelFile)
                                        ? found.FromFile(parser.value(modelFile), error)
                                        : found.FromCatalogue(parser.value(models), modelName, versionName, error);
    if (!driveModel)
        return failWith(error);
    // A model file is picked without regard to the values, so the two can disagree; values of
    // another model or version must not reach LoadValues.
    if (values && (values->model != driveModel->GetModel() || values->version != driveModel->GetVersion()))
        return failWith(QStringLiteral("the values are of a %1 %2, not of the model file's %3 %4")
                            .arg(values->model, values->version, driveModel->GetModel(), driveModel->GetVersion()));

    bool ok = false;
    CSimResponder::Faults faults;
    faults.delayMs = parser.value(delay).toInt(&ok);
    if (!ok || faults.delayMs < 0)
        return failWith(QStringLiteral("--delay needs a number of milliseconds"));
    // The same ok is used for one option after another, so it has to be checked before the next
    // call overwrites it.
    faults.droppedReplies = replyNumbers(parser.value(drop), ok);
    if (!ok)
        return failWith(QStringLiteral("--drop-replies needs reply numbers such as 3,7"));
    faults.shortReplies = replyNumbers(parser.value(cut), ok);
    if (!ok)
        return failWith(QStringLiteral("--short-replies needs reply numbers such as 3,7"));
    faults.trace = parser.isSet(trace);
    const bool serial = parser.isSet(rtu);
    // On a serial line 0 is the broadcast and 248 up are reserved.
    const int lowUnit = serial ? 1 : 0;
    const int highUnit = serial ? 247 : 255;
    // A given --units wins over --unit. With neither, the default of --unit yields 1 to 1, a
    // single drive. Both go through the same parser, so --unit takes a range too.
    const std::optional<std::pair<int, int>> unitIds = unitRangeOf(parser.value(parser.isSet(units) ? units : unit),
                                                                   lowUnit, highUnit);
    if (!unitIds)
        return failWith(serial ? QStringLiteral("--unit and --units need numbers from 1 to 247 on a serial line")
                               : QStringLiteral("--unit and --units need numbers from 0 to 255"));
    const std::optional<int> driveCount = numberOf(parser, drives, 1, kMaxDrives);
    // The serial branch builds one bus on one device, so more than one drive is refused there.
    // Units on the same line are asked for with --units instead.
    if (!driveCount || (serial && *driveCount > 1))
        return failWith(QStringLiteral("--drives needs a number from 1 to %1, and TCP").arg(kMaxDrives));
    const std::optional<int> idleMs = numberOf(parser, idle, 0, std::numeric_limits<int>::max());
    if (!idleMs)
        return failWith(QStringLiteral("--idle-timeout needs a number of milliseconds"));

    // Every drive of every port starts from the same values and then goes its own way.
    const auto makeBus = [&] {
        auto bus = std::make_unique<CSimBus>();
        // Both ends are included: 1-4 makes four drives, each with its own CSimDrive object. The
        // bus takes over each drive, so the values are loaded before the move.
        for (int id = unitIds->first; id <= unitIds->second; ++id) {
            auto simulated = std::make_unique<CSimDrive>(*driveModel, parser.value(reference),
                                                         parser.value(load).toInt());
            if (values)
                simulated->LoadValues(*values);
            bus->Add(id, std::move(simulated), serial, faults);
        }
        return bus;
    };
    const QString identity = driveModel->GetModel() + QLatin1Char(' ') + driveModel->GetVersion();
    const QString unitText = unitIds->first == unitIds->second
                                 ? QString::number(unitIds->first)
                                 : QStringLiteral("%1-%2").arg(unitIds->first).arg(unitIds->second);
    // The application is the parent and deletes the object, so no pointer is kept.
    if (parser.isSet(lifeline))
        new CInputLifeline(&app);

    if (serial) {
        CSimRtuServer::Line line;
        line.device = parser.value(rtu);
        const std::optional<int> rate = numberOf(parser, baud, 1, std::numeric_limits<int>::max());
        const std::optional<int> bits = numberOf(parser, dataBits, 7, 8);
        const std::optional<int> stops = numberOf(parser, stopBits, 1, 2);
        const std::optional<QSerialPort::Parity> lineParity = parityOf(parser.value(parity));
        // The four line settings are checked together and share one message, before a bus is built
        // or the device opened.
        if (!rate || !bits || !stops || !lineParity)
            return failWith(QStringLiteral("--baud needs a rate, --data-bits 7 or 8, --stop-bits 1 or 2 and "
                                           "--parity none, even or odd"));
        line.baud = *rate;
        // The casts hold because these Qt enums use the bit counts as their values, 7 and 8 for
        // data bits and 1 and 2 for stop bits. The ranges passed to numberOf keep other numbers
        // out.
        line.dataBits = QSerialPort::DataBits(*bits);
        line.stopBits = QSerialPort::StopBits(*stops);
        line.parity = *lineParity;
        // Declared before the server, which is given a reference to it, so that the server is
        // destroyed first.
        const std::unique_ptr<CSimBus> bus = makeBus();
        CSimRtuServer server(*bus, line);
        if (!server.Open())
            return failWith(server.ErrorText());
        // Printed only once the device is open, so a program that reads this line can start
        // sending. The flush is needed because a pipe is buffered and exec does not return until
        // the end.
        std::printf("serving on %s unit %s as %s\n", qPrintable(line.device), qPrintable(unitText),
                    qPrintable(identity));
        std::fflush(stdout);
        return app.exec();
    }

    // QHostAddress reads numeric addresses and looks up no host names, so a name leaves it null
    // and is refused below.
    const QHostAddress address(parser.value(host));
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (address.isNull() || !ok || portNumber > 0xFFFF)
        return failWith(QStringLiteral("--host needs an address and --port a number up to 65535"));
    // Each port is a drive (or a gateway of units) of its own. The ports are
    // printed together, so that a reader finds them all with the first one.
    std::vector<std::unique_ptr<CSimBus>> buses;
    // Declared after the buses so that the servers, which refer to them, are destroyed first. The
    // unique_ptr keeps each bus at its address while the vector grows.
    std::vector<std::unique_ptr<CSimTcpServer>> servers;
    QString listening;
    for (int index = 0; index < *driveCount; ++index) {
        // Port 0 stays 0 for each drive, so the system picks a free port every time. Otherwise the
        // ports follow one another: 1502 with three drives gives 1502, 1503 and 1504.
        const uint wanted = portNumber == 0 ? 0 : portNumber + uint(index);
        // Checked before the cast to quint16, which would turn 65536 into 0 and so into a port
        // picked by the system.
        if (wanted > 0xFFFF)
            return failWith(QStringLiteral("--drives goes beyond port 65535"));
        buses.push_back(makeBus());
        servers.push_back(std::make_unique<CSimTcpServer>(*buses.back(), *idleMs));
        if (!servers.back()->Listen(address, quint16(wanted)))
            return failWith(servers.back()->ErrorText());
        // Port() gives the port really in use, which matters when 0 was asked for.
        listening += QStringLiteral("listening on %1 port %2 unit %3 as %4\n")
                         .arg(address.toString())
                         .arg(servers.back()->Port())
                         .arg(unitText, identity);
    }
    // Reached only when every server listens; a failure on a later port leaves main with none of
    // these lines printed.
    std::fputs(qPrintable(listening), stdout);
    std::fflush(stdout);
    return app.exec();
}
