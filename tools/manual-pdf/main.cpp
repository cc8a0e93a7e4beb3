// Renders a Markdown manual to PDF with Qt's own text layout, embedding the
// fonts it is given (so Korean text reads on any machine). Pictures keep the
// size they had on screen, scaled down to the page width where they are wider.
//
//   torvane-manual-pdf SOURCE.md OUTPUT.pdf FAMILY[,FAMILY...] TITLE
//
// Text takes the first family that has its characters. The first family should
// cover the blank: some Korean fonts' blank comes out of the PDF's text as a
// control character.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {
constexpr int kResolution = 300; // dots per inch of the PDF's page coordinates
constexpr qreal kMarginMm = 18;
constexpr qreal kBodyPointSize = 10.5;
constexpr qreal kImageShare = 0.95;            // of the text width: leaves room for the frame
constexpr qreal kPointsPerPixel = 72.0 / 96.0; // a screenshot at the size it had on screen

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Each picture's fragment with the width it is to be drawn at.
struct ImageFit
{
    int position;
    int length;
    QTextImageFormat format;
};

std::vector<ImageFit> fitImages(const QTextDocument &document, const QFileInfo &source, qreal maxWidth, bool &ok)
{
    std::vector<ImageFit> fits;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QString file = source.dir().filePath(format.name());
            const QSize size = QImageReader(file).size();
            if (!size.isValid()) {
                err() << "torvane-manual-pdf: cannot read the picture " << file << Qt::endl;
                ok = false;
                continue;
            }
            format.setName(QUrl::fromLocalFile(file).toString());
            const qreal width = std::min(maxWidth, size.width() * kPointsPerPixel);
            format.setWidth(width);
            format.setHeight(width * size.height() / size.width());
            fits.push_back({fragment.position(), fragment.length(), format});
        }
    }
    return fits;
}

// Markdown's flanking rule leaves "**" as text where strong emphasis that
// ends in punctuation meets a letter, as a Korean particle does after a
// command's "...": such runs are made bold here.
void emboldenLeftOverStrongRuns(QTextDocument &document)
{
    static const QRegularExpression kStrong(QStringLiteral("\\*\\*([^*\\n]+)\\*\\*"));
    for (QTextCursor found = document.find(kStrong); !found.isNull(); found = document.find(kStrong, found)) {
        const QString inner = kStrong.match(found.selectedText()).captured(1);
        QTextCharFormat bold = found.charFormat();
        bold.setFontWeight(QFont::Bold);
        found.insertText(inner, bold);
    }
}

bool render(const QString &sourcePath, const QString &outputPath, const QStringList &families, const QString &title)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err() << "torvane-manual-pdf: " << sourcePath << ": " << source.errorString() << Qt::endl;
        return false;
    }
    for (const QString &family : families) {
        if (!QFontDatabase::families().contains(family)) {
            err() << "torvane-manual-pdf: the font " << family << " is not installed" << Qt::endl;
            return false;
        }
    }
    QPdfWriter writer(outputPath);
    writer.setResolution(kResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Torvane"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));

    QTextDocument document;
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(kBodyPointSize);
    document.setDefaultFont(font);
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    emboldenLeftOverStrongRuns(document);
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    // Laid out in points, as the writer's paint engine expects from print().
    const QRectF page = writer.pageLayout().paintRect(QPageLayout::Point);
    document.setPageSize(page.size());

    bool ok = true;
    for (const ImageFit &fit : fitImages(document, QFileInfo(sourcePath), page.width() * kImageShare, ok)) {
        QTextCursor cursor(&document);
        cursor.setPosition(fit.position);
        cursor.setPosition(fit.position + fit.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(fit.format);
    }
    if (!ok)
        return false;
    document.print(&writer);
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5) {
        err() << "Usage: torvane-manual-pdf SOURCE.md OUTPUT.pdf FAMILY[,FAMILY...] TITLE" << Qt::endl;
        return 2;
    }
    const QString &output = arguments[2];
    if (!render(arguments[1], output, arguments[3].split(u','), arguments[4])) {
        QFile::remove(output);
        return 1;
    }
    return 0;
}
