#include "app/VelmoraMainApp.h"
#include "framework/QtPromptService.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    CQtPromptService prompts;
    Prompt::install(&prompts);

    CVelmoraMainApp theApp(QCoreApplication::applicationDirPath());
    if (!theApp.InitInstance()) {
        theApp.ExitInstance();
        return 1;
    }
    const int code = QApplication::exec();
    const int exitCode = theApp.ExitInstance();
    return code != 0 ? code : exitCode;
}
