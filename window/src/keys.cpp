// The key reader: one key code per key, where it came from, and the help hook.
#include <cellkit/window.h>

#include <cellkit/backend.hpp>

void (*helpfunc)(void) = nullptr;
int helpkey = 0;

namespace {

int last_origin = KEY_ORIGIN_KEY;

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
        last_origin = origin;
        return c;
    }
}

extern "C" int key_origin(void) { return last_origin; }
