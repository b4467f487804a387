#pragma once

// A replacement of the global allocator that counts allocations while it is asked to, for the
// programs that check how often the game touches the heap. Include it in exactly one file of a
// program: it defines that program's operator new and delete.

#include <atomic>
#include <cstdlib>
#include <new>

namespace counting_allocator {

inline std::atomic<long> allocations{0};
inline std::atomic<bool> on{false};

// The allocations made, on any thread, while `f` runs.
template <class F> long count(F&& f) {
    allocations = 0;
    on = true;
    f();
    on = false;
    return allocations.load();
}

inline void* take(std::size_t n) noexcept {
    if (on.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}

} // namespace counting_allocator

// The replacement pairs malloc with free on purpose; GCC cannot see that both sides are ours.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (void* p = counting_allocator::take(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return counting_allocator::take(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return counting_allocator::take(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
