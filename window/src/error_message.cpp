// The error-message pop-up: a one-line message that beeps until Esc or a click.
#include <cellkit/constants.h>
#include <cellkit/window.h>

#include <algorithm>
#include <cstring>

#include "window_state.hpp"

namespace {

// The longest message whose window still ends on screen column 80.
constexpr size_t message_max = 75;

// The console gives these codes their own meaning at the cursor (bell, back,
// line feed, return); inside a framed one-line message each would beep or
// push the text over the frame, so each is shown as a blank instead.
bool moves_cursor(unsigned char c) {
    return c == CHAR_BELL || c == CHAR_BACKSPACE || c == CHAR_LINE_FEED ||
           c == CHAR_CARRIAGE_RETURN;
}

// A click of any button, anywhere, closes the message as Esc does. A typed
// ← shares Esc's code and is not Esc.
bool closes(int c, const mouse_event& ev) {
    if (c == KEY_ESC) return key_origin() != KEY_ORIGIN_TEXT;
    return c == KEY_MOUSE && ev.released == 0 &&
           (ev.button == MOUSE_LEFT || ev.button == MOUSE_MIDDLE || ev.button == MOUSE_RIGHT);
}

// Sounds the bell before every key read until Esc or a click; the help key
// is handled inside getkey_mouse and never reaches here. Other mouse events
// (a release, the wheel) are no wrong key: they get no bell.
void wait_for_esc() {
    mouse_event ev{};
    bool ring = true;
    for (;;) {
        if (ring) putch(CHAR_BELL);
        const int c = getkey_mouse(&ev);
        if (closes(c, ev)) return;
        ring = c != KEY_MOUSE && c != KEY_RESIZE;  // neither is a wrong key
    }
}

}  // namespace

extern "C" void error_message(const char* ermsg) {
    // Centred on the screen as it is now: on a narrower one than 80
    // columns the message is cut to five less than its width.
    const auto s = cellkit::window::screen();
    char msg[message_max + 1];
    const size_t shown = std::min(message_max, static_cast<size_t>(s.cols - 5));
    const size_t len = ermsg == nullptr ? 0 : strnlen(ermsg, shown);
    for (size_t i = 0; i < len; ++i) {
        const auto c = static_cast<unsigned char>(ermsg[i]);
        msg[i] = moves_cursor(c) ? ' ' : ermsg[i];
    }
    msg[len] = '\0';

    const int n = static_cast<int>(len);
    const int width = n + 2 > 15 ? n + 2 : 15;
    const int lf = std::min((s.cols - n + 2) / 2, s.cols - width);
    const int rt = lf + width;
    const int tp = (s.rows - 4) / 2 + 1;  // rows 11..14 of 25

    const int16_t before = curr_wnd;
    establish_window(static_cast<int16_t>(lf), static_cast<int16_t>(tp), static_cast<int16_t>(rt),
                     static_cast<int16_t>(tp + 3), 0, 15, 1);
    if (curr_wnd == before) {
        // No window of our own: writing or closing now would land in the
        // caller's window. The user still has to acknowledge the error.
        wait_for_esc();
        return;
    }
    gotoxy(2, 2);
    cputs(msg);
    gotoxy(2, 3);
    cputs("(Press [Esc])");
    hidecursor();
    wait_for_esc();
    delete_window();
}
