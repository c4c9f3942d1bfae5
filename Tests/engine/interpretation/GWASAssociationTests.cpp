#include "GWASFixtures.h"
#include "engine/interpretation/GWASAssociation.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

std::vector<std::string_view> cellsOf(const std::string& line)
{
    std::vector<std::string_view> cells;
    std::string_view rest(line);
    for (;;) {
        const std::size_t tab = rest.find('\t');
        cells.push_back(rest.substr(0, tab));
        if (tab == std::string_view::npos)
            return cells;
        rest.remove_prefix(tab + 1);
    }
}

GWASAssociation::Columns columns()
{
    return *GWASAssociation::Columns::fromHeader(cellsOf(test::gwasHeader));
}

std::optional<GWASAssociation> parsed(const test::GWASRow& row)
{
    const std::string line = test::gwasLine(row);
    return GWASAssociation::parse(cellsOf(line), columns());
}

} // namespace

TEST(GWASAssociation, FindsTheColumnsInAnyLetterCaseAndNeedsAllTwelve)
{
    const auto found = GWASAssociation::Columns::fromHeader(cellsOf(test::gwasHeader));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pubmed, 1);
    EXPECT_EQ(found->snps, 21);
    EXPECT_EQ(found->effect, 30);
    EXPECT_EQ(found->ci, 31);

    std::string lower = test::gwasHeader;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(GWASAssociation::Columns::fromHeader(cellsOf(lower)), found);

    std::string noGene = test::gwasHeader;
    noGene.replace(noGene.find("MAPPED_GENE"), 11, "GENE");
    EXPECT_FALSE(GWASAssociation::Columns::fromHeader(cellsOf(noGene)));
    // Cells are compared untrimmed.
    std::string padded = test::gwasHeader;
    padded.replace(padded.find("\tSNPS\t"), 6, "\tSNPS \t");
    EXPECT_FALSE(GWASAssociation::Columns::fromHeader(cellsOf(padded)));
}

TEST(GWASAssociation, KeepsOnlySignificantSingleSNPRowsWithOneBaseAsRiskAllele)
{
    struct Case {
        const char* what;
        std::function<void(test::GWASRow&)> change;
        char riskAllele; // 0: refused
    };
    const Case cases[] = {
        {"plain row", [](test::GWASRow&) {}, 'T'},
        {"p at the threshold", [](test::GWASRow& r) { r.p = "5E-8"; }, 'T'},
        {"p just above it", [](test::GWASRow& r) { r.p = "5.1E-8"; }, 0},
        {"p below the double range", [](test::GWASRow& r) { r.p = "1E-400"; }, 'T'},
        {"p not a number", [](test::GWASRow& r) { r.p = "NR"; }, 0},
        {"p with blanks", [](test::GWASRow& r) { r.p = " 2E-9 "; }, 'T'},
        {"lower-case base", [](test::GWASRow& r) { r.risk = "rs7412-t"; }, 'T'},
        {"unknown allele", [](test::GWASRow& r) { r.risk = "rs7412-?"; }, 0},
        {"two alleles", [](test::GWASRow& r) { r.risk = "rs7412-T,C"; }, 0},
        {"indel allele", [](test::GWASRow& r) { r.risk = "rs7412-TA"; }, 0},
        {"allele of another SNP", [](test::GWASRow& r) { r.risk = "rs429358-T"; }, 0},
        {"allele of a longer rs number", [](test::GWASRow& r) { r.risk = "rs74120-T"; }, 0},
        {"no allele", [](test::GWASRow& r) { r.risk = "rs7412"; }, 0},
        {"trailing dash", [](test::GWASRow& r) { r.risk = "rs7412-T-"; }, 'T'},
        {"two SNPs", [](test::GWASRow& r) { r.snps = "rs7412; rs429358"; }, 0},
        {"interaction", [](test::GWASRow& r) { r.snps = "rs7412 x rs429358"; }, 0},
        {"a position",
         [](test::GWASRow& r) {
             r.snps = "chr19:44908822";
             r.risk = "chr19:44908822-T";
         },
         0},
        {"bare rs",
         [](test::GWASRow& r) {
             r.snps = "rs";
             r.risk = "rs-T";
         },
         0},
        {"upper-case RS",
         [](test::GWASRow& r) {
             r.snps = "RS7412";
             r.risk = "RS7412-T";
         },
         0},
        {"snp with blanks", [](test::GWASRow& r) { r.snps = " rs7412 "; }, 'T'},
    };
    for (const Case& c : cases) {
        test::GWASRow row;
        c.change(row);
        const auto association = parsed(row);
        if (!c.riskAllele) {
            EXPECT_FALSE(association) << c.what;
            continue;
        }
        ASSERT_TRUE(association) << c.what;
        EXPECT_EQ(association->riskAllele, std::uint8_t(c.riskAllele)) << c.what;
        EXPECT_EQ(association->rsID, QStringLiteral("rs7412")) << c.what;
    }

    // A row too short for the columns is refused.
    EXPECT_FALSE(GWASAssociation::parse(cellsOf("x\ty\tz"), columns()));
}

TEST(GWASAssociation, CleansTheCellsAndReadsBackItsStoredLine)
{
    test::GWASRow row;
    row.genes = " GENE1 - GENE2 ";
    row.frequency = "NR";
    row.date = "2008-06-01";
    row.p = "1E-400";
    row.pText = "(males)";
    const auto association = parsed(row);
    ASSERT_TRUE(association);
    EXPECT_EQ(association->genes, QStringLiteral("GENE1\u2013GENE2"));
    EXPECT_EQ(association->riskAlleleFrequency, QString());
    EXPECT_EQ(association->date, QStringLiteral("2008"));
    EXPECT_EQ(association->pValue.text(), "1e-400");
    EXPECT_EQ(association->trait, QStringLiteral("LDL cholesterol levels"));
    EXPECT_EQ(association->pValueText, QStringLiteral("(males)"));
    EXPECT_EQ(association->author, QStringLiteral("Willer CJ"));

    const std::string line = association->tsv();
    EXPECT_EQ(line, "rs7412\tT\tLDL cholesterol levels\tGENE1\u2013GENE2\t1e-400\t(males)\t0.25\t"
                    "[0.2-0.3] unit decrease\t\t24097068\tWiller CJ\t2008");
    EXPECT_EQ(GWASAssociation::fromTsv(line), association);
    // Fields after the twelfth are ignored.
    EXPECT_EQ(GWASAssociation::fromTsv(line + "\textra"), association);
}

TEST(GWASAssociation, RefusesStoredLinesWithoutAlleleOrNumberOrFields)
{
    const char* refused[] = {
        "rs1\t\tTrait\tG\t1e-09\t\t1.1\t\t\t1\tA\t2001",
        "rs1\tA\tTrait\tG\tsmall\t\t1.1\t\t\t1\tA\t2001",
        "rs1\tA\tTrait\tG\t1e-09\t\t1.1\t\t\t1\tA",
        "",
    };
    for (const char* line : refused)
        EXPECT_FALSE(GWASAssociation::fromTsv(line)) << line;
    EXPECT_TRUE(GWASAssociation::fromTsv("rs1\tA\t\t\t1e-09\t\t\t\t\t\t\t"));
}

TEST(GWASAssociation, LabelsOddsRatiosAndBetasWithTheirDirection)
{
    struct Case {
        const char* effect;
        const char* ci;
        QString label;
    };
    const Case cases[] = {
        {"1.25", "[1.1-1.4]", QStringLiteral("OR 1.25")},
        {"0.05", "[0.03-0.07] unit increase", QStringLiteral("\u03b2 0.05 \u2191")},
        {"0.2", "[0.1-0.3] cm decrease", QStringLiteral("\u03b2 0.2 \u2193")},
        {"0.2", "[0.1-0.3] Unit Increase or decrease", QStringLiteral("\u03b2 0.2 \u2193")},
        {"1.8", "[1.2-2.1] kg", QStringLiteral("\u03b2 1.8")},
        {"", "[1.1-1.4]", QStringLiteral("\u2014")},
    };
    for (const Case& c : cases) {
        GWASAssociation association;
        association.effect = QString::fromUtf8(c.effect);
        association.effectCI = QString::fromUtf8(c.ci);
        EXPECT_EQ(association.effectLabel(), c.label) << c.effect << ' ' << c.ci;
    }
}

TEST(GWASAssociation, LinksEncodeTheirIdentifiers)
{
    GWASAssociation association;
    association.rsID = QStringLiteral("rs7412");
    EXPECT_TRUE(association.pubMedURL().isEmpty());
    association.pubMedID = QStringLiteral("24097068");
    EXPECT_EQ(association.pubMedURL().toString(), QStringLiteral("https://pubmed.ncbi.nlm.nih.gov/24097068/"));
    EXPECT_EQ(association.catalogURL().toString(), QStringLiteral("https://www.ebi.ac.uk/gwas/variants/rs7412"));

    // An identifier cannot leave its path segment or add a query.
    association.pubMedID = QStringLiteral("1/../../evil?x=1#y");
    association.rsID = QStringLiteral("rs1/../x?y");
    const QUrl pubmed = association.pubMedURL();
    EXPECT_EQ(pubmed.host(), QStringLiteral("pubmed.ncbi.nlm.nih.gov"));
    EXPECT_EQ(pubmed.path(QUrl::FullyEncoded), QStringLiteral("/1%2F..%2F..%2Fevil%3Fx%3D1%23y/"));
    EXPECT_FALSE(pubmed.hasQuery());
    EXPECT_FALSE(pubmed.hasFragment());
    EXPECT_EQ(association.catalogURL().path(QUrl::FullyEncoded), QStringLiteral("/gwas/variants/rs1%2F..%2Fx%3Fy"));
}
