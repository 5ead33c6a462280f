// The model without the terminal: a program linking it installs its own
// backend, and reading or showing before that is a fault it is told about.
#include <cstdio>
#include <cstdlib>

#include "model/console_state.hpp"

namespace cellkit::console::detail {

Backend& default_backend() {
    std::fputs("cellkit: no console backend installed (this build has no terminal)\n", stderr);
    std::abort();
}

Backend* default_backend_at_hand() { return nullptr; }

}  // namespace cellkit::console::detail
