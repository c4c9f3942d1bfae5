#include "platform/tasks/Cancellation.h"

#include "platform/tasks/Error.h"

namespace sorvid {

namespace {
thread_local std::stop_token t_token;
}

std::stop_token currentStopToken()
{
    return t_token;
}

bool jobCancelled()
{
    return t_token.stop_requested();
}

void throwIfCancelled()
{
    if (t_token.stop_requested())
        throw TaskCancelled();
}

JobScope::JobScope(std::stop_token token)
    : m_previous(std::exchange(t_token, std::move(token)))
{
}

JobScope::~JobScope()
{
    t_token = std::move(m_previous);
}

} // namespace sorvid
