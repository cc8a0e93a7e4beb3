#pragma once

#include "framework/PromptService.h"

#include <QList>
#include <QQueue>
#include <QString>

// A prompt service that records what was shown and answers from queues.
// When a queue is empty it answers No (or Cancel, or OK for a plain OK box)
// and cancels every file dialog.
class CScriptedPromptService : public IPromptService
{
public:
    enum Kind { MessageBox, OpenFile, SaveFile, Folder, Document };

    struct Shown
    {
        Kind kind;
        QString text;    // message text or dialog caption
        QString caption; // message caption, or initial path of a dialog
        int buttons = 0;
        int icon = 0;
    };

    int messageBox(const QString &text, const QString &caption, Buttons buttons, Icon icon) override;
    QString openFileName(const QString &caption, const QString &initialPath, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &initialPath, const QString &filter,
                         const QString &defaultSuffix) override;
    QString folderName(const QString &caption, const QString &initialFolder) override;
    // Records the document and opens nothing; says it was opened unless
    // told to refuse, as a desktop without a program for it does.
    bool openDocument(const QString &pathOrAddress) override;
    void refuseDocuments(bool refuse) { m_bRefuseDocuments = refuse; }

    void queueAnswer(int answer) { m_answers.enqueue(answer); }
    void queuePath(const QString &path) { m_paths.enqueue(path); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList messageTexts() const;
    QStringList openedDocuments() const;
    void clear();

private:
    QString nextPath();
    QStringList textsOf(Kind kind) const;

    QQueue<int> m_answers;
    QQueue<QString> m_paths;
    QList<Shown> m_shown;
    bool m_bRefuseDocuments = false;
};
