// The modes the toolkit switches on in the terminal, and the sequences that
// switch them on as it takes the terminal and off again as it gives it
// back, built from them.
#pragma once

#include <string>

namespace cellkit::console::terminal::tty {

struct Modes {
    bool keypad = false;             // the keypad in application mode (inside tmux)
    bool kitty = false;              // the kitty keyboard protocol's first level
    bool modify_other_keys = false;  // xterm's modifyOtherKeys, level 2
    bool mouse = false;              // mouse reports (press, release, wheel; SGR)
    bool shape_changed = false;      // the cursor's shape was set: the user's goes back
    int user_style = -1;             // the user's cursor shape as the terminal said (DECSCUSR)
    bool linux_console = false;      // no alternate screen: the screen is cleared instead
};

// What takes the terminal: the alternate screen, bracketed paste, and the
// modes on.
std::string enter_sequence(const Modes& m);

// What gives it back: everything enter_sequence and the frames switched on
// switched off again (synchronized output ended, the attributes reset, the
// user's cursor shape, the cursor shown), and the main screen.
std::string leave_sequence(const Modes& m);

}  // namespace cellkit::console::terminal::tty
