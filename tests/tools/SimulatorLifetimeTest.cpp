#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

namespace {
constexpr int kStartMs = 20000;
constexpr int kGoneMs = 10000;

bool listens(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(1000);
}

// A test that crashes must not leave its simulator behind: that would keep
// the test's output open and the test runner waiting for it.
TEST(SimulatorLifetimeTest, TheSimulatorEndsWhenTheProcessThatStartedItIsKilled)
{
    QProcess parent;
    parent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    parent.start(TestEnvironment::testsDir() + QStringLiteral("/torvane_simulator_parent"));
    ASSERT_TRUE(parent.waitForReadyRead(kStartMs)) << qPrintable(parent.errorString());
    const quint16 port = quint16(parent.readLine().trimmed().toUInt());
    ASSERT_NE(port, 0);
    ASSERT_TRUE(listens(port));

    parent.kill(); // as a crash ends it: no destructor runs
    ASSERT_TRUE(parent.waitForFinished(kGoneMs));

    const QDeadlineTimer deadline(kGoneMs);
    while (listens(port) && !deadline.hasExpired())
        QThread::msleep(50);
    EXPECT_FALSE(listens(port)) << "the simulator still listens on port " << port;
}
} // namespace
