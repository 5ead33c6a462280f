// Which colours the terminal is sent, from what the environment says of it.
#pragma once

#include <cstring>
#include <optional>

#include "terminal/output/render.hpp"

namespace cellkit::console::terminal {

// The colours for a terminal, from what its environment says (null where a
// variable is not set): `CELLKIT_COLOURS` when the user has chosen (16 or
// 24-bit); else 16 under GNU screen (which sets `STY`: screen 4.9 drops every
// 24-bit colour code, and an outer terminal's `COLORTERM=truecolor` is
// inherited inside it) and on the Linux console (which turns 24-bit colour
// into its own 16 by thresholds that lose brown, while its own 16 are the
// VGA's); else 24-bit when `COLORTERM` is `truecolor` or `24bit` (tmux
// passes it on, or brings it down to what the outer terminal has); else 16.
inline Colours colours_for(const char* colorterm, std::optional<Colours> cellkit_colours,
                           bool under_screen, bool linux_console) {
    const auto is = [](const char* s, const char* v) {
        return s != nullptr && std::strcmp(s, v) == 0;
    };
    if (cellkit_colours) return *cellkit_colours;
    if (under_screen || linux_console) return Colours::ansi16;
    return is(colorterm, "truecolor") || is(colorterm, "24bit") ? Colours::rgb : Colours::ansi16;
}

}  // namespace cellkit::console::terminal
