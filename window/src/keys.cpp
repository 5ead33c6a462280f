// The key reader: one key code per key, and the help hook.
#include <cellkit/window.h>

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

extern "C" int getkey(void) {
    for (;;) {
        int c = getch();
        if (c == 0) c = getch() | 0x80;  // a folded key is at least 128: never 0
        if (c == helpkey && helpfunc != nullptr) {
            helpfunc();
            continue;
        }
        return c;
    }
}
