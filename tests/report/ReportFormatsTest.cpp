/*
 * Renders one small report through the text, CSV, Markdown, HTML, JSON and PDF exporters and
 * checks what each does with difficult texts. The tests build the same report anew, so they share
 * no state. Its texts hold a comma, an ampersand, angle brackets, a pipe, quotes, a line break and
 * a leading equals sign. One drive has its values out of code order and the other has none, which
 * brings sorting and the empty case into the same data.
 */
#include "report/ReportDocument.h"
#include "report/ReportFormats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Builds a value whose unit, default and limits are fixed, so a test varies only the texts. The
// changed flag comes from comparing texts, not numbers: "12.5" differs from "5.0" and is changed,
// and "5" would be too.
ParameterValue value(const QString &group, const QString &code, const QString &name, const QString &text)
{
    ParameterValue parameter;
    parameter.group = group;
    parameter.groupName = group;
    parameter.code = code;
    parameter.name = name;
    parameter.value = text;
    parameter.unit = QStringLiteral("s");
    parameter.defaultValue = QStringLiteral("5.0");
    parameter.minimum = QStringLiteral("0.0");
    parameter.maximum = QStringLiteral("600.0");
    parameter.changed = text != parameter.defaultValue;
    return parameter;
}

// Names with the characters each form must escape.
ProjectReport awkwardReport()
{
    // P2.01 stands before P2.00, so a test can tell code order from stored order.
    DriveReport pump{QStringLiteral("Pump & <Fan>"),
                     QStringLiteral("K240"),
                     QStringLiteral("1.6"),
                     {value(QStringLiteral("Ramp"), QStringLiteral("P2.01"), QStringLiteral("Time | \"long\"\nramp"),
                            QStringLiteral("12.5")),
                      value(QStringLiteral("Ramp"), QStringLiteral("P2.00"), QStringLiteral("=SUM(A1)"),
                            QStringLiteral("-5.0"))}};
    DriveReport empty{QStringLiteral("Spare"), QStringLiteral("K280"), QStringLiteral("2.0"), {}};
    return {QStringLiteral("Plant, north"), {pump, empty}};
}

TEST(ReportFormatsTest, TextLinesAreSortedWithOneFieldPerColumn)
{
    // The drive without values adds no line, and the line break inside the name must become a
    // space, or there would be three lines instead of two.
    const QStringList lines = Report::ToTextLines(awkwardReport()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\tP2.00\t")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\tP2.01\tTime | \"long\" ramp\t12.5\ts")));
    EXPECT_TRUE(Report::ToTextLines({}).isEmpty());
}

TEST(ReportFormatsTest, CsvQuotesSeparatorsAndKeepsFormulasAsText)
{
    const QString csv = Report::ToCsv(awkwardReport());
    EXPECT_TRUE(csv.startsWith(QStringLiteral("project,drive,model,version,group,code,name,value,unit,default,"
                                              "minimum,maximum,changed\r\n")));
    // The comma puts the project in quotes. In the name the inner quotes are doubled and the line
    // break stays, which is valid only inside a quoted field. The final 1 is the changed flag.
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Plant, north\",Pump & <Fan>,K240,1.6,Ramp,P2.01,"
                                            "\"Time | \"\"long\"\"\nramp\",12.5,s,5.0,0.0,600.0,1\r\n")));
    // A negative number stays a number; a formula becomes text.
    EXPECT_TRUE(csv.contains(QStringLiteral(",P2.00,'=SUM(A1),-5.0,s,")));
}

TEST(ReportFormatsTest, MarkdownEscapesCellsAndListsEmptyDrives)
{
    const QString markdown = Report::ToMarkdown(awkwardReport());
    EXPECT_TRUE(markdown.contains(QStringLiteral("| Time \\| \"long\" ramp |")));
    EXPECT_TRUE(markdown.contains(QStringLiteral("## Spare (K280 2.0)\n\nNo values.\n")));
    for (const QString &line : markdown.split(u'\n')) {
        if (line.startsWith(u'|')) {
            // A row of eight cells has seven inner separators; the outer pipes have a space on one
            // side only and are not counted. The escaped pipe has a backslash before it, so it
            // does not match either.
            EXPECT_EQ(line.count(QStringLiteral(" | ")), 7) << qPrintable(line); // an escaped "|" is no column
        }
    }
}

TEST(ReportFormatsTest, HtmlEscapesEveryText)
{
    const QString html = Report::ToHtml(awkwardReport());
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>Pump &amp; &lt;Fan&gt; (K240 1.6)</h2>")));
    // The raw tag must be absent from the whole page, not only from the heading checked above.
    EXPECT_FALSE(html.contains(QStringLiteral("<Fan>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>0.0 … 600.0</td>")));
}

TEST(ReportFormatsTest, JsonHoldsEveryFieldOfEveryValue)
{
    QJsonParseError error{};
    const QJsonObject root = QJsonDocument::fromJson(Report::ToJson(awkwardReport()), &error).object();
    // A failed parse gives an empty object, so the test stops here instead of reporting each field
    // as wrong.
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(root[QStringLiteral("project")].toString(), QStringLiteral("Plant, north"));
    const QJsonArray drives = root[QStringLiteral("drives")].toArray();
    ASSERT_EQ(drives.size(), 2);
    // The first value is P2.01, so JSON keeps the stored order where the text lines are sorted.
    const QJsonObject first = drives[0].toObject()[QStringLiteral("values")].toArray()[0].toObject();
    EXPECT_EQ(first[QStringLiteral("name")].toString(), QStringLiteral("Time | \"long\"\nramp"));
    // toString() gives an empty string for a JSON number, so this also requires the limit to be
    // written as a string.
    EXPECT_EQ(first[QStringLiteral("maximum")].toString(), QStringLiteral("600.0"));
    EXPECT_TRUE(first[QStringLiteral("changed")].toBool());
    EXPECT_TRUE(drives[1].toObject()[QStringLiteral("values")].toArray().isEmpty());
}

TEST(ReportFormatsTest, ThePrintedLayoutTakesMorePagesOnSmallerPaper)
{
    ProjectReport report = awkwardReport();
    // Adds P9.0 to P9.119 to the first drive, enough rows to run past one A4 page.
    for (int i = 0; i < 120; ++i)
        report.drives[0].values.append(value(QStringLiteral("Ramp"), QStringLiteral("P9.%1").arg(i),
                                             QStringLiteral("Spare"), QStringLiteral("1.0")));
    const auto pages = [&report](QPageSize::PageSizeId size) {
        const QByteArray pdf = Report::ToPdf(report, QPageLayout(QPageSize(size), QPageLayout::Portrait,
                                                                 QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        // An EXPECT, because an ASSERT returns without a value and cannot stand in a lambda that
        // returns a count.
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        // Every page object, not the page tree ("/Pages").
        static const QRegularExpression kPage(QStringLiteral("/Type\\s*/Page(?!s)"));
        // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset
        // the search.
        return QString::fromLatin1(pdf).count(kPage);
    };
    const qsizetype a4 = pages(QPageSize::A4);
    // Also fails when the pattern finds no page at all, which would leave the comparison below
    // with little meaning.
    EXPECT_GT(a4, 1);
    EXPECT_GT(pages(QPageSize::A5), a4);
}

} // namespace
