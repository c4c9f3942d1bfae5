#pragma once
// How work learns that its job was cancelled. A background job installs its stop token for the thread
// that runs it; code deep inside a reader asks jobCancelled() without the token being passed down.

#include <functional>
#include <stop_token>

namespace sorvid {

/// The stop token of the job running on this thread; a token that never stops outside any job.
std::stop_token currentStopToken();

/// True when the job running on this thread has been asked to stop.
bool jobCancelled();

/// Throws TaskCancelled when the job running on this thread has been asked to stop.
void throwIfCancelled();

/// Installs a job's stop token for the current thread for the lifetime of the scope.
class JobScope {
public:
    explicit JobScope(std::stop_token token);
    ~JobScope();
    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;

private:
    std::stop_token m_previous;
};

/// A cancellation predicate for readers: true when the running job is cancelled.
using CancelCheck = std::function<bool()>;

/// A progress callback taking a fraction from 0 to 1; may be called from any thread.
using ProgressFn = std::function<void(double)>;

inline CancelCheck jobCancelCheck()
{
    return [] { return jobCancelled(); };
}

inline void noProgress(double) {}

} // namespace sorvid
