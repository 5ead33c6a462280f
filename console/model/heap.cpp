// The toolkit's heap calls, with the hooks that let a test make one fail.
#include <cstdlib>

#include "console_state.hpp"

using cellkit::console::detail::live_blocks;
using cellkit::console::detail::state;

namespace cellkit::console {
void fail_next_allocation() { state().fail_next_allocation = true; }
int live_allocations() { return live_blocks(); }
}  // namespace cellkit::console

extern "C" {

void* console_malloc(size_t n) {
    if (state().fail_next_allocation) {
        state().fail_next_allocation = false;
        return nullptr;
    }
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p != nullptr) ++live_blocks();
    return p;
}

void console_free(void* p) {
    if (p == nullptr) return;
    --live_blocks();
    std::free(p);
}

}  // extern "C"
