// The sequences that take the terminal and give it back.
#include "terminal/tty/modes.hpp"

#include "terminal/output/sequences.hpp"

namespace cellkit::console::terminal::tty {

std::string enter_sequence(const Modes& m) {
    std::string in;
    in += seq::alternate_screen_on;
    in += seq::bracketed_paste_on;
    if (m.keypad) in += seq::keypad_on;
    // kitty keeps a keyboard-flags stack per screen: push after switching
    // to the alternate one, pop before leaving it.
    if (m.kitty) in += seq::kitty_keyboard_push;
    if (m.modify_other_keys) in += seq::modify_other_keys_on;
    if (m.mouse) in += seq::mouse_on;
    return in;
}

std::string leave_sequence(const Modes& m) {
    std::string out;
    out += seq::sync_end;
    if (m.mouse) out += seq::mouse_off;
    if (m.kitty) out += seq::kitty_keyboard_pop;
    if (m.modify_other_keys) out += seq::modify_other_keys_off;
    if (m.keypad) out += seq::keypad_off;
    out += seq::bracketed_paste_off;
    out += seq::reset_attributes;
    if (m.shape_changed) out += seq::cursor_style_sequence(m.user_style);
    // The Linux console has no alternate screen: the program's last screen
    // would stay under the shell's prompt. Clear it and start at the top.
    if (m.linux_console) {
        out += seq::cursor_home;
        out += seq::clear_screen;
    }
    out += seq::show_cursor;
    out += seq::alternate_screen_off;
    return out;
}

}  // namespace cellkit::console::terminal::tty
