#include "views/kit/ShownRun.h"

namespace sorvid::kit {

ShownRun::ShownRun(std::function<QString()> key, std::function<void()> run)
    : m_key(std::move(key))
    , m_run(std::move(run))
{
}

void ShownRun::shown()
{
    m_started = true;
    follow();
}

void ShownRun::follow()
{
    if (m_started && m_key() != m_runKey)
        m_run();
}

void ShownRun::rerun()
{
    if (m_started)
        m_run();
}

QString ShownRun::begin()
{
    m_runKey = m_key();
    return *m_runKey;
}

} // namespace sorvid::kit
