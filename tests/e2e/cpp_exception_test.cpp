// The C++ API in a pseudo-terminal where it matters: an exception thrown
// from a leave check ends the form, closes the windows in the stack's order
// as it unwinds (the screen beneath each comes back), the program goes on
// drawing and reading keys, and the terminal is given back at its end.
#include <gtest/gtest.h>

#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyProgram;

TEST(CppException, FromALeaveCheckClosesTheWindowsInOrderAndTheProgramGoesOn) {
    PtyProgram p(CELLKIT_E2E_CPP_EXCEPTION_PROGRAM);
    ASSERT_TRUE(p.wait_for_text_anywhere("Tab throws.")) << p.screen_text();
    p.send("ab");
    p.send("\t");
    ASSERT_TRUE(p.wait_for_text_anywhere("check 1 threw on ab")) << p.screen_text();
    p.settle();
    // Nothing of either window is left: every row but the new window's is
    // the blank screen that was there before them.
    for (int row = 0; row < 25; ++row) {
        if (row >= 19 && row <= 21) continue;
        EXPECT_EQ(p.row_text(row).find_first_not_of(' '), std::string::npos)
            << "row " << row << "\n"
            << p.screen_text();
    }
    EXPECT_EQ(p.row_text(19).find("Back"), std::string::npos);
    p.send("x");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 3}));
    EXPECT_TRUE(p.settings_restored());
}

}  // namespace
