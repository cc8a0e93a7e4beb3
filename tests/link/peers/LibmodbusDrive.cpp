// torvane-libmodbus-drive: a drive made of libmodbus, for the link's tests.
// It holds the registers of a model file (the identity, when it lies in
// registers, and every parameter's default in its width, word order, scale
// and table) with no range checks, refuses with exception 02 a read of more
// than the model's "maxRegisters" or one that touches a "neverRead" range,
// and serves Modbus TCP on loopback or RTU on a serial device:
//   torvane-libmodbus-drive MODEL.json [--port N | --rtu DEVICE] [--unit N]
// It prints "listening on 127.0.0.1 port N" or "serving on DEVICE" once it serves.
#include <modbus/modbus.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// Two letters to a register: up to 8 for the model, and up to 4 for the version after it.
constexpr int kModelRegisters = 4;
constexpr int kVersionRegisters = 2;
constexpr int kMonitorRegisters = 3;

// Port 0 lets the system choose a free port, which serveTcp then prints. A device in rtu selects
// serial serving, and unit is passed on only there.
struct Arguments
{
    QString model;
    int port = 0;
    QString rtu;
    int unit = 1;
};

// An option consumes the argument after it through ++i. The first argument that is not taken as an
// option is the model file; a further one makes the parse fail, as does having no model at all.
bool parse(int argc, char *argv[], Arguments &arguments)
{
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (argument == u"--port" && hasValue)
            arguments.port = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (argument == u"--rtu" && hasValue)
            arguments.rtu = QString::fromLocal8Bit(argv[++i]);
        else if (argument == u"--unit" && hasValue)
            arguments.unit = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (arguments.model.isEmpty())
            arguments.model = argument;
        else
            return false;
    }
    return !arguments.model.isEmpty();
}

void putText(modbus_mapping_t &map, int first, int count, const QByteArray &text)
{
    // Pads with zero bytes or cuts to exactly 2 * count, so the loop stays within the text. "K240"
    // in four registers becomes 0x4B32, 0x3430, 0, 0. The quint8 casts keep letters above 0x7F
    // from spreading their sign into the high byte.
    const QByteArray letters = text.leftJustified(2 * count, '\0', true);
    for (int i = 0; i < count; ++i)
        map.tab_registers[first + i] = quint16((quint8(letters[2 * i]) << 8) | quint8(letters[2 * i + 1]));
}

using Mapping = std::unique_ptr<modbus_mapping_t, decltype(&modbus_mapping_free)>;

// What the model file allows a read to ask for.
struct ReadLimits
{
    // The most registers that one Modbus read may ask for; limitsOf falls back to the same number.
    int most = 125;
    QList<std::pair<int, int>> never;

    bool allows(int first, int count) const
    {
        // Both ends of a range belong to it. With a range of 10 to 12, a read of 3 from 8 ends at
        // 10 and is refused, while a read of 2 ends at 9 and passes.
        const int last = first + count - 1;
        return count <= most && std::none_of(never.begin(), never.end(), [&](const std::pair<int, int> &range) {
                   return first <= range.second && last >= range.first;
               });
    }
};

ReadLimits limitsOf(const QJsonObject &model)
{
    const QJsonObject link = model.value(u"link").toObject();
    ReadLimits limits;
    limits.most = link.value(u"maxRegisters").toInt(125);
    for (const QJsonValue range : link.value(u"neverRead").toArray())
        limits.never.append({range.toArray().at(0).toInt(), range.toArray().at(1).toInt()});
    return limits;
}

// Tells whether a value takes two registers. A type other than "auto" decides alone; otherwise a
// negative minimum or a scaled maximum above 65535 makes it wide: 115200 is wide at scale 1, but
// at scale 10 it is 11520 and fits one register.
bool isWide(const QJsonObject &parameter, int scale)
{
    const QString type = parameter.value(u"type").toString(QStringLiteral("auto"));
    if (type != u"auto")
        return type == u"u32" || type == u"s32";
    return parameter.value(u"min").toInt() < 0 || parameter.value(u"max").toInt() / scale > 0xFFFF;
}

// Puts the parameters of one table (holding or input) into its registers.
void putValues(const QJsonObject &model, bool input, uint16_t *registers)
{
    const bool modelLowFirst = model.value(u"wordOrder").toString() == u"low-first";
    for (const QJsonValue group : model.value(u"groups").toArray()) {
        for (const QJsonValue value : group.toObject().value(u"parameters").toArray()) {
            const QJsonObject parameter = value.toObject();
            // A parameter without a register has no place in either table, and one without a
            // registerType counts as holding.
            if (!parameter.contains(u"register") || (parameter.value(u"registerType").toString() == u"input") != input)
                continue;
            const int address = parameter.value(u"register").toInt();
            const int scale = parameter.value(u"scale").toInt(1);
            // The register holds the default divided by the scale, with the remainder dropped. A
            // negative value becomes two's complement, so -1 fills both words with 0xFFFF.
            const auto bits = quint32(parameter.value(u"default").toInt() / scale);
            if (!isWide(parameter, scale)) {
                registers[address] = quint16(bits);
                continue;
            }
            // The parameter's own word order goes before the model's.
            const bool lowFirst = parameter.contains(u"wordOrder")
                                      ? parameter.value(u"wordOrder").toString() == u"low-first"
                                      : modelLowFirst;
            // 115200 is 0x0001C200: at address 1538, high word first puts 0x0001 into 1538 and
            // 0xC200 into 1539, and low word first swaps them.
            registers[address + (lowFirst ? 1 : 0)] = quint16(bits >> 16);
            registers[address + (lowFirst ? 0 : 1)] = quint16(bits & 0xFFFF);
        }
    }
}

// One past the highest register of the table that the model uses, at least end.
int registerEnd(const QJsonObject &model, bool input, int end)
{
    // Counts two registers for each parameter whatever its width, so that the second word of a
    // wide one has room: register 1538 gives an end of 1540.
    for (const QJsonValue group : model.value(u"groups").toArray()) {
        for (const QJsonValue value : group.toObject().value(u"parameters").toArray()) {
            const QJsonObject parameter = value.toObject();
            if (parameter.contains(u"register") && (parameter.value(u"registerType").toString() == u"input") == input)
                end = std::max(end, parameter.value(u"register").toInt() + 2);
        }
    }
    return end;
}

// Sizes both tables from the model before filling them, because putText and putValues write
// without a bounds check. registerEnd therefore has to select the same parameters as putValues.
// The identity goes in first, so a parameter at the same register overwrites it.
Mapping mappingOf(const QJsonObject &model)
{
    const QJsonObject identity = model.value(u"identity").toObject();
    const QString kind = identity.value(u"kind").toString(QStringLiteral("registers"));
    const int codeRegister = kind == u"model-code" ? identity.value(u"register").toInt() : -1;
    // A model code in register 40 needs an end of 41. For a kind that is neither of the two,
    // codeRegister is -1 and the end 0, so no room is kept for an identity.
    const int identityEnd = kind == u"registers" ? kModelRegisters + kVersionRegisters : codeRegister + 1;
    Mapping map(modbus_mapping_new(0, 0, registerEnd(model, false, identityEnd),
                                   registerEnd(model, true, kMonitorRegisters)),
                &modbus_mapping_free);
    if (kind == u"registers") {
        putText(*map, 0, kModelRegisters, model.value(u"model").toString().toLatin1());
        putText(*map, kModelRegisters, kVersionRegisters, model.value(u"version").toString().toLatin1());
    } else if (codeRegister >= 0) {
        map->tab_registers[codeRegister] = quint16(identity.value(u"code").toInt());
    }
    putValues(model, false, map->tab_registers);
    putValues(model, true, map->tab_input_registers);
    return map;
}

// The registers of the model served and its read limits.
struct Drive
{
    // Not owned: the Mapping in main frees it and has to outlive the serving loops.
    modbus_mapping_t *map;
    ReadLimits limits;
};

// Answers requests until the peer goes.
void serveConnection(modbus_t *context, const Drive &drive)
{
    uint8_t query[MODBUS_MAX_ADU_LENGTH];
    for (;;) {
        const int length = modbus_receive(context, query);
        // A wrong CRC spoils one serial frame only, so serving goes on; any other error ends the
        // connection. A length of 0 is a request that libmodbus ignores, such as one for another
        // unit.
        if (length < 0 && errno != EMBBADCRC)
            return;
        if (length <= 0)
            continue;
        // The header is longer on TCP than on RTU, so the function code is found through
        // libmodbus, not at a fixed index.
        const int at = modbus_get_header_length(context);
        const int function = query[at];
        const bool read = function == MODBUS_FC_READ_HOLDING_REGISTERS || function == MODBUS_FC_READ_INPUT_REGISTERS;
        // First register and count follow the function, high byte first: 01 2C 00 02 asks for 2
        // registers from 300. Only reads are held to the limits; other requests go straight to
        // modbus_reply.
        if (read && !drive.limits.allows((query[at + 1] << 8) | query[at + 2], (query[at + 3] << 8) | query[at + 4]))
            modbus_reply_exception(context, query, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
        else
            modbus_reply(context, query, length, drive.map);
    }
}

int serveTcp(int port, const Drive &drive)
{
    modbus_t *context = modbus_new_tcp("127.0.0.1", port);
    int listening = modbus_tcp_listen(context, 1);
    if (listening < 0)
        return std::fprintf(stderr, "torvane-libmodbus-drive: %s\n", modbus_strerror(errno)), 1;
    // Asks the socket for its port, since the one requested may have been 0.
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    getsockname(listening, reinterpret_cast<sockaddr *>(&address), &size);
    std::printf("listening on 127.0.0.1 port %u\n", unsigned(ntohs(address.sin_port)));
    // Output to a pipe is buffered, so a process waiting for this line would not see it without
    // the flush.
    std::fflush(stdout);
    for (;;) {
        if (modbus_tcp_accept(context, &listening) < 0)
            continue;
        // One client at a time; closing afterwards ends its connection but leaves the listening
        // socket open for the next.
        serveConnection(context, drive);
        modbus_close(context);
    }
}

int serveRtu(const QString &device, int unit, const Drive &drive)
{
    modbus_t *context = modbus_new_rtu(device.toLocal8Bit().constData(), 19200, 'E', 8, 1);
    // The order matters: a null context must not reach the calls after it, and the unit is set
    // before the device opens.
    if (!context || modbus_set_slave(context, unit) < 0 || modbus_connect(context) < 0)
        return std::fprintf(stderr, "torvane-libmodbus-drive: %s\n", modbus_strerror(errno)), 1;
    std::printf("serving on %s\n", qPrintable(device));
    std::fflush(stdout);
    // A serial line has no new peer to accept, so after an error serving resumes on the same
    // context.
    for (;;)
        serveConnection(context, drive);
}
} // namespace

int main(int argc, char *argv[])
{
    Arguments arguments;
    // Exit code 2 marks wrong arguments; failures to read the model or to start serving give 1.
    if (!parse(argc, argv, arguments))
        return std::fprintf(stderr, "usage: torvane-libmodbus-drive MODEL [--port N | --rtu DEVICE] [--unit N]\n"), 2;
    QFile file(arguments.model);
    if (!file.open(QIODevice::ReadOnly))
        return std::fprintf(stderr, "torvane-libmodbus-drive: cannot read %s\n", qPrintable(arguments.model)), 1;
    // Content that is not a JSON object gives an empty one, and the drive then serves zeroed
    // registers.
    const QJsonObject model = QJsonDocument::fromJson(file.readAll()).object();
    const Mapping map = mappingOf(model);
    const Drive drive{map.get(), limitsOf(model)};
    return arguments.rtu.isEmpty() ? serveTcp(arguments.port, drive) : serveRtu(arguments.rtu, arguments.unit, drive);
}
