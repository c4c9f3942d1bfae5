#include "engine/content/Localization.h"
#include "state/detail/RecordBrowsing.h"

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::browsing;

namespace {

BEDRegionRecord region(const char* chrom, std::int64_t start, std::int64_t end, std::optional<QString> name = {})
{
    BEDRegionRecord r;
    r.chromosome = QString::fromLatin1(chrom);
    r.chromStart = start;
    r.chromEnd = end;
    r.name = std::move(name);
    r.id = r.chromosome + QString::number(start);
    return r;
}

std::vector<QString> ids(const std::vector<const BEDRegionRecord*>& kept)
{
    std::vector<QString> out;
    for (const auto* r : kept)
        out.push_back(r->id);
    return out;
}

} // namespace

TEST(RecordBrowsing, BedFilterMatchesCoordinatesAsTextAndChromosomesWithoutCase)
{
    const std::vector<BEDRegionRecord> regions{
        region("chr1", 1500, 1600), region("chr2", 10, 5001), region("chrX", 7, 8, QStringLiteral("my gene")),
        region("chrx", 9, 10), region("chr3", 42, 43, QString::fromUtf8("\xc3\x84hnlich-\xe2\x84\xaaL"))};
    struct Case {
        const char* chromosome;
        const char* search;
        std::vector<QString> expected;
    };
    const std::vector<Case> cases{
        {"ALL", "500", {QStringLiteral("chr11500"), QStringLiteral("chr210")}},
        {"ALL", "CHRX", {QStringLiteral("chrX7"), QStringLiteral("chrx9")}},
        {"ALL", " gene", {QStringLiteral("chrX7")}}, // not trimmed: the blank must occur
        {"ALL", " ", {QStringLiteral("chrX7")}},
        {"CHRX", "", {QStringLiteral("chrX7"), QStringLiteral("chrx9")}},
        {"all", "", {}}, // only "ALL" itself lifts the filter
        {"chr1", "chr2", {}},
        {"ALL", "\xc3\xa4hn", {QStringLiteral("chr342")}}, // Unicode lower case
        {"ALL", "kl", {QStringLiteral("chr342")}}, // the Kelvin sign lowers to k
        {"ALL", "-k", {QStringLiteral("chr342")}},
        {"ALL", "4", {QStringLiteral("chr342")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(filterBed(regions, QString::fromLatin1(c.chromosome), QString::fromUtf8(c.search))), c.expected)
            << c.chromosome << " / " << c.search;
}

TEST(RecordBrowsing, PagesClampTheStoredPage)
{
    struct Case {
        std::int64_t items, stored, size;
        Page expected;
    };
    const std::vector<Case> cases{
        {250, 3, 100, {3, 3, 200, 250}}, // the third page holds 50
        {100, 1, 100, {1, 1, 0, 100}},    {250, 9, 100, {3, 3, 200, 250}}, // beyond the last: the last one is shown
        {0, 4, 100, {1, 1, 0, 0}},        {100000, 84, 1200, {84, 84, 99600, 100000}},
        {1200, 0, 1200, {1, 1, 0, 1200}},
    };
    for (const auto& c : cases) {
        const Page p = page(c.items, c.stored, c.size);
        EXPECT_EQ(std::tie(p.count, p.shown, p.first, p.end),
                  std::tie(c.expected.count, c.expected.shown, c.expected.first, c.expected.end))
            << c.items << " items, page " << c.stored;
    }
}

TEST(RecordBrowsing, BedLengthAndLine)
{
    BEDRegionRecord r = region("chr1", 2000, 1000);
    EXPECT_EQ(regionLength(r), 0);
    EXPECT_EQ(bedLine(r), QStringLiteral("chr1\t2000\t1000"));
    r.name = QStringLiteral("exon");
    r.score = 960;
    r.strand = QStringLiteral("+");
    EXPECT_EQ(bedLine(r), QStringLiteral("chr1\t2000\t1000\texon\t960.0\t+"));
    r.score = 0.25;
    r.name.reset();
    EXPECT_EQ(bedLine(r), QStringLiteral("chr1\t2000\t1000\t0.25\t+"));
    EXPECT_EQ(regionLength(region("chr1", std::numeric_limits<std::int64_t>::min(), 5)), 0); // no overflow
}

TEST(RecordBrowsing, SequenceLinesAreNumberedByTheirFirstBase)
{
    EXPECT_EQ(formattedSequence({}, 0), QString());
    const QString page = formattedSequence(QString(90, QLatin1Char('A')), 1200);
    EXPECT_EQ(page, QStringLiteral("0001201: ") + QString(60, QLatin1Char('A')) + QStringLiteral("\n0001261: ")
                        + QString(30, QLatin1Char('A')) + QStringLiteral("\n"));
    const QStringList last =
        formattedSequence(QString(400, QLatin1Char('C')), 99600).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(last.size(), 7);
    EXPECT_TRUE(last.front().startsWith(QStringLiteral("0099601: ")));
    EXPECT_TRUE(last.back().startsWith(QStringLiteral("0099961: ")));
    EXPECT_EQ(last.back().size(), 9 + 40);
}

TEST(RecordBrowsing, MotifFieldJumpsOrSearches)
{
    QString preview(100000, QLatin1Char('T'));
    preview.replace(1200, 4, QStringLiteral("ACGT"));
    preview.replace(5000, 4, QStringLiteral("ACGT"));
    using Kind = MotifOutcome::Kind;
    struct Case {
        const char* field;
        Kind kind;
        std::optional<std::int64_t> page;
        std::int64_t position;
    };
    const std::vector<Case> cases{
        {" acg t ", Kind::found, 2, 1201}, // first of two hits, on page 2
        {"1 000", Kind::jumped, 1, 1000},
        {"+5", Kind::jumped, 1, 5},
        {"00012", Kind::jumped, 1, 12},
        {"1200", Kind::jumped, 1, 1200},
        {"1201", Kind::jumped, 2, 1201},
        {"100000", Kind::jumped, 84, 100000},
        {"250000", Kind::notFound, std::nullopt, 250000}, // beyond the preview: no false success
        {"0", Kind::notFound, std::nullopt, 0},
        {"-5", Kind::notFound, std::nullopt, 0},
        {"+-5", Kind::notFound, std::nullopt, 0},
        {"1,000", Kind::notFound, std::nullopt, 0},
        {"99999999999999999999", Kind::notFound, std::nullopt, 0},
        {"   ", Kind::cleared, std::nullopt, 0},
        {"GGGG", Kind::notFound, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const MotifOutcome o = searchFastaMotif(QString::fromLatin1(c.field), preview);
        EXPECT_EQ(o.kind, c.kind) << c.field;
        EXPECT_EQ(o.page, c.page) << c.field;
        if (c.kind != Kind::notFound || c.position) {
            EXPECT_EQ(o.position, c.position) << c.field;
        }
    }
}

TEST(RecordBrowsing, ContigsWithReadsComeFirstInHeaderOrder)
{
    BAMMetadata metadata;
    for (const char* name : {"chr1", "chr2", "chrX", "chrY", "chrM"})
        metadata.referenceSequences.push_back({QString::fromLatin1(name), 1000});
    const auto names = [&] {
        QStringList out;
        for (const auto& c : sortedContigs(metadata))
            out << c.name;
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(names(), QStringLiteral("chr1 chr2 chrX chrY chrM"));
    metadata.mappedReads = {{QStringLiteral("chrY"), 40}, {QStringLiteral("chrM"), 3}, {QStringLiteral("chr2"), 0}};
    EXPECT_EQ(names(), QStringLiteral("chrY chrM chr1 chr2 chrX"));
}

TEST(RecordBrowsing, LookupPositionAndBamBesideTheIndex)
{
    EXPECT_EQ(lookupPosition(QStringLiteral("12a34")), 1234);
    EXPECT_EQ(lookupPosition(QStringLiteral("chrY:2,887,824")), 2887824);
    EXPECT_EQ(lookupPosition(QStringLiteral("chr1:12345")), 12345); // not 112345
    EXPECT_EQ(lookupPosition(QStringLiteral("chr21:")), std::nullopt);
    EXPECT_EQ(lookupPosition(QStringLiteral("-5")), 5);
    EXPECT_EQ(lookupPosition(QStringLiteral("0")), 0);
    EXPECT_EQ(lookupPosition(QStringLiteral("½")), std::nullopt);
    EXPECT_EQ(lookupPosition(QStringLiteral("١٢")), std::nullopt); // digits of another script
    EXPECT_EQ(lookupPosition(QStringLiteral("12345678901234567890")), std::nullopt);
    EXPECT_EQ(lookupPosition(QStringLiteral("chr")), std::nullopt);

    const auto yes = [](const std::filesystem::path&) { return true; };
    const auto no = [](const std::filesystem::path&) { return false; };
    EXPECT_EQ(lookupBam("/d/sample.bam.bai", yes), std::filesystem::path("/d/sample.bam"));
    EXPECT_EQ(lookupBam("/d/sample.BAI", no), std::filesystem::path("/d/sample.bam"));
    EXPECT_EQ(lookupBam("/d/sample.bai", yes), std::filesystem::path("/d/sample.bam"));
    EXPECT_EQ(lookupBam("/d/sample.bam", no), std::filesystem::path("/d/sample.bam"));
}

TEST(RecordBrowsing, PileupVerdictAndTargetColumn)
{
    Localization::shared().setLanguage(AppLanguage::en);
    PileupResult result;
    result.position = 1000;
    result.windowStart = 970;
    EXPECT_EQ(pileupVerdict(result, QStringLiteral("A")), QStringLiteral("No reads cover this position."));
    result.counts = {{'A', 33}, {'G', 1}};
    EXPECT_EQ(pileupVerdict(result, std::nullopt), QStringLiteral("A in 97 % of 34 reads."));
    EXPECT_EQ(
        pileupVerdict(result, QStringLiteral("AG")),
        QStringLiteral(
            "A in 97 % of 34 reads. This matches the expected derived base A – the raw data supports the variant."));
    EXPECT_TRUE(pileupVerdict(result, QStringLiteral("G"))
                    .endsWith(QStringLiteral("G was expected – the raw data does not clearly support the variant.")));
    EXPECT_TRUE(pileupVerdict(result, QStringLiteral("a")).contains(QStringLiteral("a was expected")));
    EXPECT_EQ(pileupVerdict(result, QString()), QStringLiteral("A in 97 % of 34 reads."));

    // Ties go to the fixed order A, C, G, T, "-", then the rest; "=" may win alone.
    result.counts = {{'T', 5}, {'-', 5}, {'=', 2}};
    EXPECT_EQ(majorityBase(result), 'T');
    result.counts = {{'=', 7}, {'N', 7}};
    EXPECT_EQ(majorityBase(result), '=');

    EXPECT_EQ(targetColumn(result), 30);
    // Near the start of a chromosome the window is cut short and the marker follows the position.
    result.position = 12;
    result.windowStart = 1;
    EXPECT_EQ(targetColumn(result), 11);
    const QString ruler = pileupRuler(11, 42);
    EXPECT_EQ(ruler.size(), 42);
    EXPECT_EQ(ruler.indexOf(QChar(0x25BC)), 11);
}
