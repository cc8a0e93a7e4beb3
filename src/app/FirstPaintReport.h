#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>

// For measuring start-up from outside: with the environment variable
// TORVANE_REPORT_FIRST_PAINT set, the program writes "painted" on its standard
// output once the watched window has drawn itself the first time, and quits.
// Header-only, so that a bare reference program reports the same way.
class FirstPaintReport : public QObject
{
public:
    static constexpr const char *kVariable = "TORVANE_REPORT_FIRST_PAINT";

    // Does nothing unless the variable is set; the window owns the watcher.
    static void watchIfAsked(QWidget &window)
    {
        if (qEnvironmentVariableIsSet(kVariable))
            window.installEventFilter(new FirstPaintReport(&window));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: runs after the whole window was painted and flushed.
            QMetaObject::invokeMethod(this, &FirstPaintReport::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    explicit FirstPaintReport(QObject *parent) : QObject(parent) {}

    static void report()
    {
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    }
};
