/*
 * Builds the path of the PDF manual under the program's folder and has the prompt service open it.
 * OpenManual picks the file by the language option and, when opening fails, shows the path and
 * offers its folder instead. The path helpers work on text alone and don't check that anything
 * exists.
 */
#include "app/Manual.h"

#include "app/LanguageHelper.h"
#include "framework/AppOptionKeys.h"
#include "framework/PromptService.h"
#include "pellux/AppOptions.h"

#include "pellux/Utils.h"
#include "resource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const QString kHelpFolder = QStringLiteral("Help");
const QString kManualBase = QStringLiteral("Torvane_Manual");
const QString kKoreanSuffix = QStringLiteral("_kor");
const QString kEnglishSuffix = QStringLiteral("_Eng");
const QString kManualExtension = QStringLiteral(".pdf");

qsizetype lastSeparator(const QString &path)
{
#ifdef Q_OS_WIN
    // An absent separator gives -1, so the larger index is the last one of either kind.
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
#else
    return path.lastIndexOf(u'/');
#endif
}
} // namespace

bool GetModuleFolder(const QString &programFile, QString &folder)
{
#ifdef Q_OS_WIN
    // The folder handed back is therefore lower-case on Windows.
    const QString path = programFile.toLower();
#else
    const QString &path = programFile;
#endif
    const qsizetype separator = lastSeparator(path);
    // Rejects -1 (no separator) and 0 (a file directly under the root), leaving folder untouched.
    // "/opt/app/run" has its last separator at 8 and yields "/opt/app".
    if (separator <= 0)
        return false;
    folder = path.left(separator);
    return true;
}

bool GetModuleFolder(QString &folder)
{
    return GetModuleFolder(QCoreApplication::applicationFilePath(), folder);
}

QString GetModuleFolderIfEmpty(const QString &folder)
{
    if (!folder.isEmpty())
        return folder;
    QString programFolder;
    return GetModuleFolder(programFolder) ? programFolder : QString();
}

bool ShellOpenDocument(const QString &path)
{
    return Prompt::service().openDocument(path);
}

QString ManualPath(const QString &programFolder, const QString &language)
{
    const QString &suffix = CLanguageHelper::IsKorean(language) ? kKoreanSuffix : kEnglishSuffix;
    return programFolder + u'/' + kHelpFolder + u'/' + kManualBase + suffix + kManualExtension;
}

void OpenManual()
{
    const QString language = CAppOptions::GetInstance().Get(Opt::kLanguage);
    const QString manual = ManualPath(GetModuleFolderIfEmpty(QString()), language);
    if (ShellOpenDocument(manual))
        return;
    // Nothing here shows PDF files: the user learns where the manual is.
    const QString text = Utils::LoadStringW(IDS_MANUAL_NO_VIEWER).arg(QDir::toNativeSeparators(manual));
    // Yes opens the folder that holds the manual, not the file again.
    if (Prompt::messageBox(text, IPromptService::YesNo, IPromptService::Information) == IPromptService::IdYes)
        ShellOpenDocument(QFileInfo(manual).absolutePath());
}
