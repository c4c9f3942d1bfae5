// The PDF writer of the reports. It lays text out with fonts, so it runs in the widget test program,
// which has a GUI application. Pages and text are judged by poppler's pdfinfo and pdftotext.

#include "engine/content/Localization.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/genealogy/PDFReports.h"
#include "engine/genealogy/ReportPDF.h"
#include "platform/files/AtomicFile.h"
#include "platform/text/Format.h"
#include "support/TestSupport.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <map>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

QString str(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

/// pdfinfo's "Pages" and "Page size" lines.
std::pair<int, QString> pagesOf(const fs::path& pdf)
{
    const test::ToolResult info = test::runTool(QStringLiteral("pdfinfo"), {str(pdf)});
    int pages = 0;
    QString size;
    for (const QString& line : QString::fromUtf8(info.out).split(u'\n')) {
        if (line.startsWith(QLatin1String("Pages:")))
            pages = line.mid(6).trimmed().toInt();
        if (line.startsWith(QLatin1String("Page size:")))
            size = line.mid(10).trimmed();
    }
    return {pages, size};
}

QString textOf(const fs::path& pdf)
{
    return QString::fromUtf8(
        test::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), str(pdf), QStringLiteral("-")}).out);
}

/// One line of text as pdftotext places it: its page (from 1), its words and its top and bottom in points.
struct PrintedLine {
    int page = 0;
    QString text;
    double top = 0;
    double bottom = 0;
};

std::vector<PrintedLine> linesOf(const fs::path& pdf)
{
    const test::ToolResult boxes =
        test::runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), str(pdf), QStringLiteral("-")});
    std::vector<PrintedLine> lines;
    QXmlStreamReader xml(boxes.out);
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"line") {
            const auto attributes = xml.attributes();
            lines.push_back({page, QString(), attributes.value(QLatin1String("yMin")).toDouble(),
                             attributes.value(QLatin1String("yMax")).toDouble()});
        } else if (xml.name() == u"word" && !lines.empty()) {
            QString& text = lines.back().text;
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + xml.readElementText();
        }
    }
    return lines;
}

QString longDocument()
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><h1>Überblick</h1><table>");
    for (int i = 0; i < 200; ++i)
        html += QStringLiteral("<tr><td>Zeile %1</td><td>Müller → Weiß · ā — %1</td><td>%2</td></tr>")
                    .arg(i)
                    .arg(QString(40, u'x'));
    return html + QStringLiteral("</table><p>Ende</p></body></html>");
}

} // namespace

TEST(ReportPDF, LongDocumentsFlowOverA4PagesAndKeepTheirCharacters)
{
    SORVID_REQUIRE_TOOL("pdfinfo");
    SORVID_REQUIRE_TOOL("pdftotext");
    test::TempDir dir;
    const fs::path longPDF = dir.path() / "long.pdf";
    ReportPDF::write(longDocument(), longPDF);
    const auto [pages, size] = pagesOf(longPDF);
    EXPECT_GT(pages, 2);
    EXPECT_TRUE(size.startsWith(QLatin1String("595 x 842 pts"))) << size.toStdString();
    const QString text = textOf(longPDF);
    EXPECT_TRUE(text.contains(QStringLiteral("Überblick")));
    EXPECT_TRUE(text.contains(QStringLiteral("Müller → Weiß · ā — 199")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ende")));
    // Every row is printed once: no line is cut away or doubled at a page end.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(text.count(QStringLiteral("Zeile %1 ").arg(i)), 1) << i;

    const fs::path shortPDF = dir.path() / "short.pdf";
    ReportPDF::write(QStringLiteral("<html><body><p>Ein Absatz.</p></body></html>"), shortPDF);
    EXPECT_EQ(pagesOf(shortPDF).first, 1);
}

TEST(ReportPDF, ABlockMovedToTheNextPageIsPrintedThereAlone)
{
    SORVID_REQUIRE_TOOL("pdftotext");
    // A table, the note beneath it and the next heading, as the family report's relatives end; as the table
    // grows the fourth page end falls before the note, inside it and on the heading (a late page end, where
    // a page end of ours and one of the layout's, which counts in 1/64 pixel, could drift apart). Every
    // line of text is unique.
    QString note;
    for (int word = 0; word < 60; ++word)
        note += QStringLiteral(" note%1").arg(word);
    test::TempDir dir;
    constexpr double slack = 2; // glyph boxes reach a little beyond the line's own height
    for (int rows = 156; rows <= 164; ++rows) {
        QString html = QStringLiteral("<html><head><style>.muted { font-size: 9pt; } h2 { font-size: 15pt; "
                                      "margin-top: 18pt; }</style></head><body><h2>Relatives</h2>"
                                      "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"5\">");
        for (int row = 0; row < rows; ++row)
            html += QStringLiteral("<tr><td>Person%1</td><td>%1 cM</td><td>relation%1</td></tr>").arg(row);
        html += QStringLiteral("</table><p class=\"muted\">") + note
              + QStringLiteral("</p><h2>Next heading</h2><ul><li>first item</li></ul></body></html>");
        const fs::path pdf = dir.path() / "paged.pdf";
        ReportPDF::write(html, pdf);

        std::map<QString, int> seen;
        QString printedNote;
        for (const PrintedLine& line : linesOf(pdf)) {
            ++seen[line.text];
            if (line.text.startsWith(QLatin1String("note")))
                printedNote += u' ' + line.text;
            EXPECT_GE(line.top, ReportPDF::pageMargin - slack)
                << rows << " rows, page " << line.page << ": " << line.text.toStdString();
            EXPECT_LE(line.bottom, ReportPDF::paperHeight - ReportPDF::pageMargin + slack)
                << rows << " rows, page " << line.page << ": " << line.text.toStdString();
        }
        for (const auto& [text, count] : seen)
            EXPECT_EQ(count, 1) << rows << " rows: " << text.toStdString();
        EXPECT_EQ(printedNote, note) << rows << " rows";
        EXPECT_EQ(seen.count(QStringLiteral("Next heading")), 1u) << rows << " rows";
    }
}

TEST(ReportPDF, AHeadingStaysWithTheFirstRowsOfItsTableAndWithItsText)
{
    SORVID_REQUIRE_TOOL("pdftotext");
    // Paragraphs fill the first page further and further, so that its end falls just after a heading,
    // after the head row of the heading's table, and then after a second heading that a paragraph follows.
    test::TempDir dir;
    bool pageEndFell = false;
    for (int filler = 20; filler <= 90; filler += 2) {
        QString html = QStringLiteral("<html><head><style>h2 { font-size: 14pt; margin-top: 16pt; }</style></head>"
                                      "<body>");
        for (int i = 0; i < filler; ++i)
            html += QStringLiteral("<p>para%1</p>").arg(i);
        // A paragraph with a wide bottom margin, which meets the heading's top margin.
        QString source;
        for (int word = 0; word < 40; ++word)
            source += QStringLiteral(" source%1").arg(word);
        html += QStringLiteral("<p style=\"margin-bottom: 40px\">") + source + QStringLiteral("</p>");
        html += QStringLiteral("<h2>Figures</h2><table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\" "
                               "style=\"margin-bottom: 8px\">"
                               "<tr><th>Measure</th><th>Value</th></tr>");
        for (int row = 0; row < 6; ++row)
            html += QStringLiteral("<tr><td>measure%1</td><td>%1</td></tr>").arg(row);
        // A second table follows, as the Big Y report's check tables follow its figures.
        html += QStringLiteral("</table><h2>Checks</h2><table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\" "
                               "style=\"margin-bottom: 8px\">"
                               "<tr><th>Check</th></tr><tr><td>check0</td></tr><tr><td>check1</td></tr></table>"
                               "<h2>Background</h2><p>text of the background</p></body></html>");
        const fs::path pdf = dir.path() / "headings.pdf";
        ReportPDF::write(html, pdf);

        std::map<QString, int> pageOf;
        for (const PrintedLine& line : linesOf(pdf))
            pageOf[line.text] = line.page;
        // Each cell is a line of its own for pdftotext.
        ASSERT_TRUE(pageOf.count(QStringLiteral("Figures")) && pageOf.count(QStringLiteral("measure0"))) << filler;
        EXPECT_EQ(pageOf[QStringLiteral("Figures")], pageOf[QStringLiteral("Measure")]) << filler;
        EXPECT_EQ(pageOf[QStringLiteral("Figures")], pageOf[QStringLiteral("measure0")]) << filler;
        EXPECT_EQ(pageOf[QStringLiteral("Checks")], pageOf[QStringLiteral("check0")]) << filler;
        EXPECT_EQ(pageOf[QStringLiteral("Background")], pageOf[QStringLiteral("text of the background")]) << filler;
        // Nothing after a heading that moved is lost.
        for (const char* text : {"Checks", "check1", "Background", "text of the background"})
            EXPECT_EQ(pageOf.count(QString::fromLatin1(text)), 1u) << filler << ": " << text;
        pageEndFell = pageEndFell || pageOf[QStringLiteral("measure5")] == 2;
    }
    EXPECT_TRUE(pageEndFell) << "no page end fell inside the figures";
}

TEST(ReportPDF, FailuresNameTheirCauseAndLeaveAnExistingFile)
{
    test::TempDir dir;
    const fs::path target = dir.path() / "report.pdf";
    writeFileAtomically(target, "old report");

    const QString empty =
        test::failureOf([&] { ReportPDF::write(QStringLiteral("<html><body> </body></html>"), target); });
    EXPECT_TRUE(empty.contains(ReportPDF::buildFailedDetail())) << empty.toStdString();
    EXPECT_EQ(test::readFile(target), QByteArray("old report"));

    // A write cut short (a full disk; here a file-size limit, which binds every user) fails and keeps the
    // old file; nothing is left beside it.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 1024;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    const QString html = longDocument();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const QString full = test::failureOf([&] { ReportPDF::write(html, target); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(full, QStringLiteral("Ungültiges Dateiformat: ") + ReportPDF::saveFailedDetail());
    EXPECT_EQ(test::readFile(target), QByteArray("old report"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);

    ReportPDF::write(html, target);
    EXPECT_TRUE(test::readFile(target).startsWith("%PDF-"));
}
TEST(ReportPDF, NothingIsLostAfterAHeadingThatMoved)
{
    SORVID_REQUIRE_TOOL("pdftotext");
    // A Big Y report of eleven private and thirty named variants, pushed down the pages paragraph by
    // paragraph, so that the page ends fall on its figures and the check tables below them.
    BigYReport report;
    report.files.kit.emplace(QStringLiteral("B1"));
    report.files.privateVariants = "/data/Otto/private.csv";
    report.files.vcf = "/data/Otto/calls.vcf";
    report.callableBases = 140'000;
    report.vcfSites = 239;
    report.vcfPass = 237;
    report.medianDepthDerived = 31;
    for (int i = 0; i < 11; ++i) {
        VariantCheck check;
        check.position = 11'000'000 + 37'000 * i;
        check.ancestral = QStringLiteral("C");
        check.derived = QStringLiteral("T");
        check.verdict = i % 3 == 0 ? Verdict::weak : Verdict::confirmed;
        report.privateChecks.push_back(check);
    }
    for (int i = 0; i < 30; ++i) {
        VariantCheck check = report.privateChecks[std::size_t(i % 11)];
        check.name = QStringLiteral("L%1").arg(1000 + i);
        check.onTree = true;
        check.verdict = i == 7 ? Verdict::weak : Verdict::confirmed;
        report.namedChecks.push_back(check);
    }
    report.namedTotal = report.namedOnTree = 30;
    const QString html = PDFReports::bigYHTML(report, AppLanguage::de, false, std::nullopt);
    const QStringList headings{Localization::t("bigy.x.mode.numbers", AppLanguage::de),
                               formatText(Localization::t("bigy.privateTitle", AppLanguage::de), {11}),
                               formatText(Localization::t("bigy.namedTitle", AppLanguage::de), {30, 30}),
                               Localization::t("pdf.bigy.namedProblems", AppLanguage::de)};
    test::TempDir dir;
    const fs::path pdf = dir.path() / "bigy.pdf";
    for (int padding = 0; padding <= 60; padding += 2) {
        QString padded = html;
        padded.replace(QStringLiteral("<body>"),
                       QStringLiteral("<body>") + QStringLiteral("<p>pad</p>").repeated(padding));
        ReportPDF::write(padded, pdf);
        std::map<QString, int> seen;
        for (const PrintedLine& line : linesOf(pdf))
            ++seen[line.text];
        for (const QString& heading : headings)
            EXPECT_EQ(seen[heading], 1) << padding << ": " << heading.toStdString();
    }
}
