#include "CoordinatesFixtures.h"
#include "engine/coordinates/GeneticMap.h"
#include "engine/foundation/FileStreamingError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace sorvid;

namespace {

QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileStreamingError& error) {
        return error.detail();
    }
    return {};
}

std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

GeneticMap mapOf(int chromosome, std::vector<std::int32_t> positions, std::vector<float> cM)
{
    GeneticMap map;
    map.positions[std::size_t(chromosome - 1)] = std::move(positions);
    map.centiMorgans[std::size_t(chromosome - 1)] = std::move(cM);
    return map;
}

} // namespace

TEST(GeneticMap, InterpolatesWithinTheMapAndNeverBeyondIt)
{
    const GeneticMap map = [] {
        GeneticMap m = mapOf(1, {1000, 2000, 4000, 8000}, {1.0f, 2.0f, 2.0f, 6.0f});
        m.positions[1] = {500};
        m.centiMorgans[1] = {3.5f};
        m.positions[2] = {100, 100, 300}; // equal neighbours, as only a hand-made cache can hold
        m.centiMorgans[2] = {1.0f, 5.0f, 9.0f};
        return m;
    }();
    struct Case {
        int chromosome;
        std::int64_t position;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {1, 1500, 1.5}, {1, 1000, 1.0},      {1, -7, 1.0},   {1, 3000, 2.0},  {1, 6000, 4.0},
        {1, 8000, 6.0}, {1, 1LL << 40, 6.0}, {2, 1, 3.5},    {2, 99999, 3.5}, {3, 200, 7.0},
        {0, 1500, {}},  {24, 1500, {}},      {-1, 1500, {}}, {23, 1500, {}},  {4, 1500, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chromosome) + ":" + std::to_string(c.position));
        const auto value = map.centiMorgan(c.chromosome, c.position);
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (value) {
            EXPECT_NEAR(*value, *c.expected, 1e-9);
        }
    }
}

TEST(GeneticMap, CacheFileRoundTripsBitForBitAndRefusesDamage)
{
    GeneticMap map = mapOf(1, {1000, 2000, 3000}, {0.0f, 1.25f, -0.0f});
    map.positions[22] = {5, std::numeric_limits<std::int32_t>::max()};
    map.centiMorgans[22] = {std::numeric_limits<float>::denorm_min(), 180.75f};
    const QByteArray bytes = map.encoded();
    EXPECT_EQ(bytes.size(), 6 + 23 * 4 + 8 * 5);
    EXPECT_TRUE(bytes.startsWith("SNMAP1"));
    EXPECT_EQ(GeneticMap::decode(view(bytes)), map);
    EXPECT_EQ(GeneticMap::decode(view(bytes + "trailing bytes")), map);

    const QByteArray empty = QByteArray("SNMAP1") + QByteArray(23 * 4, '\0');
    EXPECT_EQ(empty.size(), 98);
    EXPECT_EQ(GeneticMap::decode(view(empty)), GeneticMap{});

    const QString wrong = QStringLiteral("Genetic map: wrong format.");
    const QString truncated = QStringLiteral("Genetic map: truncated.");
    EXPECT_EQ(failureOf([&] { GeneticMap::decode(view(QByteArray("SNMAP"))); }), wrong);
    EXPECT_EQ(failureOf([&] { GeneticMap::decode(view(QByteArray("SNMAP2") + empty.mid(6))); }), wrong);
    EXPECT_EQ(failureOf([&] { GeneticMap::decode(view(empty.chopped(4))); }), truncated);
    EXPECT_EQ(failureOf([&] { GeneticMap::decode(view(bytes.chopped(1))); }), truncated);
    QByteArray huge = empty;
    std::memset(huge.data() + 6, 0xFF, 4); // 4 billion points announced, none there
    EXPECT_EQ(failureOf([&] { GeneticMap::decode(view(huge)); }), truncated);
    // A NaN would spread into every segment measured on that chromosome.
    GeneticMap withNaN = mapOf(5, {10, 20}, {1.0f, std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(failureOf([&] { GeneticMap::decode(view(withNaN.encoded())); }), QStringLiteral("Genetic map: damaged."));
}

TEST(GeneticMap, ReadsPlinkTexts)
{
    // Duplicate and falling positions are dropped (the first wins); CR LF lines, NaN and unreadable
    // numbers do not end up in the map.
    const QByteArray text = "0 rs0 0.5 50\n" // chromosome 0: the next valid line names it
                            "7 rs1 1.0 100\r\n"
                            "7 rs2 9.0 100\r\n"
                            "7 rs3 0.5 90\n"
                            "7 rs4 nan 150\n"
                            "7 rs5 1e50 160\n" // beyond a float
                            "7 rs6 2.0 99999999999\n" // beyond a 32-bit position
                            "7 short 3\n"
                            "7 rs7 2,5 170\n"
                          + test::plinkMap("7", 12).replace("7 rs0 0.0000 1000\n", "");
    const auto parsed = GeneticMap::parsePlink(view(text));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->chromosome, 7);
    ASSERT_GE(parsed->positions.size(), 3u);
    EXPECT_EQ(parsed->positions[0], 50);
    EXPECT_EQ(parsed->positions[1], 100);
    EXPECT_EQ(parsed->cM[1], 1.0f);
    EXPECT_EQ(parsed->positions[2], 2000);
    EXPECT_EQ(parsed->positions.size(), 13u);
    for (float value : parsed->cM)
        EXPECT_TRUE(std::isfinite(value));

    EXPECT_FALSE(GeneticMap::parsePlink(view(test::plinkMap("7", 10))));
    EXPECT_TRUE(GeneticMap::parsePlink(view(test::plinkMap("7", 11))));
    EXPECT_EQ(GeneticMap::parsePlink(view(test::plinkMap("X", 11)))->chromosome, 23);
    EXPECT_EQ(GeneticMap::parsePlink(view(test::plinkMap("23", 11)))->chromosome, 23);
    EXPECT_FALSE(GeneticMap::parsePlink(view(test::plinkMap("chrX", 20))));
    EXPECT_FALSE(GeneticMap::parsePlink(view(test::plinkMap("24", 20))));
}

TEST(GeneticMap, BuildNeedsEveryAutosome)
{
    std::vector<QByteArray> texts;
    for (int c = 1; c <= 22; ++c)
        texts.push_back(test::plinkMap(std::to_string(c), 12));
    texts.push_back("not a map");
    texts.push_back(test::plinkMap("3", 20, 2.0)); // a later text for chromosome 3 wins
    std::vector<std::string_view> views;
    for (const auto& t : texts)
        views.push_back(view(t));
    const GeneticMap map = GeneticMap::build(views);
    EXPECT_TRUE(map.positions[22].empty());
    EXPECT_EQ(map.positions[2].size(), 20u);
    EXPECT_NEAR(*map.centiMorgan(3, 1500), 1.0, 1e-6);

    views.erase(views.begin() + 6); // chromosome 7
    EXPECT_EQ(failureOf([&] { GeneticMap::build(views); }),
              QStringLiteral("The genetic map is incomplete (chromosomes 1–22 are required)."));
}
