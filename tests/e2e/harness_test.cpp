// The pseudo-terminal harness itself: its bounds hold when a program does
// not end, and its key table reaches a program as the PC keys it names.
#include <cellkit/constants.h>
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
        {keys::up, 0, SECOND_UP},
        {keys::down, 0, SECOND_DOWN},
        {keys::right, 0, SECOND_RIGHT},
        {keys::left, 0, SECOND_LEFT},
        {keys::home, 0, SECOND_HOME},
        {keys::end, 0, SECOND_END},
        {keys::page_up, 0, SECOND_PGUP},
        {keys::page_down, 0, SECOND_PGDN},
        {keys::insert, 0, SECOND_INS},
        {keys::del, 0, SECOND_DEL},
        {keys::ctrl_left, 0, SECOND_CTRL_LEFT},
        {keys::ctrl_right, 0, SECOND_CTRL_RIGHT},
        {keys::ctrl_home, 0, SECOND_CTRL_HOME},
        {keys::ctrl_end, 0, SECOND_CTRL_END},
        {keys::ctrl_page_up, 0, SECOND_CTRL_PGUP},
        {keys::ctrl_page_down, 0, SECOND_CTRL_PGDN},
        {keys::shift_tab, 0, SECOND_SHIFT_TAB},
        {keys::f[1], 0, SECOND_F1},
        {keys::f[4], 0, SECOND_F4},
        {keys::f[5], 0, SECOND_F5},
        {keys::f[10], 0, SECOND_F10},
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
