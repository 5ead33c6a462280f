// The screen's size: console_set_size, console_fit_terminal, console_size,
// and the resize of video memory beneath them.
#include <algorithm>

#include "console_state.hpp"

using namespace cellkit::console;

namespace cellkit::console::detail {

bool within_limits(int columns, int rows) {
    return columns >= SCREEN_COLS_MIN && columns <= SCREEN_COLS_MAX && rows >= SCREEN_ROWS_MIN &&
           rows <= SCREEN_ROWS_MAX;
}

namespace {

// The rectangle cut to the new screen, or `whole` when it was the whole old
// screen or nothing of it is left.
Viewport cut(const Viewport& v, Size old, Size now) {
    const Viewport whole{1, 1, now.cols, now.rows};
    if (v.left == 1 && v.top == 1 && v.right == old.cols && v.bottom == old.rows) return whole;
    Viewport c{v.left, v.top, std::min(v.right, now.cols), std::min(v.bottom, now.rows)};
    if (c.left > c.right || c.top > c.bottom) return whole;
    return c;
}

}  // namespace

void fit_screen(Size terminal) {
    const Size least = state().fit_least;
    resize_screen({std::clamp(terminal.rows, least.rows, static_cast<int>(SCREEN_ROWS_MAX)),
                   std::clamp(terminal.cols, least.cols, static_cast<int>(SCREEN_COLS_MAX))});
}

void resize_screen(Size size) {
    State& s = state();
    const Size old = s.frame.size;
    if (size == old) return;
    Frame f(size);
    std::fill(f.cells.begin(), f.cells.end(), make_cell(' ', ATTR_NORMAL));
    const int rows = std::min(old.rows, size.rows), cols = std::min(old.cols, size.cols);
    for (int r = 0; r < rows; ++r) std::copy_n(&s.frame.at(0, r), cols, &f.at(0, r));
    f.cursor_shape = s.frame.cursor_shape;
    f.codepage = s.frame.codepage;
    const bool cursor_on = s.frame.cursor_row < size.rows && s.frame.cursor_col < size.cols;
    f.cursor_row = cursor_on ? s.frame.cursor_row : size.rows;  // else parked
    f.cursor_col = cursor_on ? s.frame.cursor_col : 0;
    const Area& was = s.frame.focus;
    f.focus = {was.left, was.top, std::min(was.right, size.cols - 1),
               std::min(was.bottom, size.rows - 1)};
    const Viewport view = cut(s.view, old, size);
    // The presenter may be copying the old cells: the swap waits for it.
    const auto swap = [&] {
        s.frame = std::move(f);
        s.view = view;
    };
    if (Backend* b = backend_in_use())
        b->change_screen(swap);
    else
        swap();
}

}  // namespace cellkit::console::detail

extern "C" {

int console_set_size(int columns, int rows) {
    detail::screen_in_use();
    if (!detail::within_limits(columns, rows)) return 0;
    detail::state().fit_terminal = false;
    detail::resize_screen({rows, columns});
    return 1;
}

int console_fit_terminal(int on) {
    detail::screen_in_use();
    auto& s = detail::state();
    if (on == 0) {
        s.fit_terminal = false;
        return 1;
    }
    if (on != CONSOLE_FIT && on != CONSOLE_FIT_AT_LEAST_80X25) return 0;
    Backend* b = detail::backend_in_use();
    const Size t = b != nullptr ? b->terminal_size() : Size{0, 0};
    if (t.rows <= 0 || t.cols <= 0) return 0;
    s.fit_terminal = true;
    s.fit_least =
        on == CONSOLE_FIT ? Size{SCREEN_ROWS_MIN, SCREEN_COLS_MIN} : Size{SCREEN_ROWS, SCREEN_COLS};
    detail::fit_screen(t);
    return 1;
}

void console_size(int* columns, int* rows) {
    const Size s = detail::screen_size();
    if (columns != nullptr) *columns = s.cols;
    if (rows != nullptr) *rows = s.rows;
}

}  // extern "C"
