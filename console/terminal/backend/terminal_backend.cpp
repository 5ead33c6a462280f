// The program's one terminal backend: the terminal value, made at first use.
#include "terminal/backend/terminal_backend.hpp"

#include "terminal/backend/terminal.hpp"

namespace cellkit::console {

// Never destroyed. At exit the terminal is given back by tty's exit handler,
// which takes no lock (no frame goes out: leaving the alternate screen
// throws it away, and the Linux console, which has none, is cleared), and
// the presenter's turns do nothing from then on. Stopping the presenter
// there would take its lock, which the exiting thread may hold: a program's
// own handler may call exit() from inside a toolkit call.
Backend& terminal_backend() {
    static auto* const backend = new terminal::Terminal(terminal::settings_from_environment());
    return *backend;
}

}  // namespace cellkit::console
