#include "engine/coordinates/ChromosomeLengths.h"
#include "engine/coordinates/IdeogramData.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

VariantList variants(const std::vector<std::tuple<const char*, std::int64_t, bool>>& records)
{
    VariantList list;
    for (const auto& [chromosome, position, noCall] : records) {
        VariantList::Fields fields;
        fields.chromosome = chromosome;
        fields.position = position;
        fields.genotype = noCall ? "--" : "AG";
        fields.isNoCall = noCall;
        list.append(fields);
    }
    return list;
}

BEDRegionRecord region(const char* chromosome, std::int64_t start, std::int64_t end)
{
    BEDRegionRecord record;
    record.chromosome = QString::fromLatin1(chromosome);
    record.chromStart = start;
    record.chromEnd = end;
    return record;
}

std::vector<QString> names(const IdeogramData& data)
{
    std::vector<QString> result;
    for (const auto& row : data.rows)
        result.push_back(row.chromosome);
    return result;
}

} // namespace

TEST(ChromosomeLengths, NormalisesNamesAsTheOverviewShowsThem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"chr1", "1"},  {"Chr1", "1"}, {"chrM", "MT"}, {"M", "MT"},  {"chrMT", "MT"}, {"23", "X"},
        {"chr23", "X"}, {"24", "Y"},   {"xy", "XY"},   {" 1", " 1"}, {"25", "25"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ChromosomeLengths::normalize(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    EXPECT_EQ(ChromosomeLengths::grch37().at(QStringLiteral("1")), 249250621);
    EXPECT_EQ(ChromosomeLengths::grch38().at(QStringLiteral("X")), 156040895);
    EXPECT_EQ(ChromosomeLengths::grch38().size(), 25u);
}

TEST(IdeogramData, BinsVariantsByDensityAndNoCalls)
{
    const std::int64_t chr1 = 249250621;
    const std::int64_t binWidth = chr1 / 120; // 2077088.5 rounded down
    const VariantList list = variants({
        {"chr1", binWidth, false}, // last position of bin 0
        {"1", binWidth + 1, false}, // first of bin 1
        {"1", binWidth + 2, true},
        {"1", binWidth + 3, false},
        {"1", binWidth + 4, false},
        {"1", chr1, false}, // bin 119
        {"MT", 100, true},
        {"XY", 5000, false},
        {"25", 10, false},
        {"X", 0, true}, // not counted anywhere
        {"chrX", -3, false},
    });
    const IdeogramData data = IdeogramData::make(list, std::nullopt);
    EXPECT_FALSE(data.isCoverage);
    EXPECT_EQ(names(data), (std::vector<QString>{QStringLiteral("1"), QStringLiteral("MT"), QStringLiteral("25"),
                                                 QStringLiteral("XY")}));
    const auto& row = data.rows[0];
    EXPECT_EQ(row.length, chr1);
    EXPECT_EQ(row.total, 6);
    EXPECT_DOUBLE_EQ(row.density[0], 0.25);
    EXPECT_DOUBLE_EQ(row.density[1], 1.0);
    EXPECT_DOUBLE_EQ(row.noCalls[1], 0.25);
    EXPECT_DOUBLE_EQ(row.density[119], 0.25);
    EXPECT_EQ(data.rows[3].length, 5000); // a name outside the table is as long as its largest position
    EXPECT_DOUBLE_EQ(data.rows[1].noCalls[0], 1.0);
    EXPECT_EQ(data.maxLength, chr1);

    // A position beyond the table makes the row longer, and every record is binned against that length.
    const IdeogramData longer =
        IdeogramData::make(variants({{"22", 100, false}, {"22", 102609132, false}}), GenomeBuild::grch38);
    EXPECT_EQ(longer.rows[0].length, 102609132);
    EXPECT_DOUBLE_EQ(longer.rows[0].density[119], 1.0);

    const IdeogramData empty = IdeogramData::make(variants({{"1", 0, false}}), GenomeBuild::grch37);
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_EQ(empty.maxLength, 1);
}

TEST(IdeogramData, CoversRegionsAndEndsOnAnyCoordinates)
{
    const double w = 249250621.0 / 120;
    const std::int64_t bin0End = std::int64_t(w); // 2077088, half a base below the end of bin 0
    const std::vector<BEDRegionRecord> regions{
        region("chr1", 0, 1000000),
        region("1", bin0End, bin0End + 2),
        region("2", 500, 500), // covers nothing, still counted
        region("3", 0, 300000000), // longer than the table: the row grows
        region("3", 0, 300000000),
        region("U", -5, 0), // a chromosome of zero length must not divide by zero
        region("V", 0, (std::int64_t(1) << 62)), // beyond 2^53 the walk still ends
        region("V", (std::int64_t(1) << 62) - 10, (std::int64_t(1) << 62)),
    };
    const IdeogramData data = IdeogramData::make(regions, GenomeBuild::grch37);
    EXPECT_TRUE(data.isCoverage);
    EXPECT_EQ(names(data), (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                 QStringLiteral("U"), QStringLiteral("V")}));
    const auto& chr1 = data.rows[0];
    EXPECT_NEAR(chr1.density[0], 1000000 / w + (w - double(bin0End)) / w, 1e-12);
    EXPECT_NEAR(chr1.density[1], 1.0 / w, 1e-12);
    EXPECT_EQ(chr1.total, 2);
    EXPECT_EQ(data.rows[1].total, 1);
    EXPECT_EQ(data.rows[1].density, (std::array<double, 120>{}));
    EXPECT_EQ(data.rows[2].length, 300000000);
    EXPECT_DOUBLE_EQ(data.rows[2].density[60], 1.0); // two layers capped at 1
    EXPECT_EQ(data.rows[3].total, 1);
    EXPECT_DOUBLE_EQ(data.rows[4].density[0], 1.0);
    EXPECT_EQ(data.maxLength, std::int64_t(1) << 62);
}

TEST(IdeogramData, AppliesToVariantListsAndRegionsOnly)
{
    auto content = [](auto value) { return LoadedContent{std::move(value)}; };
    VariantsContent zeros{std::make_shared<const VariantList>(variants({{"1", 0, false}})), {}};
    VariantsContent one{std::make_shared<const VariantList>(variants({{"1", 0, false}, {"1", 1, false}})), {}};
    EXPECT_FALSE(ideogramAvailable(content(zeros)));
    EXPECT_TRUE(ideogramAvailable(content(one)));
    EXPECT_FALSE(ideogramAvailable(content(BedContent{})));
    EXPECT_TRUE(ideogramAvailable(content(BedContent{{region("1", 5, 5)}, {}})));
    EXPECT_FALSE(ideogramAvailable(content(FastaContent{})));
    EXPECT_FALSE(makeIdeogram(content(GenericTableContent{}), std::nullopt));
    EXPECT_EQ(makeIdeogram(content(one), std::nullopt)->rows.size(), 1u);
}
