// Items spread over the pool: every item runs once, the count of ended items is reported in order on the
// calling thread, the earliest failure wins whatever the timing, the caller's stop token reaches every
// item, and a call from inside a pool job finishes even when the pool is taken.

#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"
#include "platform/tasks/TaskPool.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace sorvid;
using namespace std::chrono_literals;

TEST(ForEachInParallel, RunsEveryItemOnceAndReportsEndsInOrderOnTheCaller)
{
    for (const std::size_t width : {std::size_t(1), std::size_t(3), std::size_t(0)}) {
        std::vector<std::atomic<int>> runs(200);
        std::vector<std::size_t> ended;
        const auto caller = std::this_thread::get_id();
        bool otherThread = false;
        forEachInParallel(
            runs.size(), [&](std::size_t i) { ++runs[i]; },
            [&](std::size_t k) {
                otherThread = otherThread || std::this_thread::get_id() != caller;
                ended.push_back(k);
            },
            width);
        for (std::size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ(runs[i], 1) << "item " << i << " width " << width;
        ASSERT_EQ(ended.size(), runs.size()) << width;
        for (std::size_t k = 0; k < ended.size(); ++k)
            EXPECT_EQ(ended[k], k + 1);
        EXPECT_FALSE(otherThread);
    }
}

TEST(ForEachInParallel, TheEarliestFailureWinsAndLaterItemsDoNotStart)
{
    // Item 9 fails at once, item 3 only after a while: item 3's failure is the one thrown.
    for (int round = 0; round < 20; ++round) {
        try {
            forEachInParallel(
                1000,
                [&](std::size_t i) {
                    if (i == 3) {
                        std::this_thread::sleep_for(2ms);
                        throw std::runtime_error("3");
                    }
                    if (i == 9)
                        throw std::runtime_error("9");
                },
                {}, 4);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "3");
        }
    }
    // On one thread nothing after the failing item starts.
    std::size_t started = 0;
    EXPECT_THROW(forEachInParallel(
                     100,
                     [&](std::size_t i) {
                         ++started;
                         if (i == 5)
                             throw std::runtime_error("5");
                     },
                     {}, 1),
                 std::runtime_error);
    EXPECT_EQ(started, 6u);
}

TEST(ForEachInParallel, ItemsSeeTheCallersStopToken)
{
    // An item on the calling thread asks to stop once an item runs on a helper; items on helpers wait
    // for the stop. Three helpers blocked that way leave at least one of the four items to the caller.
    std::stop_source source;
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> startedElsewhere{false};
    std::atomic<int> seenElsewhere{0};
    JobScope scope(source.get_token());
    const QString failure = test::failureOf([&] {
        forEachInParallel(
            4,
            [&](std::size_t) {
                const bool onCaller = std::this_thread::get_id() == caller;
                if (!onCaller)
                    startedElsewhere = true;
                for (int waited = 0; waited < 5000 && !(onCaller ? startedElsewhere.load() : jobCancelled()); ++waited)
                    std::this_thread::sleep_for(1ms);
                if (onCaller) {
                    source.request_stop();
                    return;
                }
                if (jobCancelled())
                    ++seenElsewhere;
                throwIfCancelled();
            },
            {}, 4);
    });
    EXPECT_EQ(failure, TaskCancelled().description());
    EXPECT_GE(seenElsewhere, 1);
}

TEST(ForEachInParallel, FinishesInsideAPoolJobWhileThePoolIsTaken)
{
    // Every pool thread is held by a job that waits on an inner run; the inner runs must not wait for
    // helpers that cannot start.
    const std::size_t jobs = std::max(2u, std::thread::hardware_concurrency()) + 2;
    std::atomic<std::size_t> finished{0};
    std::atomic<std::size_t> items{0};
    for (std::size_t j = 0; j < jobs; ++j)
        runInBackground(
            [&] {
                forEachInParallel(50, [&](std::size_t) {
                    ++items;
                    std::this_thread::sleep_for(100us);
                });
                ++finished;
            },
            {});
    waitForBackgroundJobs();
    EXPECT_EQ(finished, jobs);
    EXPECT_EQ(items, jobs * 50);
}
