/*
 * Reads the plug-in's sources as plain text and judges them line by line. pluginFiles collects the
 * paths, SourceRules names the fault of a line, and the last test gathers the faults of all files
 * before it fails. The rules take their file and folder lists as data, so the first test can try
 * them on made-up lines. Nothing is preprocessed: a forbidden word counts even inside a comment.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

// The plug-in speaks to the shell through the contract only: its sources
// include the plug-in's own headers (by their path from the plug-in's
// folder, as "model/ParameterInfo.h"), the contract folders and system
// headers, show no message box of their own and read no shell option or
// shell string.
namespace {
const QStringList kContractFolders = {QStringLiteral("host"), QStringLiteral("pellux"), QStringLiteral("framework")};

// Has no constructor, so the tests fill the two lists by brace initialisation in this order.
struct SourceRules
{
    QStringList ownFiles;     // paths of the files below the plug-in's folder
    QStringList shellFolders; // the folders of src/

    // What is wrong with one line, or the empty text.
    QString fault(const QString &line) const;

private:
    QString includeFault(const QString &path, bool quoted) const;
};

// The first rule that fits decides, so the order of the checks is part of the rules.
QString SourceRules::includeFault(const QString &path, bool quoted) const
{
    // Comes before the test for quotes, so <resource.h> is refused as well.
    if (path == u"resource.h")
        return QStringLiteral("includes the shell's resource IDs");
    const qsizetype slash = path.indexOf(u'/');
    const QString folder = slash < 0 ? QString() : path.left(slash);
    // Asked before the shell's folders, because a contract folder such as "host" may also be
    // listed there and would be refused.
    if (kContractFolders.contains(folder))
        return {};
    if (shellFolders.contains(folder))
        return QStringLiteral("includes a shell folder outside the contract");
    // What is left in angle brackets counts as a system header, as <sys/types.h> does. A quoted
    // path must match an own file in full: "DriveItem.h" fails although "items/DriveItem.h"
    // exists.
    if (!quoted || ownFiles.contains(path))
        return {};
    if (slash >= 0)
        return QStringLiteral("includes a folder outside the contract");
    return QStringLiteral("includes a header that is not the plug-in's");
}

QString SourceRules::fault(const QString &line) const
{
    // Group 1 is the opening mark, which tells a quoted include from one in angle brackets; group
    // 2 is the path.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    // The word boundary before Opt::k lets PluginOpt::k pass, and the opening quote in "App\.
    // limits that part to option keys that start with App.
    static const QRegularExpression forbidden(
        QStringLiteral(R"(QMessageBox|\bLoadStringW\b|\bPrompt::|"App\.|\bOpt::k)"));
    const QRegularExpressionMatch match = include.match(line);
    if (match.hasMatch())
        return includeFault(match.captured(2), match.captured(1) == u"\"");
    if (forbidden.match(line).hasMatch())
        return QStringLiteral("uses the shell's message boxes, strings or options directly");
    return {};
}

QString pluginFolder()
{
    return TestEnvironment::sourceDir() + QStringLiteral("/plugins/velmora-core");
}

// Paths from the plug-in's folder of its sources (or of every file).
QStringList pluginFiles(const QStringList &patterns)
{
    QStringList paths;
    const QDir folder(pluginFolder());
    QDirIterator it(folder.path(), patterns, QDir::Files, QDirIterator::Subdirectories);
    // relativeFilePath gives paths with forward slashes, the form in which an include line names
    // them.
    while (it.hasNext())
        paths.append(folder.relativeFilePath(it.next()));
    return paths;
}

SourceRules rulesOfThisTree()
{
    return {pluginFiles({}),
            QDir(TestEnvironment::sourceDir() + QStringLiteral("/src")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)};
}

TEST(PluginSourcesTest, TheRulesTellContractIncludesFromShellOnes)
{
    // "host" is listed as a shell folder on purpose, to show that the contract wins. "tools" is in
    // neither list and is refused for being unknown.
    const SourceRules rules{{QStringLiteral("items/DriveItem.h")}, {QStringLiteral("host"), QStringLiteral("project")}};
    const struct
    {
        const char *line;
        bool faulty;
    } cases[] = {
        {R"(#include "items/DriveItem.h")", false},
        {R"(#include "DriveItem.h")", true},
        {R"(#include "items/Missing.h")", true},
        {R"(#include "host/IAppImpl.h")", false},
        {R"(#include "pellux/IItem.h")", false},
        {R"(#include "framework/PromptService.h")", false},
        {"#include <QString>", false},
        {"#include <sys/types.h>", false},
        {R"(#include "resource.h")", true},
        {"#include <resource.h>", true},
        {R"(#include "project/INV_Project.h")", true},
        {"#  include <project/INV_Project.h>", true},
        {R"(#include "tools/Something.h")", true},
        {R"(#include "Missing.h")", true},
        {"QMessageBox::warning(nullptr, title, text);", true},
        {"Utils::LoadStringW(IDS_APP_TITLE)", true},
        {"Prompt::messageBox(text);", true},
        {R"(options.GetOptStr(QStringLiteral("App.Language"), {}))", true},
        {"m_context.ShowMessage(text, IPromptService::Warning);", false},
        {R"(options.GetOptStr(QStringLiteral("Velmora.DrivePrefix"), {}))", false},
        {"options.Get(Opt::kLanguage)", true},
        {"options.Get(PluginOpt::kDrivePrefix)", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!rules.fault(QString::fromUtf8(c.line)).isEmpty(), c.faulty) << c.line;
}

TEST(PluginSourcesTest, ThePluginIncludesNothingOfTheShellButTheContract)
{
    const SourceRules rules = rulesOfThisTree();
    // A wrong source folder would give empty lists, and the test would then pass without having
    // checked anything. This and the check of sources below rule that out.
    ASSERT_TRUE(rules.shellFolders.contains(QStringLiteral("project")));
    const QStringList sources = pluginFiles({QStringLiteral("*.h"), QStringLiteral("*.cpp")});
    ASSERT_FALSE(sources.isEmpty());
    QStringList faults;
    for (const QString &name : sources) {
        QFile file(QDir(pluginFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString fault = rules.fault(lines.at(i));
            // Line numbers start at 1, hence i + 1.
            if (!fault.isEmpty())
                faults.append(QStringLiteral("%1:%2: %3: %4").arg(name).arg(i + 1).arg(fault, lines.at(i).trimmed()));
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
}
} // namespace
