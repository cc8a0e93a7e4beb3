// The reference of the start-up benchmark: a bare Qt main window with a menu
// bar, a status bar and one docked pane, reporting its first paint the way
// the program does.

#include "app/FirstPaintReport.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTreeWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    for (const QString &title : {QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View")}) {
        QMenu *menu = window.menuBar()->addMenu(title);
        menu->addAction(QStringLiteral("First"));
        menu->addAction(QStringLiteral("Second"));
    }
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    auto *pane = new QDockWidget(QStringLiteral("Explorer"), &window);
    pane->setWidget(new QTreeWidget(pane));
    window.addDockWidget(Qt::LeftDockWidgetArea, pane);
    window.resize(1280, 820);
    FirstPaintReport::watchIfAsked(window);
    window.show();
    return QApplication::exec();
}
