// The exception kept while the C loops it interrupted end.
#include "boundary.hpp"

#include <cellkit/backend.hpp>

#include "state.hpp"

namespace cellkit::detail {

bool exception_kept() noexcept { return state().kept != nullptr; }

void keep_exception() noexcept {
    state().kept = std::current_exception();
    console::cancel_key_reads(true);
}

void rethrow_kept() {
    if (state().kept == nullptr) return;
    console::cancel_key_reads(false);
    std::rethrow_exception(std::exchange(state().kept, nullptr));
}

}  // namespace cellkit::detail
