// The key reader: one key code per key, and the help hook.
#include <cellkit/window.h>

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
