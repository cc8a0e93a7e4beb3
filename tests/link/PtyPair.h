#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Two pseudo-terminals joined by socat, standing in for a serial line: what
// is written to one end is read at the other. The ends are links in a
// temporary folder of their own.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();

    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool IsReady() const { return m_bReady; }
    QString First() const { return m_folder.filePath(QStringLiteral("first")); }
    QString Second() const { return m_folder.filePath(QStringLiteral("second")); }

private:
    QTemporaryDir m_folder;
    QProcess m_socat;
    bool m_bReady = false;
};
