#include "engine/genealogy/ReportPDF.h"

#include "engine/foundation/FileStreamingError.h"
#include "platform/files/AtomicFile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cmath>

namespace sorvid::ReportPDF {

namespace {

/// Dots per inch of the PDF's coordinate space.
constexpr int resolution = 288;
/// The text is laid out at the resolution that CSS pixels are measured in (a pixel is 1/96 inch), so that
/// borders and cell padding given in pixels keep their size; the painter scales the layout to the PDF.
constexpr int layoutResolution = 96;
constexpr double pointsPerInch = 72;
constexpr double inchesPerMetre = 39.37;

double toLayout(double points)
{
    return points * layoutResolution / pointsPerInch;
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

        // Fonts are measured on a device of the layout resolution, never on whatever screen there is.
        QImage measure(1, 1, QImage::Format_ARGB32);
        measure.setDotsPerMeterX(int(layoutResolution * inchesPerMetre));
        measure.setDotsPerMeterY(int(layoutResolution * inchesPerMetre));
        QTextDocument document;
        document.documentLayout()->setPaintDevice(&measure);
        document.setDocumentMargin(0);
        document.setHtml(html);
        if (document.isEmpty() || document.toPlainText().trimmed().isEmpty())
            throw FileStreamingError::invalidFormat(buildFailedDetail());
        const QSizeF page(toLayout(textWidth), toLayout(textHeight));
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
            painter.scale(double(resolution) / layoutResolution, double(resolution) / layoutResolution);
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
    } catch (const Error&) {
        // The file system's reason is an English sentence of the platform layer; the window shows the
        // report's own text in the chosen language, and the chosen path tells where it failed.
        throw FileStreamingError::invalidFormat(saveFailedDetail());
    }
}

} // namespace sorvid::ReportPDF
