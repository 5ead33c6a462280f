// The counting replacements of the global operator new and delete.
#include "heap_count.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

// In a file of their own the replacements are never inlined into a caller,
// where g++ would warn that free meets a pointer from operator new (the very
// pairing they define).
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

std::size_t cellkit::bench::heap_allocations() {
    return allocations.load(std::memory_order_relaxed);
}
