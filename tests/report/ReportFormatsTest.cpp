/*
 * Checks each form of a project report: text lines, CSV, Markdown, HTML, JSON and PDF. The small
 * report from awkwardReport() carries separators, quotes, a line break and markup in its names, so
 * each form has to escape them in its own way. The PDF tests add rows where they need several
 * pages, then judge the result from outside: the poppler programs pdftotext and pdftoppm must be
 * installed to give a page's text or its pixels.
 */
#include "report/ReportDocument.h"
#include "report/ReportFormats.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Unit, default and range are the same for all values, so the text alone decides whether one
// counts as changed. The comparison is between strings: "12.5" differs from "5.0", and "5.00"
// would too.
ParameterValue value(const QString &group, const QString &code, const QString &name, const QString &text)
{
    ParameterValue parameter;
    parameter.group = group;
    parameter.groupName = group;
    parameter.code = code;
    parameter.name = name;
    parameter.value = text;
    parameter.shown = text;
    parameter.unit = QStringLiteral("s");
    parameter.defaultValue = QStringLiteral("5.0");
    parameter.shownDefault = parameter.defaultValue;
    parameter.minimum = QStringLiteral("0.0");
    parameter.maximum = QStringLiteral("600.0");
    parameter.changed = text != parameter.defaultValue;
    return parameter;
}

// Names with the characters each form must escape.
ProjectReport awkwardReport()
{
    // P2.01 stands before P2.00 on purpose, so that a form that sorts can be told from one that
    // keeps the order.
    DriveReport pump{QStringLiteral("Pump & <Fan>"),
                     QStringLiteral("K240"),
                     QStringLiteral("1.6"),
                     {value(QStringLiteral("Ramp"), QStringLiteral("P2.01"), QStringLiteral("Time | \"long\"\nramp"),
                            QStringLiteral("12.5")),
                      value(QStringLiteral("Ramp"), QStringLiteral("P2.00"), QStringLiteral("=SUM(A1)"),
                            QStringLiteral("-5.0"))}};
    // A drive without values: some forms must still name it, others have no line for it.
    DriveReport empty{QStringLiteral("Spare"), QStringLiteral("K280"), QStringLiteral("2.0"), {}};
    return {QStringLiteral("Plant, north"), {pump, empty}};
}

TEST(ReportFormatsTest, TextLinesAreSortedWithOneFieldPerColumn)
{
    const QStringList lines = Report::ToTextLines(awkwardReport()).split(u'\n', Qt::SkipEmptyParts);
    // Two values give two lines only if the line break inside the first name is replaced and the
    // empty drive adds nothing.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\tP2.00\t")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\tP2.01\tTime | \"long\" ramp\t12.5\ts")));
    EXPECT_TRUE(Report::ToTextLines({}).isEmpty());
}

TEST(ReportFormatsTest, CsvQuotesSeparatorsAndKeepsFormulasAsText)
{
    const QString csv = Report::ToCsv(awkwardReport());
    EXPECT_TRUE(csv.startsWith(QStringLiteral("project,drive,model,version,group,code,name,value,unit,default,"
                                              "minimum,maximum,changed,value text,default text\r\n")));
    // CSV keeps the line break inside the quoted field and doubles the quotes, where the text
    // lines turn the break into a blank.
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Plant, north\",Pump & <Fan>,K240,1.6,Ramp,P2.01,"
                                            "\"Time | \"\"long\"\"\nramp\",12.5,s,5.0,0.0,600.0,1,12.5,5.0\r\n")));
    // A negative number stays a number; a formula becomes text.
    EXPECT_TRUE(csv.contains(QStringLiteral(",P2.00,'=SUM(A1),-5.0,s,")));
}

TEST(ReportFormatsTest, MarkdownEscapesCellsAndListsEmptyDrives)
{
    const QString markdown = Report::ToMarkdown(awkwardReport());
    EXPECT_TRUE(markdown.contains(QStringLiteral("| Time \\| \"long\" ramp |")));
    EXPECT_TRUE(markdown.contains(QStringLiteral("## Spare (K280 2.0)\n\nNo values.\n")));
    // Head and value rows alike have eight columns, hence seven inner separators. In the escaped
    // name the bar follows a backslash and not a blank, so it does not match " | ".
    for (const QString &line : markdown.split(u'\n')) {
        if (line.startsWith(u'|')) {
            EXPECT_EQ(line.count(QStringLiteral(" | ")), 7) << qPrintable(line); // an escaped "|" is no column
        }
    }
}

TEST(ReportFormatsTest, HtmlEscapesEveryText)
{
    const QString html = Report::ToHtml(awkwardReport());
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>Pump &amp; &lt;Fan&gt; (K240 1.6)</h2>")));
    // Looks through the whole page, not only the heading, for the name in raw form.
    EXPECT_FALSE(html.contains(QStringLiteral("<Fan>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>0.0 … 600.0</td>")));
}

TEST(ReportFormatsTest, JsonHoldsEveryFieldOfEveryValue)
{
    QJsonParseError error{};
    const QJsonObject root = QJsonDocument::fromJson(Report::ToJson(awkwardReport()), &error).object();
    // Parsing failure would leave an empty object, so this stops first and shows the parser's
    // error.
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(root[QStringLiteral("project")].toString(), QStringLiteral("Plant, north"));
    const QJsonArray drives = root[QStringLiteral("drives")].toArray();
    ASSERT_EQ(drives.size(), 2);
    // The first value is still P2.01: JSON keeps the report's order, and the name keeps its line
    // break.
    const QJsonObject first = drives[0].toObject()[QStringLiteral("values")].toArray()[0].toObject();
    EXPECT_EQ(first[QStringLiteral("name")].toString(), QStringLiteral("Time | \"long\"\nramp"));
    EXPECT_EQ(first[QStringLiteral("maximum")].toString(), QStringLiteral("600.0"));
    EXPECT_TRUE(first[QStringLiteral("changed")].toBool());
    EXPECT_TRUE(drives[1].toObject()[QStringLiteral("values")].toArray().isEmpty());
}

// A report whose many rows all wrap, so that pages cut through rows.
ProjectReport longReport()
{
    ProjectReport report = awkwardReport();
    // The number is padded to two digits, so 7 gives P9.07 while 120 gives P9.120.
    for (int i = 0; i < 150; ++i)
        report.drives[0].values.append(value(QStringLiteral("Ramp"), QStringLiteral("P9.%1").arg(i, 2, 10, QChar(u'0')),
                                             QStringLiteral("A spare value whose name wraps onto a second line"),
                                             QStringLiteral("1.0")));
    return report;
}

// One page of the PDF in grey at 72 dpi, as poppler renders it.
QImage renderedPage(const QByteArray &pdf, int page)
{
    // The folder and its files vanish on return, so the image is loaded before that. With
    // -singlefile the program adds no page number, only ".png", to the stem. If nothing was
    // rendered the image is null, which callers check.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("report.pdf")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
    file.close();
    const QString stem = folder.filePath(QStringLiteral("page"));
    QProcess poppler;
    poppler.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
                   QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                   QStringLiteral("-png"), file.fileName(), stem});
    EXPECT_TRUE(poppler.waitForFinished(-1));
    // One byte per pixel lets callers read scan lines directly as grey values, from 0 for black to
    // 255 for white.
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

QString pageText(const QByteArray &pdf, int page)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("report.pdf")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
    file.close();
    QProcess poppler;
    // The first and last page are the same, which limits the text to that page. Its line breaks
    // are kept.
    poppler.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                QString::number(page), file.fileName(), QStringLiteral("-")});
    EXPECT_TRUE(poppler.waitForFinished(-1));
    return QString::fromUtf8(poppler.readAllStandardOutput());
}

// Counts up to the width and not to the end of the scan line: QImage pads lines to four bytes, so
// a page 595 pixels wide has one byte per line that is no pixel.
int darkPixels(const QImage &page)
{
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        const uchar *line = page.constScanLine(y);
        dark += int(std::count_if(line, line + page.width(), [](uchar grey) { return grey < 64; }));
    }
    return dark;
}

TEST(ReportFormatsTest, PaperIsDarkTextOnWhiteUnderADarkScreenTheme)
{
    const QPalette screen = QGuiApplication::palette();
    QPalette dark(QColor(0xe0, 0xe0, 0xe0), QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    QGuiApplication::setPalette(dark);
    const QImage page = renderedPage(Report::ToPdf(awkwardReport(), Report::DefaultPageLayout()), 1);
    // The palette is shared by the whole process. It is restored before the first ASSERT, which
    // could leave the test and let later tests run with the dark one.
    QGuiApplication::setPalette(screen);
    ASSERT_FALSE(page.isNull());
    // A pixel in the page's corner, outside the text, shows the paper's own colour.
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));
    // Text in the theme's colour would have a grey of about 240, far above the limit of 64 in
    // darkPixels, and would not be counted.
    EXPECT_GT(darkPixels(page), 500) << "the text is drawn dark";
}

TEST(ReportFormatsTest, EveryPageOfATableShowsItsHeadRowAndEndsWithABorder)
{
    const QByteArray pdf = Report::ToPdf(longReport(), Report::DefaultPageLayout());
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(pageText(pdf, page).contains(QStringLiteral("Default"))) << "the head row";
        if (page == 3)
            continue; // the table ends on it
        // The lowest table line of a page is a border across the table, not
        // the ends of its columns' lines.
        const QImage image = renderedPage(pdf, page);
        ASSERT_FALSE(image.isNull());
        // On a page 600 pixels wide this looks at columns 60 to 479. A border then needs more than
        // 378 marked pixels out of 420, which a few vertical column lines cannot reach.
        const int left = image.width() / 10;
        const int right = image.width() * 8 / 10; // clear of the page number
        int lowestMark = -1;
        int lowestBorder = -1;
        // Only the lowest quarter is searched, where a table that runs on to the next page must
        // end.
        for (int y = image.height() * 3 / 4; y < image.height(); ++y) {
            const uchar *line = image.constScanLine(y);
            // The limit of 200 is looser than in darkPixels, so that grey or softened lines count
            // as marks too.
            const auto marked = std::count_if(line + left, line + right, [](uchar grey) { return grey < 200; });
            if (marked > 0)
                lowestMark = y;
            if (marked > (right - left) * 9 / 10)
                lowestBorder = y;
        }
        ASSERT_GE(lowestBorder, 0);
        // A border row is also a marked row, so the difference is never negative. One extra row
        // allows for a border drawn across two; column lines running on below it would make the
        // difference larger.
        EXPECT_LE(lowestMark - lowestBorder, 1);
    }
}

TEST(ReportFormatsTest, ThePrintedLayoutTakesMorePagesOnSmallerPaper)
{
    ProjectReport report = awkwardReport();
    for (int i = 0; i < 120; ++i)
        report.drives[0].values.append(value(QStringLiteral("Ramp"), QStringLiteral("P9.%1").arg(i),
                                             QStringLiteral("Spare"), QStringLiteral("1.0")));
    // Prints the same report with 15 mm margins on the given paper. That leaves 180 by 267 mm on
    // A4 but 118 by 180 mm on A5, so the rows need more pages there.
    const auto pages = [&report](QPageSize::PageSizeId size) {
        const QByteArray pdf = Report::ToPdf(report, QPageLayout(QPageSize(size), QPageLayout::Portrait,
                                                                 QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        // Every page object, not the page tree ("/Pages").
        static const QRegularExpression kPage(QStringLiteral("/Type\\s*/Page(?!s)"));
        // Latin-1 maps every byte to one character, so the binary parts of the PDF cannot upset
        // the search.
        return QString::fromLatin1(pdf).count(kPage);
    };
    const qsizetype a4 = pages(QPageSize::A4);
    // The report must overflow one A4 page, which shows that the table really breaks across pages
    // before the two sizes are compared.
    EXPECT_GT(a4, 1);
    EXPECT_GT(pages(QPageSize::A5), a4);
}

} // namespace
