#include "platform/tasks/LatestTask.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace sorvid;
using namespace std::chrono_literals;

TEST(LatestTask, OnlyTheLatestRunDelivers)
{
    LatestTask<int> task;
    std::vector<int> delivered;
    std::atomic<bool> release{false};
    // The first run is slow and ignores its cancellation; its result must still never arrive.
    task.start(
        [&](const Progress&) {
            while (!release)
                std::this_thread::sleep_for(1ms);
            return 1;
        },
        [&](const Outcome<int>& o) { delivered.push_back(o.ok() ? o.value() : -1); });
    task.start([](const Progress&) { return 2; }, [&](const Outcome<int>& o) { delivered.push_back(o.value()); });
    ASSERT_TRUE(test::waitUntil([&] { return !delivered.empty(); }));
    release = true;
    waitForBackgroundJobs();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, std::vector<int>{2});
    EXPECT_FALSE(task.running());
}

TEST(LatestTask, FailuresAndCancellationArriveAsOutcomes)
{
    LatestTask<int> task;
    std::optional<Outcome<int>> outcome;
    task.start([](const Progress&) -> int { throw Error(QStringLiteral("broken")); },
               [&](const Outcome<int>& o) { outcome = o; });
    ASSERT_TRUE(test::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->ok());
    EXPECT_EQ(outcome->failure().message, QStringLiteral("broken"));

    // A run that sees its own cancellation ends quietly: cancel() means nothing is delivered.
    outcome.reset();
    std::atomic<bool> sawStop{false};
    std::atomic<bool> started{false};
    task.start(
        [&](const Progress&) -> int {
            started = true;
            while (!jobCancelled())
                std::this_thread::sleep_for(1ms);
            sawStop = true;
            throwIfCancelled();
            return 0;
        },
        [&](const Outcome<int>& o) { outcome = o; });
    ASSERT_TRUE(test::waitUntil([&] { return started.load(); }));
    task.cancel();
    waitForBackgroundJobs();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(outcome.has_value());
}

TEST(LatestTask, NothingArrivesAfterTheOwnerIsGone)
{
    bool delivered = false;
    std::atomic<bool> release{false};
    {
        LatestTask<int> task;
        task.start(
            [&](const Progress& progress) {
                while (!release)
                    std::this_thread::sleep_for(1ms);
                progress(0.5);
                return 7;
            },
            [&](const Outcome<int>&) { delivered = true; }, [&](double) { delivered = true; });
    }
    release = true;
    waitForBackgroundJobs();
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

TEST(LatestTask, ProgressIsThrottledAndReachesOne)
{
    LatestTask<int> task;
    std::vector<double> seen;
    bool done = false;
    task.start(
        [](const Progress& progress) {
            for (int i = 0; i <= 1000; ++i)
                progress(i / 1000.0);
            return 0;
        },
        [&](const Outcome<int>&) { done = true; }, [&](double f) { seen.push_back(f); });
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    ASSERT_FALSE(seen.empty());
    EXPECT_LE(seen.size(), 102u);
    EXPECT_EQ(seen.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}
