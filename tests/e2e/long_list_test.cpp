// A million lines in a pseudo-terminal: Ctrl+End shows the last, the page
// keys, a click, the wheel and a double click work far down the list, and
// the line chosen is the right one.
#include <gtest/gtest.h>

#include <string>

#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyProgram;
namespace keys = cellkit::e2e::keys;

// The window's interior: 18 rows of columns 21..59 (1-based), interior row
// r on screen row 2 + r (0-based); the bar is light grey.
constexpr int col = 21;
int row(int r) { return 2 + r; }

bool bar_on(const PtyProgram& p, int r) { return p.cell(col, row(r)).bg.pc() == 7; }

TEST(LongList, AMillionLinesToTheEndAndTheMouseThere) {
    PtyProgram p(CELLKIT_E2E_LONG_LIST_PROGRAM);
    ASSERT_TRUE(p.wait_for_text(row(1), "Line 1 ")) << p.screen_text();
    ASSERT_TRUE(p.wait_for_text(2, " 1000000 lines ")) << p.screen_text();
    p.send(keys::ctrl_end);
    ASSERT_TRUE(p.wait_for_text(row(18), "Line 1000000")) << p.screen_text();
    EXPECT_TRUE(p.wait_for([&] { return bar_on(p, 18); })) << p.screen_text();
    p.send(keys::page_up);
    ASSERT_TRUE(p.wait_for_text(row(1), "Line 999965")) << p.screen_text();
    ASSERT_TRUE(p.wait_for([&] { return p.screen().mouse_mode() == 1; })) << "no mouse reporting";
    // A click on the fifth row, one notch of the wheel down: three lines on.
    ASSERT_TRUE(p.click(col + 2, row(5)));
    ASSERT_TRUE(p.wait_for([&] { return bar_on(p, 5) && !bar_on(p, 18); })) << p.screen_text();
    ASSERT_TRUE(p.click(col + 2, row(5), 5));
    ASSERT_TRUE(p.wait_for([&] { return bar_on(p, 8) && !bar_on(p, 5); })) << p.screen_text();
    // A double click on the twelfth row chooses its line.
    ASSERT_TRUE(p.click(col + 2, row(12)));
    ASSERT_TRUE(p.click(col + 2, row(12)));
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_NE(p.output().find("chose line 999976"), std::string::npos) << p.screen_text();
    EXPECT_TRUE(p.settings_restored());
}

}  // namespace
