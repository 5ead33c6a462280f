// The mouse-keys example in a pseudo-terminal: a program's own key loop
// that asks for the mouse gets every event, and its [ OK ] closes it.
#include <gtest/gtest.h>

#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyProgram;

// The window stands at columns 19..59, rows 5..13 (0-based); its event line
// is row 10 from column 21, its [ OK ] on row 8, columns 21..26.
constexpr int event_row = 10;

TEST(MouseKeys, ShowsKeysAndMouseEventsAndClosesOnItsButton) {
    PtyProgram p(CELLKIT_E2E_MOUSE_KEYS);
    ASSERT_TRUE(p.wait_for_text(8, "[ OK ] closes")) << p.screen_text();
    ASSERT_TRUE(p.wait_for([&] { return p.screen().mouse_mode() == 1; })) << "no mouse reporting";
    struct Case {
        int col, row, button;
        const char* shown;
    };
    const Case cases[] = {
        {4, 2, 1, "left       up   at  5, 3"},    // outside the window: the program's to judge
        {79, 24, 3, "right      up   at 80,25"},  // the bottom-right cell
        {30, 7, 4, "wheel up   down at 31, 8"},   // a step of the wheel: a press
        {30, 7, 2, "middle     up   at 31, 8"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(p.click(c.col, c.row, c.button));
        EXPECT_TRUE(p.wait_for_text(event_row, c.shown)) << c.shown << "\n" << p.screen_text();
    }
    p.send("a");
    EXPECT_TRUE(p.wait_for_text(event_row, "key  97")) << p.screen_text();
    ASSERT_TRUE(p.click(23, 8));  // on [ OK ]
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(p.screen().mouse_mode(), 0);
    EXPECT_TRUE(p.settings_restored());
}

}  // namespace
