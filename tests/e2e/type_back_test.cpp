// Type-ahead the program never read is not swallowed: a command typed for
// the shell while the program's last computation ran reaches the shell,
// put back into the terminal's input at the exit as a terminal sends it,
// and where the kernel refuses that, the program still ends as before.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "pty_checks.hpp"
#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

const std::string program = CELLKIT_E2E_CONSOLE_PROGRAM;

// Ready, then computing until three SIGUSR1 (row 4 says WAITING n), and
// then the end of the program, with no key read after the 'c' that
// started it.
void computing_last(PtyProgram& p) {
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("c");
    ASSERT_TRUE(p.wait_for_text(4, "WAITING 0")) << p.screen_text();
    p.settle();
}

void end_computing(PtyProgram& p) {
    for (int n = 1; n <= 2; ++n) {
        p.signal(SIGUSR1);
        ASSERT_TRUE(p.wait_for_text(4, "WAITING " + std::to_string(n))) << p.screen_text();
    }
    p.signal(SIGUSR1);  // the last: the program ends at once
}

struct Typed {
    const char* name;
    std::string bytes;  // what the terminal sends while the program computes
    bool kitty;         // the terminal has the kitty keyboard protocol
    std::string shell;  // the line the shell then reads
};

void PrintTo(const Typed& t, std::ostream* os) { *os << t.name; }

const Typed typed[] = {
    {"a_command", "echo typed\r", false, "echo typed\n"},
    {"in_two_pieces", "echo ty|ped\r", false, "echo typed\n"},
    {"erased_and_edited",
     "ls\x7f\x7f"
     "echo x\x1b[D\x1b[C\r",
     false, "echo x\x1b[D\x1b[C\n"},
    {"kitty_keys", "echo \x1b[107;2u\r", true, "echo K\n"},
    {"a_paste", "\x1b[200~echo pasted\x1b[201~\r", false, "echo pasted\n"},
    {"a_click_is_dropped", "echo \x1b[<0;3;4M\x1b[<0;3;4mclick\r", false, "echo click\n"},
    {"utf8", "echo \xc3\xa9t\xc3\xa9\r", false, "echo \xc3\xa9t\xc3\xa9\n"},
};

class TypedWhileComputing : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedWhileComputing, ReachesTheShellAfterTheExit) {
    const Typed& t = GetParam();
    PtyOptions o;
    o.kitty = t.kitty;
    PtyProgram p(program, o);
    computing_last(p);
    std::string bytes = t.bytes;
    for (auto bar = bytes.find('|'); bar != std::string::npos; bar = bytes.find('|')) {
        p.send(bytes.substr(0, bar));  // a piece, read by the program on its own
        p.pump(100);
        bytes.erase(0, bar + 1);
    }
    p.send(bytes);
    p.pump(200);  // read and decoded meanwhile: the program has the bytes
    end_computing(p);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(p.left_for_shell(), t.shell);
    cellkit::e2e::expect_settings_restored(p);
    EXPECT_FALSE(p.screen().alternate_screen());
}

INSTANTIATE_TEST_SUITE_P(TypeBack, TypedWhileComputing, ::testing::ValuesIn(typed),
                         [](const auto& p) { return std::string(p.param.name); });

// A program that ends the toolkit's hold (console_end) after its last
// computation and then exits: what was typed meanwhile reaches the shell
// all the same.
TEST(TypeBack, AfterTheHoldIsEndedToo) {
    PtyProgram p(program);
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("C");
    ASSERT_TRUE(p.wait_for_text(4, "WAITING 0")) << p.screen_text();
    p.send("echo ended\r");
    p.pump(200);
    end_computing(p);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(p.left_for_shell(), "echo ended\n");
    cellkit::e2e::expect_settings_restored(p);
}

// Keys typed while the toolkit held the terminal, then more typed after it
// was handed back (console_end or console_suspend) and before the exit:
// the shell reads them in the order they were typed, whether or not the
// later ones end the line.
struct Later {
    const char* name;
    const char* key;  // 'L': console_end, 'U': console_suspend
    const char *before, *after;
    const char* shell;
};

void PrintTo(const Later& l, std::ostream* os) { *os << l.name; }

const Later later_cases[] = {
    {"end_then_a_line", "L", "echo A1", "A2\r", "echo A1A2\n"},
    {"suspend_then_a_line", "U", "echo A1", "A2\r", "echo A1A2\n"},
    {"a_line_and_a_part_then_its_end", "L", "echo B1\recho", " B2\r", "echo B1\necho B2\n"},
    {"a_line_each", "L", "echo C1\r", "echo C2\r", "echo C1\necho C2\n"},
};

class TypedAfterTheHandBack : public ::testing::TestWithParam<Later> {};

TEST_P(TypedAfterTheHandBack, FollowsWhatWasTypedBefore) {
    const Later& l = GetParam();
    PtyProgram p(program);
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send(l.key);
    ASSERT_TRUE(p.wait_for_text(4, "WAITING 0")) << p.screen_text();
    p.send(l.before);
    p.pump(200);  // taken in by the program meanwhile
    end_computing(p);
    ASSERT_TRUE(p.wait_for([&] { return p.output().find("HANDED BACK") != std::string::npos; }))
        << p.screen_text();
    p.send(l.after);  // into the terminal's own queue: nobody reads it now
    p.pump(200);
    p.signal(SIGUSR1);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(p.left_for_shell(), l.shell);
    cellkit::e2e::expect_settings_restored(p);
}

INSTANTIATE_TEST_SUITE_P(TypeBack, TypedAfterTheHandBack, ::testing::ValuesIn(later_cases),
                         [](const auto& p) { return std::string(p.param.name); });

// Where the kernel refuses to put bytes back, what was typed after the
// hand-back stays in the terminal's queue, untouched, for the shell.
TEST(TypeBack, WhereTheKernelRefusesWhatWasTypedLaterStays) {
    PtyOptions o;
    o.refuse_tiocsti = true;
    PtyProgram p(program, o);
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("L");
    ASSERT_TRUE(p.wait_for_text(4, "WAITING 0")) << p.screen_text();
    p.send("echo A1");
    p.pump(200);
    end_computing(p);
    ASSERT_TRUE(p.wait_for([&] { return p.output().find("HANDED BACK") != std::string::npos; }))
        << p.screen_text();
    p.send("echo A2\r");
    p.pump(200);
    p.signal(SIGUSR1);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(p.left_for_shell(), "echo A2\n");
    cellkit::e2e::expect_settings_restored(p);
}

// Keys the program read are its own: only what it never took goes back.
TEST(TypeBack, OnlyWhatTheProgramNeverReadGoesBack) {
    PtyProgram p(program);
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("gk");
    ASSERT_TRUE(p.wait_for_text(11, "LOG 103/0 107/0")) << p.screen_text();
    p.send("c");
    ASSERT_TRUE(p.wait_for_text(4, "WAITING 0")) << p.screen_text();
    p.send("date\r");
    p.pump(200);
    end_computing(p);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(p.left_for_shell(), "date\n");
}

// Where the kernel refuses to put bytes back (TIOCSTI), what was typed is
// lost, and nothing else changes: the program ends at once, the terminal
// given back.
TEST(TypeBack, WhereTheKernelRefusesTheTypeAheadIsLostAndNothingElse) {
    PtyOptions o;
    o.refuse_tiocsti = true;
    PtyProgram p(program, o);
    computing_last(p);
    p.send("echo typed\r");
    p.pump(200);
    end_computing(p);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(p.left_for_shell(), "");
    cellkit::e2e::expect_settings_restored(p);
    EXPECT_FALSE(p.screen().alternate_screen());
}

// A signal key ends the program as the terminal's driver would: what was
// typed before it is dropped (the driver flushes the input at Ctrl+C).
TEST(TypeBack, CtrlCDropsWhatWasTypedBeforeIt) {
    PtyProgram p(program);
    computing_last(p);
    p.send("echo typed\r\x03");
    EXPECT_EQ(p.exit_status(), (ExitStatus{false, -1, true, SIGINT}));
    EXPECT_EQ(p.left_for_shell(), "");
    cellkit::e2e::expect_settings_restored(p);
}

}  // namespace
