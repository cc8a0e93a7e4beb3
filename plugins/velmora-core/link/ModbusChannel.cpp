/*
 * Sends requests one at a time over a TCP socket or a serial port and makes their outcomes out of
 * the bytes, errors and time-outs that follow. Send queues, sendNext writes the front request, and
 * incoming bytes pass through takeAvailable and take to takeTcpFrames or takeRtuFrame, then
 * answered and finish. A request stays at the front of m_queue through its retries and back-offs
 * and leaves it only in finish, ended or Close. Single-shot timers drive whatever no byte
 * triggers, and m_bInFlight and m_bDraining hold sendNext back meanwhile.
 */
#include "link/ModbusChannel.h"

#include "link/LinkStop.h"
#include "link/ModbusFrames.h"

#include <QPointer>
#include <QSerialPort>
#include <QTcpSocket>

namespace {
constexpr int kBusyException = 0x06;
constexpr int kMaxBusyRetries = 3;
constexpr int kFirstBackOffMs = 100;
constexpr int kWriteSingleFunction = 0x06;
constexpr int kIdentificationFunction = 0x2B;

std::unique_ptr<QIODevice> makeDevice(const ConnectionSettings &settings)
{
    if (settings.transport != ConnectionSettings::Rtu)
        return std::make_unique<QTcpSocket>();
    auto port = std::make_unique<QSerialPort>(settings.SerialPortName());
    port->setBaudRate(settings.baudRate);
    port->setDataBits(settings.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
    // Indexed by settings.parity, so that must be 0 for none, 1 for even or 2 for odd.
    static constexpr QSerialPort::Parity kParities[] = {QSerialPort::NoParity, QSerialPort::EvenParity,
                                                        QSerialPort::OddParity};
    port->setParity(kParities[settings.parity]);
    port->setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    return port;
}
} // namespace

CModbusChannel::CModbusChannel(const ConnectionSettings &settings)
    : m_settings(settings), m_pDevice(makeDevice(settings))
{
    m_answerTimer.setSingleShot(true);
    m_silenceTimer.setSingleShot(true);
    // The silence that ends a frame can be as short as 2 ms, too fine for a coarse timer.
    m_silenceTimer.setTimerType(Qt::PreciseTimer);
    m_backOff.setSingleShot(true);
    m_pause.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, [this] {
        // Reported first, because attemptFailed may take the request out of the queue, and report
        // reads it from there.
        report(TrafficRecord::Direction::Reply, TrafficRecord::Result::TimeOut, {});
        attemptFailed(LinkFault::TimeOut, QStringLiteral("no answer in time"));
    });
    connect(&m_silenceTimer, &QTimer::timeout, this, &CModbusChannel::lineSilent);
    connect(&m_backOff, &QTimer::timeout, this, &CModbusChannel::sendNext);
    connect(&m_pause, &QTimer::timeout, this, &CModbusChannel::sendNext);
    connect(m_pDevice.get(), &QIODevice::readyRead, this, &CModbusChannel::received);
    if (auto *socket = qobject_cast<QTcpSocket *>(m_pDevice.get())) {
        // Connected ahead of Opened: slots run in the order they were connected, so m_bEverOpen is
        // already set when Opened's listeners run.
        connect(socket, &QTcpSocket::connected, this, [this, socket] {
            m_bEverOpen = true;
            // A request is one small segment, sent whole: Nagle's algorithm would only hold it back.
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        });
        connect(socket, &QTcpSocket::connected, this, &CModbusChannel::Opened);
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
            // Only a connection that never came up is refused; the end of an open one is left to
            // the disconnected handler.
            if (socket->state() != QAbstractSocket::ConnectedState && !m_bEverOpen)
                Q_EMIT OpenFailed(LinkFault::Refused, socket->errorString());
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { ended(socket->errorString()); });
    } else if (auto *port = qobject_cast<QSerialPort *>(m_pDevice.get())) {
        connect(port, &QSerialPort::errorOccurred, this, [this, port](QSerialPort::SerialPortError error) {
            if (error == QSerialPort::ResourceError)
                ended(port->errorString());
        });
    }
}

CModbusChannel::~CModbusChannel()
{
    Close();
}

// A socket tells its outcome later, but a serial port emits Opened or OpenFailed before this
// returns, so listeners must be connected beforehand.
void CModbusChannel::Open()
{
    if (auto *socket = qobject_cast<QTcpSocket *>(m_pDevice.get())) {
        // Unbuffered, a request goes to the socket at once, not through a
        // write notifier and a turn of the event loop.
        socket->connectToHost(m_settings.host, quint16(m_settings.port), QIODevice::ReadWrite | QIODevice::Unbuffered);
        return;
    }
    if (!m_pDevice->open(QIODevice::ReadWrite)) {
        Q_EMIT OpenFailed(LinkFault::Refused, m_pDevice->errorString());
        return;
    }
    m_bEverOpen = true;
    Q_EMIT Opened();
}

void CModbusChannel::Close()
{
    // Aborting a connected socket emits disconnected; the flag makes ended() ignore it, so a
    // deliberate close does not emit Lost.
    m_bClosing = true;
    m_queue.clear();
    m_bInFlight = false;
    m_answerTimer.stop();
    m_silenceTimer.stop();
    m_backOff.stop();
    m_pause.stop();
    if (auto *socket = qobject_cast<QTcpSocket *>(m_pDevice.get()))
        socket->abort();
    else
        m_pDevice->close();
    m_bClosing = false;
    m_bEverOpen = false;
}

bool CModbusChannel::IsOpen() const
{
    if (auto *socket = qobject_cast<QTcpSocket *>(m_pDevice.get()))
        return socket->state() == QAbstractSocket::ConnectedState;
    return m_pDevice->isOpen();
}

void CModbusChannel::Send(const QByteArray &pdu, Done done)
{
    m_queue.push_back({pdu, std::move(done)});
    sendNext();
}

// A reply already there is taken at once; waitForReadyRead hands a later
// one to received() itself.
void CModbusChannel::WaitBriefly(int ms)
{
    if (!m_bInFlight)
        return;
    if (const qint64 available = m_pDevice->bytesAvailable(); available > 0)
        takeAvailable(available);
    else
        m_pDevice->waitForReadyRead(ms);
}

void CModbusChannel::sendNext()
{
    // Every path to the wire comes through here, so it may be called at any time. Whatever holds
    // it back calls it again when it is over: finish, the end of a drain, or one of the two
    // timers.
    if (m_bInFlight || m_bDraining || m_backOff.isActive() || m_pause.isActive() || m_queue.empty())
        return;
    if (!IsOpen()) {
        finish({LinkFault::Lost, 0, {}, QStringLiteral("not connected")});
        return;
    }
    Pending &pending = m_queue.front();
    // Counts this send too, so with 2 retries a request that keeps failing goes out 3 times.
    ++pending.attempts;
    const auto unit = quint8(m_settings.unitId);
    // On RTU, leftovers cannot belong to the new request. On TCP the buffer may hold the first
    // part of a late frame, and dropping that would lose the frame boundaries.
    if (isRtu())
        m_received.clear();
    // Each attempt takes a new transaction number, so a late reply to an earlier attempt no longer
    // matches.
    const QByteArray frame = isRtu() ? ModbusFrames::RtuFrame(unit, pending.pdu)
                                     : ModbusFrames::TcpFrame(++m_nTransaction, unit, pending.pdu);
    const auto send = [this, &frame] {
        m_pDevice->write(frame);
        report(TrafficRecord::Direction::Request, TrafficRecord::Result::Sent, frame);
    };
    // The write runs inside the stop's lock, so no stop from another thread can fall between the
    // check and the write.
    if (m_pStop && !m_pStop->SendUnlessStopped(send)) {
        finish({LinkFault::Cancelled, 0, {}, QStringLiteral("cancelled")});
        return;
    }
    if (!m_pStop)
        send();
    m_bInFlight = true;
    m_answerTimer.start(m_settings.timeoutMs);
}

void CModbusChannel::received()
{
    takeAvailable(m_pDevice->bytesAvailable());
}

// What is there, in one read; with nothing there, reading is how an
// unbuffered socket finds that the peer closed.
void CModbusChannel::takeAvailable(qint64 available)
{
    const QByteArray bytes = available > 0 ? m_pDevice->read(available) : m_pDevice->readAll();
    // The unbuffered socket tells a close it found so only by its state.
    const bool closed = !isRtu() && !IsOpen();
    const QPointer<CModbusChannel> alive(this); // the answer's receiver may delete the channel
    if (!bytes.isEmpty())
        take(bytes);
    // Comes after the bytes are taken, so an answer that arrived along with the close still
    // reaches its request.
    if (alive && closed)
        ended(m_pDevice->errorString());
}

void CModbusChannel::take(const QByteArray &bytes)
{
    if (!isRtu()) {
        m_received.append(bytes);
        takeTcpFrames();
        return;
    }
    // Each arrival restarts the timer. During a drain the line must be quiet for a whole time-out,
    // otherwise only for the gap that ends a frame.
    m_silenceTimer.start(m_bDraining ? m_settings.timeoutMs : ModbusFrames::RtuSilenceMs(m_settings.baudRate));
    if (m_bDraining || !m_bInFlight)
        return; // late or stray: nobody's answer
    m_received.append(bytes);
    takeRtuFrame();
}

// Frames of other transactions are replies given up on: dropped.
void CModbusChannel::takeTcpFrames()
{
    using namespace ModbusFrames;
    while (m_received.size() >= kTcpHeader) {
        const int length = ModbusFrames::WordAt(m_received, 4);
        // With a bad header there is no telling where the next frame starts, so the whole buffer
        // goes.
        if (ModbusFrames::WordAt(m_received, 2) != 0 || length < 2 || length > kMaxTcpLength) {
            const QByteArray broken = std::exchange(m_received, {});
            if (m_bInFlight) {
                report(TrafficRecord::Direction::Reply, TrafficRecord::Result::Garbled, broken);
                attemptFailed(LinkFault::Garbled, QStringLiteral("a broken Modbus TCP frame"));
            }
            return;
        }
        // The length counts what follows the first 6 bytes: a one-register read reply has length 5
        // and takes 11 bytes in all.
        if (m_received.size() < 6 + length)
            return;
        const QByteArray frame = m_received.left(6 + length);
        m_received.remove(0, 6 + length);
        // Checked for each frame, since an earlier one in the same buffer may already have ended
        // the request.
        if (m_bInFlight && ModbusFrames::WordAt(frame, 0) == m_nTransaction
            && quint8(frame[6]) == quint8(m_settings.unitId))
            answered(frame.mid(kTcpHeader), frame);
    }
}

void CModbusChannel::takeRtuFrame()
{
    using namespace ModbusFrames;
    // take() lets bytes through only with a request in flight, so the queue has a front here.
    const std::optional<int> size = RtuReplySize(m_queue.front().pdu, m_received);
    if (!size || m_received.size() < *size)
        return; // more bytes, or the silence, end the frame
    const QByteArray frame = m_received.left(*size);
    m_received.clear();
    if (!CrcMatches(frame)) {
        report(TrafficRecord::Direction::Reply, TrafficRecord::Result::CrcError, frame);
        attemptFailed(LinkFault::Garbled, QStringLiteral("a CRC error"));
        return;
    }
    // A frame from another unit is dropped without ending the attempt; the answer timer keeps
    // running.
    if (quint8(frame[0]) == quint8(m_settings.unitId))
        answered(frame.mid(1, frame.size() - 1 - kCrcBytes), frame);
}

// Ends a drain, or else closes a frame whose size takeRtuFrame could not tell or that stopped
// short of it. An empty buffer means the frame was already taken by its size.
void CModbusChannel::lineSilent()
{
    if (m_bDraining) {
        m_bDraining = false;
        sendNext();
        return;
    }
    const QByteArray frame = std::exchange(m_received, {});
    if (!m_bInFlight || frame.isEmpty())
        return;
    if (!ModbusFrames::CrcMatches(frame)) {
        report(TrafficRecord::Direction::Reply, TrafficRecord::Result::CrcError, frame);
        attemptFailed(LinkFault::Garbled, QStringLiteral("a frame cut short or a CRC error"));
    } else if (quint8(frame[0]) == quint8(m_settings.unitId)) {
        answered(frame.mid(1, frame.size() - 1 - ModbusFrames::kCrcBytes), frame);
    }
}

void CModbusChannel::answered(const QByteArray &replyPdu, const QByteArray &frame)
{
    Pending &pending = m_queue.front();
    int code = 0;
    const char *detail = "";
    const ModbusFrames::Match match = ModbusFrames::MatchReply(pending.pdu, replyPdu, code, detail);
    // Indexed by the match, so the order must follow the Match enum.
    static constexpr TrafficRecord::Result kResults[] = {TrafficRecord::Result::Ok, TrafficRecord::Result::Exception,
                                                         TrafficRecord::Result::Garbled};
    report(TrafficRecord::Direction::Reply, kResults[int(match)], frame, code);
    switch (match) {
    case ModbusFrames::Match::Answer:
        m_answerTimer.stop();
        m_bInFlight = false;
        finish({LinkFault::None, 0, replyPdu, {}});
        return;
    case ModbusFrames::Match::Exception:
        m_answerTimer.stop();
        m_bInFlight = false;
        // The request stays at the front and goes again after 100, 200 and then 400 ms; a fourth
        // busy answer ends it as an exception.
        if (code == kBusyException && pending.busyRetries < kMaxBusyRetries) {
            --pending.attempts; // busy is no failed attempt: the drive answered
            m_backOff.start(kFirstBackOffMs << pending.busyRetries++);
            return;
        }
        finish({LinkFault::Exception, code, {}, QStringLiteral("exception %1").arg(code)});
        return;
    case ModbusFrames::Match::Mismatch:
        attemptFailed(LinkFault::Garbled, QString::fromLatin1(detail));
        return;
    }
}

void CModbusChannel::report(TrafficRecord::Direction direction, TrafficRecord::Result result, const QByteArray &frame,
                            int exception)
{
    if (!m_pTraffic || m_queue.empty())
        return;
    // Described from the request and not from the frame, so a time-out, which has no bytes, still
    // shows its function and address.
    const QByteArray &request = m_queue.front().pdu;
    TrafficRecord record;
    record.time = QDateTime::currentDateTimeUtc();
    record.direction = direction;
    record.unit = m_settings.unitId;
    record.function = quint8(request.at(0));
    if (record.function != kIdentificationFunction && request.size() >= 5) {
        record.address = ModbusFrames::WordAt(request, 1);
        // In a single write the second word is the value and not a count, so the count is 1.
        record.count = record.function == kWriteSingleFunction ? 1 : ModbusFrames::WordAt(request, 3);
    }
    record.result = result;
    record.exception = exception;
    record.bytes = frame;
    m_pTraffic->OnTraffic(record);
}

// On RTU whatever still comes is dropped until the line is silent for a
// whole time-out; then the request goes again while retries are left.
void CModbusChannel::attemptFailed(LinkFault fault, const QString &detail)
{
    m_answerTimer.stop();
    m_bInFlight = false;
    if (isRtu()) {
        m_bDraining = true;
        m_received.clear();
        m_silenceTimer.start(m_settings.timeoutMs);
    }
    // On RTU this call does nothing yet, because the drain holds it back until lineSilent calls
    // again; on TCP the retry goes out at once.
    if (m_queue.front().attempts <= m_settings.retries) {
        sendNext();
        return;
    }
    finish({fault, 0, {}, detail});
}

// done may close or delete the channel: the next request is sent later.
void CModbusChannel::finish(const Reply &reply)
{
    // Moved out and popped before it is called, so done may queue a new request, and the function
    // object outlives the channel if done deletes it.
    const Done done = std::move(m_queue.front().done);
    m_queue.pop_front();
    // Started even with an empty queue, so a request that done sends waits out the pause as well.
    if (m_settings.pauseMs > 0)
        m_pause.start(m_settings.pauseMs);
    else if (!m_queue.empty())
        QMetaObject::invokeMethod(this, &CModbusChannel::sendNext, Qt::QueuedConnection);
    if (done)
        done(reply);
}

void CModbusChannel::ended(const QString &error)
{
    if (m_bClosing || !m_bEverOpen)
        return;
    // Cleared first, so a close noticed both by a read and by the disconnected signal is handled
    // once.
    m_bEverOpen = false;
    m_answerTimer.stop();
    m_bInFlight = false;
    // Taken out whole, so a request that one of the callbacks sends does not join the list being
    // walked.
    std::deque<Pending> pending = std::exchange(m_queue, {});
    for (Pending &request : pending) {
        if (request.done)
            request.done({LinkFault::Lost, 0, {}, error});
    }
    Q_EMIT Lost();
}
