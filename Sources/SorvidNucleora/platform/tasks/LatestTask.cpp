#include "platform/tasks/LatestTask.h"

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

LatestTaskCore::LatestTaskCore()
    : m_shared(std::make_shared<Shared>())
{
}

LatestTaskCore::~LatestTaskCore()
{
    m_source.request_stop();
    m_shared->generation.fetch_add(1);
    m_shared->channel.close();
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
    if (generation != shared->generation.load())
        return;
    shared->channel.post([shared, generation, call = std::move(call)] {
        // Checked again on the main thread: a later start() may have come in between.
        if (generation == shared->generation.load())
            call();
    });
}

} // namespace detail
} // namespace sorvid
