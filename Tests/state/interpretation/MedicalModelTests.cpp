#include "engine/content/Localization.h"
#include "engine/interpretation/ClinVarFixtures.h"
#include "engine/interpretation/ClinVarStore.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/TaskPool.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/interpretation/FindingLists.h"
#include "state/interpretation/MedicalModel.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

MedicalFinding finding(ClinVarEntry::Category category, int stars, std::string gene, std::string rs = {})
{
    static const char* const reviews[] = {"no_assertion_criteria_provided", "criteria_provided,_single_submitter",
                                          "criteria_provided,_multiple_submitters,_no_conflicts",
                                          "reviewed_by_expert_panel", "practice_guideline"};
    static const char* const significances[] = {"Pathogenic",
                                                "risk factor",
                                                "drug response",
                                                "protective",
                                                "Conflicting classifications of pathogenicity",
                                                "Uncertain significance",
                                                "Benign",
                                                "not provided"};
    MedicalFinding f;
    f.entry.chromosome = 1;
    f.entry.position = 100;
    f.entry.ref = 'A';
    f.entry.alt = 'G';
    f.entry.variationID = "1";
    f.entry.rsID = std::move(rs);
    f.entry.significance = significances[int(category)];
    f.entry.reviewStatus = reviews[stars];
    f.entry.gene = std::move(gene);
    f.entry.condition = "Some condition";
    f.genotype = QStringLiteral("A/G");
    f.copies = 1;
    return f;
}

GWASFinding gwas(const char* trait, const char* p, const char* rs, int copies = 1, const char* genes = "GENE")
{
    GWASFinding f;
    f.association.trait = QString::fromUtf8(trait);
    f.association.pValue = *PValue::parse(p);
    f.association.rsID = QString::fromUtf8(rs);
    f.association.genes = QString::fromUtf8(genes);
    f.association.riskAllele = 'G';
    f.genotype = copies == 2 ? QStringLiteral("G/G") : QStringLiteral("A/G");
    f.copies = copies;
    return f;
}

std::vector<std::string> rsOf(const GWASFindingList& list, const std::vector<int>& rows)
{
    std::vector<std::string> ids;
    for (const int row : rows)
        ids.push_back(list.findings()[std::size_t(row)].rsID().toStdString());
    return ids;
}

} // namespace

TEST(ClinVarFindingList, FiltersByCategoryStarsAndSearchButCountsAll)
{
    using C = ClinVarCategory;
    const ClinVarFindingList list({finding(C::pathogenic, 2, "BRCA1", "80357914"), finding(C::pathogenic, 0, "APOB"),
                                   finding(C::uncertain, 3, "TTN", "1"), finding(C::other, 4, "X", "2"),
                                   finding(C::protective, 1, "CCR5", "333")});
    ClinVarFilter filter;
    EXPECT_EQ(list.shown(filter), (std::vector<int>{0, 4})); // 0 stars, uncertain and other are left out
    EXPECT_EQ(list.count(C::pathogenic), 2);
    EXPECT_EQ(list.count(C::uncertain), 1);

    filter.minStars = 0;
    for (const C category : filterableCategories())
        filter.categories.insert(category);
    EXPECT_EQ(list.shown(filter), (std::vector<int>{0, 1, 2, 4})); // other never has a box

    const struct {
        const char* search;
        std::vector<int> rows;
    } searches[] = {
        {"brca1", {0}},       {"rs80357914", {0}},         {"RS333", {4}},
        {"rs", {0, 1, 2, 4}}, {"condition", {0, 1, 2, 4}}, {"BRCA1 ", {}}, // a trailing blank is searched as typed
    };
    for (const auto& c : searches) {
        filter.search = QString::fromUtf8(c.search);
        EXPECT_EQ(list.shown(filter), c.rows) << c.search;
    }
}

TEST(ClinVarFindingList, CellTexts)
{
    MedicalFinding f = finding(ClinVarCategory::pathogenic, 2, "BRCA1");
    EXPECT_EQ(starText(2), QStringLiteral("\u2605\u2605\u2606\u2606"));
    EXPECT_EQ(positionText(f.entry), QStringLiteral("1:100"));
    f.entry.chromosome = 26;
    f.entry.rsID = "12";
    f.copies = 2;
    EXPECT_EQ(positionText(f.entry), QStringLiteral("MT:100 \u00b7 rs12"));
    EXPECT_EQ(zygosityKey(f), "med.mtDNA");
    f.entry.chromosome = 23;
    EXPECT_EQ(positionText(f.entry), QStringLiteral("X:100 \u00b7 rs12"));
    EXPECT_EQ(zygosityKey(f), "med.homozygous");
    EXPECT_EQ(categoryKey(ClinVarCategory::riskFactor), "med.cat.risk");
}

TEST(GWASFindingList, SortsByTraitThenPAndKeepsTheStrongestPValues)
{
    GWASFindingList list({gwas("height", "2E-9", "rs10"), gwas("Height", "1E-400", "rs9"),
                          gwas("asthma", "3E-8", "rs3", 2), gwas("height", "2E-9", "rs11"),
                          gwas("Type 10 diabetes", "1E-10", "rs1"), gwas("Type 9 diabetes", "1E-12", "rs2")});
    // Case-insensitive, numbers by value; 1E-400 is kept and is the smallest; ties keep the input order.
    EXPECT_EQ(rsOf(list, list.shown({}, false)),
              (std::vector<std::string>{"rs3", "rs9", "rs10", "rs11", "rs2", "rs1"}));
    EXPECT_EQ(list.findings()[1].pValue().oneDigitText(), "1e-400");

    list.setSortOrder({{GWASSortColumn::Key::pValue, true}});
    EXPECT_EQ(rsOf(list, list.shown({}, false)).front(), "rs9");
    list.setSortOrder({{GWASSortColumn::Key::rsID, false}});
    EXPECT_EQ(rsOf(list, list.shown({}, false)),
              (std::vector<std::string>{"rs11", "rs10", "rs9", "rs3", "rs2", "rs1"}));

    list.setSortOrder(GWASFindingList::defaultSortOrder());
    EXPECT_EQ(rsOf(list, list.shown(QStringLiteral("HEIGHT"), false)),
              (std::vector<std::string>{"rs9", "rs10", "rs11"}));
    EXPECT_EQ(rsOf(list, list.shown(QStringLiteral("RS3"), false)), (std::vector<std::string>{"rs3"}));
    EXPECT_EQ(rsOf(list, list.shown(QStringLiteral("gene"), true)), (std::vector<std::string>{"rs3"}));
    EXPECT_TRUE(list.shown(QStringLiteral("height"), true).empty()); // both filters must pass
    EXPECT_TRUE(list.shown(QStringLiteral("asthma "), false).empty());
}

namespace {

class MedicalModelTest : public ::testing::Test {
protected:
    MedicalModelTest()
        : settings(dir / "settings.ini")
        , analyzer(settings)
    {
        Localization::shared().setLanguage(AppLanguage::en);
    }
    ~MedicalModelTest() override
    {
        waitForBackgroundJobs();
        for (GenomeBuild build : allGenomeBuilds)
            ClinVarStore::shared().remove(build);
    }

    void scan()
    {
        analyzer.load(dir / "data");
        ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isLoading() && !analyzer.isAddingFiles(); }));
    }
    std::optional<fs::path> fileNamed(const char* name) const
    {
        for (const DNAFileSummary& f : analyzer.overview().files)
            if (f.name == QString::fromUtf8(name))
                return f.url;
        return std::nullopt;
    }
    void installClinVar()
    {
        test::TempDir vcf;
        test::writeBytes(vcf / "clinvar.vcf", test::clinVarVcf(records));
        ClinVarStore::shared().importFile(vcf / "clinvar.vcf", GenomeBuild::grch37);
    }
    bool runAndWait(MedicalModel& model)
    {
        model.run();
        return test::waitUntil([&] { return !model.running(); });
    }

    test::TempDir dir;
    Settings settings;
    DNAFileAnalyzer analyzer;
    std::vector<test::ClinVarRecord> records = test::clinVarRecords(1001, 10);
};

std::string chipWith(const std::vector<test::ClinVarRecord>& records, const char* build)
{
    std::string text =
        std::string("# generated by a vendor at: build ") + build + "\n# rsid\tchromosome\tposition\tgenotype\n";
    for (const auto& r : records)
        if (r.chromosome != "MT")
            text += "rs1\t" + r.chromosome + "\t" + std::to_string(r.position) + "\t" + r.ref + r.alt + "\n";
    return text;
}

} // namespace

TEST_F(MedicalModelTest, OffersAutosomalFilesAndRunsInTheBuildOfTheirLabel)
{
    test::writeFile(dir / "data" / "Anna" / "anna.txt", chipWith(records, "37"));
    test::writeFile(dir / "data" / "Anna" / "old.txt", chipWith(records, "36"));
    test::writeFile(dir / "data" / "Bert" / "bert.txt", chipWith(records, "38"));
    test::writeFile(dir / "data" / "Bert" / "regions.bed", "chr1\t10\t20\n");
    scan();
    MedicalModel model(analyzer);
    ASSERT_EQ(model.files().size(), 3u); // not the BED file
    model.chooseStartingFile();
    EXPECT_EQ(model.fileID(), model.files().front().url);

    // Without ClinVar: the message names the build; nothing has run.
    model.chooseFile(fileNamed("anna.txt"));
    ASSERT_TRUE(runAndWait(model));
    EXPECT_EQ(model.message(), QStringLiteral("First load ClinVar for GRCh37 (hg19) under Reference data."));
    EXPECT_FALSE(model.hasRun());

    installClinVar();
    ASSERT_TRUE(runAndWait(model));
    ASSERT_TRUE(model.hasRun());
    EXPECT_FALSE(model.clinVar().findings().empty());
    EXPECT_TRUE(
        model.message()->startsWith(QString::number(model.clinVar().findings().size()) + QLatin1String(" entries")))
        << model.message()->toStdString();
    EXPECT_TRUE(model.message()->contains(QLatin1String("GRCh37 (hg19)")));

    // Build 36 is not matched as GRCh37; GRCh38 asks for its own ClinVar.
    model.chooseFile(fileNamed("old.txt"));
    model.run();
    EXPECT_FALSE(model.running());
    EXPECT_TRUE(model.message()->contains(QLatin1String("Build 36"))) << model.message()->toStdString();
    EXPECT_TRUE(model.clinVar().findings().empty());
    model.chooseFile(fileNamed("bert.txt"));
    ASSERT_TRUE(runAndWait(model));
    EXPECT_TRUE(model.message()->contains(QLatin1String("GRCh38 (hg38)"))) << model.message()->toStdString();
    EXPECT_FALSE(model.hasRun());
}

TEST_F(MedicalModelTest, AnotherFileDropsTheFindingsAndAnyLateResult)
{
    test::writeFile(dir / "data" / "Anna" / "anna.txt", chipWith(records, "37"));
    test::writeFile(dir / "data" / "Bert" / "bert.txt", chipWith({}, "37"));
    scan();
    installClinVar();
    MedicalModel model(analyzer);
    model.chooseFile(fileNamed("anna.txt"));
    ASSERT_TRUE(runAndWait(model));
    ASSERT_FALSE(model.clinVar().findings().empty());

    model.run();
    model.chooseFile(fileNamed("bert.txt"));
    EXPECT_FALSE(model.running());
    waitForBackgroundJobs();
    QCoreApplication::processEvents();
    EXPECT_FALSE(model.hasRun());
    EXPECT_TRUE(model.clinVar().findings().empty());
    EXPECT_FALSE(model.message().has_value());

    // A file that gives no genotypes is reported, not shown as zero findings.
    ASSERT_TRUE(runAndWait(model));
    EXPECT_EQ(model.message(), QStringLiteral("No genotypes could be read from this file, so nothing was matched."));
    EXPECT_FALSE(model.hasRun());

    // A file that leaves the folder takes its findings along.
    model.chooseFile(fileNamed("anna.txt"));
    ASSERT_TRUE(runAndWait(model));
    ASSERT_TRUE(model.hasRun());
    fs::remove(dir / "data" / "Anna" / "anna.txt");
    scan();
    EXPECT_FALSE(model.fileID().has_value());
    EXPECT_FALSE(model.hasRun());
    EXPECT_TRUE(model.clinVar().findings().empty());
}
