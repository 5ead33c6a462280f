// The part of the screen that a terminal smaller than it shows: where it
// stands (kept on the cursor and the window on top, moved as little as
// possible), the frame drawn for it with markers at the edges beyond which
// rows or columns lie, and the screen cell under a mouse report. Pure: the
// terminal's size is an argument.
#pragma once

#include <cellkit/backend.hpp>

namespace cellkit::console::terminal {

// The first screen row (or column) of a view `len` cells long on a screen
// `n` long, which stood at `at`: moved as little as keeps the focus a..b in
// view (as much of it as fits when it is longer than the view), then as
// little as keeps the cursor's cell c in view (c < 0: no cursor); 0 when
// the view holds the whole screen.
int follow(int at, int len, int n, int a, int b, int c);

// The markers' codes (the same in every code page) and their attribute.
inline constexpr uint8_t marker_up = 0x1E, marker_down = 0x1F, marker_left = 0x11,
                         marker_right = 0x10, marker_attr = 0x70;

class View {
public:
    // What to draw on a terminal of `terminal`: the screen itself when the
    // terminal holds it (the view then stands at its top-left), else the
    // part in view, the terminal's size at most, with the cursor where the
    // part shows it and a marker in each edge cell beyond which the screen
    // goes on: ▲ the top row's last cell, ▼ the bottom row's last cell, ◄
    // the bottom row's first, ► its last (next to last beside ▼); never on
    // the cursor's cell.
    const Frame& of(const Frame& screen, Size terminal);

    // The screen cell under a mouse report's terminal cell (1-based), as the
    // last frame showed it: false when it lies beyond the screen.
    bool to_screen(Mouse& m) const;

    // The screen cell (0-based) at the view's top-left.
    int left() const { return left_; }
    int top() const { return top_; }

private:
    int left_ = 0, top_ = 0;
    Size screen_;
    Frame part_;
};

}  // namespace cellkit::console::terminal
