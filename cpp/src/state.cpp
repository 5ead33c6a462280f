// The C++ face's program-wide state and its reset.
#include "state.hpp"

#include <cellkit/backend.hpp>

namespace cellkit::detail {

State& state() {
    static State s;
    return s;
}

void reset() {
    state() = State{};
    console::cancel_key_reads(false);
}

}  // namespace cellkit::detail
