#pragma once

#include "framework/PromptService.h"

class QWidget;

// The prompt service of the running program: QMessageBox and QFileDialog.
class CQtPromptService : public IPromptService
{
public:
    // Dialogs are parented to the active window, else to the given fallback.
    explicit CQtPromptService(QWidget *fallbackParent = nullptr) : m_fallbackParent(fallbackParent) {}

    int messageBox(const QString &text, const QString &caption, Buttons buttons, Icon icon) override;
    QString openFileName(const QString &caption, const QString &initialPath, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &initialPath, const QString &filter,
                         const QString &defaultSuffix) override;
    QString folderName(const QString &caption, const QString &initialFolder) override;
    bool openDocument(const QString &pathOrAddress) override;

private:
    // False when the desktop knows no program for the file's type.
    static bool hasProgramFor(const QString &path);
    QWidget *parent() const;

    QWidget *m_fallbackParent;
};
