// The user's own stty settings for the signal keys: a character set as intr,
// quit or susp acts as that, one left undefined is an ordinary key, in every
// form a key arrives in (the plain byte, kitty's CSI u, modifyOtherKeys),
// in a key read and while the program computes.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <string>

#include "pty_checks.hpp"
#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

const std::string program = CELLKIT_E2E_CONSOLE_PROGRAM;

constexpr cc_t ctrl_t = 0x14, ctrl_x = 0x18, ctrl_y = 0x19;

struct Settings {
    cc_t intr = 3, quit = 0x1c, susp = 0x1a;
    bool isig = true;
};

void apply(const Settings& s, termios& t) {
    t.c_cc[VINTR] = s.intr;
    t.c_cc[VQUIT] = s.quit;
    t.c_cc[VSUSP] = s.susp;
    if (!s.isig) t.c_lflag &= ~static_cast<tcflag_t>(ISIG);
}

PtyOptions options(const Settings& s, bool kitty) {
    PtyOptions o;
    o.kitty = kitty;
    o.stty = [s](termios& t) { apply(s, t); };
    return o;
}

struct Case {
    const char* name;
    Settings stty;
    bool kitty;         // the terminal has the kitty keyboard protocol
    const char* bytes;  // what the terminal sends
    int signal;         // what it raises, or 0: it is a key
    int code;           // the key's code when it is one
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr cc_t undef = _POSIX_VDISABLE;

const Case cases[] = {
    {"intr_undef_ctrl_c_is_a_key", {undef}, false, "\x03", 0, 3},
    {"intr_undef_ctrl_c_kitty_is_a_key", {undef}, true, "\x1b[99;5u", 0, 3},
    {"intr_undef_ctrl_c_modify_other_keys_is_a_key", {undef}, false, "\x1b[27;5;99~", 0, 3},
    {"intr_ctrl_x_ctrl_c_is_a_key", {ctrl_x}, false, "\x03", 0, 3},
    {"intr_ctrl_x_interrupts", {ctrl_x}, false, "\x18", SIGINT, 0},
    {"intr_ctrl_x_kitty_interrupts", {ctrl_x}, true, "\x1b[120;5u", SIGINT, 0},
    {"intr_ctrl_x_modify_other_keys_interrupts", {ctrl_x}, false, "\x1b[27;5;120~", SIGINT, 0},
    {"intr_backquote_interrupts", {'`'}, false, "`", SIGINT, 0},
    {"intr_backquote_ctrl_c_kitty_is_a_key", {'`'}, true, "\x1b[99;5u", 0, 3},
    {"quit_undef_ctrl_backslash_is_a_key", {3, undef}, false, "\x1c", 0, 28},
    {"quit_undef_ctrl_backslash_kitty_is_a_key", {3, undef}, true, "\x1b[92;5u", 0, 28},
    {"quit_ctrl_t_quits", {3, ctrl_t}, false, "\x14", SIGQUIT, 0},
    {"susp_undef_ctrl_z_is_a_key", {3, 0x1c, undef}, false, "\x1a", 0, 26},
    {"susp_undef_ctrl_z_kitty_is_a_key", {3, 0x1c, undef}, true, "\x1b[122;5u", 0, 26},
    {"susp_ctrl_y_suspends", {3, 0x1c, ctrl_y}, false, "\x19", SIGTSTP, 0},
    {"isig_off_ctrl_c_is_a_key", {3, 0x1c, 0x1a, false}, false, "\x03", 0, 3},
    {"isig_off_ctrl_z_kitty_is_a_key", {3, 0x1c, 0x1a, false}, true, "\x1b[122;5u", 0, 26},
};

// Ends the console program's computation: three SIGUSR1 in all.
void end_computing(PtyProgram& p) {
    for (int n = 1; n <= 3; ++n) {
        p.signal(SIGUSR1);
        ASSERT_TRUE(p.wait_for_text(4, "WAITING " + std::to_string(n))) << p.screen_text();
    }
}

// What the key did: the signal it raised, or the key the program read
// (after the keys in `before`).
void expect_outcome(PtyProgram& p, const Case& c, bool computing) {
    const std::string before = computing ? "LOG 119/0 " : "LOG ";
    if (c.signal == SIGTSTP) {
        ASSERT_TRUE(p.wait_stopped()) << "the program did not stop";
        p.resume();
        ASSERT_TRUE(p.wait_for([&] { return p.screen().alternate_screen(); }));
        if (computing) end_computing(p);
    } else if (c.signal != 0) {
        EXPECT_EQ(p.exit_status(), (ExitStatus{false, -1, true, c.signal}));
        cellkit::e2e::expect_settings_restored(p);
        return;
    } else {
        if (computing) {
            // Not a signal: the program computes on, and reads the key once done.
            p.pump(300);
            ASSERT_EQ(p.row_text(4).substr(0, 9), "WAITING 0") << p.screen_text();
            end_computing(p);
        }
        const std::string logged = before + std::to_string(c.code) + "/0";
        EXPECT_TRUE(p.wait_for_text(11, logged)) << p.screen_text();
    }
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    cellkit::e2e::expect_settings_restored(p);
}

class SignalKeysUnderStty : public ::testing::TestWithParam<Case> {};

TEST_P(SignalKeysUnderStty, InAKeyRead) {
    const Case& c = GetParam();
    PtyProgram p(program, options(c.stty, c.kitty));
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send(c.bytes);
    expect_outcome(p, c, false);
}

TEST_P(SignalKeysUnderStty, WhileComputing) {
    const Case& c = GetParam();
    PtyProgram p(program, options(c.stty, c.kitty));
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("w");
    ASSERT_TRUE(p.wait_for_text(4, "WAITING 0")) << p.screen_text();
    p.settle();
    p.send(c.bytes);
    expect_outcome(p, c, true);
}

INSTANTIATE_TEST_SUITE_P(Stty, SignalKeysUnderStty, ::testing::ValuesIn(cases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
