// The PDF writer of the reports. It lays text out with fonts, so it runs in the widget test program,
// which has a GUI application. Pages and text are judged by poppler's pdfinfo and pdftotext.

#include "engine/foundation/FileStreamingError.h"
#include "engine/genealogy/ReportPDF.h"
#include "platform/files/AtomicFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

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
