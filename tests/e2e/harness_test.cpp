// The pseudo-terminal harness itself: its bounds hold when a program does
// not end, and its key table reaches a program as the PC keys it names.
#include <gtest/gtest.h>

#include "pty_program.hpp"

namespace {

using namespace cellkit::e2e;

TEST(Harness, AProgramThatDoesNotEndIsKilledAndReportedAsTimedOut) {
    PtyProgram p(CELLKIT_E2E_CONSOLE_PROGRAM);
    ASSERT_TRUE(p.wait_for_text_anywhere("CELLKIT E2E READY"));
    const ExitStatus s = p.exit_status(300);  // it waits for a key forever
    EXPECT_TRUE(s.timed_out);
    EXPECT_FALSE(s.exited);
}

TEST(Harness, KeyTableGivesThePcKeys) {
    PtyProgram p(CELLKIT_E2E_CONSOLE_PROGRAM);
    ASSERT_TRUE(p.wait_for_text(0, "CELLKIT E2E READY"));
    struct Case {
        const char* bytes;
        int code, second;
    };
    const Case cases[] = {
        {keys::up, 0, 72},
        {keys::down, 0, 80},
        {keys::right, 0, 77},
        {keys::left, 0, 75},
        {keys::home, 0, 71},
        {keys::end, 0, 79},
        {keys::page_up, 0, 73},
        {keys::page_down, 0, 81},
        {keys::insert, 0, 82},
        {keys::del, 0, 83},
        {keys::ctrl_left, 0, 115},
        {keys::ctrl_right, 0, 116},
        {keys::ctrl_home, 0, 119},
        {keys::ctrl_end, 0, 117},
        {keys::ctrl_page_up, 0, 132},
        {keys::ctrl_page_down, 0, 118},
        {keys::shift_tab, 0, 15},
        {keys::f[1], 0, 59},
        {keys::f[4], 0, 62},
        {keys::f[5], 0, 63},
        {keys::f[10], 0, 68},
        {keys::enter, 13, 0},
        {keys::ctrl_enter, 10, 0},
        {keys::backspace, 8, 0},
        {keys::tab, 9, 0},
    };
    int count = 0;
    for (const auto& c : cases) {
        p.send(c.bytes);
        const std::string want = "KEY " + std::to_string(c.code) + " " + std::to_string(c.second) +
                                 " COUNT " + std::to_string(++count) + " ";
        EXPECT_TRUE(p.wait_for_text(1, want)) << want << "\n" << p.row_text(1);
    }
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

}  // namespace
