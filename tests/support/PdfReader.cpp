/*
 * Answers each question by running a command-line tool on the file and parsing what it prints.
 * Nothing is cached, so every call starts a process and sees the file as it is then. A tool that
 * fails marks the test as failed but still returns its output, so callers must parse empty text:
 * counts become 0, lists empty and the size invalid.
 */
#include "PdfReader.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

PdfReader::PdfReader(QString path)
    : m_path(std::move(path))
{}

int PdfReader::pageCount() const
{
    return info(QStringLiteral("Pages")).toInt();
}

QString PdfReader::title() const
{
    return info(QStringLiteral("Title"));
}

QSizeF PdfReader::pageSize() const
{
    // "595.276 x 841.89 pts (A4)"
    static const QRegularExpression size(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match = size.match(info(QStringLiteral("Page size")));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QString PdfReader::text(int page) const
{
    // In the page's own arrangement: the cells of a table row stay on one line.
    QStringList arguments{QStringLiteral("-layout")};
    // Without a range the tool prints the whole document; the closing "-" sends the text to
    // standard output instead of a file.
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    return run(QStringLiteral("pdftotext"), arguments << m_path << "-");
}

QList<PdfReader::Word> PdfReader::words() const
{
    QList<Word> words;
    QXmlStreamReader xml(run(QStringLiteral("pdftotext"), {"-bbox", m_path, "-"}));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            // Words follow the start of their page, so counting page elements numbers them from 1.
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto number = [&xml](const char* name) { return xml.attributes().value(name).toDouble(); };
            const QRectF box(QPointF(number("xMin"), number("yMin")), QPointF(number("xMax"), number("yMax")));
            // The box has to be read before this: readElementText moves on to the end tag, where
            // the attributes are gone.
            words.append({page, box, xml.readElementText()});
        }
    }
    return words;
}

int PdfReader::imageCount() const
{
    // Two heading lines, then one line per image.
    const QStringList lines = run(QStringLiteral("pdfimages"), {"-list", m_path}).split('\n', Qt::SkipEmptyParts);
    int images = 0;
    for (const QString& line : lines.mid(2)) {
        // The third column is the type, so masks listed on lines of their own are not counted.
        if (line.simplified().section(' ', 2, 2) == QLatin1String("image"))
            ++images;
    }
    return images;
}

QString PdfReader::info(const QString& field) const
{
    const QStringList lines = run(QStringLiteral("pdfinfo"), {m_path}).split('\n');
    for (const QString& line : lines) {
        // The colon makes the whole name match, not just its beginning.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

QString PdfReader::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool ended = process.waitForFinished(30000);
    // A tool that is not installed also ends up here, since waiting for a process that never
    // started returns false.
    EXPECT_TRUE(ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
