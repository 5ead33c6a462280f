// Applications get the real terminal when they install no backend: the one
// place where the screen model and the terminal backend meet.
#include "model/console_state.hpp"
#include "terminal/backend/terminal_backend.hpp"
#include "terminal/tty/tty.hpp"

namespace cellkit::console::detail {

Backend& default_backend() { return terminal_backend(); }

Backend* default_backend_at_hand() {
    return terminal::tty::is_terminal() ? &terminal_backend() : nullptr;
}

}  // namespace cellkit::console::detail
