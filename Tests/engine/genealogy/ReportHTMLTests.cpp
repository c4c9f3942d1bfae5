// The documents of the printed reports, read as text: which sections stand where, what is escaped, and
// the rules of the figures. The PDFs themselves are judged from outside in the probe's report test.

#include "engine/content/Localization.h"
#include "engine/genealogy/FamilyReport.h"
#include "engine/genealogy/PDFReports.h"
#include "platform/text/Format.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

constexpr AppLanguage en = AppLanguage::en;

QString tx(const char* key)
{
    return PDFReports::escaped(Localization::t(key, en));
}

IBDSegment segment(int chromosome, std::int64_t start, double cM)
{
    IBDSegment s;
    s.chromosome = chromosome;
    s.start = start;
    s.end = start + 1'000'000;
    s.snps = 1200;
    s.centiMorgan = cM;
    return s;
}

DNAFileSummary file(const QString& owner, const QString& name, DNAFileKind kind)
{
    DNAFileSummary f;
    f.owner = owner;
    f.name = name;
    f.kind = kind;
    f.url = f.id = std::filesystem::path("/data") / owner.toStdString() / name.toStdString();
    return f;
}

} // namespace

TEST(ComparisonReport, EscapesNamesAndListsSegmentsLargestFirstWithChromosomeNames)
{
    AutosomalComparison c;
    c.overlap = 600'000;
    c.halfIdentical = {segment(1, 5'000'000, 12.5), segment(26, 100, 40.25)};
    c.xSegments = {segment(23, 2'000'000, 20)};
    c.xOverlap = 499;
    const DNAFileSummary a =
        file(QStringLiteral("<b>Müller & Co"), QStringLiteral("a<1>&.txt"), DNAFileKind::autosomal);
    const DNAFileSummary b = file(QStringLiteral("bert"), QStringLiteral("b.csv"), DNAFileKind::autosomal);
    const QString html = PDFReports::comparisonHTML(c, a, b, en);

    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Müller &amp; Co")));
    EXPECT_TRUE(html.contains(QStringLiteral("a&lt;1&gt;&amp;.txt")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>Müller")));
    // Largest first across the autosomal and X lists; 26 is MT, 23 is X.
    const qsizetype mt = html.indexOf(QStringLiteral("<td>MT</td>"));
    const qsizetype x = html.indexOf(QStringLiteral("<td>X</td>"));
    const qsizetype one = html.indexOf(QStringLiteral("<td>1</td>"));
    ASSERT_GT(mt, 0);
    EXPECT_LT(mt, x);
    EXPECT_LT(x, one);
    EXPECT_TRUE(html.contains(QStringLiteral("<td>40.2</td>")) || html.contains(QStringLiteral("<td>40.3</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>53 cM</td>"))); // 12.5 + 40.25, rounded
    EXPECT_TRUE(html.contains(QStringLiteral("<td>600,000</td>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</body></html>")));
}

TEST(ComparisonReport, XFiguresAndNoteOnlyFromFiveHundredMarkers)
{
    AutosomalComparison c;
    c.sexA = InferredSex::male;
    c.sexB = InferredSex::female;
    const DNAFileSummary a = file(QStringLiteral("anna"), QStringLiteral("a.txt"), DNAFileKind::autosomal);
    for (const auto& [overlap, shown] : {std::pair{499, false}, std::pair{500, true}}) {
        c.xOverlap = overlap;
        const QString html = PDFReports::comparisonHTML(c, a, a, en);
        SCOPED_TRACE(overlap);
        EXPECT_EQ(html.contains(tx("x.path.maleFemale")), shown);
        EXPECT_EQ(html.contains(QStringLiteral("<td>0 cM (0)</td>")), shown);
        // Without any segment there is no segment table.
        EXPECT_FALSE(html.contains(tx("cmp.segmentTable")));
    }
}

TEST(ComparisonReport, OtherCategoriesCapTheirListsAndMeasureEmptyRegions)
{
    const DNAFileSummary a = file(QStringLiteral("a"), QStringLiteral("a.csv"), DNAFileKind::yDNA);
    VariantSetComparison v;
    for (int i = 0; i < 250; ++i)
        v.onlyA.push_back({1000 + i, QStringLiteral("A%1").arg(i), QStringLiteral("G")});
    for (int i = 0; i < 10; ++i)
        v.onlyB.push_back({0, QStringLiteral("B%1").arg(i), QStringLiteral("T")});
    QString html = PDFReports::comparisonHTML(v, a, a, en);
    EXPECT_EQ(html.count(QStringLiteral("<tr><td>A</td>")), 200);
    EXPECT_EQ(html.count(QStringLiteral("<tr><td>B</td><td></td>")), 10); // no position in name mode

    YSTRComparison y;
    EXPECT_TRUE(PDFReports::comparisonHTML(y, a, a, en).contains(QStringLiteral("<th>Kit / Name</th>")));
    for (int i = 0; i < 320; ++i) {
        YSTRComparisonEntry entry;
        entry.profile.kit = QStringLiteral("K%1").arg(i);
        y.entries.push_back(entry);
    }
    html = PDFReports::comparisonHTML(y, a, a, en);
    EXPECT_TRUE(html.contains(QStringLiteral("<td>K299</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<td>K300</td>")));
    // A kit named neither way reads as missing, an empty name gives way to the kit number.
    y.entries.assign(2, YSTRComparisonEntry{});
    y.entries[0].profile.id = 0;
    y.entries[1].profile.id = 1;
    y.entries[1].profile.name = QString();
    y.entries[1].profile.kit = QStringLiteral("B7");
    html = PDFReports::comparisonHTML(y, a, a, en);
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>\u2013</td>"))); // the report's mark for a missing value
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>B7</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<tr><td>0</td>")));

    // Long match lists count in the report's language.
    MatchListComparison matches;
    matches.common.resize(1234);
    html = PDFReports::comparisonHTML(matches, a, a, AppLanguage::de);
    EXPECT_TRUE(html.contains(QStringLiteral("<td>1.234</td>")));

    html = PDFReports::comparisonHTML(RegionComparison{}, a, a, en);
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Jaccard</td><td>0.000</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>A \u2229 B</td><td>0 bp</td>")));
}

TEST(BigYReportHTML, TitleFiguresCapsAndMatchLine)
{
    BigYReport report;
    report.callableBases = 12'345'678;
    report.vcfSites = 20'000;
    report.vcfPass = 15'000;
    for (int i = 0; i < 450; ++i) {
        VariantCheck check;
        check.name = QStringLiteral("FGC%1").arg(i);
        check.position = 2'000'000 + i;
        check.ancestral = QStringLiteral("C");
        check.derived = QStringLiteral("T");
        check.verdict = Verdict::notInVCF;
        report.namedChecks.push_back(check);
    }
    report.namedTotal = 450;
    report.matchHaplogroups = {{QStringLiteral("R-A"), 3}};
    report.matchCount = 0;

    QString html = PDFReports::bigYHTML(report, en, false, std::nullopt);
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>") + tx("pdf.bigy.title") + QStringLiteral("</h1>")));
    EXPECT_EQ(PDFReports::bigYFileName(report), QStringLiteral("Sorvid-BigY-Kit.pdf"));
    EXPECT_TRUE(html.contains(QStringLiteral("12.35 Mb")));
    EXPECT_TRUE(html.contains(QStringLiteral("15,000 / 20,000")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>FGC299</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<td>FGC300</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("C\u2192T")));
    EXPECT_TRUE(html.contains(tx("verdict.notInVCF")));
    // No private variants: neither heading nor table; the named heading and sentence always.
    EXPECT_FALSE(html.contains(PDFReports::escaped(formatText(Localization::t("bigy.privateTitle", en), {0}))));
    EXPECT_TRUE(
        html.contains(PDFReports::escaped(formatText(Localization::t("pdf.bigy.namedConfirmed", en), {0, 450}))));
    EXPECT_FALSE(html.contains(QStringLiteral("R-A (3)")));

    report.files.kit = QStringLiteral("B1234");
    report.matchCount = 3;
    html = PDFReports::bigYHTML(report, en, false, std::nullopt);
    EXPECT_TRUE(html.contains(tx("pdf.bigy.title") + QStringLiteral(" \u00b7 Kit B1234</h1>")));
    EXPECT_TRUE(html.contains(QStringLiteral("R-A (3)")));
    EXPECT_EQ(PDFReports::bigYFileName(report), QStringLiteral("Sorvid-BigY-B1234.pdf"));
}

TEST(FamilyReportHTML, PersonWithoutFilesGetsEveryMissingSentence)
{
    const FamilyReport::Person woman{QStringLiteral("<b>Müller & Co"), PersonSex::female, {}, {}};
    const QString html = FamilyReport::html(QStringLiteral("m"), woman, {}, {}, {}, en);
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Müller &amp; Co")));
    EXPECT_TRUE(html.contains(tx("report.noMt")));
    EXPECT_TRUE(html.contains(tx("report.noYFemale")));
    EXPECT_FALSE(html.contains(tx("cmp.disclaimer")));
    EXPECT_FALSE(html.contains(QStringLiteral("<h3>")));
    EXPECT_FALSE(html.contains(QStringLiteral("* ")));
    // The tests table has its header row only.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 1);

    const FamilyReport::Person unknown{QStringLiteral("Karl"), PersonSex::unknown, QStringLiteral("Grandfather"),
                                       QStringLiteral("1931")};
    const QString other = FamilyReport::html(QStringLiteral("karl"), unknown, {}, {}, {}, en);
    EXPECT_TRUE(other.contains(tx("report.noY")));
    EXPECT_TRUE(other.contains(QStringLiteral("<p>Grandfather \u00b7 * 1931</p>")));

    // Y-STR values alone are a Y-DNA test that gives no haplogroup, never a missing one.
    const QString ystr =
        FamilyReport::html(QStringLiteral("karl"), unknown,
                           {file(QStringLiteral("karl"), QStringLiteral("Y-STR.csv"), DNAFileKind::yDNA)}, {}, {}, en);
    EXPECT_TRUE(ystr.contains(tx("report.noYSNP")));
    EXPECT_FALSE(ystr.contains(tx("report.noY")));
}

TEST(FamilyReportHTML, DatesAreWrittenInTheLanguageOfTheReport)
{
    for (const AppLanguage language : {AppLanguage::de, AppLanguage::fr}) {
        // "Dienstag, 29. Dezember 2026", "mardi 29 décembre 2026": never the system's English names.
        const QString date = QLocale(rawValue(language)).toString(QDate::currentDate(), QLocale::LongFormat);
        EXPECT_TRUE(FamilyReport::html(QStringLiteral("m"), {QStringLiteral("M")}, {}, {}, {}, language)
                        .contains(PDFReports::escaped(date) + QStringLiteral(" \u00b7 Sorvid Nucleora</p>")));
        EXPECT_TRUE(PDFReports::header(QStringLiteral("T"), language).contains(date + u' '));
        const QLocale english(QLocale::English);
        EXPECT_FALSE(date.contains(english.dayName(QDate::currentDate().dayOfWeek()))) << date.toStdString();
        const int month = QDate::currentDate().month();
        if (QLocale(rawValue(language)).monthName(month) != english.monthName(month)) { // German "August"
            EXPECT_FALSE(date.contains(english.monthName(month))) << date.toStdString();
        }
    }
}

TEST(FamilyReportHTML, ResultsRelativesAndFailuresAreAllNamed)
{
    FamilyReport::Content content;
    YHaplogroupResult y;
    y.haplogroup = QStringLiteral("R-M269");
    y.path = {{0, QStringLiteral("A"), 0, 3}, {1, QStringLiteral("R"), 2, 3}, {2, QStringLiteral("R-M269"), 1, 1}};
    y.treeSource = yfullTreeSource;
    content.yHaplogroup = y;
    content.relationships = {{QStringLiteral("bert"), QStringLiteral("rel.secondCousin"), 1234.4},
                             {QStringLiteral("dora"), QStringLiteral("rel.tooFewSNPs"), 0}};
    content.failures = {{FamilyReport::Failure::Part::maternal, QStringLiteral("mt.fasta"), QStringLiteral("bad")},
                        {FamilyReport::Failure::Part::relative, QStringLiteral("carl"), QStringLiteral("unreadable")}};
    std::vector<DNAFileSummary> files{file(QStringLiteral("anna"), QStringLiteral("mt.fasta"), DNAFileKind::sequence),
                                      file(QStringLiteral("anna"), QStringLiteral("notes"), DNAFileKind::unknown),
                                      file(QStringLiteral("anna"), QStringLiteral("old.txt"), DNAFileKind::unknown)};
    files.back().provenance.createdAt = QStringLiteral("Mon Jun 19 10:42:07 2023");
    const FamilyReport::People people{
        [](const QString& owner) { return owner == u"bert" ? QStringLiteral("Bert B.") : QString(); },
        {QStringLiteral("person.suggest.mt")}};
    const QString html =
        FamilyReport::html(QStringLiteral("anna"), {QStringLiteral("Anna")}, files, content, people, en);

    // The lineage as the window lists it: on the YFull tree the confirmed steps, on the backbone every one.
    EXPECT_TRUE(html.contains(QStringLiteral("<p class=\"muted\">R \u2192 R-M269</p>")));
    content.yHaplogroup->treeSource = QStringLiteral("backbone");
    EXPECT_TRUE(FamilyReport::html(QStringLiteral("anna"), {QStringLiteral("Anna")}, files, content, people, en)
                    .contains(QStringLiteral("<p class=\"muted\">A \u2192 R \u2192 R-M269</p>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Bert B.</td><td>1,234 cM</td>")));
    EXPECT_TRUE(html.contains(tx("rel.secondCousin")));
    // What is not known shows as a dash: no provider, no date, and here neither product nor extension.
    EXPECT_TRUE(html.contains(QStringLiteral("<span class=\"muted\">FASTA</span></td><td>\u2014</td><td>\u2014</td>")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<span class=\"muted\">\u2014</span></td><td>\u2014</td><td>\u2014</td>")));
    // A date with English day and month names is written in numbers.
    EXPECT_TRUE(html.contains(QStringLiteral("<td>6/19/2023 10:42:07</td>")));
    // Too few shared markers measure nothing: no "0 cM" for them.
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Dora</td><td>\u2014</td><td>") + tx("rel.tooFewSNPs")));
    // A failed analysis is said as such, never as a missing test, and a failed relative keeps its row.
    EXPECT_FALSE(html.contains(tx("report.noMt")));
    EXPECT_TRUE(html.contains(QStringLiteral("mt.fasta: bad")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Carl</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("unreadable")));
    EXPECT_TRUE(html.contains(tx("person.suggest.mt")));
    // A FASTA of kind sequence adds no background topic.
    EXPECT_FALSE(html.contains(QStringLiteral("<h3>")));
    EXPECT_EQ(FamilyReport::failureLines(content, en).size(), 2);
    EXPECT_EQ(FamilyReport::suggestedFileName(QStringLiteral("anna maria")), QStringLiteral("DNA-anna_maria.pdf"));
}

TEST(FamilyReportGathering, PaternalSourcePrefersNamedVariantsAndSkipsOtherYFiles)
{
    std::vector<DNAFileSummary> files{
        file(QStringLiteral("bert"), QStringLiteral("snp_results.csv"), DNAFileKind::yDNA),
        file(QStringLiteral("bert"), QStringLiteral("Named_Variants.csv"), DNAFileKind::yDNA),
        file(QStringLiteral("carl"), QStringLiteral("Y-STR.csv"), DNAFileKind::yDNA),
        file(QStringLiteral("carl"), QStringLiteral("matches.csv"), DNAFileKind::yDNA)};
    EXPECT_EQ(FamilyReport::paternalSource(QStringLiteral("bert"), files)->name, QStringLiteral("Named_Variants.csv"));
    EXPECT_FALSE(FamilyReport::paternalSource(QStringLiteral("carl"), files));
    files[3].provenance.product = QStringLiteral("Y-SNP panel");
    EXPECT_EQ(FamilyReport::paternalSource(QStringLiteral("carl"), files)->name, QStringLiteral("matches.csv"));
}

TEST(FamilyReportGathering, ComparesOthersInTheOrderOfNamesAndKeepsFailures)
{
    test::TempDir dir;
    // A few markers are enough to be compared; the relationship then says there were too few.
    QByteArray chip = "# rsid\tchromosome\tposition\tgenotype\n";
    for (int i = 0; i < 50; ++i)
        chip += "rs" + QByteArray::number(1000 + i) + "\t1\t" + QByteArray::number(100'000 + i * 1000) + "\tAG\n";
    // Bert's genome VCF comes first in the list, but a person is measured by chip data when there is any:
    // the VCF (which is not even there) is never read.
    DNAFileSummary vcf = file(QStringLiteral("Bert"), QStringLiteral("Bert_genome.vcf"), DNAFileKind::autosomal);
    vcf.url = vcf.id = dir.path() / "Bert_genome.vcf";
    std::vector<DNAFileSummary> files{vcf};
    for (const char* owner : {"me", "anna", "Carl", "Bert"}) {
        DNAFileSummary f = file(QString::fromLatin1(owner), QStringLiteral("genome.txt"), DNAFileKind::autosomal);
        f.url = f.id = dir.path() / (std::string(owner) + ".txt");
        test::writeBytes(f.url, chip);
        files.push_back(f);
    }
    DNAFileSummary missing = file(QStringLiteral("dora"), QStringLiteral("gone.txt"), DNAFileKind::autosomal);
    missing.url = missing.id = dir.path() / "gone.txt";
    files.push_back(missing);
    DNAFileSummary mt = file(QStringLiteral("me"), QStringLiteral("mt.fasta"), DNAFileKind::mitochondrial);
    mt.url = mt.id = dir.path() / "mt.fasta";
    test::writeBytes(mt.url, ">mt\nNNNNNNNNNNNNNNNNNNNN\n");
    files.push_back(mt);

    const FamilyReport::Content content = FamilyReport::gather(QStringLiteral("me"), files);
    ASSERT_EQ(content.relationships.size(), 3u);
    // Letter case does not order names: anna comes first, as every list shows her.
    EXPECT_EQ(content.relationships[0].other, QStringLiteral("anna"));
    EXPECT_EQ(content.relationships[1].other, QStringLiteral("Bert"));
    EXPECT_EQ(content.relationships[2].other, QStringLiteral("Carl"));
    EXPECT_FALSE(content.mtHaplogroup);
    ASSERT_EQ(content.failures.size(), 2u);
    EXPECT_EQ(content.failures[0].part, FamilyReport::Failure::Part::maternal);
    EXPECT_EQ(content.failures[1].part, FamilyReport::Failure::Part::relative);
    EXPECT_EQ(content.failures[1].subject, QStringLiteral("dora"));

    // A person without an autosomal file is compared with nobody.
    EXPECT_TRUE(FamilyReport::gather(QStringLiteral("dora2"), files).relationships.empty());
}

// A file that ends in a record cut short is named with the summary's warning in the comparison report and
// in the family report of its owner; a whole file is not.
TEST(Reports, NameAFileThatSeemsCutOff)
{
    DNAFileSummary cut = file(QStringLiteral("anna"), QStringLiteral("anna <cut>.csv"), DNAFileKind::autosomal);
    cut.seemsCutOff = true;
    const DNAFileSummary whole = file(QStringLiteral("bert"), QStringLiteral("b.csv"), DNAFileKind::autosomal);
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::de}) {
        const QString note =
            PDFReports::escaped(QStringLiteral("anna <cut>.csv: ") + Localization::t("warning.fileCutOff", language));
        EXPECT_TRUE(PDFReports::comparisonHTML(AutosomalComparison{}, whole, cut, language).contains(note));
        EXPECT_FALSE(PDFReports::comparisonHTML(AutosomalComparison{}, whole, whole, language)
                         .contains(PDFReports::escaped(Localization::t("warning.fileCutOff", language))));
        EXPECT_TRUE(FamilyReport::html(QStringLiteral("anna"), {QStringLiteral("Anna")}, {cut, whole}, {}, {}, language)
                        .contains(note));
        EXPECT_FALSE(
            FamilyReport::html(QStringLiteral("bert"), {QStringLiteral("Bert")}, {cut, whole}, {}, {}, language)
                .contains(PDFReports::escaped(Localization::t("warning.fileCutOff", language))));
    }
}
