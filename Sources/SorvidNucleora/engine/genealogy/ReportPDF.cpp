#include "engine/genealogy/ReportPDF.h"

#include "engine/foundation/FileStreamingError.h"
#include "platform/files/AtomicFile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cmath>

namespace sorvid::ReportPDF {

namespace {

/// Dots per inch of the PDF's coordinate space; points are converted at this resolution.
constexpr int resolution = 288;
constexpr double pointsPerInch = 72;

double toDevice(double points)
{
    return points * resolution / pointsPerInch;
}

} // namespace

QString buildFailedDetail()
{
    return QStringLiteral("Bericht konnte nicht erzeugt werden.");
}

QString saveFailedDetail()
{
    return QStringLiteral("PDF konnte nicht gespeichert werden.");
}

QByteArray render(const QString& html)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(resolution);
        writer.setCreator(QStringLiteral("Sorvid Nucleora"));
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                 QMarginsF(pageMargin, pageMargin, pageMargin, pageMargin), QPageLayout::Point);
        writer.setPageLayout(layout);

        QTextDocument document;
        // Point sizes of the style sheet are measured at the PDF's resolution, not the screen's.
        document.documentLayout()->setPaintDevice(&writer);
        document.setDocumentMargin(0);
        document.setHtml(html);
        if (document.isEmpty() || document.toPlainText().trimmed().isEmpty())
            throw FileStreamingError::invalidFormat(buildFailedDetail());
        const QSizeF page(toDevice(textWidth), toDevice(textHeight));
        // A finite page height makes the layout move lines and table rows that would cross a page end onto
        // the next page; the pages are then painted one by one.
        document.setPageSize(page);
        const int pages = std::max(1, document.pageCount());

        QPainter painter;
        if (!painter.begin(&writer))
            throw FileStreamingError::invalidFormat(buildFailedDetail());
        for (int index = 0; index < pages; ++index) {
            if (index > 0 && !writer.newPage())
                throw FileStreamingError::invalidFormat(buildFailedDetail());
            painter.save();
            painter.translate(0, -index * page.height());
            document.drawContents(&painter, QRectF(QPointF(0, index * page.height()), page));
            painter.restore();
        }
        painter.end();
    }
    buffer.close();
    if (bytes.isEmpty())
        throw FileStreamingError::invalidFormat(buildFailedDetail());
    return bytes;
}

void write(const QString& html, const std::filesystem::path& path)
{
    const QByteArray bytes = render(html);
    try {
        writeFileAtomically(path, bytes);
    } catch (const Error& error) {
        throw FileStreamingError::invalidFormat(saveFailedDetail() + u' ' + error.description());
    }
}

} // namespace sorvid::ReportPDF
