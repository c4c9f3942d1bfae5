#include "views/kit/ShownRun.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sorvid;

// A card's runs: none before the first showing, one at it, then one each time the key moves on, and a
// result counts only for the key of the current state.
TEST(ShownRun, RunsFromTheFirstShowingWheneverTheKeyMovesOn)
{
    QString key = QStringLiteral("anna.csv#1");
    std::vector<QString> runs;
    // A card's run function calls begin() first; the test records the key it gave.
    kit::ShownRun shownRun([&] { return key; }, [&] { runs.push_back(shownRun.begin()); });

    shownRun.follow();
    shownRun.rerun();
    EXPECT_TRUE(runs.empty()) << "nothing runs before the card is shown";
    EXPECT_FALSE(shownRun.started());
    EXPECT_FALSE(shownRun.runKey());

    shownRun.shown();
    ASSERT_EQ(runs, std::vector<QString>{key});
    shownRun.shown(); // shown again with the same key: nothing new to find
    shownRun.follow();
    EXPECT_EQ(runs.size(), 1u);

    const QString first = key;
    key = QStringLiteral("anna.csv#2"); // reference data changed
    EXPECT_FALSE(shownRun.isCurrent(first)) << "a result for the old key must not show";
    shownRun.follow();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs.back(), key);
    EXPECT_TRUE(shownRun.isCurrent(runs.back()));

    shownRun.rerun(); // same key, but the card asks for a fresh read
    EXPECT_EQ(runs.size(), 3u);
    EXPECT_EQ(*shownRun.runKey(), key);
}
