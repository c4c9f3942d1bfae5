#pragma once
// The way back from a worker to the main thread. A call travels as an event of our own through Qt's
// queue of posted events, in the order posted; the receiver runs it and marks the hand-over (Handoff.h)
// before it reads the call.

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

namespace sorvid {

/// Runs calls posted to it on its own thread. Deleting it drops the calls not yet run.
class CallReceiver : public QObject {
public:
    using QObject::QObject;

    /// Queues call for the receiver's thread; safe from any thread while the receiver lives.
    void post(std::function<void()> call);

protected:
    bool event(QEvent* event) override;
};

/// A channel to the main thread for an owner that may go before the work that posts through it. A copy
/// is a handle to the same channel. Once closed, calls not yet run are dropped, and so is every later post.
/// Create and close it on the main thread; post from any thread.
class MainThreadPost {
public:
    MainThreadPost();

    /// Runs call on the main thread later, unless the channel is closed by then.
    void post(std::function<void()> call) const;

    /// Drops the calls not yet run and refuses later ones. Main thread only.
    void close() const;

private:
    struct State {
        std::mutex mutex;
        CallReceiver* receiver = nullptr; ///< lives on the main thread until the channel closes
    };
    std::shared_ptr<State> m_state;
};

} // namespace sorvid
