// The backend that shows the console on the real terminal and reads its keyboard.
#pragma once

#include <cellkit/backend.hpp>

namespace cellkit::console {

// The one terminal backend of the program, taking the terminal at first
// use. When standard input or output is not a terminal, or TERM is dumb, it
// prints one line naming what is missing to standard error and exits with
// status 1.
Backend& terminal_backend();

}  // namespace cellkit::console
