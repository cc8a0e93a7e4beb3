/*
 * Sets up Qt and the prompt service, then runs the application object from start-up to exit.
 */
#include "app/VelmoraMainApp.h"
#include "framework/QtPromptService.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The installed desktop entry and icon (packaging/linux/) name the windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("torvane"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("torvane")));
    CQtPromptService prompts;
    // Installed before start-up, which may already have to report a missing bundle.
    Prompt::install(&prompts);

    CVelmoraMainApp theApp(QCoreApplication::applicationDirPath());
    if (!theApp.InitInstance()) {
        theApp.ExitInstance();
        return 1;
    }
    const int code = QApplication::exec();
    const int exitCode = theApp.ExitInstance();
    // A failure code of the event loop wins over the exit code.
    return code != 0 ? code : exitCode;
}
