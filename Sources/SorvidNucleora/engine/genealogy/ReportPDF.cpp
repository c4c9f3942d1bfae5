#include "engine/genealogy/ReportPDF.h"

#include "engine/foundation/FileStreamingError.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/ChosenTarget.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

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

/// A line belongs to the page on which it begins, and each page paints only its own lines. Painting gets
/// both wrong at a page end: it keeps every line that touches its clip rectangle, edges included, and in
/// a block that runs on from the page before it also keeps the last line above the rectangle. Such lines
/// are clipped from sight but their text is in the file, where every text extractor reads it twice. So a
/// page paints a band that leaves out both of its edges (the layout moves a line that would cross a page
/// end down to exactly the next page's top edge), by a quarter of a layout pixel ...
constexpr double pageEdge = 0.25;

/// The layout measures in 1/64 pixel; a page height it can hold exactly puts its page ends where ours are.
constexpr double layoutUnit = 1.0 / 64;

double layoutLength(double points)
{
    return std::floor(toLayout(points) / layoutUnit) * layoutUnit;
}

QRectF pageBand(int index, const QSizeF& page)
{
    return QRectF(0, index * page.height() + pageEdge, page.width(), page.height() - 2 * pageEdge);
}

int pageOf(double y, double pageHeight)
{
    return int(std::floor((y + pageEdge) / pageHeight));
}

/// ... and no block runs over a page end: one that does is split into two where its first line on the
/// next page begins, the second part without a top margin and the first without a bottom margin. The lines
/// keep their breaks and their places, so the pages look as before. A list item's continuation stays in
/// the item's indent instead of becoming an item of its own.
void splitBlocksAtPageEnds(QTextDocument& document, double pageHeight)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Asking for the block's place lays the document out up to it, after a split before it too.
        const double blockTop = layout->blockBoundingRect(block).top();
        const QTextLayout* lines = block.layout();
        if (!lines || lines->lineCount() < 2)
            continue;
        const double top = blockTop - lines->boundingRect().top();
        const int firstPage = pageOf(top + lines->lineAt(0).y(), pageHeight);
        for (int index = 1; index < lines->lineCount(); ++index) {
            const QTextLine line = lines->lineAt(index);
            if (pageOf(top + line.y(), pageHeight) == firstPage)
                continue;
            QTextBlockFormat head = block.blockFormat();
            head.setBottomMargin(0);
            QTextBlockFormat rest = block.blockFormat();
            rest.setTopMargin(0);
            if (QTextList* list = block.textList()) {
                rest.setObjectIndex(-1);
                rest.setIndent(rest.indent() + list->format().indent());
            }
            QTextCursor cursor(block);
            cursor.setBlockFormat(head);
            cursor.setPosition(block.position() + line.textStart());
            cursor.insertBlock(rest);
            break; // the loop goes on with the second part, which may run over the next page end
        }
    }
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
        const QSizeF page(toLayout(textWidth), layoutLength(textHeight));
        // A finite page height makes the layout move lines and table rows that would cross a page end onto
        // the next page; the pages are then painted one by one.
        document.setPageSize(page);
        splitBlocksAtPageEnds(document, page.height());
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
            document.drawContents(&painter, pageBand(index, page));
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
    ChosenTarget::check(path);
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
