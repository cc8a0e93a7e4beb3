/*
 * Stands in for the user: each call is first noted in m_shown and then answered without a window.
 * Message boxes take the next queued answer, the three path dialogs share one queue through
 * nextPath(), and openDocument() answers from a flag. Replies must be queued before the code that
 * asks runs, in the order it will ask; afterwards the record tells what was asked.
 */
#include "framework/ScriptedPromptService.h"

#include <QStringList>

namespace {
// The answer for an empty queue is a button the box has: YesNoCancel gives IdNo, not IdCancel. The
// last return covers a value that none of the cases names.
int defaultAnswer(IPromptService::Buttons buttons)
{
    switch (buttons) {
    case IPromptService::Ok:
        return IPromptService::IdOk;
    case IPromptService::OkCancel:
    case IPromptService::RetryCancel:
        return IPromptService::IdCancel;
    case IPromptService::AbortRetryIgnore:
        return IPromptService::IdAbort;
    case IPromptService::YesNo:
    case IPromptService::YesNoCancel:
        return IPromptService::IdNo;
    }
    return IPromptService::IdCancel;
}
} // namespace

int CScriptedPromptService::messageBox(const QString &text, const QString &caption, Buttons buttons, Icon icon)
{
    m_shown.append({MessageBox, text, caption, buttons, icon});
    return m_answers.isEmpty() ? defaultAnswer(buttons) : m_answers.dequeue();
}

QString CScriptedPromptService::openFileName(const QString &caption, const QString &initialPath, const QString &)
{
    m_shown.append({OpenFile, caption, initialPath});
    return nextPath();
}

QString CScriptedPromptService::saveFileName(const QString &caption, const QString &initialPath, const QString &,
                                             const QString &)
{
    m_shown.append({SaveFile, caption, initialPath});
    return nextPath();
}

QString CScriptedPromptService::folderName(const QString &caption, const QString &initialFolder)
{
    m_shown.append({Folder, caption, initialFolder});
    return nextPath();
}

bool CScriptedPromptService::openDocument(const QString &pathOrAddress)
{
    m_shown.append({Document, pathOrAddress, QString()});
    return !m_bRefuseDocuments;
}

QStringList CScriptedPromptService::textsOf(Kind kind) const
{
    QStringList texts;
    for (const Shown &s : m_shown) {
        if (s.kind == kind)
            texts.append(s.text);
    }
    return texts;
}

QStringList CScriptedPromptService::messageTexts() const
{
    return textsOf(MessageBox);
}

QStringList CScriptedPromptService::openedDocuments() const
{
    return textsOf(Document);
}

// Drops the queued replies along with the record; m_bRefuseDocuments keeps its setting.
void CScriptedPromptService::clear()
{
    m_answers.clear();
    m_paths.clear();
    m_shown.clear();
}

QString CScriptedPromptService::nextPath()
{
    return m_paths.isEmpty() ? QString() : m_paths.dequeue();
}
