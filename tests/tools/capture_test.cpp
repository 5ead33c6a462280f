// Reading a tmux capture of a running program back into PC cells: glyphs,
// the colour escapes the renderer sends in 16 and 24-bit colour, blink, and
// lines of any length.
#include "capture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using cellkit::pictures::frame_from_capture;

uint16_t cell(const cellkit::console::Frame& f, int col, int row) {
    return f.cells[static_cast<std::size_t>(row * 80 + col)];
}

TEST(Capture, GlyphsAndColoursBecomeCells) {
    struct Case {
        const char* name;
        std::string text;
        int col, row;
        uint16_t expected;  // attribute << 8 | code
    };
    const Case cases[] = {
        {"plain text is light grey on black", "ab", 1, 0, 0x0762},
        {"a frame glyph is its code page code", "\u250c\u2500", 0, 0, 0x07DA},
        {"bright foreground", "\x1b[97m\u2502", 0, 0, 0x0FB3},
        {"ANSI red is PC red", "\x1b[31mr", 0, 0, 0x0472},
        {"ANSI blue background is PC blue", "\x1b[44mb", 0, 0, 0x1762},
        {"two in one escape", "\x1b[30;47mJ", 0, 0, 0x704A},
        {"24-bit brown is brown", "\x1b[38;2;170;85;0mo", 0, 0, 0x066F},
        {"24-bit near a VGA colour", "\x1b[48;2;0;0;160mo", 0, 0, 0x176F},
        {"256 colours, the 16 first", "\x1b[38;5;9mo", 0, 0, 0x0C6F},
        {"256 colours, the cube's white", "\x1b[38;5;231mo", 0, 0, 0x0F6F},
        {"blink", "\x1b[5;93m!", 0, 0, 0x8E21},
        {"blink off", "\x1b[5m\x1b[25m!", 0, 0, 0x0721},
        {"defaults", "\x1b[97;41m\x1b[39;49mx", 0, 0, 0x0778},
        {"reset", "\x1b[97;41m\x1b[mx", 0, 0, 0x0778},
        {"the pen carries to the next line", "\x1b[30;47mA\nB", 0, 1, 0x7042},
        {"a short line ends in light grey blanks", "\x1b[44mab\n", 5, 0, 0x0720},
        {"other escapes take no cell", "\x1b[?25l\x1b]0;t\x07x", 0, 0, 0x0778},
        {"a character the code page lacks", "\u4e2d", 0, 0, 0x073F},
        {"the last cell", std::string(24, '\n') + std::string(79, ' ') + "z", 79, 24, 0x077A},
    };
    for (const Case& c : cases) {
        const auto f = frame_from_capture(c.text);
        EXPECT_EQ(cell(f, c.col, c.row), c.expected)
            << c.name << std::hex << ": " << cell(f, c.col, c.row);
    }
}

TEST(Capture, WhatDoesNotFitIsDroppedAndTheCursorParked) {
    const std::string wide = std::string(85, 'w') + "\n" + std::string(30, '\n') + "x";
    const auto f = frame_from_capture(wide);
    EXPECT_EQ(cell(f, 79, 0), 0x0777);
    EXPECT_EQ(cell(f, 0, 1), 0x0720);  // the overflow did not wrap
    EXPECT_FALSE(f.cursor_visible());
    // A broken UTF-8 sequence is one unknown glyph, and the text goes on.
    const auto g = frame_from_capture("\xe2\x94z");
    EXPECT_EQ(cell(g, 0, 0), 0x073F);
    EXPECT_EQ(cell(g, 1, 0), 0x077A);
}

// A screen of another size keeps what lies within it, and drops the rest.
TEST(Capture, AScreenOfAnotherSizeHoldsItsOwnCells) {
    const cellkit::console::Size size{43, 132};
    const std::string text = std::string(42, '\n') + std::string(131, ' ') + "z" + "dropped\nx";
    const auto f = frame_from_capture(text, 437, size);
    EXPECT_EQ(f.size, size);
    EXPECT_EQ(f.cells.size(), 132u * 43u);
    EXPECT_EQ(f.at(131, 42), 0x077A);
    EXPECT_EQ(f.at(0, 0), 0x0720);
    EXPECT_FALSE(f.cursor_visible());
}

// A program run in another code page comes back in it: the page that has
// the most of the captured characters, unless one is asked for.
TEST(Capture, TheCodePageIsTheOneWithTheCharactersShown) {
    struct Case {
        const char* text;
        int asked;  // 0: none
        int page;
        uint16_t first;  // the first cell
    };
    const Case cases[] = {
        {"\u250c\u2500 caf\u00e9", 0, 437, 0x07DA},
        {"\u0141\u00f3d\u017a \u2500", 0, 852, 0x079D},
        {"\u0416\u0430\u043d\u043d\u0430", 0, 866, 0x0786},
        {"\u00d8re \u00e9", 0, 850, 0x079D},
        {"\u0141\u0416", 0, 852, 0x079D},  // one of each: the first page with fewest missing
        {"\u0141", 437, 437, 0x073F},
        {"\u00e9", 852, 852, 0x0782},
        {"\u4e2d", 0, 437, 0x073F},
    };
    for (const Case& c : cases) {
        const auto f = frame_from_capture(c.text, c.asked);
        EXPECT_EQ(f.codepage, c.page) << c.text;
        EXPECT_EQ(cell(f, 0, 0), c.first) << c.text << std::hex << ": " << cell(f, 0, 0);
    }
}

}  // namespace
