// The Big Y views clicked offscreen: the explanation, the report in both modes, the dataset card on a data
// folder with its check, and the match list with its filter, sort, details and notes.

#include "engine/bigy/BigYDatasetChecker.h"
#include "engine/content/Localization.h"
#include "engine/content/NextSteps.h"
#include "engine/foundation/BAMPileup.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/TaskPool.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/bigy/MatchNotesStore.h"
#include "support/PileupRecorder.h"
#include "support/TestSupport.h"
#include "views/bigy/BigYDatasetCard.h"
#include "views/bigy/BigYExplanationView.h"
#include "views/bigy/BigYReportView.h"
#include "views/bigy/MatchListView.h"
#include "views/content/NextStepsCard.h"
#include "views/detail/GenomicDetailView.h"
#include "views/kit/Controls.h"
#include "views/kit/Disclosure.h"
#include "views/kit/Icons.h"
#include "views/kit/PDFExport.h"
#include "views/kit/Table.h"
#include "views/kit/Windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

std::string vcfLine(int position, const char* filter, const char* genotype, int depth, const char* ref = "G",
                    const char* alt = "A")
{
    return "chrY\t" + std::to_string(position) + "\t.\t" + ref + "\t" + alt + "\t50\t" + filter
         + "\tDP=" + std::to_string(depth) + "\tGT:DP\t" + genotype + ":" + std::to_string(depth) + "\n";
}

/// Lukas's download of kit B12345 (named, private, matches, VCF, BED), Viktor's of kit B67890 (named and
/// BED) and, in Max's folder, region files of two kits and one without a kit number.
void writeFamily(const fs::path& dir)
{
    const fs::path lukas = dir / "Lukas";
    test::writeFile(lukas / "B12345_BigY_Named_Variants_20240101.csv",
                    "Name,Position,On_Haplotree,Ancestral,Derived\nM269,1500,yes,G,A\nL21,1600,yes,G,A\n");
    test::writeFile(lukas / "B12345_BigY_Private_Variants_20240101.csv",
                    "Position,Ancestral,Derived\n1800,C,T\n2900,C,T\n");
    test::writeFile(lukas / "B12345_BigY_Matches_20240101.csv",
                    "Full_Name,Haplogroup,Non_Matching_Known_SNPs\nJohn Smith,R-M269,\"L21, 1800\"\n");
    std::string vcf = "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS\n";
    vcf += vcfLine(1500, "PASS", "1", 30) + vcfLine(1600, "PASS", "1", 5) + vcfLine(1800, "PASS", "1", 40, "C", "T");
    test::writeFile(lukas / "B12345_BigY_Calls_20240101.vcf", vcf);
    test::writeFile(lukas / "B12345_BigY_Regions_20240101.bed", "chrY\t1000\t3000\n");
    test::writeFile(dir / "Viktor" / "B67890_BigY_Named_Variants_20240101.csv",
                    "Name,Position,On_Haplotree,Ancestral,Derived\nM269,1500,yes,G,A\n");
    test::writeFile(dir / "Viktor" / "B67890_BigY_Regions_20240101.bed", "chrY\t1000\t2000\n");
    test::writeFile(dir / "Max" / "B111_BigY_Regions_20240101.bed", "chrY\t1000\t2000\n");
    test::writeFile(dir / "Max" / "B222_BigY_Regions_20240101.bed", "chrY\t1000\t2000\n");
    test::writeFile(dir / "Max" / "regions.bed", "chrY\t1000\t2000\n");
    test::writeFile(dir / "Max" / "notes.txt", "nothing genetic\n");
}

class BigYFolderTest : public ::testing::Test {
protected:
    BigYFolderTest()
        : settings(dir / "settings.ini")
        , analyzer(settings)
    {
        Localization::shared().setLanguage(AppLanguage::en);
        writeFamily(dir / "data");
        analyzer.load(dir / "data");
        EXPECT_TRUE(test::waitUntil([this] { return analyzer.overview().files.size() == 11; }));
    }
    ~BigYFolderTest() override { waitForBackgroundJobs(); }

    DNAFileSummary file(const char* name) const
    {
        for (const DNAFileSummary& f : analyzer.overview().files)
            if (f.name == QString::fromLatin1(name))
                return f;
        ADD_FAILURE() << name;
        return {};
    }

    test::TempDir dir;
    Settings settings;
    DNAFileAnalyzer analyzer;
};

std::vector<bool> chipsPresent(const BigYDatasetCard& card)
{
    std::vector<bool> out;
    for (const char* label :
         {"Named variants", "Private variants", "Matches", "SNP results", "Y-STR", "VCF", "BED", "BAM", "BAI"}) {
        auto* chip = card.components()->findChild<QWidget*>(QString::fromLatin1(label));
        EXPECT_TRUE(chip) << label;
        out.push_back(chip && chip->property("present").toBool());
    }
    return out;
}

VariantCheck check(std::int64_t position, Verdict verdict)
{
    VariantCheck c;
    c.position = position;
    c.ancestral = QStringLiteral("C");
    c.derived = QStringLiteral("T");
    c.verdict = verdict;
    return c;
}

} // namespace

TEST(BigYExplanationView, ShowsTablesAndSourceNotesOnlyWhereTheSectionHasThem)
{
    Localization::shared().setLanguage(AppLanguage::en);
    EXPECT_TRUE(BigYExplanationView({}).findChildren<QWidget*>().isEmpty());

    BigYExplanationSection headed{QStringLiteral("where"),
                                  QStringLiteral("Where"),
                                  {QStringLiteral("Text")},
                                  {QStringLiteral("A"), QStringLiteral("B")},
                                  {},
                                  {},
                                  QString()};
    BigYExplanationSection sourced{
        QStringLiteral("quality"),   QStringLiteral("Quality"),     {}, {QStringLiteral("A")}, {{QStringLiteral("1")}},
        {QStringLiteral("Closing")}, QStringLiteral("From the BED")};
    BigYExplanationView view({headed, sourced});
    EXPECT_EQ(view.table(QStringLiteral("where")), nullptr) << "headings without rows show no grid";
    EXPECT_EQ(view.sourceNote(QStringLiteral("where")), nullptr);
    EXPECT_NE(view.table(QStringLiteral("quality")), nullptr);
    kit::DisclosureGroup* note = view.sourceNote(QStringLiteral("quality"));
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->isExpanded());
    auto* label = note->toggle()->findChild<kit::Label*>();
    ASSERT_TRUE(label);
    const QString english = t("bigy.x.why");
    EXPECT_EQ(label->text(), english);
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(label->text(), t("bigy.x.why"));
    EXPECT_NE(label->text(), english);
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST(BigYReportView, ModesFiguresTablesAndTheReadsButton)
{
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    Settings settings(dir / "settings.ini");
    test::PileupRecorder windows;
    BigYReport report;
    report.files.bam = "/data/Lukas/B12345.bam";
    for (int i = 0; i < 201; ++i)
        report.privateChecks.push_back(check(10'000 + i, i == 0 ? Verdict::weak : Verdict::confirmed));
    report.namedTotal = 2;
    report.namedChecks = {check(1500, Verdict::confirmed), check(1600, Verdict::confirmed)};
    report.namedChecks[0].name = QStringLiteral("M269");
    report.namedChecks[1].name = QStringLiteral("L21");

    BigYReportView view(report, settings);
    EXPECT_FALSE(view.showsNumbers());
    EXPECT_TRUE(qobject_cast<BigYExplanationView*>(view.body()));
    EXPECT_FALSE(view.birthYearField()->isHidden());

    QTest::keyClicks(view.birthYearField(), QStringLiteral("1948"));
    EXPECT_EQ(settings.text(birthYearSetting), QStringLiteral("1948"));

    view.modePicker()->setCurrent(1);
    ASSERT_TRUE(view.showsNumbers());
    EXPECT_TRUE(view.birthYearField()->isHidden());
    // No VCF in the dataset: no VCF tiles, and every check shows dashes and "not checkable" is not invented.
    EXPECT_EQ(view.body()->findChild<QWidget*>(QStringLiteral("figures")), nullptr);
    auto* table = view.body()->findChild<QWidget*>(QStringLiteral("privateChecks"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->findChildren<QPushButton*>(QStringLiteral("reads")).size(), 200);
    auto* more = table->findChild<kit::Label*>(QStringLiteral("more"));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->text(), QStringLiteral("… and 1 more"));
    // All named checks confirmed: badges, but no group of unconfirmed ones.
    EXPECT_EQ(view.body()->findChild<QWidget*>(QStringLiteral("namedProblemsGroup")), nullptr);

    QTest::mouseClick(table->findChildren<QPushButton*>(QStringLiteral("reads")).front(), Qt::LeftButton);
    ASSERT_EQ(windows.requests.size(), 1u);
    EXPECT_EQ(windows.requests[0].bam, fs::path("/data/Lukas/B12345.bam"));
    EXPECT_EQ(windows.requests[0].chromosome, QStringLiteral("chrY"));
    EXPECT_EQ(windows.requests[0].position, 10'000);
    EXPECT_EQ(windows.requests[0].expectedDerived, QStringLiteral("T"));

    // Without a BAM there is no Reads button at all.
    report.files.bam.reset();
    report.namedChecks[1].verdict = Verdict::weak;
    VCFSite hostile;
    hostile.genotype = "1";
    hostile.filter = "PASS";
    hostile.depth = -5;
    report.namedChecks[1].site = hostile;
    BigYReportView bare(report, settings);
    bare.setShowNumbers(true);
    EXPECT_TRUE(bare.body()->findChildren<QPushButton*>(QStringLiteral("reads")).isEmpty());
    auto* group = bare.body()->findChild<kit::DisclosureGroup*>(QStringLiteral("namedProblemsGroup"));
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->isExpanded());
    // A negative depth in the file is shown as no depth.
    QStringList cells;
    for (auto* label : bare.body()->findChild<QWidget*>(QStringLiteral("namedProblems"))->findChildren<kit::Label*>())
        cells.append(label->text());
    EXPECT_TRUE(cells.contains(QStringLiteral("PASS"))) << cells.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(cells.contains(QStringLiteral("-5"))) << cells.join(QLatin1Char('|')).toStdString();
}

TEST(BigYReportView, VerdictsHaveOnePresentation)
{
    const std::vector<std::tuple<Verdict, std::string, kit::Tint, std::string>> cases{
        {Verdict::confirmed, "verdict.confirmed", kit::Tint::green, "checkmark.seal.fill"},
        {Verdict::weak, "verdict.weak", kit::Tint::orange, "exclamationmark.circle.fill"},
        {Verdict::outsideRegions, "verdict.outside", kit::Tint::orange, "rectangle.dashed"},
        {Verdict::notInVCF, "verdict.notInVCF", kit::Tint::red, "questionmark.circle.fill"},
        {Verdict::contradicted, "verdict.contradicted", kit::Tint::red, "xmark.octagon.fill"},
        {Verdict::unchecked, "verdict.unchecked", kit::Tint::secondary, "circle.dashed"},
    };
    for (const auto& [verdict, key, tint, symbol] : cases) {
        const BigYReportView::VerdictInfo info = BigYReportView::verdictInfo(verdict);
        EXPECT_EQ(info.key, key);
        EXPECT_EQ(info.tint, tint) << key;
        EXPECT_EQ(info.symbol, symbol) << key;
        EXPECT_TRUE(kit::hasSymbol(QString::fromStdString(symbol))) << symbol;
        EXPECT_NE(t(key), QString::fromStdString(key));
        EXPECT_NE(t(key + ".help"), QString::fromStdString(key + ".help"));
    }
}

TEST_F(BigYFolderTest, TheCardChecksTheDatasetAndKeepsItsReportWhileTheDatasetStays)
{
    BigYDatasetCard card(file("B12345_BigY_Calls_20240101.vcf"), analyzer);
    card.show();
    ASSERT_EQ(card.shows(), BigYDatasetCard::Shows::card);
    EXPECT_EQ(chipsPresent(card), (std::vector<bool>{true, true, true, false, false, true, true, false, false}));
    ASSERT_TRUE(card.runButton());
    EXPECT_EQ(card.runButton()->text(), t("bigy.run"));

    QTest::mouseClick(card.runButton(), Qt::LeftButton);
    EXPECT_TRUE(card.isRunning());
    EXPECT_TRUE(card.progressBar());
    EXPECT_EQ(card.runButton(), nullptr) << "no second check while one runs";
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning(); }));
    ASSERT_TRUE(card.report());
    EXPECT_EQ(card.report()->files, *card.dataset());
    EXPECT_EQ(card.report()->vcfSites, 3);
    ASSERT_TRUE(card.reportView());
    EXPECT_EQ(card.runButton()->text(), t("bigy.rerun"));

    // Another file of the same dataset keeps the report; a file of another man's dataset drops it.
    card.setFile(file("B12345_BigY_Named_Variants_20240101.csv"));
    EXPECT_TRUE(card.report());
    card.setFile(file("B67890_BigY_Regions_20240101.bed"));
    EXPECT_FALSE(card.report());
    EXPECT_EQ(card.dataset()->kit, QStringLiteral("B67890"));
    EXPECT_EQ(card.runButton()->text(), t("bigy.run"));
}

TEST_F(BigYFolderTest, ThePDFOfTheReportIsWrittenAndAFailureLastsOnlyUntilAGoodExport)
{
    std::vector<std::filesystem::path> revealed;
    kit::setReportRevealer([&](const std::filesystem::path& path) { revealed.push_back(path); });
    BigYDatasetCard card(file("B12345_BigY_Calls_20240101.vcf"), analyzer);
    card.show();
    EXPECT_FALSE(card.pdfButton());
    card.run();
    ASSERT_TRUE(test::waitUntil([&] { return card.report().has_value(); }));
    ASSERT_TRUE(card.pdfButton());
    EXPECT_EQ(card.pdfButton()->text(), t("pdf.save"));

    const test::TempDir out;
    card.writePDF(out.path() / "missing" / "bigy.pdf");
    ASSERT_TRUE(card.pdfError());
    EXPECT_TRUE(card.findChild<QWidget*>(QStringLiteral("pdfError")));
    card.writePDF(out.path() / "bigy.pdf");
    EXPECT_FALSE(card.pdfError());
    EXPECT_FALSE(card.findChild<QWidget*>(QStringLiteral("pdfError")));
    EXPECT_TRUE(test::readFile(out.path() / "bigy.pdf").startsWith("%PDF-"));
    EXPECT_EQ(revealed, std::vector<std::filesystem::path>{out.path() / "bigy.pdf"});
    kit::setReportRevealer([](const std::filesystem::path&) {});
}

TEST(BigYPDF, ThePrintedReportSaysWhatItsExplanationAndTheWindowSay)
{
    SORVID_REQUIRE_TOOL("pdftotext");
    // Four private variants called derived with PASS and 40 reads, but mapped with quality 20: the
    // explanation calls them doubtful. The BED covers 50,000 bases.
    test::TempDir dir;
    const fs::path otto = dir.path() / "data" / "Otto";
    test::writeFile(otto / "B555_BigY_Named_Variants_20240101.csv",
                    "Name,Position,On_Haplotree,Ancestral,Derived\nM269,1500,yes,G,A\n");
    std::string privates = "Position,Ancestral,Derived\n";
    std::string vcf = "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS\n"
                    + vcfLine(1500, "PASS", "1", 30);
    for (int position : {10384, 10578, 10651, 10895}) {
        privates += std::to_string(position) + ",C,T\n";
        vcf += "chrY\t" + std::to_string(position) + "\t.\tC\tT\t50\tPASS\tDP=40;MQ=20\tGT:DP\t1:40\n";
    }
    test::writeFile(otto / "B555_BigY_Private_Variants_20240101.csv", privates);
    test::writeFile(otto / "B555_BigY_Calls_20240101.vcf", vcf);
    test::writeFile(otto / "B555_BigY_Regions_20240101.bed", "chrY\t1000\t51000\n");

    Localization::shared().setLanguage(AppLanguage::de);
    Settings settings(dir / "settings.ini");
    DNAFileAnalyzer analyzer(settings);
    analyzer.load(dir / "data");
    ASSERT_TRUE(test::waitUntil([&] { return analyzer.overview().files.size() == 4; }));
    std::optional<DNAFileSummary> calls;
    for (const DNAFileSummary& file : analyzer.overview().files)
        if (file.url.extension() == ".vcf")
            calls = file;
    ASSERT_TRUE(calls);
    kit::setReportRevealer([](const std::filesystem::path&) {});
    BigYDatasetCard card(*calls, analyzer);
    card.show();
    card.run();
    ASSERT_TRUE(test::waitUntil([&] { return card.report().has_value(); }));
    const fs::path pdf = dir.path() / "bigy.pdf";
    card.writePDF(pdf);
    ASSERT_FALSE(card.pdfError()) << card.pdfError()->toStdString();
    const QString text = QString::fromUtf8(
        test::runTool(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")})
            .out);

    // Each private variant is doubtful in the explanation and in the check table, never confirmed.
    for (const char* position : {"10.384", "10.578", "10.651", "10.895"}) {
        QStringList rows;
        for (const QString& line : text.split(u'\n'))
            if (line.contains(QLatin1String(position)))
                rows << line.simplified();
        EXPECT_EQ(rows.size(), 2) << position << ": " << rows.join(u'|').toStdString();
        for (const QString& row : rows) {
            EXPECT_FALSE(row.contains(t("verdict.confirmed"))) << row.toStdString();
            EXPECT_TRUE(row.contains(t("verdict.doubtful")) || row.contains(t("bigy.x.q.difficult").left(12)))
                << row.toStdString();
        }
    }
    // The private variants have no names: no column of dashes.
    for (const QString& line : text.split(u'\n'))
        EXPECT_FALSE(line.simplified().startsWith(t("bigy.col.variant") + u' ' + t("position"))) << line.toStdString();
    // One length in one unit and rule: the explanation and the figures both say 0,05 million bases.
    EXPECT_TRUE(text.contains(QStringLiteral("0,05 Millionen"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0,05 Mb"))) << text.toStdString();

    // The window agrees: its figures tile, and a doubtful badge for each private variant.
    ASSERT_TRUE(card.reportView());
    card.reportView()->setShowNumbers(true);
    QStringList labels;
    for (auto* label : card.reportView()->body()->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("0,05 Mb"))) << labels.join(u'|').toStdString();
    auto* table = card.reportView()->body()->findChild<QWidget*>(QStringLiteral("privateChecks"));
    ASSERT_TRUE(table);
    QStringList verdicts;
    for (auto* badge : table->findChildren<QWidget*>(QStringLiteral("verdictBadge")))
        verdicts << badge->accessibleName();
    EXPECT_EQ(verdicts, QStringList(4, t("verdict.doubtful")));
    for (auto* label : table->findChildren<QLabel*>())
        EXPECT_NE(label->text(), t("bigy.col.variant")) << "a name column of dashes";
    Localization::shared().setLanguage(AppLanguage::en);
}

// A dataset file that ends in a record cut short is named in the printed report with the warning its
// summary carries in the file list, as the comparison and family reports name theirs; a whole file is not.
TEST(BigYPDF, ThePrintedReportNamesAFileCutShortAsTheFileListDoes)
{
    SORVID_REQUIRE_TOOL("pdftotext");
    test::TempDir dir;
    const fs::path otto = dir.path() / "data" / "Otto";
    test::writeFile(otto / "B555_BigY_Named_Variants_20240101.csv",
                    "Name,Position,On_Haplotree,Ancestral,Derived\nM269,1500,yes,G,A\nL21,1600,yes,G,A\n");
    std::string vcf = "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS\n"
                    + vcfLine(1500, "PASS", "1", 30) + vcfLine(1600, "PASS", "1", 30);
    test::writeFile(otto / "B555_BigY_Calls_20240101.vcf", vcf.substr(0, vcf.size() - 12));
    test::writeFile(otto / "B555_BigY_Regions_20240101.bed", "chrY\t1000\t51000\n");

    Localization::shared().setLanguage(AppLanguage::fr);
    Settings settings(dir / "settings.ini");
    DNAFileAnalyzer analyzer(settings);
    analyzer.load(dir / "data");
    ASSERT_TRUE(test::waitUntil([&] { return analyzer.overview().files.size() == 3; }));
    kit::setReportRevealer([](const std::filesystem::path&) {});
    for (const DNAFileSummary& file : analyzer.overview().files)
        EXPECT_EQ(file.seemsCutOff, file.url.extension() == ".vcf") << file.name.toStdString();
    BigYDatasetCard card(analyzer.overview().files.front(), analyzer);
    card.show();
    card.run();
    ASSERT_TRUE(test::waitUntil([&] { return card.report().has_value(); }));
    EXPECT_EQ(card.report()->vcfSites, 1);
    const fs::path pdf = dir.path() / "bigy.pdf";
    card.writePDF(pdf);
    ASSERT_FALSE(card.pdfError()) << card.pdfError()->toStdString();
    const QString text =
        QString::fromUtf8(
            test::runTool(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")}).out)
            .simplified()
            .replace(QStringLiteral("\ufb01"), QStringLiteral("fi")); // poppler prints the ligature
    EXPECT_TRUE(text.contains(QStringLiteral("B555_BigY_Calls_20240101.vcf: ") + t("warning.fileCutOff").simplified()))
        << text.left(600).toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("B555_BigY_Regions_20240101.bed: ")));
    EXPECT_FALSE(text.contains(QStringLiteral("B555_BigY_Named_Variants_20240101.csv: ")));
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST_F(BigYFolderTest, TheNextStepsOfferTheDatasetCheckBesideItsCard)
{
    GenomicDetailView pane(file("B12345_BigY_Calls_20240101.vcf"), analyzer);
    pane.show();
    auto* steps = pane.findChild<NextStepsCard*>();
    ASSERT_TRUE(steps);
    ASSERT_TRUE(pane.bigYDatasetCard());
    EXPECT_EQ(pane.bigYDatasetCard()->shows(), BigYDatasetCard::Shows::card);
    EXPECT_EQ(steps->steps(), NextSteps::items(GuideTopic::vcf, AppLanguage::en));
    EXPECT_TRUE(steps->steps().front().contains(t("bigy.title")));
}

TEST_F(BigYFolderTest, ACheckOverTakenByAnotherDatasetNeverShowsForIt)
{
    BigYDatasetCard card(file("B12345_BigY_Calls_20240101.vcf"), analyzer);
    card.run();
    ASSERT_TRUE(card.isRunning());
    // The selection moves to Viktor before Lukas's check can report back.
    card.setFile(file("B67890_BigY_Named_Variants_20240101.csv"));
    EXPECT_FALSE(card.isRunning());
    waitForBackgroundJobs();
    QTest::qWait(50);
    EXPECT_FALSE(card.report());
    EXPECT_FALSE(card.isRunning());
    EXPECT_FALSE(card.error());
    ASSERT_TRUE(card.runButton());
}

TEST_F(BigYFolderTest, AFailedCheckKeepsTheEarlierReportAndShowsTheError)
{
    BigYDatasetCard card(file("B12345_BigY_Calls_20240101.vcf"), analyzer);
    card.run();
    ASSERT_TRUE(test::waitUntil([&] { return card.report().has_value(); }));
    fs::remove(dir / "data" / "Lukas" / "B12345_BigY_Calls_20240101.vcf");
    QTest::mouseClick(card.runButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning(); }));
    ASSERT_TRUE(card.error());
    EXPECT_FALSE(card.error()->isEmpty());
    EXPECT_TRUE(card.report()) << "the earlier report is shown again";
    EXPECT_TRUE(card.reportView());
}

TEST_F(BigYFolderTest, WithoutADatasetTheCardShowsAHintOnlyForAFolderOfSeveralKits)
{
    const std::vector<std::pair<const char*, BigYDatasetCard::Shows>> cases{
        {"regions.bed", BigYDatasetCard::Shows::ambiguousKit},
        {"notes.txt", BigYDatasetCard::Shows::nothing},
    };
    for (const auto& [name, shows] : cases) {
        BigYDatasetCard card(file(name), analyzer);
        EXPECT_EQ(card.shows(), shows) << name;
        EXPECT_EQ(card.card(), nullptr) << name;
    }
}

TEST_F(BigYFolderTest, TheDetailPaneKeepsTheCardAcrossFilesOfOneDataset)
{
    const DNAFileSummary vcf = file("B12345_BigY_Calls_20240101.vcf");
    analyzer.select(vcf.url);
    GenomicDetailView pane(vcf, analyzer);
    pane.show();
    BigYDatasetCard* card = pane.bigYDatasetCard();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisibleTo(&pane));
    card->run();
    ASSERT_TRUE(test::waitUntil([&] { return card->report().has_value(); }));

    pane.setFile(file("B12345_BigY_Regions_20240101.bed"));
    ASSERT_EQ(pane.bigYDatasetCard(), card);
    EXPECT_TRUE(card->report());
    EXPECT_TRUE(card->isVisibleTo(&pane));

    pane.setFile(file("notes.txt"));
    EXPECT_EQ(pane.bigYDatasetCard(), nullptr);
}

namespace {

GenericTableContent matchTable(int rows)
{
    GenericTableContent table;
    table.headers = {QStringLiteral("Full_Name"),
                     QStringLiteral("Haplogroup"),
                     QStringLiteral("Match_Date"),
                     QStringLiteral("Non_Matching_Known_SNPs"),
                     QStringLiteral("Y111_Genetic_Distance"),
                     QStringLiteral("Earliest_Known_Ancestor")};
    const char* haplogroups[] = {"R-M269", "R-L21", "I-M253"};
    for (int i = 0; i < rows; ++i) {
        QString snps;
        for (int k = 0; k < i % 5; ++k)
            snps += (k ? QStringLiteral(", ") : QString()) + QStringLiteral("S%1").arg(k);
        table.rows.push_back({QStringLiteral("Match %1").arg(i), QString::fromLatin1(haplogroups[i % 3]),
                              QStringLiteral("2024-01-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')), snps,
                              QString::number(i % 7), i == 1 ? QStringLiteral("John Doe, 1750") : QString()});
    }
    return table;
}

DNAFileSummary matchFile(const fs::path& path, const char* kit)
{
    DNAFileSummary file;
    file.url = file.id = path;
    file.name = QString::fromStdString(path.filename().string());
    file.kind = DNAFileKind::yDNA;
    file.owner = QStringLiteral("Lukas");
    file.provenance.kitNumber = QString::fromLatin1(kit);
    return file;
}

} // namespace

TEST(MatchListView, FiltersSortsAndKeepsTheSelectedMatchInView)
{
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    MatchNotesStore notes(dir / "match-notes.json");
    MatchListView view(matchFile(dir / "matches.csv", "B1"), matchTable(6), {}, notes);
    EXPECT_EQ(view.title(), QStringLiteral("Match list (6)"));
    EXPECT_EQ(view.sortKey(), QStringLiteral("y111_genetic_distance"));
    EXPECT_EQ(view.visibleIds(), (std::vector<std::ptrdiff_t>{0, 1, 2, 3, 4, 5}));

    view.table()->selectRow(1);
    ASSERT_EQ(view.selectedId(), 1);
    ASSERT_TRUE(view.details());
    auto* tiles = view.details()->findChild<kit::AdaptiveGrid*>(QStringLiteral("tiles"));
    ASSERT_TRUE(tiles);
    const auto labels = tiles->findChildren<kit::StatTile*>();
    EXPECT_EQ(labels.size(), 6) << "every non-empty column has a tile";
    EXPECT_TRUE(view.snpClockText().startsWith(QStringLiteral("1 differing known SNPs")));

    QTest::keyClicks(view.filterField(), QStringLiteral("i-m253"));
    EXPECT_EQ(view.visibleIds(), (std::vector<std::ptrdiff_t>{2, 5}));
    EXPECT_EQ(view.title(), QStringLiteral("Match list (6)")) << "the title counts every row";
    EXPECT_EQ(view.selectedId(), 1) << "a match hidden by the filter keeps its details";
    EXPECT_TRUE(view.details());

    view.setFilter({});
    view.setSortKey(QStringLiteral("snps"));
    EXPECT_EQ(view.visibleIds(), (std::vector<std::ptrdiff_t>{0, 5, 1, 2, 3, 4}));
    EXPECT_EQ(view.table()->selectionModel()->selectedRows().front().row(), 2) << "the selection follows the match";
}

TEST(MatchListView, ANarrowTableLeavesOutDistancesBeforeItSqueezesTheNames)
{
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    MatchNotesStore notes(dir / "match-notes.json");
    MatchListView view(matchFile(dir / "matches.csv", "B1"), matchTable(6), {}, notes);
    view.show();
    QTableView* table = view.table();
    using C = MatchTableModel::Column;
    // As wide as the detail column of the smallest main window, and as wide as a large screen gives.
    for (const int width : {450, 1400}) {
        view.resize(width, view.heightForWidth(width));
        QApplication::processEvents();
        EXPECT_GE(table->columnWidth(C::name), 140) << "at " << width;
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "at " << width;
        EXPECT_EQ(table->isColumnHidden(C::y37), width == 450);
        EXPECT_FALSE(table->isColumnHidden(C::haplogroup));
    }
    EXPECT_EQ(MatchListView::leftOut(2000, 150, 56, 56, 60, 76), std::vector<C>{});
    EXPECT_EQ(MatchListView::leftOut(400, 150, 56, 56, 60, 76), (std::vector<C>{C::y37, C::y67, C::y111, C::ancestor}));
}

TEST(MatchListView, ANoteIsSavedOnlyOnAnEditAndOnlyUnderItsOwnMatch)
{
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    const fs::path notesFile = dir / "match-notes.json";
    MatchNotesStore notes(notesFile);
    const GenericTableContent table = matchTable(3);
    {
        MatchListView view(matchFile(dir / "matches.csv", "B1"), table, {}, notes);
        view.select(0);
        EXPECT_FALSE(fs::exists(notesFile)) << "showing a match writes nothing";
        QTest::keyClicks(view.noteEditor(), QStringLiteral("cousin in Ohio"));
        EXPECT_EQ(notes.note(QStringLiteral("B1|Match 0")), QStringLiteral("cousin in Ohio"));
        EXPECT_TRUE(view.model()->data(view.model()->index(0, 0), Qt::DecorationRole).isValid());

        view.select(1);
        EXPECT_TRUE(view.noteEditor()->toPlainText().isEmpty());
        view.select(0);
        EXPECT_EQ(view.noteEditor()->toPlainText(), QStringLiteral("cousin in Ohio"));
        // The filter finds the note too.
        view.setFilter(QStringLiteral("ohio"));
        EXPECT_EQ(view.visibleIds(), std::vector<std::ptrdiff_t>{0});
    }
    // Another kit's list of the same man keeps notes of its own, even on a match of the same name.
    MatchListView other(matchFile(dir / "other.csv", "B2"), table, {}, notes);
    other.select(0);
    EXPECT_TRUE(other.noteEditor()->toPlainText().isEmpty());
    QTest::keyClicks(other.noteEditor(), QStringLiteral("x"));
    EXPECT_EQ(notes.note(QStringLiteral("B1|Match 0")), QStringLiteral("cousin in Ohio"));
    EXPECT_EQ(notes.note(QStringLiteral("B2|Match 0")), QStringLiteral("x"));
    other.noteEditor()->selectAll();
    QTest::keyClick(other.noteEditor(), Qt::Key_Delete);
    EXPECT_TRUE(notes.note(QStringLiteral("B2|Match 0")).isEmpty());
    EXPECT_FALSE(other.model()->data(other.model()->index(0, 0), Qt::DecorationRole).isValid());
}

TEST(MatchListView, ADamagedNotesFileIsNamedBesideTheEditorAndNeverSavedOver)
{
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    const fs::path notesFile = dir / "match-notes.json";
    test::writeFile(notesFile, "{\"B1|Match 0\": \"cousin");
    MatchNotesStore notes(notesFile);
    MatchListView view(matchFile(dir / "matches.csv", "B1"), matchTable(3), {}, notes);
    view.show();
    view.select(0);
    EXPECT_FALSE(view.notesErrorText().isEmpty());
    QTest::keyClicks(view.noteEditor(), QStringLiteral("x"));
    EXPECT_EQ(test::readFile(notesFile), QByteArray("{\"B1|Match 0\": \"cousin"));
    EXPECT_FALSE(view.notesErrorText().isEmpty()) << "the edit is kept in memory only, and that is said";
}

// A note of an earlier version on a match whose name holds "|" opens under that match when no other list
// of the folder can claim it, and is named beside the editor, never shown, when one can.
TEST(MatchListView, AnEarlierNoteOpensUnderItsMatchOrIsNamedWhenAnotherListCanClaimIt)
{
    Localization::shared().setLanguage(AppLanguage::en);
    for (const bool claimed : {false, true}) {
        SCOPED_TRACE(claimed);
        test::TempDir dir;
        const fs::path notesFile = dir / "match-notes.json";
        test::writeFile(notesFile, "{\"B1|Doe|Match 0\": \"older\"}");
        MatchNotesStore notes(notesFile);
        GenericTableContent table = matchTable(2);
        table.rows[0][0] = QStringLiteral("Doe|Match 0");
        const DNAFileSummary list = matchFile(dir / "matches.csv", "B1");
        std::vector<DNAFileSummary> folder{list};
        if (claimed)
            folder.push_back(matchFile(dir / "other.csv", "B1|Doe"));
        MatchListView view(list, table, folder, notes);
        view.show();
        view.select(0);
        EXPECT_EQ(view.noteEditor()->toPlainText(), claimed ? QString() : QStringLiteral("older"));
        EXPECT_EQ(view.notesErrorText().contains(QStringLiteral("B1|Doe|Match 0")), claimed)
            << view.notesErrorText().toStdString();
        EXPECT_EQ(test::readFile(notesFile).contains("older"), true);
    }
}

TEST_F(BigYFolderTest, ALoadedMatchListIsShownAsMatchesInThePane)
{
    const DNAFileSummary list = file("B12345_BigY_Matches_20240101.csv");
    analyzer.select(list.url);
    GenomicDetailView pane(list, analyzer);
    analyzer.loadFile(list);
    ASSERT_TRUE(test::waitUntil([&] { return pane.loadSlot() == GenomicDetailView::LoadSlot::content; }));
    ASSERT_TRUE(pane.matchList());
    EXPECT_EQ(pane.matchList()->rows().size(), 1u);
    EXPECT_EQ(pane.matchList()->rows().front().displayName(), QStringLiteral("John Smith"));
}

TEST(MatchListView, ALongListIsFilteredInTheBackground)
{
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    MatchNotesStore notes(dir / "match-notes.json");
    MatchListView view(matchFile(dir / "matches.csv", "B1"), matchTable(3000), {}, notes);
    ASSERT_GT(view.rows().size(), MatchListView::backgroundRows);
    ASSERT_TRUE(test::waitUntil([&] { return !view.isFiltering() && view.visibleIds().size() == 3000; }));
    view.setFilter(QStringLiteral("match 299"));
    view.setFilter(QStringLiteral("match 2999"));
    ASSERT_TRUE(test::waitUntil([&] { return !view.isFiltering(); }));
    EXPECT_EQ(view.visibleIds(), std::vector<std::ptrdiff_t>{2999}) << "only the latest filter reaches the table";
}

TEST(MatchListView, TheAgeFollowsTheBEDBesideTheList)
{
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    MatchNotesStore notes(dir / "match-notes.json");
    test::writeFile(dir / "Lukas" / "B1_BigY_Regions_20240101.bed", "chrY\t0\t15000000\n");
    const DNAFileSummary list = matchFile(dir / "Lukas" / "matches.csv", "B1");
    DNAFileSummary bed = matchFile(dir / "Lukas" / "B1_BigY_Regions_20240101.bed", "B1");
    bed.kind = DNAFileKind::regions;
    MatchListView view(list, matchTable(5), {list, bed}, notes);
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return view.contextLoaded(); }));
    EXPECT_EQ(view.callableLength(), 15'000'000);
    view.select(4);
    EXPECT_NE(view.snpClockText().indexOf(QStringLiteral("at 81 years per SNP (from your BED region, 15.00 Mb")), -1)
        << view.snpClockText().toStdString();
    view.select(0);
    EXPECT_TRUE(view.snpClockText().isEmpty()) << "no differing SNP, no age";
}
