// The console tour example in a pseudo-terminal: its screen, its key viewer.
#include <gtest/gtest.h>

#include "pty_program.hpp"

#ifdef CELLKIT_E2E_CONSOLE_TOUR

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyProgram;

TEST(ConsoleTour, ShowsColoursGlyphsAndTheCodesOfKeys) {
    PtyProgram p(CELLKIT_E2E_CONSOLE_TOUR);
    ASSERT_TRUE(p.wait_for_text(0, "cellkit console tour")) << p.screen_text();
    ASSERT_TRUE(p.wait_for_text(20, "α ß Γ π")) << p.screen_text();
    EXPECT_EQ(p.cell(8, 3 + 1).bg.pc(), 1);  // the blue row of the colour table
    EXPECT_EQ(p.cell(5, 13).ch, U' ');       // code 0: a blank
    EXPECT_EQ(p.cell(7, 13).ch, U'\u263A');  // code 1: the smiling face
    struct Case {
        const char* bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"\x1b[15~", "getch: 0 then 63   getkey: 191   F5"},
        {"\xc3\xa9", "getch: 130   getkey: 130   'é'"},  // typed é, code page 437's 0x82
        {"\x1b[1;5D", "getch: 0 then 115   getkey: 243   Ctrl+Left"},
        {"\n", "getch: 10   getkey: 10   Ctrl+Enter"},
    };
    for (const auto& c : cases) {
        p.send(c.bytes);
        EXPECT_TRUE(p.wait_for_text(22, c.shown)) << c.shown << "\n" << p.screen_text();
    }
    p.send("\x1b");
    EXPECT_TRUE(p.wait_for_text(22, "getch: 27"));
    p.send("\x1b");  // Esc twice quits
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_TRUE(p.settings_restored());
}

}  // namespace

#endif
