/*
 * Renders one sample commissioning record to CSV, JSON, HTML and PDF and checks the text of each.
 * All tests start from writeRecord(), whose drive name and value need escaping. HTML is also the
 * source of the PDF, which pdfText() turns back into plain text with the external program
 * pdftotext, so that program must be installed. The last test passes a callback that words the
 * values and checks what happens when it has no answer.
 */
#include "report/RecordReport.h"
#include "report/ReportDocument.h"
#include "support/SampleRecord.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A commissioning record in the report forms: CSV and JSON for scripts,
// HTML and PDF for the engineer who signs the line off.
namespace {
// The fixed time, 1,800,000,000 seconds after the epoch, is 2027-01-15T08:00:00Z, so whole CSV
// lines can be compared. The name holds a comma for CSV to quote and angle brackets for HTML to
// escape; "=9000" looks like a formula.
CommissioningRecord writeRecord()
{
    return SampleWriteRecord(QDateTime::fromMSecsSinceEpoch(1'800'000'000'000LL).toUTC(), QStringLiteral("Pump, <1>"),
                             QStringLiteral("=9000"));
}

// Gives the PDF's text as one line with single blanks, so an expected phrase matches even where
// the page wrapped it. It uses EXPECT because ASSERT cannot be used in a function that returns a
// value.
QString pdfText(const QByteArray &pdf)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("record.pdf")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
    // Closing flushes the bytes to disk before the other program reads them; the "-" below sends
    // its text to standard output.
    file.close();
    QProcess poppler;
    poppler.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
    EXPECT_TRUE(poppler.waitForFinished(-1));
    // Cells and titles wrap where the page needs, and the font joins "fi".
    return QString::fromUtf8(poppler.readAllStandardOutput()).simplified().replace(QChar(0xFB01), QStringLiteral("fi"));
}
} // namespace

TEST(RecordReportTest, CsvHasALineAValueAndOneForADriveWithoutValues)
{
    const QStringList lines =
        Report::RecordToCsv(writeRecord(), QStringLiteral("Line 4")).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5) << "the head, two values, the drive without values, and the end";
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("project,record,time,user,computer,drive,connection")));
    // The name is quoted for its comma. The empty field after "done" is the drive's detail, which
    // the failed drive below fills with "no answer in time".
    EXPECT_EQ(lines[1], QStringLiteral("Line 4,write,2027-01-15T08:00:00Z,jmin,bench-3,\"Pump, <1>\",10.0.0.7:502 "
                                       "unit 1,K240,1.6,done,,Basic/P0.01,0,2500,confirmed,"));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(",Basic/P0.02,6000,'=9000,refused,exception 03")))
        << "a field a spreadsheet would take for a formula stays text";
    // A drive without values still fills its row: model and version are empty, and five empty
    // fields stand where the value's columns would be.
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(",Fan,/dev/ttyUSB0 unit 4,,,failed,no answer in time,,,,,")));
    // The last line ends with a line break too, so the split yields one empty piece after it.
    EXPECT_TRUE(lines[4].isEmpty());
}

TEST(RecordReportTest, JsonNamesEveryFieldByAFixedKey)
{
    const QJsonObject root =
        QJsonDocument::fromJson(Report::RecordToJson(writeRecord(), QStringLiteral("Line 4"))).object();
    // A missing key reads as an empty string, so each comparison also proves that the key exists.
    EXPECT_EQ(root[u"project"].toString(), QStringLiteral("Line 4"));
    EXPECT_EQ(root[u"record"].toString(), QStringLiteral("write"));
    EXPECT_EQ(root[u"computer"].toString(), QStringLiteral("bench-3"));
    const QJsonArray drives = root[u"drives"].toArray();
    ASSERT_EQ(drives.size(), 2);
    EXPECT_EQ(drives[1].toObject()[u"outcome"].toString(), QStringLiteral("failed"));
    const QJsonObject refused = drives[0].toObject()[u"values"].toArray()[1].toObject();
    EXPECT_EQ(refused[u"result"].toString(), QStringLiteral("refused"));
    EXPECT_EQ(refused[u"detail"].toString(), QStringLiteral("exception 03"));
}

TEST(RecordReportTest, ThePdfShowsEachDriveAndValueWithTheBundlesWords)
{
    const CommissioningRecord record = writeRecord();
    // With an empty callback the values appear as stored.
    const QString html = Report::RecordToHtml(record, QStringLiteral("Line 4"), {});
    EXPECT_TRUE(html.contains(QStringLiteral("Pump, &lt;1&gt;"))) << "names are escaped";
    const QString text = pdfText(Report::HtmlToPdf(Report::RecordTitle(record, QStringLiteral("Line 4")), html));
    EXPECT_TRUE(text.contains(QStringLiteral("Write All of Line 4"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("jmin on bench-3"))) << qPrintable(text);
    // The brackets were escaped in the HTML and must be plain characters again on the page.
    EXPECT_TRUE(text.contains(QStringLiteral("Pump, <1> (10.0.0.7:502 unit 1): K240 1.6, done"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("written and confirmed"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Fan (/dev/ttyUSB0 unit 4): not reached (no answer in time)")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("No values."))) << qPrintable(text);
}

// The page shows the values as the drives' views do; where they cannot tell, as stored.
TEST(RecordReportTest, ThePdfShowsTheValuesAsTheDrivesShowThem)
{
    // An empty result stands for "cannot tell". Otherwise the text is built from the arguments:
    // the first four letters of "Pump, <1>", a colon, the stored "2500" and " Hz" give "Pump:2500
    // Hz", which shows that drive and value both reach the callback.
    const HistoryTexts::ValueText shown = [](const QString &drive, const QString &key, const QString &stored) {
        return key == u"Basic/P0.02" ? QString() : drive.left(4) + u':' + stored + QStringLiteral(" Hz");
    };
    const QString html = Report::RecordToHtml(writeRecord(), QStringLiteral("Line 4"), shown);
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Pump:2500 Hz</td>"))) << qPrintable(html);
    EXPECT_TRUE(html.contains(QStringLiteral("<td>6000</td>"))) << "kept as stored: " << qPrintable(html);
}
