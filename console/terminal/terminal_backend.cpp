// Placeholder until the terminal backend lands: refuses to run without it.
#include "terminal/terminal_backend.hpp"

#include <cstdio>
#include <cstdlib>

namespace cellkit::console {

Backend& terminal_backend() {
    std::fputs("cellkit: the terminal backend is not built yet\n", stderr);
    std::exit(1);
}

}  // namespace cellkit::console
