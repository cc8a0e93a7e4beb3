#pragma once

#include <QObject>

class QSocketNotifier;

// Quits the application once standard input ends. A program that starts the
// simulator holds the other end of that pipe, so the simulator goes with it
// even when it crashes, instead of holding on to the streams they share.
class CInputLifeline final : public QObject
{
public:
    explicit CInputLifeline(QObject *parent = nullptr);

private:
    void onReadable();

    QSocketNotifier *m_pNotifier;
};
