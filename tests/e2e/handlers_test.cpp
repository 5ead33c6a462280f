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

INSTANTIATE_TEST_SUITE_P(Handlers, OwnHandler, ::testing::ValuesIn(handlers),
                         [](const auto& p) { return std::string(p.param.mode); });

}  // namespace
