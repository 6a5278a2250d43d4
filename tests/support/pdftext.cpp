/*
 * Reads a PDF back by running poppler's pdftotext with -bbox and picking the page and word tags
 * out of its XHTML output with regular expressions. The result is pages of words with boxes in
 * points. Lines() then sorts those words top to bottom and groups them into lines by vertical
 * overlap. RenderPdfPage runs pdftoppm for a single page.
 */
#include "tests/support/pdftext.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// The entity "&amp;" is replaced last, so an escaped "&amp;lt;" comes out as the text "&lt;"
// rather than "<".
QString Unescape(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}
} // namespace

QList<PdfLine> PdfPage::Lines() const
{
    QList<PdfWord> sorted = words;
    // Sorting by vertical centre puts the words of one line next to each other. The stable sort
    // keeps pdftotext's order for equal centres.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const PdfWord& a, const PdfWord& b) { return a.box.center().y() < b.box.center().y(); });
    QList<QList<PdfWord>> groups;
    for (const PdfWord& word : sorted) {
        if (!groups.isEmpty()) {
            // Each word is compared with the first word of the current group, not the last one
            // added. The overlap must exceed half the smaller height. Example: a first box with
            // top 100 and bottom 110, and a word from 104 to 116, overlap by 6, which is more than
            // 5, so they share a line. A word from 106 to 118 overlaps by only 4 and starts a new
            // line.
            const QRectF& last = groups.last().first().box;
            const double overlap = std::min(last.bottom(), word.box.bottom()) - std::max(last.top(), word.box.top());
            if (overlap > 0.5 * std::min(last.height(), word.box.height())) {
                groups.last() << word;
                continue;
            }
        }
        groups << QList<PdfWord> { word };
    }
    QList<PdfLine> lines;
    for (QList<PdfWord>& group : groups) {
        std::stable_sort(group.begin(), group.end(),
            [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
        PdfLine line;
        QStringList texts;
        for (const PdfWord& word : group) {
            texts << word.text;
            // A default QRectF is null, so the first word's box starts the union.
            line.box = line.box.isNull() ? word.box : line.box.united(word.box);
        }
        line.words = group;
        line.text = texts.join(QLatin1Char(' '));
        lines << line;
    }
    return lines;
}

QStringList PdfPage::LineTexts() const
{
    QStringList texts;
    for (const PdfLine& line : Lines())
        texts << line.text;
    return texts;
}

QList<PdfPage> ReadPdfPages(const QString& path, QString* error, int first, int last)
{
    QStringList arguments { QStringLiteral("-bbox") };
    // The -f and -l options are passed only when positive, so 0 reads from the first page or to
    // the last.
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        arguments << QStringLiteral("-l") << QString::number(last);
    QProcess pdftotext;
    // The output file "-" makes pdftotext write to standard output.
    pdftotext.start(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitStatus() != QProcess::NormalExit
        || pdftotext.exitCode() != 0) {
        // After a timeout of 60 seconds, a crash or a non-zero exit, the error names the path, the
        // process error and its standard error, and no pages are returned.
        if (error)
            *error = QStringLiteral("pdftotext failed on %1: %2 %3")
                         .arg(path, pdftotext.errorString(), QString::fromLocal8Bit(pdftotext.readAllStandardError()));
        return {};
    }
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression pageTag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordTag(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfPage> pages;
    qsizetype at = 0;
    for (;;) {
        // Each search starts where the previous page closed, and words are taken only up to that
        // page's "</page>". When the closing tag is missing, the rest of the output counts as the
        // page and the loop ends.
        const QRegularExpressionMatch page = pageTag.match(html, at);
        if (!page.hasMatch())
            break;
        const qsizetype end = html.indexOf(QLatin1String("</page>"), page.capturedEnd());
        PdfPage result;
        result.size = QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble());
        auto words = wordTag.globalMatch(html.mid(page.capturedEnd(), end < 0 ? -1 : end - page.capturedEnd()));
        while (words.hasNext()) {
            const QRegularExpressionMatch w = words.next();
            const QPointF topLeft(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF bottomRight(w.captured(3).toDouble(), w.captured(4).toDouble());
            result.words << PdfWord { Unescape(w.captured(5)), QRectF(topLeft, bottomRight) };
        }
        pages << result;
        if (end < 0)
            break;
        at = end;
    }
    // Output without any page tag also counts as failure.
    if (pages.isEmpty() && error)
        *error = QStringLiteral("no pages in %1").arg(path);
    return pages;
}

bool RenderPdfPage(const QString& path, int page, int dpi, const QString& pngPath)
{
    QString base = pngPath;
    // With -singlefile, pdftoppm itself appends ".png" to the base name, so a trailing ".png" is
    // removed first. Success also requires that file to exist.
    if (base.endsWith(QLatin1String(".png")))
        base.chop(4);
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
            QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), path,
            base });
    return pdftoppm.waitForFinished(60000) && pdftoppm.exitStatus() == QProcess::NormalExit
        && pdftoppm.exitCode() == 0 && QFile::exists(base + QStringLiteral(".png"));
}
