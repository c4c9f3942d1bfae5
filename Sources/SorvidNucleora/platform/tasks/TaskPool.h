#pragma once
// The one thread pool of the application. Jobs run with their stop token installed (see Cancellation.h).

#include <cstddef>
#include <functional>
#include <stop_token>

namespace sorvid {

enum class TaskPriority {
    userInitiated, ///< the user waits for it: reads, comparisons, card analyses
    utility, ///< long and quiet: checksums, imports of reference packages
};

/// Runs job on a pool thread. The job sees token through currentStopToken() and jobCancelled().
void runInBackground(std::function<void()> job, std::stop_token token,
                     TaskPriority priority = TaskPriority::userInitiated);

/// Runs work(0) … work(count - 1) on the calling thread and on up to width - 1 pool threads (0: as many
/// as the pool has), and returns when every item has ended. Items start in index order, each with the
/// calling thread's stop token installed. Once an item has failed, no item after it starts, while the
/// items before it still end; the failure of the lowest failed index is rethrown, so the outcome does
/// not depend on the timing of the threads. ended(k) is called on the calling thread for k = 1, 2, … in
/// ascending order as the k-th item ends, up to count, and no more once an item has failed; a failure of
/// ended stops the run like a failing item. The calling thread takes items itself, so the call never
/// waits for a pool thread that has not started and may be made from a pool job.
void forEachInParallel(std::size_t count, const std::function<void(std::size_t index)>& work,
                       const std::function<void(std::size_t ended)>& ended = {}, std::size_t width = 0);

/// Blocks until every queued and running job has ended; used at quit and in tests.
void waitForBackgroundJobs();

} // namespace sorvid
