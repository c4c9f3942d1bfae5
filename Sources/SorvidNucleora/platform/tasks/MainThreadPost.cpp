#include "platform/tasks/MainThreadPost.h"

#include "platform/tasks/Handoff.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace sorvid {

namespace {

/// Stands for the queue of posted calls in the hand-over marks.
const char callQueue = 0;

QEvent::Type callEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

class CallEvent : public QEvent {
public:
    explicit CallEvent(std::function<void()> call)
        : QEvent(callEventType())
        , m_call(std::move(call))
    {
    }

    // Qt deletes an event on the receiver's thread, also one it drops unrun; the call's captures were
    // written by the sender.
    ~CallEvent() override { handoffReceive(&callQueue); }

    void run() const { m_call(); }

private:
    std::function<void()> m_call;
};

} // namespace

void CallReceiver::post(std::function<void()> call)
{
    auto* event = new CallEvent(std::move(call));
    handoffSend(&callQueue);
    QCoreApplication::postEvent(this, event);
}

bool CallReceiver::event(QEvent* event)
{
    // Before the event is read at all: even its type was written by the sender.
    handoffReceive(&callQueue);
    if (event->type() != callEventType())
        return QObject::event(event);
    static_cast<CallEvent*>(event)->run();
    return true;
}

MainThreadPost::MainThreadPost()
    : m_state(std::make_shared<State>())
{
    m_state->receiver = new CallReceiver;
}

void MainThreadPost::post(std::function<void()> call) const
{
    const std::lock_guard lock(m_state->mutex);
    if (m_state->receiver)
        m_state->receiver->post(std::move(call));
}

void MainThreadPost::close() const
{
    CallReceiver* receiver = nullptr;
    {
        const std::lock_guard lock(m_state->mutex);
        receiver = std::exchange(m_state->receiver, nullptr);
    }
    // Deleting the receiver also drops every call already posted to it.
    delete receiver;
}

} // namespace sorvid
