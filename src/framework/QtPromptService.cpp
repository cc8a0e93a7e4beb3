#include "framework/QtPromptService.h"

#include "pellux/Utils.h"
#include "resource.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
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
    return QFileDialog::getOpenFileName(parent(), caption, initialPath, filter);
}

QString CQtPromptService::saveFileName(const QString &caption, const QString &initialPath, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent(), caption, initialPath, filter);
}

QString CQtPromptService::folderName(const QString &caption, const QString &initialFolder)
{
    return QFileDialog::getExistingDirectory(parent(), caption, initialFolder);
}

QWidget *CQtPromptService::parent() const
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : m_fallbackParent;
}
