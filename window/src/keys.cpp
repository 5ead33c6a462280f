// The key reader: one key code per key, where it came from, and the help hook.
#include <cellkit/window.h>

#include <cellkit/backend.hpp>

#include "state.hpp"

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

// The help key is a key: a typed character calls the routine only where it
// is the same thing as the key (printable ASCII), so a typed ╗ never acts
// as F1.
bool acts_as_key(int code, int origin) {
    return origin != KEY_ORIGIN_TEXT || (code >= 0x20 && code < 0x7F);
}

}  // namespace

extern "C" int getkey(void) {
    for (;;) {
        int c = getch();
        int origin = cellkit::console::getch_origin() == cellkit::console::KeyOrigin::text
                         ? KEY_ORIGIN_TEXT
                         : KEY_ORIGIN_KEY;
        if (c == 0) {
            c = getch() | 0x80;  // a folded key is at least 128: never 0
            origin = KEY_ORIGIN_EXTENDED;
        }
        if (c == helpkey && helpfunc != nullptr && acts_as_key(c, origin)) {
            helpfunc();
            continue;
        }
        cellkit::window::last_key_origin() = origin;
        return c;
    }
}

extern "C" int key_origin(void) { return cellkit::window::last_key_origin(); }
