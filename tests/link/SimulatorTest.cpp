/*
 * Starts the drive simulator and questions it from outside, with a libmodbus client for ordinary
 * requests and with raw bytes where a frame must be broken or its reply compared exactly. Each
 * test has a simulator of its own, so a value written in one cannot show up in another. The
 * parameterised tests repeat the same checks for each entry of kWrites. The serial tests put the
 * simulator on the first end of a PtyPair and the client on the second.
 */
#include "link/ModbusClient.h"
#include "link/PtyPair.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include <QSerialPort>
#include <QTcpSocket>
#include <QtEndian>

#include <gtest/gtest.h>

// The simulator as a drive, seen through libmodbus and raw frames. K240 1.6:
// P0.01 at 257 holds 0 to 40000, P5.02 at 1538-1539 holds 1200 to 115200,
// nothing lives at 300, and registers 0 to 5 hold "K240" and "1.6".
namespace {
constexpr int kFrequency = 257;
constexpr int kBaudRate = 1538;
constexpr int kGap = 300;
constexpr int kBeyondMap = 5000;
// One above the maximum of P0.01.
constexpr int kTooHigh = 40001;
constexpr int kReplyMs = 2000;
// Two letters to a register, high byte first: 0x4B32 is "K2", 0x3430 is "40", two zero registers
// fill up the model, 0x312E is "1." and 0x3600 is "6" with a zero byte.
const std::vector<quint16> kIdentity{0x4B32, 0x3430, 0, 0, 0x312E, 0x3600};

std::vector<quint16> identityOf(ModbusClient &client)
{
    std::vector<quint16> words;
    EXPECT_EQ(client.Read(0, int(kIdentity.size()), words), 0);
    return words;
}

quint16 registerOf(ModbusClient &client, int address)
{
    std::vector<quint16> words;
    EXPECT_EQ(client.Read(address, 1, words), 0);
    // Read sizes words before it asks, so at(0) does not throw even when the read failed.
    return words.at(0);
}

// Builds the Modbus TCP header and appends the PDU. Bytes 2 and 3, the protocol, stay 0; the
// length in bytes 4 and 5 counts the unit byte as well, so a PDU of 5 bytes gives a length of 6
// and a frame of 12 bytes.
QByteArray tcpFrame(quint16 transaction, quint8 unit, const QByteArray &pdu)
{
    QByteArray frame(7, '\0');
    qToBigEndian<quint16>(transaction, frame.data());
    qToBigEndian<quint16>(quint16(pdu.size() + 1), frame.data() + 4);
    frame[6] = char(unit);
    return frame + pdu;
}

// Reads until count bytes came or the simulator kept quiet for kReplyMs.
QByteArray receive(QIODevice &device, int count)
{
    QByteArray bytes;
    // Bytes already buffered are taken before waiting, as no new signal need come for them. At
    // most count bytes are read, so the rest stays for the next call.
    while (bytes.size() < count && (device.bytesAvailable() > 0 || device.waitForReadyRead(kReplyMs)))
        bytes += device.read(count - bytes.size());
    return bytes;
}

std::string hex(const QByteArray &bytes)
{
    return bytes.toHex().toStdString();
}

// One write, as it goes onto the wire: each function's way of writing.
struct WriteCase
{
    const char *name;
    std::function<int(ModbusClient &, int address, quint16 value)> write;
    // GoogleTest finds this by argument lookup and shows the name instead of the object's bytes.
    friend void PrintTo(const WriteCase &write, std::ostream *out) { *out << write.name; }
};

// FC22 keeps the bits of the AND mask and takes the others from the OR mask, so an AND mask of 0
// writes v whole. FC23 reads kFrequency, an address that exists, so an error can only come from
// its write.
const WriteCase kWrites[] = {
    {"FC06", [](ModbusClient &c, int a, quint16 v) { return c.Write(a, v); }},
    {"FC16", [](ModbusClient &c, int a, quint16 v) { return c.WriteMany(a, {v}); }},
    {"FC22", [](ModbusClient &c, int a, quint16 v) { return c.MaskWrite(a, 0, v); }},
    {"FC23", [](ModbusClient &c, int a, quint16 v) { return c.WriteAndRead(a, {v}, kFrequency, 1); }},
};

class SimulatorWriteTest : public ::testing::TestWithParam<WriteCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Serving());
        ASSERT_TRUE(client.IsConnected());
    }
    // Must stay before client, whose initializer needs the port of the running simulator.
    DriveSimulator sim;
    ModbusClient client = ModbusClient::Tcp(sim.Port(), 1);
};
} // namespace

TEST_P(SimulatorWriteTest, TakesAValueInRange)
{
    EXPECT_EQ(GetParam().write(client, kFrequency, 1234), 0);
    EXPECT_EQ(registerOf(client, kFrequency), 1234);
}

TEST_P(SimulatorWriteTest, RefusesAValueOutOfRangeWithIllegalDataValue)
{
    EXPECT_EQ(GetParam().write(client, kFrequency, kTooHigh), EMBXILVAL);
    // P0.01 starts at 0, so reading 0 shows that the refused value was not stored.
    EXPECT_EQ(registerOf(client, kFrequency), 0);
}

TEST_P(SimulatorWriteTest, RefusesAddressesWithoutAWritableValueWithIllegalDataAddress)
{
    // The identity, a gap in the map, beyond the map, and half of a 32-bit value.
    for (const int address : {0, 4, kGap, kBeyondMap, kBaudRate, kBaudRate + 1}) {
        SCOPED_TRACE(address);
        // 0x5858 differs from every identity register, so a write that got through to 0 or 4 would
        // show in the comparison after the loop.
        const int error = GetParam().write(client, address, 0x5858);
        EXPECT_EQ(error, EMBXILADD) << qPrintable(ModbusClient::ErrorText(error));
    }
    EXPECT_EQ(identityOf(client), kIdentity);
}

INSTANTIATE_TEST_SUITE_P(EveryWriteFunction, SimulatorWriteTest, ::testing::ValuesIn(kWrites),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SimulatorTest, ChecksEveryValueOfAMultipleWriteBeforeTakingAny)
{
    DriveSimulator sim;
    ModbusClient client = ModbusClient::Tcp(sim.Port(), 1);
    ASSERT_TRUE(client.IsConnected());
    // 500 suits P0.01, but 0 is too low for P0.02 in the next register; the 0 read back shows that
    // the 500 was not taken either.
    EXPECT_EQ(client.WriteMany(kFrequency, {500, 0}), EMBXILVAL); // P0.02 holds 4000 to 40000
    EXPECT_EQ(registerOf(client, kFrequency), 0);
    // 1 * 65536 + 49664 = 115200, the maximum of P5.02. Both halves have to come in one request,
    // as a write to one alone is refused.
    EXPECT_EQ(client.WriteMany(kBaudRate, {0x0001, 0xC200}), 0); // 115200 in two registers, high word first
    std::vector<quint16> words;
    EXPECT_EQ(client.Read(kBaudRate, 2, words), 0);
    EXPECT_EQ(words, (std::vector<quint16>{0x0001, 0xC200}));
}

TEST(SimulatorTest, AnswersTheValidFrameBeforeABrokenOneOfTheSameSegment)
{
    DriveSimulator sim;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, sim.Port());
    ASSERT_TRUE(socket.waitForConnected(kReplyMs));
    // Function 03, first register 0, two registers.
    const QByteArray read = tcpFrame(7, 1, QByteArray::fromHex("0300000002"));
    QByteArray broken = tcpFrame(8, 1, QByteArray::fromHex("0300000002"));
    broken[2] = 1; // not the Modbus protocol
    socket.write(read + broken);
    // 13 bytes: 7 of header, the function, the byte count 4 and four data bytes. The length field
    // is 7, the unit byte and the 6 bytes of the PDU.
    EXPECT_EQ(hex(receive(socket, 13)), "0007000000070103044b323430");
    // The simulator may have closed the connection while receive was still running;
    // waitForDisconnected returns false on a socket already unconnected, so the state is looked at
    // first.
    EXPECT_TRUE(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(kReplyMs));
}

TEST(SimulatorTest, TellsItsIdentificationObjectsAndRefusesOtherEncapsulatedTransports)
{
    DriveSimulator sim;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, sim.Port());
    ASSERT_TRUE(socket.waitForConnected(kReplyMs));
    // Function 2B with transport type 0E, read device identification: code 01 asks for the basic
    // objects, starting at object 00.
    socket.write(tcpFrame(1, 1, QByteArray::fromHex("2b0e0100")));
    const QByteArray reply = receive(socket, 7);
    // The length field counts the unit byte, which the header read has already taken, hence the -
    // 1. In the PDU each object follows as number, length and text: 01 04 4b323430 is object 1,
    // four bytes, "K240".
    const QByteArray pdu = receive(socket, qFromBigEndian<quint16>(reply.constData() + 4) - 1);
    // Basic objects in full: vendor, product code (the model), revision (the version).
    EXPECT_EQ(hex(pdu), "2b0e0181000003000756656c6d6f726101044b3234300203312e36");
    // Transport type 0D instead of 0E. The refusal carries the function with its top bit set, 0x2B
    // + 0x80 = 0xAB, and exception 01, illegal function.
    socket.write(tcpFrame(2, 1, QByteArray::fromHex("2b0d0100")));
    EXPECT_EQ(hex(receive(socket, 9)), "00020000000301ab01");
}

TEST(SimulatorTest, AnswersOnlyItsOwnUnit)
{
    DriveSimulator sim({QStringLiteral("--unit"), QStringLiteral("5")});
    ModbusClient client = ModbusClient::Tcp(sim.Port(), 5);
    ASSERT_TRUE(client.IsConnected());
    EXPECT_EQ(identityOf(client), kIdentity);
    client.SetUnit(1);
    std::vector<quint16> words;
    // libmodbus reports a missing reply as ETIMEDOUT, so silence is what is expected here, not an
    // exception.
    EXPECT_EQ(client.Read(0, 6, words), ETIMEDOUT);
    EXPECT_EQ(client.Write(kFrequency, 99), ETIMEDOUT);
    client.SetUnit(5);
    EXPECT_EQ(registerOf(client, kFrequency), 0) << "a request to another unit changed nothing";
}

TEST(SimulatorTest, ClosesAConnectionIdleForItsTimeOut)
{
    DriveSimulator sim({QStringLiteral("--idle-timeout"), QStringLiteral("300")});
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, sim.Port());
    ASSERT_TRUE(socket.waitForConnected(kReplyMs));
    // Nothing is sent after connecting, so the end must come from the simulator; the wait allows
    // it up to 5 * 2000 = 10000 ms.
    EXPECT_TRUE(socket.waitForDisconnected(5 * kReplyMs));
}

TEST(SimulatorTest, RefusesSettingsThatCannotWork)
{
    // Among these are a unit too large for its byte (256), a range running backwards (5-2), one
    // with three parts and one that ends past 255.
    for (const QStringList &arguments : {QStringList{QStringLiteral("--unit"), QStringLiteral("256")},
                                         QStringList{QStringLiteral("--rtu"), QStringLiteral("/nonexistent/tty"),
                                                     QStringLiteral("--unit"), QStringLiteral("0")},
                                         QStringList{QStringLiteral("--rtu"), QStringLiteral("/nonexistent/tty")},
                                         QStringList{QStringLiteral("--idle-timeout"), QStringLiteral("-1")},
                                         QStringList{QStringLiteral("--units"), QStringLiteral("5-2")},
                                         QStringList{QStringLiteral("--units"), QStringLiteral("1-2-3")},
                                         QStringList{QStringLiteral("--units"), QStringLiteral("250-256")},
                                         QStringList{QStringLiteral("--drives"), QStringLiteral("0")},
                                         QStringList{QStringLiteral("--rtu"), QStringLiteral("/nonexistent/tty"),
                                                     QStringLiteral("--drives"), QStringLiteral("2")}}) {
        SCOPED_TRACE(qPrintable(arguments.join(QLatin1Char(' '))));
        DriveSimulator sim(arguments);
        EXPECT_FALSE(sim.Serving());
    }
}

class SimulatorRtuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Checked before the simulator, which cannot serve on a line that is not there.
        ASSERT_TRUE(line.IsReady());
        ASSERT_TRUE(sim.Serving());
    }
    // Must stay before sim, whose arguments take the path of the first end; destruction in reverse
    // order then stops the simulator before its line goes.
    PtyPair line;
    DriveSimulator sim{{QStringLiteral("--rtu"), line.First(), QStringLiteral("--unit"), QStringLiteral("7")}};
};

TEST_F(SimulatorRtuTest, ReadsAndWritesItsOwnUnitAndKeepsQuietForOthers)
{
    ModbusClient client = ModbusClient::Rtu(line.Second(), 7);
    ASSERT_TRUE(client.IsConnected());
    EXPECT_EQ(identityOf(client), kIdentity);
    EXPECT_EQ(client.Write(kFrequency, 2500), 0);
    EXPECT_EQ(client.Write(kFrequency, kTooHigh), EMBXILVAL);
    // The value of the first write outlives the refused second one.
    EXPECT_EQ(registerOf(client, kFrequency), 2500);
    client.SetUnit(8);
    std::vector<quint16> words;
    EXPECT_EQ(client.Read(0, 6, words), ETIMEDOUT);
}

TEST_F(SimulatorRtuTest, DoesABroadcastWithoutAnswering)
{
    ModbusClient broadcaster = ModbusClient::Rtu(line.Second(), 0);
    ASSERT_TRUE(broadcaster.IsConnected());
    EXPECT_EQ(broadcaster.Write(kFrequency, 321), ETIMEDOUT); // libmodbus 3.1 waits for the reply all the same
    // The broadcast itself gives no sign of success, so the value is read back from unit 7.
    broadcaster.SetUnit(7);
    EXPECT_EQ(registerOf(broadcaster, kFrequency), 321);
}

// A bus of units: each its own drive, and a broadcast reaches every one.
TEST(SimulatorBusTest, EachUnitOfABusHoldsItsOwnValuesAndHearsABroadcast)
{
    PtyPair line;
    ASSERT_TRUE(line.IsReady());
    DriveSimulator sim({QStringLiteral("--rtu"), line.First(), QStringLiteral("--units"), QStringLiteral("2-4")});
    ASSERT_TRUE(sim.Serving());
    ModbusClient client = ModbusClient::Rtu(line.Second(), 3);
    ASSERT_TRUE(client.IsConnected());
    EXPECT_EQ(client.Write(kFrequency, 2500), 0);
    client.SetUnit(2);
    EXPECT_EQ(registerOf(client, kFrequency), 0) << "unit 2 keeps its own value";
    client.SetUnit(3);
    EXPECT_EQ(registerOf(client, kFrequency), 2500);
    // Unit 5 lies just outside the range 2-4, so nobody answers.
    client.SetUnit(5);
    std::vector<quint16> words;
    EXPECT_EQ(client.Read(0, 6, words), ETIMEDOUT);
    client.SetUnit(0);
    EXPECT_EQ(client.Write(kFrequency, 321), ETIMEDOUT);
    // Unit 3 held 2500 until now, so the broadcast also replaces a value written earlier.
    for (const int unit : {2, 3, 4}) {
        client.SetUnit(unit);
        EXPECT_EQ(registerOf(client, kFrequency), 321) << unit;
    }
}

TEST_F(SimulatorRtuTest, DropsAFrameWithAWrongCrcAndAnswersTheNextOne)
{
    QSerialPort port(line.Second());
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    const QByteArray read = QByteArray::fromHex("070300000002c46d"); // unit 7, registers 0 and 1
    QByteArray garbled = read;
    // Byte 7 is the last of the CRC: 6d becomes 6c, and the rest of the frame stays valid.
    garbled[7] = char(garbled[7] ^ 0x01);
    port.write(garbled);
    // Waits out the full 2000 ms; the silence also parts the garbled frame from the next one.
    EXPECT_EQ(hex(receive(port, 9)), "");
    port.write(read);
    // Nine bytes with the CRC; left(7) cuts its two bytes off before comparing.
    EXPECT_EQ(hex(receive(port, 9).left(7)), "0703044b323430");
}
