#pragma once
// Reading a printout back: the words of a PDF file with their boxes on the
// page (pdftotext -bbox of poppler-utils), gathered into lines, and a page
// rendered as a PNG (pdftoppm) for a person to look at.
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

struct PdfWord {
    QString text;
    QRectF box; // points, from the page's top left
};

struct PdfLine {
    QString text; // the words left to right, one blank apart
    QRectF box;   // all the words
    QList<PdfWord> words; // left to right
};

struct PdfPage {
    QSizeF size; // points
    QList<PdfWord> words;
    // The words gathered into lines (words whose boxes share most of their
    // height), top to bottom.
    QList<PdfLine> Lines() const;
    QStringList LineTexts() const;
};

// The pages of the file (from page `first` to `last`, counted from 1, when
// given); empty with `error` set when it cannot be read.
QList<PdfPage> ReadPdfPages(const QString& path, QString* error = nullptr, int first = 0, int last = 0);

// Renders page `page` (from 1) at `dpi` into `pngPath`; false on failure.
bool RenderPdfPage(const QString& path, int page, int dpi, const QString& pngPath);
