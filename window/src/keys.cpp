// The key reader: one key code per key, where it came from, the help hook,
// and mouse events for the readers that ask for them.
#include <cellkit/constants.h>
#include <cellkit/window.h>

#include <cellkit/backend.hpp>

#include "window_state.hpp"

// A key without a character is folded to its second code | 128.
constexpr bool folds(int code, int second) { return code == (second | 0x80); }
static_assert(folds(KEY_F1, SECOND_F1) && folds(KEY_F10, SECOND_F10) &&
              folds(KEY_HOME, SECOND_HOME) && folds(KEY_UP, SECOND_UP) &&
              folds(KEY_PGUP, SECOND_PGUP) && folds(KEY_LEFT, SECOND_LEFT) &&
              folds(KEY_RIGHT, SECOND_RIGHT) && folds(KEY_END, SECOND_END) &&
              folds(KEY_DOWN, SECOND_DOWN) && folds(KEY_PGDN, SECOND_PGDN) &&
              folds(KEY_INS, SECOND_INS) && folds(KEY_DEL, SECOND_DEL) &&
              folds(KEY_CTRL_LEFT, SECOND_CTRL_LEFT) && folds(KEY_CTRL_RIGHT, SECOND_CTRL_RIGHT) &&
              folds(KEY_CTRL_END, SECOND_CTRL_END) && folds(KEY_CTRL_HOME, SECOND_CTRL_HOME));

namespace {

using cellkit::console::Key;
using cellkit::console::KeyOrigin;
using cellkit::console::MouseButton;

// The help key is a key: a typed character calls the routine only where it
// is the same thing as the key (printable ASCII), so a typed ╗ never acts
// as F1.
bool acts_as_key(int code, int origin) {
    return origin != KEY_ORIGIN_TEXT || (code >= 0x20 && code < 0x7F);
}

int16_t button_code(MouseButton b) {
    switch (b) {
        case MouseButton::left:
            return MOUSE_LEFT;
        case MouseButton::middle:
            return MOUSE_MIDDLE;
        case MouseButton::right:
            return MOUSE_RIGHT;
        case MouseButton::wheel_up:
            return MOUSE_WHEEL_UP;
        case MouseButton::wheel_down:
            return MOUSE_WHEEL_DOWN;
    }
    return MOUSE_LEFT;
}

}  // namespace

extern "C" {

int getkey_mouse(struct mouse_event* ev) {
    for (;;) {
        const Key k = cellkit::console::next_key(ev != nullptr);
        // Mouse events come only when asked for, with an event to fill.
        if (k.origin == KeyOrigin::mouse && ev != nullptr) {
            ev->button = button_code(k.mouse.button);
            ev->released = k.mouse.release ? 1 : 0;
            ev->col = k.mouse.col;
            ev->row = k.mouse.row;
            ev->ms = k.mouse.ms;
            return KEY_MOUSE;
        }
        if (k.origin == KeyOrigin::resize) return KEY_RESIZE;
        int c = k.code;
        int origin = k.origin == KeyOrigin::text ? KEY_ORIGIN_TEXT : KEY_ORIGIN_KEY;
        if (c == 0) {
            c = k.second | 0x80;  // a folded key is at least 128: never 0
            origin = KEY_ORIGIN_EXTENDED;
        }
        if (c == helpkey && helpfunc != nullptr && acts_as_key(c, origin)) {
            helpfunc();
            continue;
        }
        return c;
    }
}

int getkey(void) { return getkey_mouse(nullptr); }

void set_help_hook(void (*func)(void* user), void* user) {
    cellkit::window::HelpHook& hook = cellkit::window::help_hook();
    hook.func = func;
    hook.user = func != nullptr ? user : nullptr;
    helpfunc = func != nullptr ? cellkit::window::call_help_hook : nullptr;
}

int get_help_hook(void (**func)(void* user), void** user) {
    const bool in_force = helpfunc == cellkit::window::call_help_hook;
    const cellkit::window::HelpHook& hook = cellkit::window::help_hook();
    if (func != nullptr) *func = in_force ? hook.func : nullptr;
    if (user != nullptr) *user = in_force ? hook.user : nullptr;
    return in_force ? 1 : 0;
}

int key_origin(void) {
    const Key& k = cellkit::console::last_key();
    switch (k.origin) {
        case KeyOrigin::mouse:
            return KEY_ORIGIN_MOUSE;
        case KeyOrigin::resize:
            return KEY_ORIGIN_KEY;
        case KeyOrigin::text:
            return KEY_ORIGIN_TEXT;
        case KeyOrigin::key:
            break;
    }
    return k.code == 0 ? KEY_ORIGIN_EXTENDED : KEY_ORIGIN_KEY;
}

int mouse_window_cell(const struct mouse_event* ev, int16_t* x, int16_t* y) {
    if (ev == nullptr || curr_wnd == 0) return 0;
    if (ev->col < wkw.lf || ev->col > wkw.rt || ev->row < wkw.tp || ev->row > wkw.bt) return 0;
    if (x != nullptr) *x = static_cast<int16_t>(ev->col - wkw.lf + 1);
    if (y != nullptr) *y = static_cast<int16_t>(ev->row - wkw.tp + 1);
    return 1;
}

}  // extern "C"
