// A child the program forks is not the terminal's owner: however it ends
// (returning from main, exit, _exit, killed by a signal, exec, an exec that
// fails), the parent keeps the terminal exactly as it had it, and whatever
// the child draws never reaches the terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "pty_checks.hpp"
#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

const std::string program = CELLKIT_E2E_CONSOLE_PROGRAM;

struct Child {
    const char* mode;   // CELLKIT_E2E_CHILD
    const char* ended;  // what the parent says on row 8
};

void PrintTo(const Child& c, std::ostream* os) { *os << c.mode; }

const Child children[] = {
    {"return", "CHILD ENDED e0"}, {"exit", "CHILD ENDED e4"}, {"_exit", "CHILD ENDED e4"},
    {"term", "CHILD ENDED s15"},  {"exec", "CHILD ENDED e0"}, {"exec_fails", "CHILD ENDED e127"},
    {"draw", "CHILD ENDED e1"},
};

class ForkedChild : public ::testing::TestWithParam<Child> {};

TEST_P(ForkedChild, LeavesTheParentsTerminalAsItWas) {
    const Child& c = GetParam();
    PtyOptions o;
    o.env = {std::string("CELLKIT_E2E_CHILD=") + c.mode};
    PtyProgram p(program, o);
    p.screen().feed("user$ ls -l ");
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.settle();
    const termios held = p.settings_now();
    const std::size_t start = p.output().size();

    p.send("F");
    ASSERT_TRUE(p.wait_for_text(7, c.ended)) << p.screen_text();
    p.settle();
    EXPECT_TRUE(cellkit::e2e::same_settings(p.settings_now(), held))
        << "while the parent runs: " << cellkit::e2e::describe(p.settings_now()) << "\nbefore "
        << cellkit::e2e::describe(held);
    EXPECT_TRUE(p.screen().alternate_screen());
    EXPECT_TRUE(p.screen().bracketed_paste());
    const std::string after = p.output().substr(start);
    EXPECT_EQ(after.find("\x1b[?1049l"), std::string::npos) << "the child gave the terminal back";
    EXPECT_EQ(after.find("CHILD DREW"), std::string::npos) << "the child drew";
    EXPECT_EQ(p.screen().bells(), 0) << "the child rang the bell";

    // The parent still reads its keys one at a time, as typed.
    p.send("g");
    EXPECT_TRUE(p.wait_for_text(11, "LOG 70/0 103/0")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    cellkit::e2e::expect_settings_restored(p);
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_EQ(p.row_text(0).substr(0, 12), "user$ ls -l ") << "the main screen's contents";
}

INSTANTIATE_TEST_SUITE_P(Children, ForkedChild, ::testing::ValuesIn(children),
                         [](const auto& p) { return std::string(p.param.mode); });

// fork() never waits on the terminal: while the presenter's frame waits on
// a reader that has stalled, the program forks at once (in far less than
// the second a write may wait before it gives up), the terminal unread.
TEST(ForkedChild, ForkDoesNotWaitOnAStalledTerminal) {
    char path[] = "/tmp/cellkit-fork-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::remove(path);
    PtyOptions o;
    o.env = {std::string("CELLKIT_E2E_REPORT=") + path};
    PtyProgram p(program, o);
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.settle();
    p.send("K");  // a second of drawing, then the fork
    p.stall_output();
    long long took = -1;
    for (int ms = 0; ms < 4000 && took < 0; ms += 10) {
        std::ifstream report(path);
        if (!(report >> took)) took = -1;
        if (took < 0) usleep(10'000);
    }
    std::remove(path);
    EXPECT_GE(took, 0) << "no fork while the terminal was stalled";
    EXPECT_LT(took, 250) << "fork waited on the terminal";
    p.pump(100);
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    cellkit::e2e::expect_settings_restored(p);
}

}  // namespace
