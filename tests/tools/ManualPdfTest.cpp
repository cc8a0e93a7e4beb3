// The manuals that the build renders beside the program: present, readable
// PDF, the Korean font embedded, and every menu command named in the
// language of the manual.
#include "framework/StringTable.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

struct Manual
{
    const char *file;
    const char *language; // the resources folder
    const char *font;     // a font that must be embedded
};

// Runs a poppler tool on the file; its output, empty when it failed.
QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The command IDs that a menu resource offers.
QList<unsigned> menuCommands(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<unsigned> ids;
    QXmlStreamReader xml(&file);
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == u"command")
            ids.append(xml.attributes().value(QStringLiteral("id")).toUInt());
    }
    return ids;
}

// A menu label as text reads it: no mnemonic, one blank between words.
QString readable(QString label)
{
    label = label.section(u'\n', 0, 0);
    label.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    label.remove(u'&');
    return label.simplified();
}

class ManualPdfTest : public ::testing::TestWithParam<Manual>
{
protected:
    QString pdf() const
    {
        return TestEnvironment::binDir() + QStringLiteral("/Help/") + QLatin1String(GetParam().file);
    }
    QString resources() const
    {
        return TestEnvironment::sourceDir() + QStringLiteral("/resources/") + QLatin1String(GetParam().language);
    }
};

} // namespace

TEST_P(ManualPdfTest, IsAReadablePdfWithItsFontEmbedded)
{
    ASSERT_TRUE(QFile::exists(pdf())) << qPrintable(pdf());
    const QString info = poppler(QStringLiteral("pdfinfo"), {pdf()});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(pages.hasMatch()) << qPrintable(info);
    EXPECT_GE(pages.captured(1).toInt(), 2);
    const QString fonts = poppler(QStringLiteral("pdffonts"), {pdf()});
    const QRegularExpression embedded(
        QStringLiteral("^%1\\s.*\\syes\\s+(yes|no)\\s+yes\\s").arg(QLatin1String(GetParam().font)),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(embedded.match(fonts).hasMatch()) << qPrintable(fonts);
}

TEST_P(ManualPdfTest, NamesEveryCommandOfTheMenus)
{
    QString text = poppler(QStringLiteral("pdftotext"),
                           {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf(), QStringLiteral("-")});
    // Lines break anywhere; a control character would mean a blank read wrongly.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x00-\\x08\\x0b\\x0e-\\x1f]"))));
    EXPECT_FALSE(text.contains(QStringLiteral("**"))) << "every strong run is bold, none shows its marks";
    text = text.simplified();
    ASSERT_FALSE(text.isEmpty());
    const QMap<unsigned, QString> strings = Utils::ReadStringTable(resources() + QStringLiteral("/strings"));
    QSet<unsigned> ids;
    for (const char *menu : {"/menus/1178.xml", "/menus/1151.xml"}) {
        for (unsigned id : menuCommands(resources() + QLatin1String(menu)))
            ids.insert(id);
    }
    ASSERT_GT(ids.size(), 20);
    for (unsigned id : std::as_const(ids)) {
        const QString label = readable(strings.value(id));
        ASSERT_FALSE(label.isEmpty()) << id;
        EXPECT_TRUE(text.contains(label)) << id << ' ' << qPrintable(label);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ManualPdfTest,
                         ::testing::Values(Manual{"Torvane_Manual_Eng.pdf", "en", "DejaVuSans"},
                                           Manual{"Torvane_Manual_kor.pdf", "ko", "NanumGothic"}),
                         [](const auto &info) { return std::string(info.param.language); });
