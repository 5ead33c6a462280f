// Every piece of the window manager's state, and the reset to the start state.
#include <cellkit/constants.h>

#include <cstring>

#include "window_state.hpp"

static_assert(sizeof spaces == FIELD_LINE_MAX + 1, "spaces: a field line of blanks and the zero");

struct wn wdo[WINDOWS_MAX];
struct wn wkw;
int16_t curr_wnd;
void (*helpfunc)(void) = nullptr;
int helpkey = 0;
int editing = 0;
char spaces[80] = "                                                                               ";

namespace cellkit::window {

namespace {
union REGS rg;
HelpHook hook;
LongList long_lists[WINDOWS_MAX];
}  // namespace

LongList& long_list(int slot) { return long_lists[slot]; }

HelpHook& help_hook() { return hook; }
void call_help_hook() {
    if (hook.func != nullptr) hook.func(hook.user);
}

union REGS& registers() {
    return rg;
}

void reset() {
    for (int i = 0; i < curr_wnd - 1 && i < WINDOWS_MAX; ++i) console_free(wdo[i].wsave);
    if (curr_wnd > 0) console_free(wkw.wsave);
    std::memset(wdo, 0, sizeof wdo);
    std::memset(&wkw, 0, sizeof wkw);
    curr_wnd = 0;
    for (LongList& l : long_lists) l = LongList{};
    std::memset(&rg, 0, sizeof rg);
    helpfunc = nullptr;
    helpkey = 0;
    hook = HelpHook{};
    editing = 0;
    std::memset(spaces, ' ', sizeof spaces - 1);
    spaces[sizeof spaces - 1] = '\0';
}

}  // namespace cellkit::window
