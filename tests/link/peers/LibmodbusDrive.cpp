// torvane-libmodbus-drive: a drive made of libmodbus, for the link's tests.
// It holds the registers of a model file (the identity and every
// parameter's default) with no range checks, and serves Modbus TCP on
// loopback or RTU on a serial device:
//   torvane-libmodbus-drive MODEL.json [--port N | --rtu DEVICE] [--unit N]
// It prints "listening on 127.0.0.1 port N" or "serving on DEVICE" once it serves.
#include <modbus/modbus.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
constexpr int kModelRegisters = 4;
constexpr int kVersionRegisters = 2;
constexpr int kMonitorRegisters = 3;

struct Arguments
{
    QString model;
    int port = 0;
    QString rtu;
    int unit = 1;
};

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
    const QByteArray letters = text.leftJustified(2 * count, '\0', true);
    for (int i = 0; i < count; ++i)
        map.tab_registers[first + i] = quint16((quint8(letters[2 * i]) << 8) | quint8(letters[2 * i + 1]));
}

using Mapping = std::unique_ptr<modbus_mapping_t, decltype(&modbus_mapping_free)>;

Mapping mappingOf(const QJsonObject &model)
{
    int highest = kModelRegisters + kVersionRegisters;
    const QJsonArray groups = model.value(u"groups").toArray();
    for (const QJsonValue group : groups) {
        for (const QJsonValue parameter : group.toObject().value(u"parameters").toArray())
            highest = std::max(highest, parameter.toObject().value(u"register").toInt() + 2);
    }
    Mapping map(modbus_mapping_new(0, 0, highest, kMonitorRegisters), &modbus_mapping_free);
    putText(*map, 0, kModelRegisters, model.value(u"model").toString().toLatin1());
    putText(*map, kModelRegisters, kVersionRegisters, model.value(u"version").toString().toLatin1());
    for (const QJsonValue group : groups) {
        for (const QJsonValue value : group.toObject().value(u"parameters").toArray()) {
            const QJsonObject parameter = value.toObject();
            const int address = parameter.value(u"register").toInt();
            const auto bits = quint32(parameter.value(u"default").toInt());
            if (parameter.value(u"min").toInt() < 0 || parameter.value(u"max").toInt() > 0xFFFF) {
                map->tab_registers[address] = quint16(bits >> 16);
                map->tab_registers[address + 1] = quint16(bits & 0xFFFF);
            } else {
                map->tab_registers[address] = quint16(bits);
            }
        }
    }
    return map;
}

// Answers requests until the peer goes.
void serveConnection(modbus_t *context, modbus_mapping_t *map)
{
    uint8_t query[MODBUS_MAX_ADU_LENGTH];
    for (;;) {
        const int length = modbus_receive(context, query);
        if (length > 0)
            modbus_reply(context, query, length, map);
        else if (length < 0 && errno != EMBBADCRC)
            return;
    }
}

int serveTcp(int port, modbus_mapping_t *map)
{
    modbus_t *context = modbus_new_tcp("127.0.0.1", port);
    int listening = modbus_tcp_listen(context, 1);
    if (listening < 0)
        return std::fprintf(stderr, "torvane-libmodbus-drive: %s\n", modbus_strerror(errno)), 1;
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    getsockname(listening, reinterpret_cast<sockaddr *>(&address), &size);
    std::printf("listening on 127.0.0.1 port %u\n", unsigned(ntohs(address.sin_port)));
    std::fflush(stdout);
    for (;;) {
        if (modbus_tcp_accept(context, &listening) < 0)
            continue;
        serveConnection(context, map);
        modbus_close(context);
    }
}

int serveRtu(const QString &device, int unit, modbus_mapping_t *map)
{
    modbus_t *context = modbus_new_rtu(device.toLocal8Bit().constData(), 19200, 'E', 8, 1);
    if (!context || modbus_set_slave(context, unit) < 0 || modbus_connect(context) < 0)
        return std::fprintf(stderr, "torvane-libmodbus-drive: %s\n", modbus_strerror(errno)), 1;
    std::printf("serving on %s\n", qPrintable(device));
    std::fflush(stdout);
    for (;;)
        serveConnection(context, map);
}
} // namespace

int main(int argc, char *argv[])
{
    Arguments arguments;
    if (!parse(argc, argv, arguments))
        return std::fprintf(stderr, "usage: torvane-libmodbus-drive MODEL [--port N | --rtu DEVICE] [--unit N]\n"), 2;
    QFile file(arguments.model);
    if (!file.open(QIODevice::ReadOnly))
        return std::fprintf(stderr, "torvane-libmodbus-drive: cannot read %s\n", qPrintable(arguments.model)), 1;
    const Mapping map = mappingOf(QJsonDocument::fromJson(file.readAll()).object());
    return arguments.rtu.isEmpty() ? serveTcp(arguments.port, map.get())
                                   : serveRtu(arguments.rtu, arguments.unit, map.get());
}
