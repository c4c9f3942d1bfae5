#pragma once
// The one thread pool of the application. Jobs run with their stop token installed (see Cancellation.h).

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

/// Blocks until every queued and running job has ended; used at quit and in tests.
void waitForBackgroundJobs();

} // namespace sorvid
