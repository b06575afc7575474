// Qt hands work between threads (its event queue, its thread pool) with
// synchronisation the thread sanitizer cannot see, as Qt is not built with
// it. The side that hands over marks an address, the side that takes over
// marks the same one first, and the sanitizer orders the two.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define TQ_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TQ_TSAN 1
#endif
#endif

#ifdef TQ_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace Tessel::detail {

inline void HandOver([[maybe_unused]] void* p) {
#ifdef TQ_TSAN
    __tsan_release(p);
#endif
}

inline void TakeOver([[maybe_unused]] void* p) {
#ifdef TQ_TSAN
    __tsan_acquire(p);
#endif
}

} // namespace Tessel::detail
