#include "engine/bigy/BigYMatchParser.h"

#include <gtest/gtest.h>

using namespace sorvid;
using BigYDatasetChecker::parseMatches;

namespace {

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

} // namespace

TEST(BigYMatchParser, FindsColumnsByNormalisedNameAndPrefersFullName)
{
    const auto matches = parseMatches(list({"Name", " Full_Name", "Haplogroup", "Paternal_Ancestor"}),
                                      {list({"short", "Long Name", "R-A", "John"})});
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].name, QStringLiteral("Long Name"));
    EXPECT_EQ(matches[0].haplogroup, QStringLiteral("R-A"));
    EXPECT_EQ(matches[0].ancestor, QStringLiteral("John"));
    EXPECT_FALSE(matches[0].nonMatchingListed);
    EXPECT_TRUE(parseMatches(list({"kit", "date"}), {list({"1", "2"})}).empty());
}

TEST(BigYMatchParser, SkippedRowsKeepTheirIndexAndCellsAreRead)
{
    const auto header =
        list({"full_name", "haplogroup", "non_matching_known_snps", "y37_genetic_distance", "big_y_str_difference"});
    const auto matches = parseMatches(header, {
                                                  list({"", "R-BY1234", "BY1; FT2,  Y3 ,,", "2", "3 of 389"}),
                                                  list({"", "", "", "", ""}),
                                                  list({"B", "", "", "-", "12"}),
                                                  list({"C", "", "", "n/a", "-"}),
                                                  list({"D"}),
                                              });
    ASSERT_EQ(matches.size(), 4u);
    EXPECT_EQ(matches[0].name, QString());
    EXPECT_EQ(matches[0].nonMatching, list({"BY1", "FT2", "Y3"}));
    EXPECT_TRUE(matches[0].nonMatchingListed);
    EXPECT_EQ(matches[0].y37, 2);
    EXPECT_EQ(matches[0].strDifference, 3);
    EXPECT_EQ(matches[0].strCompared, 389);
    EXPECT_EQ(matches[1].id, 2);
    EXPECT_FALSE(matches[1].y37);
    EXPECT_EQ(matches[1].strDifference, 12);
    EXPECT_FALSE(matches[1].strCompared);
    EXPECT_FALSE(matches[2].y37);
    EXPECT_FALSE(matches[2].strDifference);
    EXPECT_EQ(matches[3].id, 4); // a short row has empty cells
}
