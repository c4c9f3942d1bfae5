#pragma once
// GapMeter: the longest gap between two ticks of a fine timer on the main thread, over the time it runs.
// A gap is time in which the window could not have answered the user. Header only, for the bench programs.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace sorvid::bench {

/// The timer that stands for the user's other interactions: a window that answers within this tick.
constexpr int tickIntervalMs = 2;

class GapMeter : public QObject {
public:
    GapMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(tickIntervalMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
    }
    /// Seconds; the gap still open at the end counts too.
    double stop()
    {
        m_timer.stop();
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() - m_last);
        return double(m_longest) / 1e9;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

} // namespace sorvid::bench
