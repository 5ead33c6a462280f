// The toolkit's heap calls, with the hooks that let a test make one fail.
#include <cstdlib>

#include "state.hpp"

namespace {
bool fail_next = false;
int live = 0;
}  // namespace

namespace cellkit::console {
void fail_next_allocation() { fail_next = true; }
int live_allocations() { return live; }
void detail::reset_heap() { fail_next = false; }
}  // namespace cellkit::console

extern "C" {

void* console_malloc(size_t n) {
    if (fail_next) {
        fail_next = false;
        return nullptr;
    }
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p != nullptr) ++live;
    return p;
}

void console_free(void* p) {
    if (p == nullptr) return;
    --live;
    std::free(p);
}

}  // extern "C"
