// The window manager's state: where it lives and how it goes back to the
// start. The API's globals are declared in <cellkit/window.h>; this header
// adds the one internal piece and the reset, for the layer and its tests.
#pragma once

#include <cellkit/window.h>

namespace cellkit::window {

// The one register block of all the window manager's video-service calls,
// zero at program start. Internal: an application's own `rg` is its own.
union REGS& registers();

// The screen's size now (80x25 unless the program chose another).
struct ScreenSize {
    int cols = SCREEN_COLS, rows = SCREEN_ROWS;
};
inline ScreenSize screen() {
    ScreenSize s;
    console_size(&s.cols, &s.rows);
    return s;
}

// A list attached with text_window_lines, longer than the record's 16-bit
// wlines and wtop can count: its length and the line in the first interior
// row, one per slot of the stack (slot 0 the first window). It stands for
// the slot's list while the record's wtext is still `text`.
struct LongList {
    char** text = nullptr;
    int lines = 0;
    int top = 0;
};
LongList& long_list(int slot);

// The help routine with a user pointer (set_help_hook), and the routine
// that helpfunc holds while it is in force.
struct HelpHook {
    void (*func)(void*) = nullptr;
    void* user = nullptr;
};
HelpHook& help_hook();
void call_help_hook();

// Puts the window manager back to its state at program start: every save
// buffer released (the screen is not restored), no window open, wdo and
// wkw all zero, no long list, the register block zero, no help routine (nor hook) and help key 0,
// editing 0 and spaces 79 blanks. The console is left alone (and with it
// the last key read, which key_origin tells of).
void reset();

}  // namespace cellkit::window
