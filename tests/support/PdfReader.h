#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// What poppler's tools (pdfinfo, pdftotext, pdfimages) read in a PDF file: its pages, title, text, words with
// their boxes in points from the top-left corner of their page, and images.
class PdfReader
{
public:
    struct Word
    {
        int page = 0; // 1-based
        QRectF box;
        QString text;
    };

    explicit PdfReader(QString path);

    int pageCount() const;
    QString title() const;
    // Of the first page.
    QSizeF pageSize() const;
    // Every page's text, or the text of one page (1-based), laid out as on the page.
    QString text(int page = 0) const;
    QList<Word> words() const;
    int imageCount() const;

private:
    QString info(const QString& field) const;
    // The tool's standard output; fails the running test when the tool does not end well.
    static QString run(const QString& program, const QStringList& arguments);

    QString m_path;
};
