// The README's first program in a pseudo-terminal: its window and lines, the
// code of the key pressed, and Esc giving the terminal back.
#include <gtest/gtest.h>

#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyProgram;

// Rows counted from 0: the window's frame on rows 7..13, its lines on 9 and 11.
TEST(Hello, ShowsItsWindowAndTheKeyAndEndsOnEsc) {
    PtyProgram p(CELLKIT_E2E_HELLO);
    ASSERT_TRUE(p.wait_for_text(7, " Hello ")) << p.screen_text();
    EXPECT_TRUE(p.wait_for_text(9, "Hello from cellkit.")) << p.screen_text();
    ASSERT_TRUE(p.wait_for_text(11, "Press a key.")) << p.screen_text();
    p.send("a");
    ASSERT_TRUE(p.wait_for_text(11, "That was key 97. Esc ends.")) << p.screen_text();
    p.send("\x1b");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_TRUE(p.settings_restored());
}

// The same program in C++: a typed character is told as what was typed,
// in UTF-8, a key by its code.
TEST(Hello, InCppTellsTypedTextFromKeys) {
    struct {
        const char* send;
        const char* shown;
    } const cases[] = {
        {"a", "You typed a. Esc ends."},
        {"é", "You typed é. Esc ends."},
        {"\x1bOP", "That was key 187. Esc ends."},  // F1
    };
    for (const auto& c : cases) {
        PtyProgram p(CELLKIT_E2E_HELLO_CPP);
        ASSERT_TRUE(p.wait_for_text(7, " Hello ")) << p.screen_text();
        ASSERT_TRUE(p.wait_for_text(11, "Press a key.")) << p.screen_text();
        p.send(c.send);
        EXPECT_TRUE(p.wait_for_text(11, c.shown)) << p.screen_text();
        p.send("\x1b");
        EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
        EXPECT_TRUE(p.settings_restored());
    }
}

}  // namespace
