#include "platform/tasks/TaskPool.h"

#include "platform/tasks/Cancellation.h"

#include <QThreadPool>

#include <exception>

namespace sorvid {

namespace {

QThreadPool& pool()
{
    // One fewer thread than cores keeps the main thread responsive while the pool is busy.
    static QThreadPool* instance = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount() - 1));
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *instance;
}

} // namespace

void runInBackground(std::function<void()> job, std::stop_token token, TaskPriority priority)
{
    const int qtPriority = priority == TaskPriority::userInitiated ? 1 : 0;
    pool().start(
        [job = std::move(job), token = std::move(token)] {
            JobScope scope(token);
            // Work wraps its own failures; a stray exception must not end the process.
            try {
                job();
            } catch (...) {
            }
        },
        qtPriority);
}

void waitForBackgroundJobs()
{
    pool().waitForDone();
}

} // namespace sorvid
