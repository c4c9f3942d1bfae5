#include "platform/tasks/LatestTask.h"

#include "platform/tasks/Handoff.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace sorvid {

void Progress::operator()(double fraction) const
{
    if (!m_post)
        return;
    double last = m_last->load(std::memory_order_relaxed);
    while (fraction >= 1.0 ? last < 1.0 : fraction - last >= 0.01) {
        if (m_last->compare_exchange_weak(last, fraction, std::memory_order_relaxed)) {
            m_post(fraction);
            return;
        }
    }
}

namespace detail {

namespace {

/// Stands for the main thread's queue of posted calls in the hand-over marks.
const char mainQueue = 0;

} // namespace

LatestTaskCore::LatestTaskCore()
    : m_shared(std::make_shared<Shared>())
{
    m_shared->context = new QObject;
}

LatestTaskCore::~LatestTaskCore()
{
    m_source.request_stop();
    QObject* context = nullptr;
    {
        std::lock_guard lock(m_shared->mutex);
        context = std::exchange(m_shared->context, nullptr);
        m_shared->generation.fetch_add(1);
    }
    // Deleting the context also discards every call already posted to it.
    delete context;
}

std::pair<std::uint64_t, std::stop_token> LatestTaskCore::begin()
{
    m_source.request_stop();
    m_source = std::stop_source();
    m_running = true;
    const std::uint64_t generation = m_shared->generation.fetch_add(1) + 1;
    return {generation, m_source.get_token()};
}

void LatestTaskCore::cancel()
{
    m_source.request_stop();
    m_shared->generation.fetch_add(1);
    m_running = false;
}

void LatestTaskCore::finished(std::uint64_t generation)
{
    if (generation == m_shared->generation.load())
        m_running = false;
}

void LatestTaskCore::post(const std::shared_ptr<Shared>& shared, std::uint64_t generation, std::function<void()> call)
{
    std::lock_guard lock(shared->mutex);
    if (!shared->context || generation != shared->generation.load())
        return;
    handoffSend(&mainQueue);
    QMetaObject::invokeMethod(
        shared->context,
        [shared, generation, call = std::move(call)] {
            handoffReceive(&mainQueue);
            // Checked again on the main thread: a later start() may have come in between.
            if (generation == shared->generation.load())
                call();
        },
        Qt::QueuedConnection);
}

} // namespace detail
} // namespace sorvid
