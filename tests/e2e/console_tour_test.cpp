// The console tour example in a pseudo-terminal: its screen, its key viewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The code page chosen on the command line (the program's one call), or by
// the user: the glyphs, the names converted from UTF-8 and the typed text
// all follow it.
TEST(ConsoleTour, ShowsAndTakesTextInTheCodePageChosen) {
    struct Case {
        std::vector<std::string> args, env;
        const char* title;
        const char* names;
        char32_t glyph_9d;  // code 0x9D in the table
        const char* typed;  // bytes typed
        const char* shown;  // what the key viewer says of them
    };
    const Case cases[] = {
        {{},
         {},
         "Code page 437",
         "From UTF-8: Émile, ?ukasz, ?????  (6 characters not in code page 437)",
         U'¥',
         "é",
         "getch: 130   getkey: 130   'é'"},
        {{"852"},
         {},
         "Code page 852",
         "From UTF-8: Émile, Łukasz, ?????  (5 characters not in code page 852)",
         U'Ł',
         "Ł",
         "getch: 157   getkey: 157   'Ł'"},
        {{},
         {"CELLKIT_CODEPAGE=866"},
         "Code page 866",
         "From UTF-8: ?mile, ?ukasz, Жанна  (2 characters not in code page 866)",
         U'Э',
         "ж",
         "getch: 166   getkey: 166   'ж'"},
        {{"850"},
         {"CELLKIT_CODEPAGE=866"},
         "Code page 850",
         "From UTF-8: Émile, ?ukasz, ?????",
         U'Ø',
         "ø",
         "getch: 155   getkey: 155   'ø'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        cellkit::e2e::PtyOptions o;
        o.args = c.args;
        o.env = c.env;
        PtyProgram p(CELLKIT_E2E_CONSOLE_TOUR, o);
        ASSERT_TRUE(p.wait_for_text(12, c.title)) << p.screen_text();
        EXPECT_TRUE(p.wait_for_text(1, c.names)) << p.screen_text();
        // The glyph table may still be on its way when the title is there.
        EXPECT_TRUE(p.wait_for([&] { return p.cell(5 + 29 * 2, 17).ch == c.glyph_9d; }))
            << p.screen_text();
        EXPECT_EQ(p.cell(5 + 0x1F * 2, 13).ch, U'▼') << "0x1F alike in every code page";
        p.send(c.typed);
        EXPECT_TRUE(p.wait_for_text(22, c.shown)) << c.shown << "\n" << p.screen_text();
        p.send("q");
        EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    }
}

TEST(ConsoleTour, RefusesACodePageItCannotShow) {
    cellkit::e2e::PtyOptions o;
    o.args = {"1252"};
    PtyProgram p(CELLKIT_E2E_CONSOLE_TOUR, o);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 2}));
    EXPECT_NE(p.screen_text().find("console-tour: no code page 1252"), std::string::npos)
        << p.screen_text();
}

}  // namespace

#endif
