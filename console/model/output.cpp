// Output at the cursor: the viewport, cursor addressing, colours, putch and cputs.
#include <cellkit/constants.h>

#include "console_state.hpp"

using namespace cellkit::console;
using detail::state;

namespace {

bool cursor_in_view() {
    const auto& s = state();
    const int col = s.frame.cursor_col + 1, row = s.frame.cursor_row + 1;
    return col >= s.view.left && col <= s.view.right && row >= s.view.top && row <= s.view.bottom;
}

void put_cursor(int col, int row) {  // absolute, 1-based
    state().frame.cursor_col = col - 1;
    state().frame.cursor_row = row - 1;
}

// One row down inside the viewport, scrolling it at the bottom.
void line_feed() {
    auto& s = state();
    const auto& v = s.view;
    if (s.frame.cursor_row + 1 < v.bottom)
        ++s.frame.cursor_row;
    else
        detail::scroll(v.left, v.top, v.right, v.bottom, 1, _video.attribute);
}

}  // namespace

extern "C" {

void window(int left, int top, int right, int bottom) {
    detail::screen_in_use();
    if (!detail::on_screen(left, top, right, bottom)) return;
    state().view = {left, top, right, bottom};
    put_cursor(left, top);
}

void gotoxy(int x, int y) {
    detail::screen_in_use();
    const auto& v = state().view;
    // Checked against the viewport's size, so that no x or y can overflow.
    if (x < 1 || y < 1 || x > v.right - v.left + 1 || y > v.bottom - v.top + 1) return;
    put_cursor(v.left + x - 1, v.top + y - 1);
}

void putch(int c) {
    detail::screen_in_use();
    auto& s = state();
    const auto& v = s.view;
    c &= 0xFF;
    if (c == CHAR_BELL) {
        if (detail::suspended()) return;  // the terminal is not the program's
        detail::present();
        backend().bell();
        return;
    }
    if (!cursor_in_view()) put_cursor(v.left, v.top);
    switch (c) {
        case CHAR_BACKSPACE:
            if (s.frame.cursor_col + 1 > v.left) --s.frame.cursor_col;
            return;
        case CHAR_LINE_FEED:
            line_feed();
            return;
        case CHAR_CARRIAGE_RETURN:
            s.frame.cursor_col = v.left - 1;
            return;
        default:
            break;
    }
    detail::cell(s.frame.cursor_col + 1, s.frame.cursor_row + 1) = make_cell(c, _video.attribute);
    if (s.frame.cursor_col + 1 < v.right) {
        ++s.frame.cursor_col;
    } else {
        s.frame.cursor_col = v.left - 1;
        line_feed();
    }
}

void cputs(const char* str) {
    if (str == nullptr) return;
    for (; *str != '\0'; ++str) putch(static_cast<unsigned char>(*str));
}

void textcolor(int c) {
    _video.attribute = static_cast<unsigned char>((_video.attribute & ATTR_BACKGROUND) |
                                                  (c & (ATTR_FOREGROUND | ATTR_BLINK)));
}

void textbackground(int c) {
    // A background keeps only its low three bits.
    _video.attribute =
        static_cast<unsigned char>((_video.attribute & (ATTR_FOREGROUND | ATTR_BLINK)) |
                                   ((c << ATTR_BACKGROUND_SHIFT) & ATTR_BACKGROUND));
}

}  // extern "C"
