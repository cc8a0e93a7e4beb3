#pragma once

#include <QList>
#include <QProcess>
#include <QStringList>

class QRegularExpression;

// A program that serves Modbus and says so on its first line of output,
// "listening on <address> port <port>" or "serving on <device>": started by
// the constructor, which waits for that line, and killed by the destructor.
class ServingProcess
{
public:
    ServingProcess(const QString &program, const QStringList &arguments);
    ~ServingProcess();

    ServingProcess(const ServingProcess &) = delete;
    ServingProcess &operator=(const ServingProcess &) = delete;

    bool Serving() const { return m_bServing; }
    // The TCP port; 0 on a serial line or when the program did not start.
    quint16 Port() const { return m_nPort; }
    // Every TCP port it serves on, the first one first.
    const QList<quint16> &Ports() const { return m_ports; }
    // The lines printed after the first one so far.
    QStringList Lines();

private:
    void takeMorePorts(const QRegularExpression &serving);

    QProcess m_process;
    bool m_bServing = false;
    quint16 m_nPort = 0;
    QList<quint16> m_ports;
    QStringList m_lines;
};
