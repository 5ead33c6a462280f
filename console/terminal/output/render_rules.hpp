// The renderer's rules for what it may send, in one place for the renderer
// and for whatever prices its frames: when a frame is drawn whole, what it
// sends for the cursor, which blanks an erase may draw and which pens may
// move rows.
#pragma once

#include "terminal/output/render.hpp"
#include "terminal/output/sequences.hpp"

namespace cellkit::console::terminal {

// Whether the frame `want` after `shown` repaints the whole terminal:
// nothing is known of it, or it was drawn at another size (the terminal's
// or the screen's), with options
// that draw otherwise or in another code page.
inline bool draws_whole(const Shown& shown, const Frame& want, Size size,
                        const RenderOptions& options) {
    return !shown.known || shown.size != size || shown.frame.size != want.size ||
           !draws_alike(shown.options, options) || shown.frame.codepage != want.codepage;
}

// Whether the cursor of `f` shows on a terminal of `size`: visible and
// inside the terminal (a cursor beyond a smaller terminal is hidden).
inline bool cursor_shows(const Frame& f, Size size) {
    return f.cursor_visible() && f.cursor_row < size.rows && f.cursor_col < size.cols;
}

// What a frame does to the cursor besides moving it.
struct CursorChange {
    bool was_showing = false;  // the terminal shows it now
    bool will_show = false;    // it shows after the frame
    bool visibility = false;   // hide_cursor or show_cursor is sent
    bool shape = false;        // the shape's DECSCUSR is sent
};

// The cursor's part of the frame from `shown` to `want`, drawn whole or not.
inline CursorChange cursor_change(const Shown& shown, bool whole, const Frame& want, Size size,
                                  const RenderOptions& options) {
    CursorChange c;
    c.was_showing = !whole && cursor_shows(shown.frame, size);
    c.will_show = cursor_shows(want, size);
    c.visibility = whole || c.was_showing != c.will_show;
    c.shape = options.cursor_shape &&
              (whole || cursor_style(shown.frame.cursor_shape) != cursor_style(want.cursor_shape));
    return c;
}

// Whether a whole repaint may clear the screen in any background. Not on a
// terminal larger than the screen, whose cells beyond it must stay its own
// blanks, nor where erasing ignores the pen's background: there only the
// terminal's own background clears.
inline bool clears_in_any_background(Size size, Size screen, const RenderOptions& options) {
    return size.rows <= screen.rows && size.cols <= screen.cols && options.erase_in_background;
}

// Whether a cell that needs `a` of the pen may be drawn by an erase (ECH,
// EL): a blank without blink, in a background the terminal's erase gives.
inline bool erasable(const seq::Attrs& a, const RenderOptions& options) {
    return a.fg == seq::Colour::any && a.blink == seq::Blink::off &&
           (options.erase_in_background || a.bg == seq::Colour::terminal);
}

// Whether an erase to the end of the row may draw blanks of background bg
// on a terminal of `size` whose drawn columns are draw_cols: EL reaches the
// terminal's last column, and beyond the screen only the terminal's own
// background may go there.
inline bool erases_to_row_end(int draw_cols, Size size, seq::Colour bg) {
    return draw_cols == size.cols || bg == seq::Colour::terminal;
}

// Whether rows may be moved with the pen's SGR state `pen` on a terminal of
// `size` showing a screen of `screen`: inserted rows take the pen's
// background across the whole terminal (beyond the screen's columns on a
// wider terminal only its own may go, and only its
// own under a terminal whose erase does not keep the pen's), and in libvterm
// its blink too: only a known pen without blink scrolls.
inline bool scrolls_with(const seq::Attrs& pen, Size size, Size screen,
                         const RenderOptions& options) {
    return seq::known(pen.bg) && pen.blink == seq::Blink::off &&
           ((size.cols <= screen.cols && options.erase_in_background) ||
            pen.bg == seq::Colour::terminal);
}

}  // namespace cellkit::console::terminal
