#include "engine/content/Glossary.h"
#include "engine/content/Localization.h"
#include "state/detail/DetailRules.h"
#include "support/FileSummaries.h"

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::DetailRules;

namespace {

struct Row {
    const char* name;
    const char* chromosome;
    std::int64_t position;
    const char* genotype;
    const char* reference = "";
};

VariantList listOf(std::initializer_list<Row> rows)
{
    VariantList list;
    for (const Row& row : rows) {
        VariantList::Fields fields;
        fields.name = row.name;
        fields.chromosome = row.chromosome;
        fields.position = row.position;
        fields.genotype = row.genotype;
        fields.reference = row.reference;
        list.append(fields);
    }
    return list;
}

std::vector<std::uint32_t> rowsFor(const VariantList& list, const char* chromosome, const QString& search)
{
    return filterVariants(list, VariantQuery{QString::fromUtf8(chromosome), search});
}

DNAFileSummary fileNamed(const char* name, DNAFileKind kind)
{
    DNAFileSummary file = test::fileSummary(std::filesystem::path("/data/person") / name, kind);
    file.explanationKey = QStringLiteral("yDNA.explain");
    return file;
}

} // namespace

TEST(VariantFilter, SearchesNameGenotypeAndPositionOnly)
{
    const VariantList list = listOf({{"rs1", "1", 51234, "AG", "A"},
                                     {"rsTAG9", "2", 10, "CC", "C"},
                                     {"i700", "X", 99, "TT", "AG"},
                                     {"chr5 marker", "x", 7, "--", "G"},
                                     {"\xc3\x84rger", "MT", 3, "A", "A"}});
    using Rows = std::vector<std::uint32_t>;
    EXPECT_EQ(rowsFor(list, "ALL", QStringLiteral("ag")), (Rows{0, 1})); // genotype AG, name rsTAG9, not REF AG
    EXPECT_EQ(rowsFor(list, "ALL", QStringLiteral("1234")), (Rows{0}));
    EXPECT_EQ(rowsFor(list, "ALL", QStringLiteral("MT")), (Rows{})); // chromosomes are not searched
    EXPECT_EQ(rowsFor(list, "ALL", QStringLiteral(" ")), (Rows{3})); // a blank is a search, not an empty one
    EXPECT_EQ(rowsFor(list, "ALL", QString::fromUtf8("\xc3\xa4")), (Rows{4})); // Unicode lower case
    EXPECT_EQ(rowsFor(list, "X", QString()), (Rows{2, 3})); // case-insensitive chromosome
    EXPECT_EQ(rowsFor(list, "all", QString()), (Rows{})); // only "ALL" turns the filter off
    EXPECT_EQ(rowsFor(list, "X", QStringLiteral("tt")), (Rows{2}));
    EXPECT_EQ(rowsFor(list, "ALL", QString()).size(), 5u);
}

TEST(VariantFilter, FieldsBeyondAsciiAreSearchedAsLoweredText)
{
    // The Kelvin sign lowers to "k"; an ASCII run inside a name with umlauts is found as typed.
    const VariantList list = listOf({{"\xe2\x84\xaa"
                                      "123",
                                      "1", 5, "AA"},
                                     {"M\xc3\xbcller-rs7", "1", 6, "AA"},
                                     {"rs9", "1", 1234, "-1"}});
    using Rows = std::vector<std::uint32_t>;
    EXPECT_EQ(rowsFor(list, "ALL", QStringLiteral("k1")), (Rows{0}));
    EXPECT_EQ(rowsFor(list, "ALL", QStringLiteral("LLER-RS")), (Rows{1}));
    EXPECT_EQ(rowsFor(list, "ALL", QStringLiteral("-1")), (Rows{2})); // the genotype, not a position
    EXPECT_EQ(rowsFor(list, "ALL", QStringLiteral("23")), (Rows{0, 2})); // name and position
    EXPECT_EQ(rowsFor(list, "ALL", QStringLiteral("12a")), (Rows{}));
}

TEST(VariantFilter, StopsWhenAsked)
{
    const VariantList list = listOf({{"rs1", "1", 1, "AA"}, {"rs2", "1", 2, "AA"}});
    EXPECT_TRUE(filterVariants(list, VariantQuery{allChromosomes, QStringLiteral("rs")}, [] { return true; }).empty());
}

TEST(VariantPaging, PagesFollowTheFilteredCount)
{
    struct Case {
        std::size_t count;
        int stored;
        int pageCount, shown;
        std::size_t first, end;
    };
    for (const Case& c : {Case{250, 1, 3, 1, 0, 100}, Case{250, 3, 3, 3, 200, 250}, Case{100, 1, 1, 1, 0, 100},
                          Case{0, 1, 1, 1, 0, 0}, Case{150, 7, 2, 2, 100, 150}, Case{150, -4, 2, 1, 0, 100}}) {
        const PageWindow w = pageWindow(c.count, c.stored);
        EXPECT_EQ(w.pageCount, c.pageCount) << c.count << " " << c.stored;
        EXPECT_EQ(w.pageShown, c.shown) << c.count << " " << c.stored;
        EXPECT_EQ(w.first, c.first);
        EXPECT_EQ(w.end, c.end);
    }
}

TEST(VariantPaging, StepsFromThePageShown)
{
    // Stored page 7 left by a wider search, 2 pages now: one press of "previous" shows page 1.
    const PageWindow w = pageWindow(150, 7);
    EXPECT_EQ(previousPage(w), 1);
    EXPECT_EQ(nextPage(w), 2);
    EXPECT_EQ(previousPage(pageWindow(0, 1)), 1);
}

TEST(GenotypeBadge, ToneByRule)
{
    EXPECT_EQ(genotypeTone(false, "0/0", "A"), GenotypeTone::reference);
    EXPECT_EQ(genotypeTone(false, "0/1", "A"), GenotypeTone::variant);
    EXPECT_EQ(genotypeTone(false, "AA", "AA"), GenotypeTone::reference);
    EXPECT_EQ(genotypeTone(true, "0/0", "A"), GenotypeTone::noCall);
}

TEST(FieldExplanations, TopicByExtensionThenKind)
{
    struct Case {
        const char* name;
        DNAFileKind kind;
        ExplanationTopic topic;
        std::size_t items;
    };
    for (const Case& c : {Case{"sample.VCF", DNAFileKind::autosomal, ExplanationTopic::vcf, 6},
                          Case{"reads.bam.bai", DNAFileKind::yDNA, ExplanationTopic::bam, 4},
                          Case{"targets.txt", DNAFileKind::regions, ExplanationTopic::bed, 2},
                          Case{"mt.fna", DNAFileKind::sequence, ExplanationTopic::fasta, 5},
                          Case{"Y-STR results.csv", DNAFileKind::yDNA, ExplanationTopic::generic, 1},
                          Case{"Big Y matches.csv", DNAFileKind::yDNA, ExplanationTopic::yMatches, 4},
                          Case{"named_variants.csv", DNAFileKind::yDNA, ExplanationTopic::yDnaVariants, 5},
                          Case{"genome.txt", DNAFileKind::autosomal, ExplanationTopic::autosomal, 5},
                          Case{"mt.txt", DNAFileKind::mitochondrial, ExplanationTopic::generic, 1}}) {
        const DNAFileSummary file = fileNamed(c.name, c.kind);
        EXPECT_EQ(explanationTopic(file), c.topic) << c.name;
        EXPECT_EQ(explanationKeys(explanationTopic(file), file.explanationKey).size(), c.items) << c.name;
    }
    const auto generic = explanationKeys(ExplanationTopic::generic, QStringLiteral("yDNA.explain"));
    EXPECT_EQ(generic.front(), std::make_pair(QStringLiteral("meaning"), QStringLiteral("yDNA.explain")));
    EXPECT_EQ(explanationTitleKey(ExplanationTopic::generic), QStringLiteral("meaning"));
    EXPECT_EQ(explanationKeys(ExplanationTopic::fasta, {}).back().second, QStringLiteral("mitochondrial.explain"));
    EXPECT_EQ(explanationKeys(ExplanationTopic::autosomal, {}).back(),
              std::make_pair(QStringLiteral("explain.head.fileMeaning"), QStringLiteral("autosomal.explain")));
}

TEST(LiftOver, SourceBuildOfALabel)
{
    struct Case {
        const char* label;
        std::optional<GenomeBuild> build;
    };
    for (const Case& c :
         {Case{"hg19", GenomeBuild::grch37}, Case{"GRCh37 (hg19)", GenomeBuild::grch37},
          Case{"GRCh38 (hg38)", GenomeBuild::grch38}, Case{"hg38", GenomeBuild::grch38},
          Case{"whatever", GenomeBuild::grch37}, Case{"NCBI36", std::nullopt}, Case{"Build 36", std::nullopt},
          Case{"hg18", std::nullopt}, Case{"T2T-CHM13", std::nullopt}, Case{"hs1", std::nullopt}})
        EXPECT_EQ(liftSourceBuild(QString::fromUtf8(c.label)), c.build) << c.label;
}

TEST(LiftOver, LineOnlyWhenTheLiftIsSound)
{
    std::vector<GenomeBuild> asked;
    const Lifter lifter = [&asked](const QString& chromosome, std::int64_t position, GenomeBuild source) {
        asked.push_back(source);
        return std::optional<LiftedPosition>(LiftedPosition{chromosome, position + 1000});
    };
    const auto label = std::optional<QString>(QStringLiteral("hg19"));

    EXPECT_EQ(liftedPositionText(QStringLiteral("chr1"), 234, label, lifter),
              QStringLiteral("Position in GRCh38 (hg38): chr1:1,234"));
    EXPECT_EQ(liftedPositionText(QStringLiteral("7"), 5, QStringLiteral("GRCh38"), lifter),
              QStringLiteral("Position in GRCh37 (hg19): 7:1,005"));
    EXPECT_EQ(asked, (std::vector<GenomeBuild>{GenomeBuild::grch37, GenomeBuild::grch38}));

    asked.clear();
    EXPECT_FALSE(liftedPositionText(QStringLiteral("1"), 0, label, lifter)); // position below 1
    EXPECT_FALSE(liftedPositionText(QStringLiteral("1"), 5, std::nullopt, lifter)); // no label
    EXPECT_FALSE(liftedPositionText(QStringLiteral("MT"), 73, label, lifter)); // rCRS in both builds
    EXPECT_FALSE(liftedPositionText(QStringLiteral("chrM"), 73, label, lifter));
    EXPECT_FALSE(liftedPositionText(QStringLiteral("1"), 5, QStringLiteral("NCBI36"), lifter));
    EXPECT_FALSE(liftedPositionText(QStringLiteral("1"), 5, label, Lifter{})); // no lift-over at hand
    EXPECT_TRUE(asked.empty());
    const Lifter uncovered = [](const QString&, std::int64_t, GenomeBuild) { return std::optional<LiftedPosition>(); };
    EXPECT_FALSE(liftedPositionText(QStringLiteral("1"), 5, label, uncovered));
}

TEST(DetailFigures, PercentNoCallsAndSizes)
{
    EXPECT_EQ(percentText(0.999), QStringLiteral("99 %"));
    EXPECT_EQ(percentText(1.0), QStringLiteral("100 %"));
    EXPECT_EQ(percentText(0.0), QStringLiteral("0 %"));
    EXPECT_EQ(percentText(0.42), QStringLiteral("42 %"));
    EXPECT_EQ(noCallText(1234, 0.01713), QStringLiteral("1,234 (1.7 %)"));
    EXPECT_EQ(noCallText(1, 0.0004), QStringLiteral("1 (0.0 %)"));
    EXPECT_EQ(noCallText(9, 0.15), QStringLiteral("9 (15.0 %)"));
    EXPECT_EQ(fileSizeText(0, QStringLiteral("en")), QStringLiteral("0 B"));
    EXPECT_EQ(fileSizeText(1500, QStringLiteral("en")), QStringLiteral("2 KB"));
    EXPECT_EQ(fileSizeText(24'500'000, QStringLiteral("en")), QStringLiteral("24.5 MB"));
    EXPECT_EQ(fileSizeText(24'500'000, QStringLiteral("de")), QStringLiteral("24,5 MB"));
    EXPECT_EQ(fileSizeText(999'960, QStringLiteral("fr")), QStringLiteral("1,0 Mo"));
    EXPECT_EQ(fileSizeText(812, QStringLiteral("fr")), QStringLiteral("812 o"));
    EXPECT_EQ(fileSizeText(2'600'000'000, QStringLiteral("fr")), QStringLiteral("2,60 Go"));
    EXPECT_EQ(fileSizeText(-5, QStringLiteral("en")), QStringLiteral("0 B"));
    EXPECT_EQ(sizeUnitsText(QStringLiteral("\u2248 130 MB \u2192 10 KB"), QStringLiteral("fr")),
              QStringLiteral("\u2248 130 Mo \u2192 10 Ko"));
    EXPECT_EQ(sizeUnitsText(QStringLiteral("UCSC cytoBand 7 KB"), QStringLiteral("fr")),
              QStringLiteral("UCSC cytoBand 7 Ko"));
    EXPECT_EQ(sizeUnitsText(QStringLiteral("130 MB"), QStringLiteral("de")), QStringLiteral("130 MB"));
}

TEST(DetailFigures, FixedLineageHintsHaveTextKeysAndAChipsOwnHintHasNone)
{
    EXPECT_EQ(lineageHintKey(QStringLiteral("Mitochondrial sequence (direct maternal lineage)")),
              std::optional<std::string>("summary.hint.mtSequence"));
    EXPECT_EQ(lineageHintKey(QStringLiteral("Y-DNA sequencing reads (e.g. Big Y)")),
              std::optional<std::string>("summary.hint.yReads"));
    EXPECT_EQ(lineageHintKey(QStringLiteral("Y-DNA Variant Set")),
              std::optional<std::string>("summary.hint.yVariantSet"));
    EXPECT_EQ(lineageHintKey(QStringLiteral("R-M269")), std::nullopt);
    for (const char* key : {"summary.hint.mtSequence", "summary.hint.yReads", "summary.hint.yVariantSet"})
        EXPECT_NE(t(key), QString::fromLatin1(key));
}

TEST(GlossaryStripTerms, TermsPerTopicInOrderAndAllKnownToTheGlossary)
{
    using namespace Qt::StringLiterals;
    const struct {
        GuideTopic topic;
        QStringList terms;
    } cases[] = {
        {GuideTopic::autosomal,
         {u"rsid"_s, u"genotype"_s, u"nocall"_s, u"heterozygous"_s, u"reference"_s, u"cm"_s, u"match"_s}},
        {GuideTopic::yVariants, {u"snp"_s, u"ref"_s, u"alt"_s, u"private"_s, u"haplogroup"_s, u"reference"_s}},
        {GuideTopic::yMatches, {u"match"_s, u"geneticdistance"_s, u"str"_s, u"haplogroup"_s}},
        {GuideTopic::ystr, {u"str"_s, u"geneticdistance"_s, u"haplogroup"_s}},
        {GuideTopic::mtFasta, {u"fasta"_s, u"rcrs"_s, u"haplogroup"_s, u"private"_s}},
        {GuideTopic::vcf,
         {u"vcf"_s, u"ref"_s, u"alt"_s, u"gt"_s, u"qual"_s, u"filter"_s, u"dp"_s, u"ad"_s, u"gq"_s, u"reference"_s}},
        {GuideTopic::bam, {u"bam"_s, u"read"_s, u"dp"_s, u"mq"_s, u"reference"_s}},
        {GuideTopic::bed, {u"bed"_s, u"reference"_s, u"read"_s}},
        {GuideTopic::sequence, {u"snp"_s, u"reference"_s}},
        {GuideTopic::unknown, {u"snp"_s, u"reference"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.topic.rawValue()));
        EXPECT_EQ(glossaryTerms(c.topic), c.terms);
        // A term the glossary lacks would vanish from the strip without a word.
        for (const QString& term : c.terms)
            EXPECT_NE(Glossary::entry(term), nullptr) << term.toStdString();
    }
}
