#include "state/bigy/MatchRows.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

QStringList names(const std::vector<MatchRow>& rows)
{
    QStringList out;
    for (const MatchRow& row : rows)
        out.append(row.displayName());
    return out;
}

std::vector<std::ptrdiff_t> idsOf(const std::vector<MatchRow>& rows)
{
    std::vector<std::ptrdiff_t> out;
    for (const MatchRow& row : rows)
        out.push_back(row.id);
    return out;
}

const std::vector<MatchRow> table = MatchRows::rows(
    list({"Full_Name", "Haplogroup", "Match_Date", "Non_Matching_Known_SNPs", "Y111_Genetic_Distance", "HAPLOGROUP"}),
    {
        list({"Smith 10", "R-M269", "2023-01-05", "A1, ,B2,,C3 ", "3"}),
        list({"adams", "R-M269", "", "A1;B2", "-"}),
        list({"Smith 2", "I-M253", "2024-02-01", "", "999"}),
        list({"Baker", "R-L21", "2022-12-31", "A1", "1000", "r-l21"}),
        list({"Short"}),
    });

} // namespace

TEST(MatchRows, RowsMapLowerCasedColumnsAndTheLaterDuplicateWins)
{
    EXPECT_EQ(table[3].fields.at(QStringLiteral("haplogroup")), QStringLiteral("r-l21"));
    EXPECT_EQ(table[0].fields.at(QStringLiteral("haplogroup")), QStringLiteral("R-M269"));
    EXPECT_EQ(table[4].fields.size(), 1u);
    EXPECT_EQ(table[0].nonMatchingSNPs(), list({"A1", "B2", "C3"}));
    EXPECT_EQ(table[1].nonMatchingSNPs(), list({"A1", "B2"})); // the same rule as the check's
    struct Case {
        const char* cell;
        std::optional<std::int64_t> distance;
    };
    for (const Case& c : {Case{"3", 3}, Case{"-2", 2}, Case{"12 (max)", 12}, Case{"1/2", 12}, Case{"-", std::nullopt},
                          Case{"", std::nullopt}, Case{"99999999999999999999", std::nullopt}}) {
        MatchRow row;
        row.fields[QStringLiteral("d")] = QString::fromUtf8(c.cell);
        EXPECT_EQ(row.distance("d"), c.distance) << c.cell;
    }
}

TEST(MatchRows, SortOrdersAreStableAndPutMissingValuesLast)
{
    const auto noNotes = [](const MatchRow&) { return QString(); };
    EXPECT_EQ(names(MatchRows::visible(table, {}, QStringLiteral("name"), noNotes)),
              list({"adams", "Baker", "Short", "Smith 2", "Smith 10"}));
    EXPECT_EQ(idsOf(MatchRows::visible(table, {}, QStringLiteral("match_date"), noNotes)),
              (std::vector<std::ptrdiff_t>{2, 0, 3, 1, 4}));
    EXPECT_EQ(idsOf(MatchRows::visible(table, {}, QStringLiteral("y111_genetic_distance"), noNotes)),
              (std::vector<std::ptrdiff_t>{0, 1, 2, 4, 3}));
    EXPECT_EQ(idsOf(MatchRows::visible(table, {}, QStringLiteral("snps"), noNotes)),
              (std::vector<std::ptrdiff_t>{2, 3, 1, 0, 4}));
}

TEST(MatchRows, FilterSearchesCellsAndNotesButNotColumnNames)
{
    const auto notes = [](const MatchRow& row) { return row.id == 4 ? QStringLiteral("maybe R-M269 too") : QString(); };
    EXPECT_EQ(idsOf(MatchRows::visible(table, QStringLiteral("r-m"), QStringLiteral("snps"), notes)),
              (std::vector<std::ptrdiff_t>{1, 0, 4}));
    EXPECT_TRUE(MatchRows::visible(table, QStringLiteral("haplogroup"), QStringLiteral("name"), notes).empty());
    EXPECT_EQ(idsOf(MatchRows::visible(table, QStringLiteral(" "), QStringLiteral("x"), notes)),
              (std::vector<std::ptrdiff_t>{0, 2, 4}));
}

TEST(MatchRows, NoteKeysFollowKitElseOwner)
{
    DNAFileSummary file;
    file.owner = QStringLiteral("Paul");
    EXPECT_EQ(MatchRows::noteKey(file, table[0]), QStringLiteral("Paul|Smith 10"));
    file.provenance.kitNumber = QString();
    EXPECT_EQ(MatchRows::noteKey(file, table[0]), QStringLiteral("|Smith 10"));
    file.provenance.kitNumber = QStringLiteral("B1");
    EXPECT_EQ(MatchRows::noteKey(file, MatchRow{}), QStringLiteral("B1|"));
}

TEST(MatchRows, TallyCountsExactTextsLargestFirst)
{
    const auto tally = MatchRows::haplogroupTally(table);
    ASSERT_EQ(tally.size(), 3u);
    EXPECT_EQ(tally[0], (std::pair<QString, std::int64_t>{QStringLiteral("R-M269"), 2}));
    EXPECT_TRUE(MatchRows::haplogroupTally({}).empty());
}
