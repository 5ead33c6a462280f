// The sequences that take the terminal and give it back, for every mix of
// modes: read by libvterm, taking the terminal switches on what the modes
// say, giving it back switches all of it off again, and both fit the
// buffers the signal handlers write them from.
#include "terminal/tty/modes.hpp"

#include <gtest/gtest.h>

#include "support/vterm_screen.hpp"

namespace {

using cellkit::console::terminal::tty::Modes;
using cellkit::e2e::VtermScreen;

// The handlers' buffer for each sequence (tty.cpp).
constexpr std::size_t room = 128;

Modes modes_of(unsigned bits) {
    Modes m;
    m.keypad = bits & 1;
    m.kitty = bits & 2;
    m.modify_other_keys = bits & 4;
    m.mouse = bits & 8;
    m.shape_changed = bits & 16;
    m.user_style = 2;
    m.linux_console = bits & 32;
    return m;
}

TEST(Modes, LeavingUndoesWhatTakingSwitchedOnForEveryMix) {
    for (unsigned bits = 0; bits < 64; ++bits) {
        const Modes m = modes_of(bits);
        SCOPED_TRACE(bits);
        const std::string enter = enter_sequence(m), leave = leave_sequence(m);
        EXPECT_LE(enter.size(), room);
        EXPECT_LE(leave.size(), room);

        VtermScreen vt(25, 80);
        vt.feed(enter);
        EXPECT_TRUE(vt.alternate_screen());
        EXPECT_TRUE(vt.bracketed_paste());
        EXPECT_EQ(vt.application_keypad(), m.keypad);
        EXPECT_EQ(vt.keyboard_flags_pushed(), m.kitty ? 1 : 0);
        EXPECT_EQ(vt.modify_other_keys(), m.modify_other_keys ? 2 : 0);
        EXPECT_EQ(vt.mouse_mode() != 0, m.mouse);

        vt.feed("\x1b[?25l\x1b[31m");  // as a frame leaves it: the cursor hidden, a colour set
        vt.feed(leave);
        EXPECT_FALSE(vt.alternate_screen());
        EXPECT_FALSE(vt.bracketed_paste());
        EXPECT_FALSE(vt.application_keypad());
        EXPECT_EQ(vt.keyboard_flags_pushed(), 0);
        EXPECT_EQ(vt.modify_other_keys(), 0);
        EXPECT_EQ(vt.mouse_mode(), 0);
        EXPECT_TRUE(vt.cursor().visible);
        vt.feed("\x1b[Hx");  // what the shell writes next, in its own colours
        EXPECT_EQ(vt.cell(0, 0).fg.kind, cellkit::e2e::Colour::Kind::terminal_default)
            << "attributes not reset";
        // The user's cursor shape back (DECSCUSR 2, a steady block) only
        // once the toolkit changed it; cleared and homed on the Linux console.
        EXPECT_EQ(leave.find("\x1b[2 q") != std::string::npos, m.shape_changed);
        EXPECT_EQ(leave.find("\x1b[2J") != std::string::npos, m.linux_console);
    }
}

}  // namespace
