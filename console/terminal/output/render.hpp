// The renderer: from what the terminal shows and what it should show, the
// bytes that take it there. Pure: no I/O, the caller writes the bytes.
#pragma once

#include <cellkit/backend.hpp>
#include <cstdint>
#include <string>

#include "terminal/output/pen.hpp"
#include "terminal/output/render_options.hpp"

namespace cellkit::console::terminal {

// What the renderer knows of the terminal's state after its last output.
// A default-constructed Shown knows nothing: the next render repaints all.
struct Shown {
    bool known = false;
    Frame frame;            // what the cells and the cursor show
    Size size;              // the size they were drawn for
    RenderOptions options;  // the options they were drawn with
    Pen pen;

    // Forget everything: after a resize, a resume, or unknown output.
    void invalidate() { known = false; }
};

// Appends to out the bytes that turn the terminal described by `shown`
// into one showing `want` on a terminal of `size`, and updates `shown`.
// Only cells whose look differs are sent (everything when `shown` is not
// known or the size or the drawing options differ from the last call's):
// blanks erased in their background where that is shorter, the cursor moved
// by the shortest sequence, rows the terminal can move itself (a scrolled
// band) moved by line deletes and inserts where that is shorter, SGR the
// shorter of a change and a reset. Nothing is appended when nothing
// differs. Synchronized-output marks wrap a frame only when the terminal
// knows them and the frame is at least sync_threshold bytes. The screen
// stands at the top-left of the terminal: rows and columns beyond `size`
// are not drawn, and a cursor there is hidden. Appends to out without
// allocating once out has the capacity of the largest frame.
inline constexpr std::size_t sync_threshold = 1024;

void render(Shown& shown, const Frame& want, Size size, const RenderOptions& options,
            std::string& out);

// The DECSCUSR number for a PC cursor shape (first scan line in the high
// byte, last in the low byte): a cursor of at most three lines that starts
// low in the cell is a blinking underline (3), anything taller a blinking
// block (1). A PC cursor always blinks.
int cursor_style(uint16_t shape);

}  // namespace cellkit::console::terminal
