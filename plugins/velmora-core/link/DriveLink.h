#pragma once

#include "link/ConnectionSettings.h"
#include "link/LinkFault.h"
#include "link/LinkTraffic.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CLinkStop;
class CModbusChannel;
class QEventLoop;

// A Modbus connection to one drive. Every wait runs a local event loop, so
// the window keeps painting and a Cancel call (from a key press, say) ends
// the wait at once.
class CDriveLink
{
public:
    using Fault = LinkFault;

    explicit CDriveLink(const ConnectionSettings &settings);
    ~CDriveLink();

    CDriveLink(const CDriveLink &) = delete;
    CDriveLink &operator=(const CDriveLink &) = delete;

    bool Open();
    void Close();
    bool IsOpen() const;

    std::optional<QList<quint16>> ReadHolding(int first, int count);
    std::optional<QList<quint16>> ReadInput(int first, int count);
    // The basic identification objects (FC43/14): vendor, product code and
    // revision by their ids.
    std::optional<QList<QPair<int, QByteArray>>> ReadIdentification();
    // One identification object by its id (FC43/14, individual access).
    std::optional<QByteArray> ReadIdentificationObject(int id);
    // One register goes with FC06, more with one FC16 request.
    bool WriteHolding(int first, const QList<quint16> &words);
    // Without waiting: done hears the registers, or nothing when the read
    // failed; it is not called when the link goes first. False when the
    // request could not be sent.
    bool ReadInputLater(int first, int count, std::function<void(std::optional<QList<quint16>>)> done);
    // Hears every frame sent and received (not owned; it outlives the link); null for none.
    void SetTrafficObserver(ILinkTrafficObserver *observer);
    // Shared with other threads' links; once it is stopped nothing more is
    // sent and every request ends cancelled (not owned; null for none).
    void SetStop(CLinkStop *stop);
    // The pause a drive's model asks for between requests; the link keeps
    // the longer of it and the settings' pause.
    void SetModelPause(int ms);
    // Called when the connection is lost, not when Close ends it.
    void SetLostHandler(std::function<void()> lost) { m_lost = std::move(lost); }
    // A wait is running (the link answers only one caller at a time).
    bool IsWaiting() const { return !m_pWait.isNull(); }
    // Ends the current wait; the request in flight is given up.
    void Cancel();

    Fault GetFault() const { return m_fault; }
    // The drive's exception code, with Fault::Exception.
    int GetException() const { return m_nException; }
    // The detail of the last fault, for the log.
    QString GetError() const { return m_strError; }

private:
    std::optional<QByteArray> request(const QByteArray &pdu);
    std::optional<QList<quint16>> read(quint8 function, int first, int count);
    bool fail(Fault fault, const QString &error);

    ConnectionSettings m_settings;
    std::unique_ptr<CModbusChannel> m_pChannel;
    QPointer<QEventLoop> m_pWait; // the loop of the wait in progress
    Fault m_fault = Fault::None;
    int m_nException = 0;
    QString m_strError;
    std::function<void()> m_lost;
};
