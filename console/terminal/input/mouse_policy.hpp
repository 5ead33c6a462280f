// Whether the terminal is asked for mouse reports, from what the environment says of it.
#pragma once

#include <optional>

namespace cellkit::console::terminal {

// Whether the mouse may be reported (when a read wants it), from
// `CELLKIT_MOUSE` (the switch it spells; nothing when not set or not
// known) and whether the program runs under GNU screen (which sets `STY`):
// off never, on always; otherwise not
// under screen, where screen 4.9, while the program inside has mouse
// reporting on, holds a lone Esc until the next key is typed and then sends
// both together: the Esc that should end a form or close a pop-up does
// nothing until then, and then reads as Alt with that key. Esc is worth
// more than clicks there. Everywhere else, yes.
inline bool mouse_allowed(std::optional<int> cellkit_mouse, bool under_screen) {
    if (cellkit_mouse) return *cellkit_mouse != 0;
    return !under_screen;
}

}  // namespace cellkit::console::terminal
