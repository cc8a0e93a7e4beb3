/*
 * Turns the channel's callbacks into calls that return a result. Reads, writes and identification
 * build a Modbus PDU and pass it to request, which waits briefly first and then in a local event
 * loop until the reply or Cancel ends it. The outcome is the return value, with the reason for a
 * failure kept in m_fault, m_nException and m_strError until the next request resets the fault.
 * ReadInputLater goes around all this and reports through its callback alone. Open must succeed
 * before any request is sent.
 */
#include "link/DriveLink.h"

#include "link/ModbusChannel.h"
#include "link/ModbusFrames.h"

#include <QEventLoop>
#include <QModbusPdu>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

namespace {
// A drive on a quick link answers within this; a slower one is waited for in
// the event loop, where Escape is heard.
constexpr int kQuickReplyMs = 2;

QByteArray pduOf(quint8 function, int first, int count)
{
    // Function code, then two big-endian words: function 3, first 100 and count 2 give 03 00 64 00
    // 02.
    QByteArray pdu(5, '\0');
    pdu[0] = char(function);
    qToBigEndian<quint16>(quint16(first), pdu.data() + 1);
    qToBigEndian<quint16>(quint16(count), pdu.data() + 3);
    return pdu;
}

QList<quint16> wordsOf(const QByteArray &readReply)
{
    QList<quint16> words;
    // The registers start after the function code and the byte count; an odd byte at the end is
    // dropped.
    for (qsizetype at = 2; at + 1 < readReply.size(); at += 2)
        words.append(qFromBigEndian<quint16>(readReply.constData() + at));
    return words;
}

QByteArray writePdu(int first, const QList<quint16> &words)
{
    // With a single register the second word of the PDU carries the value itself, not a count.
    if (words.size() == 1)
        return pduOf(QModbusPdu::WriteSingleRegister, first, words.front());
    QByteArray pdu = pduOf(QModbusPdu::WriteMultipleRegisters, first, int(words.size()));
    // The count has one byte, so callers must stay within the 123 registers Modbus allows in one
    // such request.
    pdu.append(char(2 * words.size()));
    for (const quint16 word : words) {
        pdu.append(char(word >> 8));
        pdu.append(char(word & 0xFF));
    }
    return pdu;
}

// What a request that the link waits for came to; shared with the channel's
// callback, which may come after the wait was cancelled.
struct Outcome
{
    bool done = false;
    CModbusChannel::Reply reply;
    QEventLoop *wait = nullptr; // while the request's loop runs
};
} // namespace

CDriveLink::CDriveLink(const ConnectionSettings &settings)
    : m_settings(settings), m_pChannel(std::make_unique<CModbusChannel>(settings))
{
    // m_lost is looked up when the signal comes, so a handler set or cleared later takes effect
    // without connecting again.
    QObject::connect(m_pChannel.get(), &CModbusChannel::Lost, m_pChannel.get(), [this] {
        if (m_lost)
            m_lost();
    });
}

CDriveLink::~CDriveLink()
{
    Cancel();
    Close();
}

bool CDriveLink::fail(Fault fault, const QString &error)
{
    m_fault = fault;
    m_strError = error;
    return false;
}

bool CDriveLink::Open()
{
    m_fault = Fault::None;
    if (IsOpen())
        return true;
    if (!m_settings.IsUsable())
        return fail(Fault::Settings, QStringLiteral("the connection settings cannot work"));
    QEventLoop loop;
    // A QPointer, so it turns null by itself when the loop goes out of scope, and IsWaiting is
    // then false.
    m_pWait = &loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    Fault openFault = Fault::None;
    QString openError;
    QObject::connect(m_pChannel.get(), &CModbusChannel::Opened, &loop, &QEventLoop::quit);
    QObject::connect(m_pChannel.get(), &CModbusChannel::OpenFailed, &loop, [&](LinkFault fault, const QString &error) {
        openFault = fault;
        openError = error;
        loop.quit();
    });
    // Covers every attempt the settings allow: a time-out of 1000 ms with 2 retries waits 3000 ms
    // in all.
    guard.start(m_settings.timeoutMs * (m_settings.retries + 1));
    m_pChannel->Open();
    // The channel may have opened or failed within Open already. Its quit would then have come
    // before exec and be lost, leaving the loop to run until the guard fires.
    if (!IsOpen() && openFault == Fault::None)
        loop.exec();
    if (IsOpen())
        return true;
    // Cancel leaves its mark in m_fault during the wait; it is tested first so that a cancelled
    // attempt is not reported as a failure of the connection.
    const bool cancelled = m_fault == Fault::Cancelled;
    Close();
    if (cancelled)
        return fail(Fault::Cancelled, QStringLiteral("cancelled"));
    if (openFault != Fault::None)
        return fail(openFault, openError);
    return fail(Fault::TimeOut, QStringLiteral("no answer from %1").arg(m_settings.HostText()));
}

void CDriveLink::Close()
{
    // Dropped before the channel closes, so an intended end is not reported as a loss. A failed
    // Open comes through here too, so the handler has to be set again after either.
    m_lost = nullptr;
    m_pChannel->Close();
}

void CDriveLink::SetTrafficObserver(ILinkTrafficObserver *observer)
{
    m_pChannel->SetTrafficObserver(observer);
}

void CDriveLink::SetStop(CLinkStop *stop)
{
    m_pChannel->SetStop(stop);
}

bool CDriveLink::IsOpen() const
{
    return m_pChannel->IsOpen();
}

void CDriveLink::Cancel()
{
    if (m_pWait) {
        m_fault = Fault::Cancelled;
        m_pWait->quit();
    }
}

std::optional<QByteArray> CDriveLink::request(const QByteArray &pdu)
{
    m_fault = Fault::None;
    m_nException = 0;
    if (!IsOpen()) {
        fail(Fault::Lost, QStringLiteral("not connected"));
        return std::nullopt;
    }
    // Shared with the callback because a reply may arrive after this call has returned; a local
    // variable would be gone by then.
    auto outcome = std::make_shared<Outcome>();
    m_pChannel->Send(pdu, [outcome](const CModbusChannel::Reply &reply) {
        outcome->done = true;
        outcome->reply = reply;
        if (outcome->wait)
            outcome->wait->quit();
    });
    // The reply may have come during Send itself, and then there is nothing to wait for.
    if (!outcome->done)
        m_pChannel->WaitBriefly(kQuickReplyMs);
    // Only a reply that is slow to come needs a loop of its own.
    if (!outcome->done) {
        QEventLoop loop;
        m_pWait = &loop;
        outcome->wait = &loop;
        loop.exec();
        // The loop dies at the end of this block, so a late callback must not find it.
        outcome->wait = nullptr;
    }
    // The loop ended without a reply, so the request was given up.
    if (!outcome->done) {
        fail(Fault::Cancelled, QStringLiteral("cancelled"));
        return std::nullopt;
    }
    if (outcome->reply.fault != Fault::None) {
        m_nException = outcome->reply.exception;
        fail(outcome->reply.fault, outcome->reply.detail);
        return std::nullopt;
    }
    return outcome->reply.pdu;
}

std::optional<QList<quint16>> CDriveLink::ReadHolding(int first, int count)
{
    return read(QModbusPdu::ReadHoldingRegisters, first, count);
}

std::optional<QList<quint16>> CDriveLink::ReadInput(int first, int count)
{
    return read(QModbusPdu::ReadInputRegisters, first, count);
}

std::optional<QList<quint16>> CDriveLink::read(quint8 function, int first, int count)
{
    const auto reply = request(pduOf(function, first, count));
    return reply ? std::optional<QList<quint16>>(wordsOf(*reply)) : std::nullopt;
}

std::optional<QList<QPair<int, QByteArray>>> CDriveLink::ReadIdentification()
{
    static const QByteArray kBasicIdentification = QByteArray::fromHex("2b0e0100");
    const auto reply = request(kBasicIdentification);
    return reply ? ModbusFrames::IdentificationObjects(*reply) : std::nullopt;
}

std::optional<QByteArray> CDriveLink::ReadIdentificationObject(int id)
{
    constexpr char kIndividualAccess = 0x04;
    const auto reply = request(QByteArray::fromHex("2b0e") + kIndividualAccess + char(quint8(id)));
    const auto objects = reply ? ModbusFrames::IdentificationObjects(*reply) : std::nullopt;
    if (!objects)
        return std::nullopt;
    for (const auto &[objectId, text] : *objects) {
        if (objectId == id)
            return text;
    }
    // The drive answered, but with other objects than the one asked for.
    fail(Fault::Garbled, QStringLiteral("the identification lacks object %1").arg(id));
    return std::nullopt;
}

void CDriveLink::SetModelPause(int ms)
{
    // Starts from the settings each time, so a new model replaces the pause of the last one:
    // settings of 20 ms with a model's 50 give 50, and a later model's 10 gives 20.
    m_pChannel->SetPauseMs(std::max(m_settings.pauseMs, ms));
}

bool CDriveLink::ReadInputLater(int first, int count, std::function<void(std::optional<QList<quint16>>)> done)
{
    if (!IsOpen())
        return false;
    // The callback leaves m_fault and m_pWait alone, so it does not disturb the result of a
    // waiting request.
    m_pChannel->Send(pduOf(QModbusPdu::ReadInputRegisters, first, count), [done = std::move(done)](
                                                                              const CModbusChannel::Reply &reply) {
        done(reply.fault == Fault::None ? std::optional<QList<quint16>>(wordsOf(reply.pdu)) : std::nullopt);
    });
    return true;
}

bool CDriveLink::WriteHolding(int first, const QList<quint16> &words)
{
    // True means that a reply without a fault came; CDriveTransfer reads the value back to learn
    // whether it stands.
    return request(writePdu(first, words)).has_value();
}
