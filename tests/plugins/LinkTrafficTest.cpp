/*
 * Checks CLinkTrafficLog with hand-made records, then as the observer of a CDriveLink that talks
 * to a DriveSimulator. Records enter through OnTraffic() and are read back through the table
 * model, so column() sees only the rows the filter lets through, while GetRecordCount() tells how
 * many are kept. Records told on the log's own thread are there at once; those from another thread
 * need the log's event loop to run first.
 */
#include "link/DriveLink.h"
#include "link/LinkTrafficLog.h"
#include "model/PluginText.h"
#include "torvane-drive-sim/DriveSimulator.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QTest>
#include <QThread>

#include <memory>

// The traffic list keeps the newest records, shows those the filter
// matches and writes them out as text; the link reports every frame to it.
namespace {
// The texts the list asks for, in English.
class TrafficText : public IPluginText
{
public:
    QString Text(PluginStringId id) const override
    {
        static const QHash<PluginStringId, const char *> kTexts{
            {IDS_VELMORA_TRAFFIC_COLUMN_TIME, "Time"},
            {IDS_VELMORA_TRAFFIC_COLUMN_DIRECTION, "Direction"},
            {IDS_VELMORA_TRAFFIC_COLUMN_UNIT, "Unit"},
            {IDS_VELMORA_TRAFFIC_COLUMN_FUNCTION, "Function"},
            {IDS_VELMORA_TRAFFIC_COLUMN_ADDRESS, "Address"},
            {IDS_VELMORA_TRAFFIC_COLUMN_COUNT, "Count"},
            {IDS_VELMORA_TRAFFIC_COLUMN_RESULT, "Result"},
            {IDS_VELMORA_TRAFFIC_COLUMN_BYTES, "Bytes"},
            {IDS_VELMORA_TRAFFIC_REQUEST, "Request"},
            {IDS_VELMORA_TRAFFIC_REPLY, "Reply"},
            {IDS_VELMORA_TRAFFIC_OK, "OK"},
            {IDS_VELMORA_TRAFFIC_EXCEPTION, "exception %1: %2"},
            {IDS_VELMORA_TRAFFIC_TIMEOUT, "time-out"},
            {IDS_VELMORA_TRAFFIC_CRC_ERROR, "CRC error"},
            {IDS_VELMORA_TRAFFIC_GARBLED, "garbled"},
            {IDS_VELMORA_TRAFFIC_COUNTERS, "sent %1 ok %2 exceptions %3 time-outs %4 crc %5 garbled %6"},
            {IDS_VELMORA_LINK_EXCEPTION_ADDRESS, "illegal data address"},
        };
        // An id missing from the table gives "?", so it shows up in a failed comparison and not as
        // an empty cell.
        return QString::fromUtf8(kTexts.value(id, "?"));
    }
    QString Text(const LocalText &) const override { return {}; }
};

using Direction = TrafficRecord::Direction;
using Result = TrafficRecord::Result;

// Unit 1, function 3, count 2, the bytes and the time are fixed. The bytes do not follow the
// address or the result, so they stand for no real frame.
TrafficRecord record(Direction direction, int address, Result result, int exception = 0)
{
    return {QDateTime(QDate(2027, 1, 4), QTime(10, 20, 30, 405)),
            direction,
            1,
            3,
            address,
            2,
            result,
            exception,
            QByteArray::fromHex("0103")};
}

// rowCount() counts the rows shown, so a filter shortens the result; an empty cell comes back as
// an empty string.
QStringList column(const CLinkTrafficLog &log, int column)
{
    QStringList cells;
    for (int row = 0; row < log.rowCount(); ++row)
        cells.append(log.index(row, column).data().toString());
    return cells;
}

class LinkTrafficLogTest : public ::testing::Test
{
protected:
    // Sits in the base fixture so that it is built before a derived fixture's log and outlives it.
    TrafficText text;
};

TEST_F(LinkTrafficLogTest, KeepsTheNewestRecordsAndCountsEveryOne)
{
    // With room for 3, the six records push out addresses 1 to 3.
    CLinkTrafficLog log(text, 3);
    for (int address = 1; address <= 5; ++address)
        log.OnTraffic(record(Direction::Request, address, Result::Sent));
    log.OnTraffic(record(Direction::Reply, 6, Result::TimeOut));
    EXPECT_EQ(log.GetRecordCount(), 3);
    EXPECT_EQ(column(log, CLinkTrafficLog::Address), (QStringList{u"4"_qs, u"5"_qs, u"6"_qs}));
    // The counters run over everything told: 5 sent, though only two of those requests are still
    // kept.
    EXPECT_EQ(log.CountersText(), u"sent 5 ok 0 exceptions 0 time-outs 1 crc 0 garbled 0"_qs);
    log.Clear();
    EXPECT_EQ(log.rowCount(), 0);
    EXPECT_EQ(log.CountersText(), u"sent 0 ok 0 exceptions 0 time-outs 0 crc 0 garbled 0"_qs);
}

// A line run's links tell from the run's threads; the records join on the log's thread.
TEST_F(LinkTrafficLogTest, RecordsToldOnOtherThreadsJoinInTheirOrder)
{
    CLinkTrafficLog log(text);
    std::unique_ptr<QThread> teller(QThread::create([&log] {
        for (int address = 1; address <= 3; ++address)
            log.OnTraffic(record(Direction::Request, address, Result::Sent));
    }));
    teller->start();
    // wait() blocks this thread without running its event loop, so the teller's records stay
    // queued. That makes the count of 0 certain and no matter of timing; qWaitFor() then runs the
    // loop and lets them in.
    ASSERT_TRUE(teller->wait(10000));
    EXPECT_EQ(log.GetRecordCount(), 0) << "nothing joins while the log's thread is busy";
    EXPECT_TRUE(QTest::qWaitFor([&log] { return log.GetRecordCount() == 3; }));
    EXPECT_EQ(column(log, CLinkTrafficLog::Address), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
}

TEST_F(LinkTrafficLogTest, ShowsTheRowsTheFilterMatchesInAnyColumn)
{
    CLinkTrafficLog log(text, 4);
    log.OnTraffic(record(Direction::Request, 1, Result::Sent));
    log.OnTraffic(record(Direction::Reply, 1, Result::Ok));
    log.OnTraffic(record(Direction::Reply, 700, Result::Exception, 2));
    // Case does not matter, and only cells are searched: if the heading "Address" counted, all
    // three rows would match.
    log.SetFilter(u"ADDRESS"_qs);
    EXPECT_EQ(column(log, CLinkTrafficLog::Result), (QStringList{u"exception 02: illegal data address"_qs}));
    log.SetFilter(u"reply"_qs);
    EXPECT_EQ(column(log, CLinkTrafficLog::Address), (QStringList{u"1"_qs, u"700"_qs}));
    // New records join the rows when they match; the oldest go, shown or not.
    log.OnTraffic(record(Direction::Request, 2, Result::Sent));
    // The limit of 4 is reached, so this reply drops the request for address 1, which the filter
    // hides, and the next one drops the reply for 1, which was shown.
    log.OnTraffic(record(Direction::Reply, 2, Result::CrcError));
    log.OnTraffic(record(Direction::Reply, 3, Result::Ok));
    EXPECT_EQ(column(log, CLinkTrafficLog::Address), (QStringList{u"700"_qs, u"2"_qs, u"3"_qs}));
    log.SetFilter({});
    EXPECT_EQ(column(log, CLinkTrafficLog::Address), (QStringList{u"700"_qs, u"2"_qs, u"2"_qs, u"3"_qs}));
}

TEST_F(LinkTrafficLogTest, WritesTheRowsShownAsTabSeparatedText)
{
    CLinkTrafficLog log(text);
    log.OnTraffic(record(Direction::Request, 16, Result::Sent));
    log.OnTraffic(record(Direction::Reply, 16, Result::TimeOut));
    log.SetFilter(u"time-out"_qs);
    EXPECT_EQ(log.TextForm(), u"Time\tDirection\tUnit\tFunction\tAddress\tCount\tResult\tBytes\n"
                              "10:20:30.405\tReply\t1\t03\t16\t2\ttime-out\t01 03\n"_qs);
}

// Through the real link against the simulator, over TCP.
class LinkTrafficOfTheLinkTest : public LinkTrafficLogTest
{
protected:
    // The log is attached before Open(), so it is in place for the first frame. With no retries a
    // lost reply leaves just one request and one time-out in the list. Open() is checked with
    // EXPECT because gtest's ASSERT macros need a function that returns void.
    std::unique_ptr<CDriveLink> openLink(const DriveSimulator &sim, int unit, int pauseMs = 0)
    {
        ConnectionSettings settings;
        settings.pauseMs = pauseMs;
        settings.port = sim.Port();
        settings.unitId = unit;
        settings.timeoutMs = 200;
        settings.retries = 0;
        auto link = std::make_unique<CDriveLink>(settings);
        link->SetTrafficObserver(&log);
        EXPECT_TRUE(link->Open());
        return link;
    }
    // As a fixture member it outlives the links, which are locals of the test bodies and are given
    // its address.
    CLinkTrafficLog log{text};
};

TEST_F(LinkTrafficOfTheLinkTest, ListsEachRequestWithItsReplyAndItsBytes)
{
    DriveSimulator sim;
    ASSERT_NE(sim.Port(), 0);
    const auto link = openLink(sim, 1);
    ASSERT_TRUE(link->ReadHolding(0, 6));
    EXPECT_FALSE(link->ReadHolding(0xF000, 1));
    EXPECT_EQ(column(log, CLinkTrafficLog::Direction),
              (QStringList{u"Request"_qs, u"Reply"_qs, u"Request"_qs, u"Reply"_qs}));
    // The exception reply is listed under 03 too, although its frame carries 83, the function with
    // its high bit set.
    EXPECT_EQ(column(log, CLinkTrafficLog::Function), (QStringList(4, u"03"_qs)));
    EXPECT_EQ(column(log, CLinkTrafficLog::Address), (QStringList{u"0"_qs, u"0"_qs, u"61440"_qs, u"61440"_qs}));
    EXPECT_EQ(column(log, CLinkTrafficLog::Result),
              (QStringList{QString(), u"OK"_qs, QString(), u"exception 02: illegal data address"_qs}));
    // In the checks below mid(6) skips the two transaction bytes, each two digits and a space; 23
    // characters are eight bytes, up to the first one of register data.
    const QStringList bytes = column(log, CLinkTrafficLog::Bytes);
    ASSERT_EQ(bytes.size(), 4);
    // The transaction, protocol 0, length 6, unit 1, then the request.
    EXPECT_EQ(bytes.at(0).mid(6), u"00 00 00 06 01 03 00 00 00 06"_qs);
    // Length 15: the unit, function 03, 12 bytes of six registers.
    EXPECT_EQ(bytes.at(1).mid(6, 23), u"00 00 00 0F 01 03 0C 4B"_qs);
    EXPECT_EQ(bytes.at(3).mid(6), u"00 00 00 03 01 83 02"_qs);
}

TEST_F(LinkTrafficOfTheLinkTest, ListsAReplyThatNeverCameAsATimeOut)
{
    // The simulator is unit 5 while the link asks unit 1, so no reply comes within the 200 ms.
    DriveSimulator sim({u"--unit"_qs, u"5"_qs});
    ASSERT_NE(sim.Port(), 0);
    const auto link = openLink(sim, 1);
    EXPECT_FALSE(link->ReadHolding(0, 6));
    EXPECT_EQ(column(log, CLinkTrafficLog::Result), (QStringList{QString(), u"time-out"_qs}));
    EXPECT_EQ(column(log, CLinkTrafficLog::Bytes).at(1), QString());
    // No frame came that could name a unit, yet the time-out row shows the one that was asked.
    EXPECT_EQ(column(log, CLinkTrafficLog::Unit), (QStringList(2, u"1"_qs)));
}
TEST_F(LinkTrafficOfTheLinkTest, SendsTheNextRequestOnlyAfterThePauseBetweenRequests)
{
    DriveSimulator sim;
    ASSERT_NE(sim.Port(), 0);
    for (const int pauseMs : {0, 1000}) {
        // Both passes share the log; emptying it lets the counts below start from 0.
        log.Clear();
        const auto link = openLink(sim, 1, pauseMs);
        ASSERT_TRUE(link->ReadHolding(0, 6));
        bool answered = false;
        // ReadHolding() left a request and a reply, so a count of 3 means this request has gone
        // and 2 that it is held back. A callback without words leaves answered false, and the wait
        // below runs out.
        ASSERT_TRUE(link->ReadInputLater(0, 1, [&answered](const auto &words) { answered = words.has_value(); }));
        // Without a pause the request goes at once; with one it waits its turn.
        EXPECT_EQ(log.GetRecordCount(), pauseMs == 0 ? 3 : 2) << pauseMs;
        EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered; }, 5000)) << pauseMs;
        EXPECT_EQ(log.GetRecordCount(), 4) << pauseMs;
    }
}
} // namespace
