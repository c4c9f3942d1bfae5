#pragma once
// Work handed from one thread to another through Qt (a call posted to the main thread's event queue) is
// ordered by Qt's own locks. Qt is not built for ThreadSanitizer, which therefore cannot see that order
// and reports the hand-over as a race. Under ThreadSanitizer these two calls tell it: the sender marks
// the queue once the work is written and before giving it to Qt, the receiver marks the same queue
// before it reads the work. The mark stands for the whole queue (the work itself cannot be named before
// it is read), so it orders each job after every earlier hand-over into that queue. In every other build
// they are nothing.

#if defined(__SANITIZE_THREAD__)
#define SORVID_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SORVID_THREAD_SANITIZER 1
#endif
#endif

#ifdef SORVID_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace sorvid {

/// Before handing work to another thread through the queue at address.
inline void handoffSend([[maybe_unused]] const void* address)
{
#ifdef SORVID_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(address));
#endif
}

/// On the receiving thread, before the work taken from the queue at address is read.
inline void handoffReceive([[maybe_unused]] const void* address)
{
#ifdef SORVID_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(address));
#endif
}

} // namespace sorvid
