// How the terminal is drawn on: its colours and what its erasing, cursor
// shape and synchronized output can be trusted with. Read by the renderer
// and by the sequences it is made of.
#pragma once

#include <cstdint>

namespace cellkit::console::terminal {

enum class Colours : uint8_t {
    ansi16,  // SGR 30..37, 90..97, 40..47: the terminal's own 16 colours
    rgb,     // SGR 38;2 / 48;2 with the VGA palette, for terminals with 24-bit colour
};

struct RenderOptions {
    Colours colours = Colours::ansi16;
    // Attribute 7 (light grey on black, the PC's normal text) in the
    // terminal's default colours (SGR 39/49) instead of explicit ones.
    // Only that exact pair changes; every other attribute keeps its colours.
    bool normal_in_terminal_colours = false;
    // The cursor shape through DECSCUSR (CSI Ps SP q). Off for the Linux
    // console, where CSI ... q sets the keyboard lights.
    bool cursor_shape = true;
    // Erasing (ED, EL, ECH, line inserts and deletes) fills with the pen's
    // background, as in xterm, VTE, kitty, tmux, the Linux console. Off for
    // GNU screen, which does so only with `bce on`: there only blanks in the
    // terminal's own background are erased.
    bool erase_in_background = true;
    // The terminal said it knows synchronized output (mode 2026): frames
    // large enough to reach it in pieces are wrapped in its marks. Changing
    // it repaints nothing.
    bool synchronized = false;
    friend bool operator==(const RenderOptions&, const RenderOptions&) = default;
};

// Whether cells drawn with a look the same with b (every option but
// `synchronized`).
inline bool draws_alike(const RenderOptions& a, const RenderOptions& b) {
    return a.colours == b.colours && a.normal_in_terminal_colours == b.normal_in_terminal_colours &&
           a.cursor_shape == b.cursor_shape && a.erase_in_background == b.erase_in_background;
}

}  // namespace cellkit::console::terminal
