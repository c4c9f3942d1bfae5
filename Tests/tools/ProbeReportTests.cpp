// The family report of the sample family, written by the probe as the main window writes it, and read
// back by poppler: A4 pages, every section, and a person's name with markup characters printed literally.

#include "engine/content/Localization.h"
#include "engine/intake/FileScanner.h"
#include "platform/settings/Settings.h"
#include "platform/text/Format.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

QString str(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

QString tool(const char* name)
{
    return str(test::toolsDir() / name);
}

/// pdftotext's text with every run of white space made one blank.
QString plainText(const fs::path& pdf)
{
    const test::ToolResult text = test::runTool(QStringLiteral("pdftotext"), {str(pdf), QStringLiteral("-")});
    return QString::fromUtf8(text.out).simplified();
}

QString plain(const char* key)
{
    return Localization::t(key).simplified();
}

} // namespace

TEST(ProbeReport, TheFamilyReportHasEverySectionOnA4AndPrintsNamesLiterally)
{
    SORVID_REQUIRE_TOOL("pdfinfo");
    SORVID_REQUIRE_TOOL("pdftotext");
    const test::TempDir dir;
    const fs::path family = dir.path() / "family";
    const test::ToolResult written = test::writeSampleFamily(family, 3, "small");
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();

    // A person whose folder name looks like markup, holding a copy of another person's chip file.
    const auto files = FileScanner::scan(family);
    ASSERT_TRUE(files);
    QString copied;
    for (const DNAFileSummary& file : *files)
        if (file.kind == DNAFileKind::autosomal && !file.owner.isEmpty() && file.url.extension() != ".vcf") {
            copied = file.owner;
            fs::create_directories(family / "<b>Müller & Co");
            fs::copy_file(file.url, family / "<b>Müller & Co" / file.url.filename());
            break;
        }
    ASSERT_FALSE(copied.isEmpty()) << "the sample has no chip file";

    const fs::path pdf = dir.path() / "report.pdf";
    const test::ToolResult report = test::runTool(
        tool("sorvid-probe"), {QStringLiteral("report"), str(family), QStringLiteral("<b>Müller & Co"), str(pdf)});
    ASSERT_EQ(report.exitCode, 0) << report.err.constData();
    EXPECT_EQ(QJsonDocument::fromJson(report.out).object(), QJsonObject{});

    const test::ToolResult info = test::runTool(QStringLiteral("pdfinfo"), {str(pdf)});
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(
        QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts \\(A4\\)"))))
        << info.out.constData();

    const QString text = plainText(pdf);
    EXPECT_TRUE(text.contains(formatText(plain("report.heading"), {QStringLiteral("<b>Müller & Co")})))
        << text.left(400).toStdString();
    for (const char* key :
         {"report.tests", "hg.mt.title", "hg.y.title", "report.relatives", "person.suggestions", "report.background"})
        EXPECT_TRUE(text.contains(plain(key))) << key;
    // The relative whose file was copied shares everything.
    EXPECT_TRUE(text.contains(copied.left(1).toUpper() + copied.mid(1))) << copied.toStdString();
    EXPECT_TRUE(text.contains(plain("rel.same")));
    EXPECT_TRUE(text.contains(plain("report.privacy").left(30)));
}

TEST(ProbeReport, TheReportTakesTheStoredLanguageForItsTextsFiguresAndDate)
{
    SORVID_REQUIRE_TOOL("pdftotext");
    const test::TempDir dir;
    const fs::path family = dir.path() / "family";
    const test::ToolResult written = test::writeSampleFamily(family, 1, "small");
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();
    const auto files = FileScanner::scan(family);
    ASSERT_TRUE(files);
    QString owner;
    for (const DNAFileSummary& file : *files)
        if (file.kind == DNAFileKind::autosomal && !file.owner.isEmpty())
            owner = file.owner;
    ASSERT_FALSE(owner.isEmpty());

    // The English names that the language does not share ("April" and "August" are German too).
    const QString days = QStringLiteral("Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday");
    const QString months = QStringLiteral("January|February|March|May|June|July|October|December");
    const QString sharedWithGerman = QStringLiteral("April|August|September|November");
    struct Case {
        AppLanguage language;
        QRegularExpression english;
        // A point between digits that is no thousands separator of the language.
        QRegularExpression decimalPoint;
    };
    const Case cases[] = {
        {AppLanguage::de, QRegularExpression(QStringLiteral("\\b(%1|%2)\\b").arg(days, months)),
         QRegularExpression(QStringLiteral("\\d\\.(\\d{1,2}|\\d{4,})(?!\\d)"))},
        {AppLanguage::fr, QRegularExpression(QStringLiteral("\\b(%1|%2|%3)\\b").arg(days, months, sharedWithGerman)),
         QRegularExpression(QStringLiteral("\\d\\.\\d"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.language).toStdString());
        // Stored as the settings window stores it; the probe reads it at start, as the application does.
        Settings::shared().setValue(QStringLiteral("sorvid_language"), rawValue(c.language));
        const fs::path pdf = dir.path() / ("report-" + rawValue(c.language).toStdString() + ".pdf");
        const test::ToolResult report =
            test::runTool(tool("sorvid-probe"), {QStringLiteral("report"), str(family), owner, str(pdf)});
        ASSERT_EQ(report.exitCode, 0) << report.err.constData();
        const QString text = plainText(pdf);
        EXPECT_TRUE(text.contains(Localization::t("report.created", c.language).simplified()))
            << text.left(300).toStdString();
        const QRegularExpressionMatch english = c.english.match(text);
        EXPECT_FALSE(english.hasMatch())
            << english.captured(0).toStdString() << " in "
            << text.mid(std::max<qsizetype>(0, english.capturedStart() - 60), 120).toStdString();
        // A German date ("24.02.2023") has points that are no decimal point.
        const QString figures =
            QString(text).remove(QRegularExpression(QStringLiteral("\\b\\d{1,2}\\.\\d{1,2}\\.\\d{4}\\b")));
        const QRegularExpressionMatch point = c.decimalPoint.match(figures);
        EXPECT_FALSE(point.hasMatch())
            << point.captured(0).toStdString() << " in "
            << figures.mid(std::max<qsizetype>(0, point.capturedStart() - 60), 120).toStdString();
    }
    Settings::shared().setValue(QStringLiteral("sorvid_language"), QStringLiteral("en"));
}
