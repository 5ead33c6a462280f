// The model without the terminal: a program linking it installs its own
// backend, and reading or showing before that is a fault it is told about.
#include <cellkit/console.h>
#include <errno.h>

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

// Nothing is sent to a terminal here, so nothing can be recorded.
int console_record(const char* /*path*/, int /*flags*/) {
    errno = ENOTTY;
    return 0;
}

int console_record_input(int /*on*/) { return 0; }
