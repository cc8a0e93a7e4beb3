/*
 * Checks the report commands of the command-line tool (textconv, export, tree and diff) against
 * project files with known values. Most tests build a small plant through the fixture's write(),
 * hand the saved path to the tool, and compare its exit code and output with what was stored; the
 * last one uses a stored project and stored output instead. The link between the two sides is the
 * file on disk, so a project must be saved before a command runs on it. Text output is checked
 * line by line, CSV through a small parser, JSON through Qt, and PDF and git through external
 * programs.
 */
#include "framework/ScriptedPromptService.h"
#include "host/ApplicationManager.h"
#include "host/IDriveData.h"
#include "pellux/IItem.h"
#include "project/INV_Project.h"
#include "support/CliRunner.h"
#include "support/LoadedPlugin.h"
#include "support/PromptFixture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kAcceleration = QStringLiteral("Acceleration/Deceleration");

// Projects of two drives written with the real plug-in in this process.
class ReportCommandsTest : public PromptFixture
{
protected:
    void SetUp() override
    {
        PromptFixture::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on to create
        // drives without the plug-in.
        ASSERT_NE(LoadedPlugin::manager().GetDriveFactory(), nullptr) << "the core plug-in did not load";
    }

    // Pump (K240) and fan (K280); the pump's acceleration time as given.
    QString write(const QString &file, int pumpAcceleration, const QString &fan = QStringLiteral("Fan"))
    {
        const QString path = m_folder.filePath(file);
        CINV_Project project(LoadedPlugin::projectLinks());
        // EXPECT is used because ASSERT needs a function that returns void, and this one returns
        // the path.
        EXPECT_EQ(project.Create({QStringLiteral("Plant"), path, QStringLiteral("Pump"), QStringLiteral("K240"),
                                  QStringLiteral("1.6")}),
                  1);
        // The fan is added after the pump that Create() made, so the pump stays the first child;
        // the lines below and the JSON test, which reads drives[0] as the pump, rely on that
        // order.
        project.GetProjectItem()->AddChild(
            project.GetItemCreator()->CreateDrive(fan, QStringLiteral("K280"), QStringLiteral("2.0")));
        // The integer counts tenths of a second: 125 is reported as 12.5 and 50 as 5.0. As 5.0 is
        // also the pump's default, writing 50 gives a project without changed values.
        project.GetProjectItem()
            ->GetChildren()
            .first()
            ->GetDriveData()
            ->GetPropertyGroup(kAcceleration)
            ->SetInt(QStringLiteral("P2.00"), pumpAcceleration);
        EXPECT_EQ(project.Save(), 1);
        return path;
    }

    // Opens the file and saves it again unchanged.
    void resave(const QString &path)
    {
        CINV_Project project(LoadedPlugin::projectLinks());
        // ASSERT leaves only this helper, not the test that called it; the caller still goes on to
        // its own comparison.
        ASSERT_EQ(project.Open(path, 0), 1);
        // No value was edited, so the project is marked as modified by hand before it is saved.
        project.GetProjectItem()->MarkModified();
        ASSERT_EQ(project.Save(), 1);
        project.Close();
    }

    // For commands that must succeed. A test that expects another exit code calls runCli directly,
    // as for a diff that finds differences and returns 1.
    CliResult run(const QStringList &args)
    {
        const CliResult result = runCli(args);
        EXPECT_EQ(result.exitCode, 0) << qPrintable(args.join(u' ')) << ": " << qPrintable(result.errText());
        return result;
    }
};

// RFC 4180 records: quoted fields may hold commas, quotes and line breaks.
QList<QStringList> parseCsv(const QString &text)
{
    // Walks the text once with three pieces of state: the field being read, the record it belongs
    // to, and whether the position is inside quotes. A record is stored only at its line break, so
    // text after the last line break is dropped and empty text gives no records.
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote must be tested before a single one, or it would end the field. In
            // "a""b" the second quote sees the third, adds one quote and skips ahead, which gives
            // a"b.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record.append(std::exchange(field, QString()));
        } else if (c == u'\n') {
            // The last field has no comma after it, so the line break has to add it before the
            // record is stored; both are left empty for the next line.
            record.append(std::exchange(field, QString()));
            records.append(std::exchange(record, QStringList()));
        } else if (c != u'\r') {
            // A carriage return outside quotes is skipped, so CRLF and LF line ends parse alike;
            // inside quotes it is kept as part of the field.
            field += c;
        }
    }
    return records;
}

TEST_F(ReportCommandsTest, TextconvListsEveryValueSortedAndStaysTheSameAfterSaveAndReopen)
{
    const QString path = write(QStringLiteral("plant.vmproj"), 125);
    const QString before = run({QStringLiteral("textconv"), path}).outText();
    QStringList lines = before.split(u'\n', Qt::SkipEmptyParts);
    // Without a minimum, empty output would pass both the order check and the loop below.
    ASSERT_GT(lines.size(), 10);
    // QString compares by UTF-16 code units, so the expected order does not depend on the locale.
    QStringList sorted = lines;
    sorted.sort();
    EXPECT_EQ(lines, sorted);
    // 125 comes out as 12.5 for the pump, while the fan shows 20.0, which write() never sets.
    EXPECT_TRUE(
        lines.contains(QStringLiteral("Plant\tPump\tAcceleration/Deceleration\tP2.00\tAcceleration time\t12.5\ts")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("Plant\tFan\tAcceleration/Deceleration\tP2.00\tAcceleration time\t20.0\ts")));
    // Six tabs separate seven columns: project, drive, group, code, name, value and unit.
    for (const QString &line : lines)
        EXPECT_EQ(line.count(u'\t'), 6) << qPrintable(line);

    resave(path);
    EXPECT_EQ(run({QStringLiteral("textconv"), path}).outText(), before);
}

TEST_F(ReportCommandsTest, TextconvKeepsOneValuePerLineWhateverTheNamesHold)
{
    // No check lets such a name in any more, but a file may still hold one.
    const QString path = write(QStringLiteral("tabbed.vmproj"), 30);
    {
        // The inner block ends the project object's life before the command opens the same file.
        CINV_Project project(LoadedPlugin::projectLinks());
        ASSERT_EQ(project.Open(path, 0), 1);
        // Printed as it is, this tab would make seven tabs in a line instead of six; the output is
        // expected to show a blank in its place.
        project.GetProjectItem()->SetName(QStringLiteral("North\tPlant"));
        project.GetProjectItem()->MarkModified();
        ASSERT_EQ(project.Save(), 1);
        project.Close();
    }
    const QStringList lines = run({QStringLiteral("textconv"), path}).outText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString &line : lines) {
        EXPECT_EQ(line.count(u'\t'), 6) << qPrintable(line);
        EXPECT_TRUE(line.startsWith(QStringLiteral("North Plant\t"))) << qPrintable(line);
    }
}

TEST_F(ReportCommandsTest, GitDiffThroughTextconvShowsTheOneChangedValue)
{
    const QString repository = m_folder.filePath(QStringLiteral("repo"));
    ASSERT_TRUE(QDir().mkpath(repository));
    // Runs git in the repository and returns its standard output. The -c settings must come before
    // the sub-command, and they give commit an identity without any configuration file.
    const auto git = [&](const QStringList &args) {
        QProcess process;
        process.setWorkingDirectory(repository);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Leaving out the system configuration and pointing HOME at the temporary folder keeps the
        // machine's own git settings from changing the result.
        environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
        environment.insert(QStringLiteral("HOME"), m_folder.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("git"),
                      QStringList{QStringLiteral("-c"), QStringLiteral("user.name=Test"), QStringLiteral("-c"),
                                  QStringLiteral("user.email=test@example.invalid")}
                          + args);
        EXPECT_TRUE(process.waitForFinished(-1));
        EXPECT_EQ(process.exitCode(), 0) << qPrintable(args.join(u' ')) << process.readAllStandardError().constData();
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    git({QStringLiteral("init"), QStringLiteral("-q")});
    QFile attributes(repository + QStringLiteral("/.gitattributes"));
    ASSERT_TRUE(attributes.open(QIODevice::WriteOnly));
    // The name after diff= has to match the middle part of the diff.torvane.textconv key set
    // below, or git would not use the command for these files.
    attributes.write("*.vmproj diff=torvane\n");
    attributes.close();
    // Git adds the path of the file to be converted to the end of this command, which fits the
    // tool's "textconv FILE" form.
    git({QStringLiteral("config"), QStringLiteral("diff.torvane.textconv"),
         cliProgram() + QStringLiteral(" textconv")});
    write(QStringLiteral("repo/plant.vmproj"), 50);
    git({QStringLiteral("add"), QStringLiteral(".")});
    git({QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("first")});
    // Replaces the committed file in the working tree without staging it, so a plain git diff
    // compares 5.0 with 12.5.
    write(QStringLiteral("repo/plant.vmproj"), 125);

    const QStringList diff = git({QStringLiteral("diff"), QStringLiteral("--no-color")}).split(u'\n');
    QStringList changed;
    for (const QString &line : diff) {
        // Keeps removed and added lines but drops the --- and +++ file headers, which begin with
        // the same signs. A value line has a single sign followed by the project name, as in
        // "-Plant".
        if ((line.startsWith(u'-') || line.startsWith(u'+')) && !line.startsWith(QStringLiteral("---"))
            && !line.startsWith(QStringLiteral("+++")))
            changed.append(line);
    }
    const QString line = QStringLiteral("Plant\tPump\tAcceleration/Deceleration\tP2.00\tAcceleration time\t%1\ts");
    EXPECT_EQ(changed, QStringList({u'-' + line.arg(QStringLiteral("5.0")), u'+' + line.arg(QStringLiteral("12.5"))}))
        << qPrintable(diff.join(u'\n'));
}

TEST_F(ReportCommandsTest, CsvParsesBackWithOneRowPerValueAndTheChangedMark)
{
    // The name tests two things at once: the comma forces quoting, and the leading equals sign
    // looks like a formula.
    const QString path = write(QStringLiteral("plant.vmproj"), 125, QStringLiteral("=Fan, north"));
    const QList<QStringList> all = parseCsv(
        run({QStringLiteral("export"), path, QStringLiteral("--format"), QStringLiteral("csv")}).outText());
    // Textconv prints one line per value, so its line breaks count the values; the CSV has one
    // record more for its header.
    const int lineCount = int(run({QStringLiteral("textconv"), path}).outText().count(u'\n'));
    ASSERT_EQ(all.size(), lineCount + 1);
    const QStringList &header = all.first();
    EXPECT_EQ(header.join(u','), QStringLiteral("project,drive,model,version,group,code,name,value,unit,default,"
                                                "minimum,maximum,changed,value text,default text"));
    for (const QStringList &record : all)
        EXPECT_EQ(record.size(), header.size());
    // A drive name that a spreadsheet would take for a formula stays text.
    QStringList drives;
    for (const QStringList &record : all.mid(1)) {
        if (!drives.contains(record.at(1)))
            drives.append(record.at(1));
    }
    // Sorting makes the check independent of row order; the apostrophe comes before the letter P.
    drives.sort();
    EXPECT_EQ(drives, QStringList({QStringLiteral("'=Fan, north"), QStringLiteral("Pump")}));

    const QList<QStringList> changed = parseCsv(run({QStringLiteral("export"), path, QStringLiteral("--format"),
                                                     QStringLiteral("csv"), QStringLiteral("--changed")})
                                                    .outText());
    // The header and the pump's acceleration time, the one value that differs from its default.
    ASSERT_EQ(changed.size(), 2);
    // Picks column 1 (drive), 5 to 7 (code, name, value), 9 (default) and 12 to 14 (changed, value
    // text, default text), counted from 0 as in the header above.
    EXPECT_EQ(changed[1].mid(1, 1) + changed[1].mid(5, 3) + changed[1].mid(9, 1) + changed[1].mid(12),
              QStringList({QStringLiteral("Pump"), QStringLiteral("P2.00"), QStringLiteral("Acceleration time"),
                           QStringLiteral("12.5"), QStringLiteral("5.0"), QStringLiteral("1"), QStringLiteral("12.5"),
                           QStringLiteral("5.0")}));
}

TEST_F(ReportCommandsTest, MarkdownTablesHaveTheColumnsOfTheirHeading)
{
    const QString path = write(QStringLiteral("plant.vmproj"), 125);
    const QString markdown = run({QStringLiteral("export"), path, QStringLiteral("--format"), QStringLiteral("md"),
                                  QStringLiteral("--drive"), QStringLiteral("Fan")})
                                 .outText();
    EXPECT_TRUE(markdown.contains(QStringLiteral("\n## Fan (K280 2.0)\n")));
    EXPECT_FALSE(markdown.contains(QStringLiteral("Pump")));
    int rows = 0;
    for (const QString &line : markdown.split(u'\n')) {
        if (!line.startsWith(u'|'))
            continue;
        ++rows;
        // Eight columns have seven inner separators; the bars at both ends of a row lack a blank
        // on one side and are not counted.
        EXPECT_EQ(line.count(QStringLiteral(" | ")), 7) << qPrintable(line);
    }
    EXPECT_GT(rows, 10);
    EXPECT_TRUE(
        markdown.contains(QStringLiteral("| Group | Code | Name | Value | Unit | Default | Range | Changed |")));
}

TEST_F(ReportCommandsTest, JsonOfExportTreeAndDiffParses)
{
    const QString a = write(QStringLiteral("a.vmproj"), 50);
    const QString b = write(QStringLiteral("b.vmproj"), 125);
    QJsonParseError error{};
    const QByteArray exported =
        run({QStringLiteral("export"), b, QStringLiteral("--json"), QStringLiteral("--changed")}).out;
    const QJsonObject report = QJsonDocument::fromJson(exported, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(report[QStringLiteral("project")].toString(), QStringLiteral("Plant"));
    const QJsonArray drives = report[QStringLiteral("drives")].toArray();
    // With --changed a drive without changed values is still listed, but its list of values is
    // empty, as the fan shows below.
    ASSERT_EQ(drives.size(), 2);
    const QJsonArray pumpValues = drives[0].toObject()[QStringLiteral("values")].toArray();
    ASSERT_EQ(pumpValues.size(), 1);
    EXPECT_EQ(pumpValues[0].toObject()[QStringLiteral("value")].toString(), QStringLiteral("12.5"));
    EXPECT_TRUE(drives[1].toObject()[QStringLiteral("values")].toArray().isEmpty());

    const QJsonObject tree =
        QJsonDocument::fromJson(run({QStringLiteral("tree"), a, QStringLiteral("--json")}).out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonObject project = tree[QStringLiteral("children")].toArray().at(0).toObject();
    EXPECT_EQ(project[QStringLiteral("name")].toString(), QStringLiteral("Plant"));
    EXPECT_EQ(project[QStringLiteral("children")].toArray().size(), 2);

    // Differing projects give exit code 1, the same as a failure, so the parsed output has to show
    // that the comparison really ran.
    const CliResult diff = runCli({QStringLiteral("diff"), a, b, QStringLiteral("--json")});
    EXPECT_EQ(diff.exitCode, 1);
    const QJsonArray lines = QJsonDocument::fromJson(diff.out, &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    ASSERT_EQ(lines.size(), 1);
    // "right" belongs to the second path, b, where the pump has 12.5.
    EXPECT_EQ(lines[0].toObject()[QStringLiteral("right")].toString(), QStringLiteral("12.5"));
}

TEST_F(ReportCommandsTest, PdfHoldsTheValuesAndKoreanNamesOnAsManyPagesAsTheyNeed)
{
    const QString path = write(QStringLiteral("plant.vmproj"), 125, QStringLiteral("송풍기"));
    const auto pdf = [&](const QString &name, const QStringList &extra) {
        const QString out = m_folder.filePath(name);
        run(QStringList{QStringLiteral("export"), path, QStringLiteral("--format"), QStringLiteral("pdf"),
                        QStringLiteral("--output"), out}
            + extra);
        return out;
    };
    const auto pages = [](const QString &file) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {file});
        EXPECT_TRUE(info.waitForFinished(-1));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        const qsizetype at = text.indexOf(QStringLiteral("Pages:"));
        // Skips the six characters of "Pages:" and reads the number up to the line end. A missing
        // entry gives 0, which fails the page checks below.
        return at < 0 ? 0 : text.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt();
    };
    const QString full = pdf(QStringLiteral("full.pdf"), {});
    const QString changed = pdf(QStringLiteral("changed.pdf"), {QStringLiteral("--changed")});
    EXPECT_EQ(pages(changed), 1);
    EXPECT_GT(pages(full), pages(changed));

    QProcess text;
    // The dash makes pdftotext write to standard output instead of a file.
    text.start(QStringLiteral("pdftotext"), {full, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(-1));
    QString words = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(words.contains(QStringLiteral("송풍기"))) << qPrintable(words.left(400));
    EXPECT_TRUE(words.contains(QStringLiteral("P2.00")));
    EXPECT_TRUE(words.contains(QStringLiteral("12.5")));
    // The last page says it is the last.
    const int count = pages(full);
    // Removing the blanks turns "3 / 3" into "3/3", and arg() fills both markers with the count.
    // remove() changes words itself, so this check has to come after the others.
    EXPECT_TRUE(words.remove(u' ').contains(QStringLiteral("%1/%1").arg(count))) << count;
}

TEST_F(ReportCommandsTest, BadRequestsFailWithoutOutput)
{
    const QString path = write(QStringLiteral("plant.vmproj"), 50);
    const QString damaged = m_folder.filePath(QStringLiteral("damaged.vmproj"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a project");
    file.close();
    // Code 2 marks a request that is wrong in itself: no file, no format, an unknown format, or
    // PDF without --output. Code 1 marks a well-formed request that fails on the project's
    // content: a damaged file or a drive that is not there.
    const struct
    {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("textconv")}, 2},
        {{QStringLiteral("textconv"), damaged}, 1},
        {{QStringLiteral("export"), path}, 2},
        {{QStringLiteral("export"), path, QStringLiteral("--format"), QStringLiteral("xls")}, 2},
        {{QStringLiteral("export"), path, QStringLiteral("--format"), QStringLiteral("pdf")}, 2},
        {{QStringLiteral("export"), path, QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--drive"),
          QStringLiteral("Nobody")},
         1},
        {{QStringLiteral("export"), damaged, QStringLiteral("--format"), QStringLiteral("csv")}, 1},
    };
    for (const auto &[args, exitCode] : cases) {
        const CliResult result = runCli(args);
        EXPECT_EQ(result.exitCode, exitCode) << qPrintable(args.join(u' '));
        // A failed command must leave standard output empty, so that a caller who redirects it
        // does not take part of a report for a whole one.
        EXPECT_TRUE(result.out.isEmpty()) << qPrintable(args.join(u' '));
        EXPECT_FALSE(result.err.isEmpty()) << qPrintable(args.join(u' '));
    }
}

// The stored project's drives include one name twice, names that differ only
// in a tab, names that are the start of others, quotes, commas, a formula and
// Korean: the lines and rows of each command stay byte for byte as stored.
TEST_F(ReportCommandsTest, TextconvAndCsvKeepTheirBytesOnAStoredProject)
{
    const QDir fixtures(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/report"));
    const QString project = fixtures.filePath(QStringLiteral("drives.vmproj"));
    // Written to the temporary folder, so the stored fixtures stay untouched.
    const QString output = m_folder.filePath(QStringLiteral("out.csv"));
    const struct
    {
        QStringList args;
        const char *expected;
        bool hasOutputOption;
    } cases[] = {
        {{QStringLiteral("textconv"), project}, "drives-textconv.txt", false},
        {{QStringLiteral("export"), project, QStringLiteral("--format"), QStringLiteral("csv")},
         "drives-export.csv",
         true},
        {{QStringLiteral("export"), project, QStringLiteral("--format"), QStringLiteral("csv"),
          QStringLiteral("--changed")},
         "drives-export-changed.csv",
         true},
    };
    for (const auto &[args, expected, hasOutputOption] : cases) {
        QFile file(fixtures.filePath(QString::fromLatin1(expected)));
        // Opened without the Text flag, so line ends are compared exactly as stored.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << expected;
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(run(args).out, bytes) << expected;
        if (!hasOutputOption)
            continue;
        // Both CSV cases use the same output path, so the second also checks that an existing file
        // is fully replaced.
        run(args + QStringList{QStringLiteral("--output"), output});
        QFile written(output);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), bytes) << expected << " through --output";
    }
}

} // namespace
