/*
 * Shows the program's prompts as Qt dialogs and translates in both directions: the framework's
 * button, icon and filter forms go into Qt's, and the button pressed comes back as the framework's
 * answer number. Each dialog runs modally, so the caller waits until the user has answered.
 * Documents and addresses go to the desktop's opener instead, local files only after a check that
 * some program takes their type.
 */
#include "framework/QtPromptService.h"

#include "framework/StringTable.h"
#include "resource.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace {
// Milliseconds; the calling thread is blocked while it waits for the query.
constexpr int kMimeQueryMs = 3000;

QMessageBox::StandardButtons standardButtons(IPromptService::Buttons buttons)
{
    switch (buttons) {
    case IPromptService::Ok:
        return QMessageBox::Ok;
    case IPromptService::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case IPromptService::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case IPromptService::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case IPromptService::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case IPromptService::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(IPromptService::Icon icon)
{
    switch (icon) {
    case IPromptService::Critical:
        return QMessageBox::Critical;
    case IPromptService::Question:
        return QMessageBox::Question;
    case IPromptService::Warning:
        return QMessageBox::Warning;
    case IPromptService::Information:
        return QMessageBox::Information;
    case IPromptService::NoIcon:
        break;
    }
    return QMessageBox::NoIcon;
}

// "Text (*.x)|*.x|All (*)|*" becomes "Text (*.x);;All (*)".
QString qtFilter(const QString &filter)
{
    // Descriptions sit at even indexes, patterns at odd ones: the example gives four parts, of
    // which 0 and 2 are kept. Qt takes the pattern from the parentheses, so each description must
    // contain it. Empty parts are dropped, which lets a trailing '|' do no harm, but an empty text
    // inside a pair would shift all that follow.
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList descriptions;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        descriptions.append(parts[i]);
    return descriptions.join(QStringLiteral(";;"));
}

int answerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return IPromptService::IdOk;
    case QMessageBox::Abort:
        return IPromptService::IdAbort;
    case QMessageBox::Retry:
        return IPromptService::IdRetry;
    case QMessageBox::Ignore:
        return IPromptService::IdIgnore;
    case QMessageBox::Yes:
        return IPromptService::IdYes;
    case QMessageBox::No:
        return IPromptService::IdNo;
    // Cancel itself lands here, and so does any result without a number of its own.
    default:
        return IPromptService::IdCancel;
    }
}
} // namespace

int CQtPromptService::messageBox(const QString &text, const QString &caption, Buttons buttons, Icon icon)
{
    const QString title = caption.isEmpty() ? Utils::LoadStringW(IDS_APP_TITLE) : caption;
    QMessageBox box(messageIcon(icon), title, text, standardButtons(buttons), parent());
    return answerOf(box.exec());
}

QString CQtPromptService::openFileName(const QString &caption, const QString &initialPath, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent(), caption, initialPath, qtFilter(filter));
}

QString CQtPromptService::saveFileName(const QString &caption, const QString &initialPath, const QString &filter,
                                       const QString &defaultSuffix)
{
    QFileDialog dialog(parent(), caption, initialPath, qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix may come with or without its dot: ".x" and "x" both give "x".
    dialog.setDefaultSuffix(defaultSuffix.startsWith(u'.') ? defaultSuffix.mid(1) : defaultSuffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString CQtPromptService::folderName(const QString &caption, const QString &initialFolder)
{
    return QFileDialog::getExistingDirectory(parent(), caption, initialFolder);
}

bool CQtPromptService::openDocument(const QString &pathOrAddress)
{
    // An absolute path is a file even when it would parse as an address.
    const QUrl url = QDir::isAbsolutePath(pathOrAddress) ? QUrl::fromLocalFile(pathOrAddress)
                                                         : QUrl(pathOrAddress, QUrl::StrictMode);
    // An address with the file scheme counts as a local file too and gets the same check; other
    // addresses go straight to the opener.
    if (url.isLocalFile() && !hasProgramFor(url.toLocalFile()))
        return false;
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool CQtPromptService::hasProgramFor(const QString &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop's opener starts and then fails on its own when no program
    // takes the file's type; its database is asked first. Without the tool
    // nothing can be said, and the opener is left to try.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.inherits(QStringLiteral("inode/directory")))
        return true;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type.name()});
    // True here means "not known": the tool could not be started, crashed or ran out of time. The
    // exit code is not looked at, so a normal end with an error is judged by its output below.
    if (!query.waitForFinished(kMimeQueryMs) || query.exitStatus() != QProcess::NormalExit)
        return true;
    // The tool prints the name of the default program's desktop entry, and nothing when the type
    // has none.
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

QWidget *CQtPromptService::parent() const
{
    // Null while no window of the program has the focus; if the fallback is null as well, the
    // dialog opens without a parent.
    QWidget *active = QApplication::activeWindow();
    return active ? active : m_fallbackParent;
}
