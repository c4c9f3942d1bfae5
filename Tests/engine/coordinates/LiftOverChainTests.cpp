#include "engine/coordinates/LiftOverChain.h"
#include "engine/foundation/ZlibInflate.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace sorvid;

namespace {

// chr1: two blocks, 1000..1009 -> 5000..5009 and, after a gap of 5 (source) and 3 (destination),
// 1015..1034 -> 5013..5032. chr2: one block on the reverse strand of a destination of 100 bases.
// chrX: one block. chr3: two overlapping blocks from two chains. Lines end in CR LF in places.
constexpr std::string_view fixture = "chain 1000 chr1 249250621 + 1000 2000 chr1 248956422 + 5000 6000 1\r\n"
                                     "10 5 3\r\n"
                                     "# a comment inside the chain is skipped\n"
                                     "20\n"
                                     "\n"
                                     "chain 500 chr2 243199373 + 100 200 chr5 100 - 10 40 2\n"
                                     "30\n"
                                     "chain 1 chrX 155270560 + 0 10 chrX 156040895 + 100 110 3\n"
                                     "10\n"
                                     "chain 1 chr3 198022430 + 0 100 chr3 198295559 + 0 100 4\n"
                                     "100\n"
                                     "chain 1 chr3 198022430 + 50 150 chr3 198295559 + 1000 1100 5\n"
                                     "100\n"
                                     "chain 1 chr6 171115067 + 0 10 chr6 170805979 + 0\n" // 11 fields
                                     "10\n"
                                     "chain 1 chr7 159138663 + x 10 chr7 159345973 + 0 10 6\n" // unreadable start
                                     "10\n"
                                     "chain 1 chr4 191154276 + 0 10 chr4 190214555 + 0 10 7\n"
                                     "10 9223372036854775807 0\n" // the running sum would wrap around
                                     "10\n";

} // namespace

TEST(LiftOverChain, LiftsThroughBlocksStrandsAndNames)
{
    const LiftOverChain chain = LiftOverChain::parse(fixture);
    struct Case {
        const char* chromosome;
        std::int64_t position;
        std::optional<LiftedCoordinate> expected;
    };
    auto at = [](const char* name, std::int64_t position, bool reverse = false) {
        return std::optional<LiftedCoordinate>(LiftedCoordinate{QString::fromLatin1(name), position, reverse});
    };
    const Case cases[] = {
        {"chr1", 1001, at("chr1", 5001)},
        {"chr1", 1010, at("chr1", 5010)},
        {"chr1", 1000, std::nullopt}, // before the first block
        {"chr1", 1011, std::nullopt}, // in the gap
        {"chr1", 1016, at("chr1", 5014)}, // second block: offsets count from the gapped positions
        {"1", 1001, at("1", 5001)},
        {"Chr1", 1001, at("chr1", 5001)},
        {"CHR1", 1035, at("chr1", 5033)},
        {"chr1", 1036, std::nullopt},
        {"chr1", 0, std::nullopt},
        {"chr1", -5, std::nullopt},
        {"2", 101, at("5", 90, true)}, // reverse strand: 99 - 10 = 89, 1-based 90
        {"2", 102, at("5", 89, true)},
        {"23", 1, at("X", 101)},
        {"chr23", 10, at("chrX", 110)},
        {"x", 1, std::nullopt}, // "chrx" is not "chrX"
        {"chr3", 60, at("chr3", 1010)}, // overlapping blocks: the later start wins
        {"chr3", 10, at("chr3", 10)},
        {"6", 5, std::nullopt}, // header with 11 fields gives no blocks
        {"7", 5, std::nullopt}, // unreadable source start
        {"4", 5, at("4", 5)},
        {"chr9", 5, std::nullopt},
        // Mitochondrial positions are on the same sequence in both builds and are never moved.
        {"MT", 3107, at("MT", 3107)},
        {"chrM", 16569, at("chrM", 16569)},
        {"M", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chromosome) + ":" + std::to_string(c.position));
        EXPECT_EQ(chain.lift(std::string_view(c.chromosome), c.position), c.expected);
    }
    // The wrapped sum ends its chain after the first block; the closing line is then ignored.
    EXPECT_EQ(chain.blocks().at("chr4").size(), 1u);
    EXPECT_FALSE(chain.blocks().contains("chr6"));
    EXPECT_EQ(chain.sourceSize("chr1"), 249250621);
}

TEST(LiftOverChain, TextWithoutChainsLiftsNothing)
{
    for (std::string_view text : {std::string_view(), std::string_view("10 5 3\n20\n")}) {
        const LiftOverChain chain = LiftOverChain::parse(text);
        EXPECT_TRUE(chain.isEmpty());
        EXPECT_FALSE(chain.lift(std::string_view("chr1"), 5));
        EXPECT_FALSE(chain.lift(std::string_view("MT"), 5));
    }
    // Source names without "chr" are never found: lookup keys always carry the prefix.
    const LiftOverChain bare = LiftOverChain::parse("chain 1 1 100 + 0 10 1 100 + 0 10 1\n10\n");
    EXPECT_FALSE(bare.lift(std::string_view("1"), 5));
    EXPECT_FALSE(bare.lift(std::string_view("chr1"), 5));
}

namespace {

std::optional<LiftOverChain> publishedChain(const char* name)
{
    const auto folder = sorvid::test::publishedData();
    if (!folder || !std::filesystem::exists(*folder / name))
        return std::nullopt;
    const QByteArray text = ZlibInflate::inflate(sorvid::test::readFile(*folder / name), true);
    return LiftOverChain::parse(std::string_view(text.constData(), std::size_t(text.size())));
}

} // namespace

TEST(LiftOverChain, PublishedChainsParseAndLiftBothWays)
{
    const auto forward = publishedChain("hg19ToHg38.over.chain.gz");
    const auto backward = publishedChain("hg38ToHg19.over.chain.gz");
    if (!forward || !backward)
        GTEST_SKIP() << "the published chains are not at hand";
    EXPECT_GT(forward->blockCount(), 10000u);
    EXPECT_EQ(forward->sourceSize("chr1"), 249250621);
    EXPECT_EQ(backward->sourceSize("chr1"), 248956422);

    // Every block says where its positions go; the search must find that place.
    int checked = 0;
    for (int c = 1; c <= 22; ++c) {
        const std::string name = "chr" + std::to_string(c);
        const auto& blocks = forward->blocks().at(name);
        for (std::size_t i = 0; i < blocks.size(); i += 97) {
            const auto& block = blocks[i];
            const std::int64_t position = block.tStart + block.size / 2 + 1;
            const auto there = forward->lift(std::string_view(name), position);
            ASSERT_TRUE(there) << name << ":" << position;
            const std::int64_t offset = block.qStart + (position - 1 - block.tStart);
            if (there->chromosome == block.qChrom && there->reverse == block.qReverse) {
                EXPECT_EQ(there->position, block.qReverse ? block.qSize - offset : offset + 1)
                    << name << ":" << position;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 400);

    // Positions every megabase along the autosomes: those that lift onto their own chromosome come back
    // to themselves, except in the few duplicated stretches that the reverse chain maps to another copy.
    int sampled = 0, roundTrips = 0;
    for (int c = 1; c <= 22; ++c) {
        const std::string name = "chr" + std::to_string(c);
        const std::int64_t length = *forward->sourceSize(name);
        for (std::int64_t position = 500001; position < length; position += 1000003) {
            const auto there = forward->lift(std::string_view(name), position);
            if (!there || there->chromosome != QString::fromStdString(name))
                continue;
            ++sampled;
            const auto back = backward->lift(there->chromosome, there->position);
            if (back && back->chromosome == QString::fromStdString(name) && back->position == position)
                ++roundTrips;
        }
    }
    ASSERT_GT(sampled, 2000);
    EXPECT_GT(double(roundTrips) / sampled, 0.97) << roundTrips << " of " << sampled;

    // A reverse block maps its positions backwards, as the chain says.
    bool checkedReverse = false;
    for (const auto& [name, blocks] : forward->blocks()) {
        for (const auto& block : blocks) {
            if (!block.qReverse || block.size < 2)
                continue;
            const auto first = forward->lift(std::string_view(name), block.tStart + 1);
            const auto second = forward->lift(std::string_view(name), block.tStart + 2);
            if (!first || !second || first->chromosome != block.qChrom)
                continue;
            EXPECT_EQ(first->position, block.qSize - block.qStart);
            EXPECT_EQ(second->position, first->position - 1);
            EXPECT_TRUE(first->reverse);
            checkedReverse = true;
            break;
        }
        if (checkedReverse)
            break;
    }
    EXPECT_TRUE(checkedReverse);
    // Published positions: rs3094315 and a base inside SRY, in both builds.
    const std::tuple<const char*, std::int64_t, const char*, std::int64_t> known[] = {
        {"1", 752566, "1", 817186},
        {"chrY", 2655180, "chrY", 2787139},
    };
    for (const auto& [from, position37, to, position38] : known) {
        EXPECT_EQ(forward->lift(std::string_view(from), position37),
                  (LiftedCoordinate{QString::fromLatin1(to), position38, false}));
        EXPECT_EQ(backward->lift(std::string_view(to), position38),
                  (LiftedCoordinate{QString::fromLatin1(from), position37, false}));
    }
    // Plain names keep their style; mitochondrial positions stay where they are.
    const auto plain = forward->lift(std::string_view("1"), 1000000);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->chromosome, QStringLiteral("1"));
    EXPECT_EQ(forward->lift(std::string_view("MT"), 3107), (LiftedCoordinate{QStringLiteral("MT"), 3107, false}));
}
