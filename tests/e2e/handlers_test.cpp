// The program's own signal handler, run while the program writes to the
// screen (a bell rung in a loop: a frame and a write each time): whatever
// the handler does (exit, _exit, a longjmp out, a screen call), nothing of
// the toolkit hangs, and the terminal is given back where the program ends
// through its exit handlers.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "pty_checks.hpp"
#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

const std::string program = CELLKIT_E2E_CONSOLE_PROGRAM;

struct Handler {
    const char* mode;       // CELLKIT_E2E_HANDLER
    ExitStatus ended;       // how the program ends, or not at all ({})
    const char* came_back;  // what row 7 says when the program goes on
};

void PrintTo(const Handler& h, std::ostream* os) { *os << h.mode; }

const Handler handlers[] = {
    {"exit", {true, 5}, nullptr},
    {"_exit", {true, 6}, nullptr},
    {"longjmp", {}, "JUMPED"},
    {"screen", {}, "HANDLED"},
};

// Often enough that the signal lands inside the toolkit's writes most times.
constexpr int runs = 5;

class OwnHandler : public ::testing::TestWithParam<Handler> {};

TEST_P(OwnHandler, NeverHangsTheToolkit) {
    const Handler& h = GetParam();
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        PtyOptions o;
        o.env = {std::string("CELLKIT_E2E_HANDLER=") + h.mode};
        PtyProgram p(program, o);
        p.screen().feed("user$ ls -l ");
        ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
        p.send("T");
        ASSERT_TRUE(p.wait_for_text(6, "WRITING")) << p.screen_text();
        p.pump(100 + 37 * run);
        p.signal(SIGTERM);
        if (h.came_back == nullptr) {
            EXPECT_EQ(p.exit_status(), h.ended);
            // _exit runs no exit handler: nothing can give the terminal back.
            if (h.ended.code == 5) {
                cellkit::e2e::expect_settings_restored(p);
                EXPECT_FALSE(p.screen().alternate_screen());
            }
            continue;
        }
        ASSERT_TRUE(p.wait_for_text(7, h.came_back)) << p.screen_text();
        // Keys are read and the screen drawn as before.
        p.send("g");
        EXPECT_TRUE(p.wait_for_text(11, "LOG 84/0 103/0")) << p.screen_text();
        p.send("q");
        EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
        cellkit::e2e::expect_settings_restored(p);
        EXPECT_FALSE(p.screen().alternate_screen());
    }
}

// No write holds the toolkit's lock (and with it the program's signals)
// without a bound: with the program ringing the bell as fast as it goes and
// the terminal's reader stalled, SIGTERM still ends it at once, the
// terminal given back, all within the exit's wait of about a second for
// the stalled terminal.
TEST(OwnHandler, ASignalEndsAProgramWritingToAStalledTerminal) {
    PtyProgram p(program);
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.settle();
    p.send("R");
    ASSERT_TRUE(p.wait_for([&] { return p.screen().bells() > 10; })) << "no bells";
    p.stall_output();
    p.pump(0);
    usleep(300'000);  // the next bell waits on the terminal
    p.signal(SIGTERM);
    EXPECT_TRUE(p.ended_within(3000)) << "still writing to the stalled terminal";
    EXPECT_EQ(p.exit_status(), (ExitStatus{false, -1, true, SIGTERM}));
    cellkit::e2e::expect_settings_restored(p);
}

// A handler that reads a key itself, run while the program writes or
// while it waits for a key of its own: the handler gets the key typed
// first, the program the keys after it, and the screen goes on.
TEST(OwnHandler, AHandlerThatReadsAKeyGetsItAndTheProgramGoesOn) {
    for (const bool in_key_read : {false, true}) {
        SCOPED_TRACE(in_key_read ? "in a key read" : "while writing");
        PtyOptions o;
        o.env = {"CELLKIT_E2E_HANDLER=key"};
        PtyProgram p(program, o);
        ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
        p.send(in_key_read ? "H" : "T");
        if (in_key_read) {
            ASSERT_TRUE(p.wait_for_text(11, "LOG 72/0")) << p.screen_text();
        } else {
            ASSERT_TRUE(p.wait_for_text(6, "WRITING")) << p.screen_text();
        }
        p.pump(100);
        p.signal(SIGTERM);
        ASSERT_TRUE(p.wait_for_text(7, "IN HANDLER")) << p.screen_text();
        p.send("u");
        ASSERT_TRUE(p.wait_for_text(7, "HANDLER GOT 117")) << p.screen_text();
        p.send("g");
        const std::string log = in_key_read ? "LOG 72/0 103/0" : "LOG 84/0 103/0";
        EXPECT_TRUE(p.wait_for_text(11, log)) << p.screen_text();
        p.send("q");
        EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
        cellkit::e2e::expect_settings_restored(p);
    }
}

// A handler that jumps out of the program's wait for a key (back into its
// key loop): the program reads keys as before, and while it computes its
// screen is still shown.
TEST(OwnHandler, ALongjmpOutOfAKeyWaitLeavesKeysAndFramesWorking) {
    PtyOptions o;
    o.env = {"CELLKIT_E2E_HANDLER=longjmp"};
    PtyProgram p(program, o);
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("H");
    ASSERT_TRUE(p.wait_for_text(11, "LOG 72/0")) << p.screen_text();
    p.pump(100);
    p.signal(SIGTERM);
    ASSERT_TRUE(p.wait_for_text(7, "JUMPED")) << p.screen_text();
    p.send("g");
    EXPECT_TRUE(p.wait_for_text(11, "LOG 72/0 103/0")) << p.screen_text();
    p.send("w");
    ASSERT_TRUE(p.wait_for_text(4, "WAITING 0")) << p.screen_text();
    p.pump(400);  // past the rest after which a key reader's turn stops the timer
    p.signal(SIGUSR1);
    EXPECT_TRUE(p.wait_for_text(4, "WAITING 1")) << "no frame while computing\n" << p.screen_text();
    for (const char* shown : {"WAITING 2", "WAITING 3"}) {
        p.signal(SIGUSR1);
        ASSERT_TRUE(p.wait_for_text(4, shown)) << p.screen_text();
    }
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    cellkit::e2e::expect_settings_restored(p);
}

INSTANTIATE_TEST_SUITE_P(Handlers, OwnHandler, ::testing::ValuesIn(handlers),
                         [](const auto& p) { return std::string(p.param.mode); });

}  // namespace
