// The progress example in a pseudo-terminal: its count goes up on the
// terminal while it reads no key, then it waits for one and ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <set>
#include <string>

#include "pty_checks.hpp"
#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyProgram;

using cellkit::e2e::progress_shown_count;
constexpr const char* counting = cellkit::e2e::progress_counting;

TEST(Progress, TheCountChangesOnTheTerminalWhileNoKeyIsRead) {
    PtyProgram p(CELLKIT_E2E_PROGRESS);
    p.screen().feed("user$ progress");
    ASSERT_TRUE(p.wait_for_text_anywhere(" Progress ")) << p.screen_text();
    // Every count the terminal showed, sampled as the output arrives, until
    // the job is done. No key is sent before "Press a key".
    std::set<int> seen;
    const bool done = p.wait_for(
        [&] {
            if (const int n = progress_shown_count(p); n >= 0) seen.insert(n);
            return p.wait_for_text_anywhere("Press a key", 0);
        },
        15000);
    ASSERT_TRUE(done) << p.screen_text();
    EXPECT_GE(seen.size(), 3u) << "counts seen: " << seen.size();
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(*seen.begin(), 1);
    EXPECT_LE(*seen.rbegin(), 2500);
    EXPECT_TRUE(p.wait_for_text_anywhere("2500 records")) << p.screen_text();
    p.send("x");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_TRUE(p.settings_restored());
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_EQ(p.row_text(0).substr(0, 14), "user$ progress");
}

// Ended or stopped while it computes, before it has read a single key: the
// terminal's answers to the start-up queries are not left in the input for
// the shell, which would take them for typing (`1;2c` at its prompt); the
// user's cursor shape, which one of them tells, is given back all the same.
TEST(Progress, StoppedOrEndedBeforeItsFirstKeyLeavesTheShellNoAnswerToRead) {
    // The last cursor shape the program set: the user's steady underline.
    const auto last_shape = [](const PtyProgram& p) {
        const std::string& out = p.output();
        const auto at = out.rfind(" q");
        return at == std::string::npos || at < 3 ? std::string() : out.substr(at - 3, 5);
    };
    // From outside, or typed: Ctrl+C and Ctrl+Z act while the program
    // computes too.
    const struct {
        int sig;
        const char* typed;
    } ways[] = {{SIGTSTP, nullptr}, {SIGTERM, nullptr}, {SIGHUP, nullptr},
                {SIGINT, nullptr},  {SIGINT, "\x03"},   {SIGTSTP, "\x1a"}};
    for (const auto& [sig, typed] : ways) {
        PtyProgram p(CELLKIT_E2E_PROGRESS);
        p.screen().feed("\x1b[4 q");
        ASSERT_TRUE(p.wait_for_text_anywhere(counting)) << p.screen_text();
        p.pump(300);  // the answers are in the terminal's input by now
        if (typed != nullptr)
            p.send(typed);
        else
            p.signal(sig);
        if (sig == SIGTSTP) {
            ASSERT_TRUE(p.wait_stopped());
            EXPECT_EQ(p.unread_input(), 0) << "bytes left for the shell at the stop";
            EXPECT_EQ(last_shape(p), "\x1b[4 q") << "the user's cursor shape at the stop";
            p.resume();
            ASSERT_TRUE(p.wait_for_text_anywhere(counting)) << p.screen_text();
            p.signal(SIGTERM);
        } else {
            EXPECT_EQ(p.exit_status(), (ExitStatus{false, -1, true, sig})) << sig;
            EXPECT_EQ(p.unread_input(), 0) << "bytes left for the shell after signal " << sig;
        }
        EXPECT_TRUE(p.exit_status().signaled);
        EXPECT_EQ(last_shape(p), "\x1b[4 q") << "the user's cursor shape after " << sig;
        EXPECT_TRUE(p.settings_restored()) << sig;
    }
}

}  // namespace
