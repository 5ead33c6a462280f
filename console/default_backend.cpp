// Applications get the real terminal when they install no backend: the one
// place where the screen model and the terminal backend meet.
#include "model/state.hpp"
#include "terminal/terminal_backend.hpp"

namespace cellkit::console::detail {

Backend& default_backend() { return terminal_backend(); }

}  // namespace cellkit::console::detail
