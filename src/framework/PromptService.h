#pragma once

#include <QString>

// Every message box, question, file dialog and folder picker goes through this
// service, so model code never shows a widget and tests can script the answers.
class IPromptService
{
public:
    // Button sets and answers keep the framework's numbers.
    enum Buttons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
    enum Icon { NoIcon = 0, Critical = 0x10, Question = 0x20, Warning = 0x30, Information = 0x40 };
    enum Answer { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };

    virtual ~IPromptService() = default;

    // An empty caption means the application title.
    virtual int messageBox(const QString &text, const QString &caption, Buttons buttons, Icon icon) = 0;
    // File dialogs give the chosen path, or the empty text when cancelled.
    virtual QString openFileName(const QString &caption, const QString &initialPath, const QString &filter) = 0;
    // Filters are "text|pattern|text|pattern"; the save dialog adds the
    // default suffix to a name without one and asks before overwriting.
    virtual QString saveFileName(const QString &caption, const QString &initialPath, const QString &filter,
                                 const QString &defaultSuffix) = 0;
    virtual QString folderName(const QString &caption, const QString &initialFolder) = 0;
    // Opens a document (a local path) or an address with the desktop's
    // associated program; false when nothing could be opened.
    virtual bool openDocument(const QString &pathOrAddress) = 0;
};

namespace Prompt {

// The installed service; a scripted one that answers No and cancel until the
// application installs its own.
IPromptService &service();
// Installs a service (not owned); null restores the default.
void install(IPromptService *service);

// The framework's message box with the application title as caption.
int messageBox(const QString &text, IPromptService::Buttons buttons = IPromptService::Ok,
               IPromptService::Icon icon = IPromptService::NoIcon);

} // namespace Prompt
