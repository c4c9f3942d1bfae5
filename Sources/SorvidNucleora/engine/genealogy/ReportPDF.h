#pragma once
// The one writer of the printed reports: a self-contained HTML document (UTF-8, its style sheet inline) is
// laid out by Qt's rich-text engine on A4 pages and written as a PDF, without any dialogue.
// A heading is kept on one page with the start of what it introduces (its first line of text, or the head
// row and the first row of its table).
//
// Page geometry in points: paper 595 × 842, margins 50 on every side, so the text is laid out at 495
// points and cut into pages of 742 points. The pages are painted one by one, so no page number, header or
// margin of Qt's own is added. Laying out text needs a QGuiApplication; both functions run on the main
// thread.
//
// The PDF is rendered in memory first and then written through the user-document write: a temporary file
// beside the target, every write checked, flushed and renamed over the target. A failed write (a full disk,
// a folder without write access) therefore leaves an existing file at the target as it was.

#include <QByteArray>
#include <QString>

#include <filesystem>

namespace sorvid::ReportPDF {

constexpr double paperWidth = 595;
constexpr double paperHeight = 842;
constexpr double pageMargin = 50;
constexpr double textWidth = paperWidth - 2 * pageMargin;
constexpr double textHeight = paperHeight - 2 * pageMargin;

/// The PDF bytes of html. Throws FileStreamingError::invalidFormat "Bericht konnte nicht erzeugt werden."
/// when the document has no text at all.
QByteArray render(const QString& html);

/// Renders html and writes it to path. Throws as render does, and FileStreamingError::invalidFormat
/// "PDF konnte nicht gespeichert werden." when the file cannot be written; an existing file stays then.
void write(const QString& html, const std::filesystem::path& path);

/// The two failure details, for callers and tests.
QString buildFailedDetail();
QString saveFailedDetail();

} // namespace sorvid::ReportPDF
