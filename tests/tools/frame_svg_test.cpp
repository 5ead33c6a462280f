// The frame-to-SVG generator on small frames: cell geometry, the VGA
// colours, glyphs as text or shapes, escaping, blink and the cursor.
#include "frame_svg.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using cellkit::console::Frame;
using cellkit::pictures::frame_to_svg;

Frame blank_frame() {
    Frame f;
    std::fill(f.cells.begin(), f.cells.end(), 0x0720);
    f.cursor_row = 25;  // parked
    return f;
}

void put(Frame& f, int col, int row, uint8_t c, uint8_t attr) {
    f.cells[static_cast<std::size_t>(row * 80 + col)] = static_cast<uint16_t>(attr << 8 | c);
}

std::size_t count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(FrameSvg, IsAVgaScreenOfNineBySixteenCells) {
    const std::string svg = frame_to_svg(blank_frame(), "empty");
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"400\" "
                        "viewBox=\"0 0 720 400\"",
                        0),
              0u)
        << svg;
    EXPECT_NE(svg.find("<rect width=\"720\" height=\"400\" fill=\"#000000\"/>"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    // Blank cells draw nothing, and a parked cursor is not drawn.
    EXPECT_EQ(count(svg, "<text"), 0u) << svg;
    EXPECT_EQ(count(svg, "<rect"), 1u) << svg;
}

// A screen of another size is a picture of its own cells.
TEST(FrameSvg, AScreenOfAnotherSizeIsAsLargeAsItsCells) {
    Frame f(cellkit::console::Size{43, 132});
    std::fill(f.cells.begin(), f.cells.end(), 0x0720);
    f.cursor_row = 43;
    f.at(131, 42) = 0x705A;  // the last cell, black on light grey
    const std::string svg = frame_to_svg(f, "wide");
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1188\" height=\"688\" "
                        "viewBox=\"0 0 1188 688\"",
                        0),
              0u)
        << svg.substr(0, 200);
    EXPECT_NE(svg.find("<rect x=\"1179\" y=\"672\" width=\"9\" height=\"16\" fill=\"#AAAAAA\"/>"),
              std::string::npos);
}

TEST(FrameSvg, CellsGoWhereTheirColumnAndRowSay) {
    Frame f = blank_frame();
    put(f, 0, 0, '<', 0x1E);  // yellow on blue
    put(f, 1, 0, '&', 0x1E);
    put(f, 2, 0, 0x03, 0x4F);   // a heart, white on red
    put(f, 79, 24, 'z', 0x70);  // black on light grey, the last cell
    const std::string svg = frame_to_svg(f, "cells");
    // Neighbours of one background are one rectangle.
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"18\" height=\"16\" fill=\"#0000AA\"/>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<rect x=\"18\" y=\"0\" width=\"9\" height=\"16\" fill=\"#AA0000\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"711\" y=\"384\" width=\"9\" height=\"16\" fill=\"#AAAAAA\"/>"),
              std::string::npos);
    // Each glyph placed in its own cell; markup characters escaped.
    EXPECT_NE(svg.find("<text fill=\"#FFFF55\" x=\"0 9\" y=\"12\">&lt;&amp;</text>"),
              std::string::npos);
    EXPECT_NE(svg.find("<text fill=\"#FFFFFF\" x=\"18\" y=\"12\">\u2665</text>"),
              std::string::npos);
    EXPECT_NE(svg.find("<text fill=\"#000000\" x=\"711\" y=\"396\">z</text>"), std::string::npos);
}

TEST(FrameSvg, EveryForegroundIsItsVgaColour) {
    static const char* const vga[16] = {
        "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
        "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
    for (int c = 0; c < 16; ++c) {
        Frame f = blank_frame();
        const int bg = c == 0 ? 7 : 0;
        put(f, 5, 3, 'X', static_cast<uint8_t>(bg << 4 | c));
        const std::string svg = frame_to_svg(f, "colour");
        EXPECT_NE(svg.find(std::string("<text fill=\"") + vga[c] + "\" x=\"45\" y=\"60\">X</text>"),
                  std::string::npos)
            << "colour " << c << ": " << svg;
    }
    // A background keeps three bits; bit 7 blinks the glyph instead.
    Frame f = blank_frame();
    put(f, 0, 0, 'b', 0xEA);  // blinking light green on brown
    const std::string svg = frame_to_svg(f, "blink");
    EXPECT_NE(svg.find("fill=\"#AA5500\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<text fill=\"#55FF55\" class=\"k\" x=\"0\" y=\"12\">b</text>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("@keyframes k"), std::string::npos);
}

TEST(FrameSvg, InvisibleGlyphsAndBlanksDrawNothing) {
    Frame f = blank_frame();
    put(f, 0, 0, 'a', 0x11);   // blue on blue
    put(f, 1, 0, 0x00, 0x0F);  // code 0 and NO-BREAK SPACE show as blanks
    put(f, 2, 0, 0xFF, 0x0F);
    EXPECT_EQ(count(frame_to_svg(f, "none"), "<text"), 0u);
}

TEST(FrameSvg, LineAndBlockCharactersAreShapesThatFillTheirCell) {
    Frame f = blank_frame();
    put(f, 3, 0, 0xC4, 0x07);  // ─
    put(f, 4, 0, 0xB3, 0x07);  // │
    put(f, 5, 0, 0xDB, 0x07);  // █
    put(f, 6, 0, 0xDF, 0x07);  // ▀
    put(f, 7, 0, 0xCD, 0x07);  // ═
    const std::string svg = frame_to_svg(f, "lines");
    EXPECT_EQ(count(svg, "<text"), 0u) << svg;
    EXPECT_NE(svg.find("<g fill=\"#AAAAAA\">"), std::string::npos) << svg;
    // The horizontal line runs from edge to edge through the middle, the
    // vertical one from top to bottom, so neighbours join.
    EXPECT_NE(svg.find("<rect x=\"27\" y=\"7\" width=\"9\" height=\"2\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"39.5\" y=\"0\" width=\"2\" height=\"16\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"45\" y=\"0\" width=\"9\" height=\"16\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"54\" y=\"0\" width=\"9\" height=\"8\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"63\" y=\"5.25\" width=\"9\" height=\"1.5\"/>"),
              std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"63\" y=\"9.25\" width=\"9\" height=\"1.5\"/>"),
              std::string::npos);
}

// A byte is drawn as its glyph in the frame's code page: a line where the
// code page has a line there, a letter where it has a letter.
TEST(FrameSvg, GlyphsAreThoseOfTheFramesCodePage) {
    Frame f = blank_frame();
    f.codepage = 850;
    put(f, 0, 0, 0xB5, 0x07);  // Á in 850, ╡ in 437
    put(f, 1, 0, 0xC4, 0x07);  // ─ in both
    put(f, 2, 0, 0x9D, 0x07);  // Ø
    std::string svg = frame_to_svg(f, "850");
    EXPECT_NE(svg.find("<text fill=\"#AAAAAA\" x=\"0\" y=\"12\">\u00c1</text>"), std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<rect x=\"9\" y=\"7\" width=\"9\" height=\"2\"/>"), std::string::npos);
    EXPECT_NE(svg.find(">\u00d8</text>"), std::string::npos) << svg;
    f.codepage = 852;
    svg = frame_to_svg(f, "852");
    EXPECT_NE(svg.find(">\u0141</text>"), std::string::npos) << svg;
    f.codepage = 437;
    svg = frame_to_svg(f, "437");
    EXPECT_EQ(count(svg, "<text"), 1u) << "╡ and ─ are shapes, ¥ text: " << svg;
    EXPECT_NE(svg.find(">\u00a5</text>"), std::string::npos) << svg;
}

TEST(FrameSvg, CursorCoversTheScanLinesOfItsShape) {
    struct Case {
        uint16_t shape;
        int col, row;
        const char* rect;  // null: no cursor drawn
    };
    const Case cases[] = {
        {0x0607, 1, 2,
         "<rect class=\"c\" x=\"9\" y=\"44\" width=\"9\" height=\"4\" fill=\"#AAAAAA\"/>"},
        {0x0106, 0, 0,
         "<rect class=\"c\" x=\"0\" y=\"2\" width=\"9\" height=\"12\" fill=\"#AAAAAA\"/>"},
        {0x0007, 79, 24,
         "<rect class=\"c\" x=\"711\" y=\"384\" width=\"9\" height=\"16\" fill=\"#AAAAAA\"/>"},
        {0x2607, 1, 2, nullptr},   // hidden by the shape's bit
        {0x0701, 1, 2, nullptr},   // first line below the last
        {0x0607, 1, 25, nullptr},  // parked below the screen
    };
    for (const Case& c : cases) {
        Frame f = blank_frame();
        f.cursor_shape = c.shape;
        f.cursor_col = c.col;
        f.cursor_row = c.row;
        const std::string svg = frame_to_svg(f, "cursor");
        if (c.rect) {
            EXPECT_NE(svg.find(c.rect), std::string::npos) << std::hex << c.shape << ": " << svg;
        } else {
            EXPECT_EQ(svg.find("class=\"c\""), std::string::npos) << std::hex << c.shape;
        }
    }
    // In the colour of the glyph beneath.
    Frame f = blank_frame();
    put(f, 4, 4, 'q', 0x1C);
    f.cursor_col = 4;
    f.cursor_row = 4;
    EXPECT_NE(frame_to_svg(f, "cursor").find("height=\"4\" fill=\"#FF5555\"/>"), std::string::npos);
}

TEST(FrameSvg, TitleIsEscaped) {
    const std::string svg = frame_to_svg(blank_frame(), "a<b & \"c\">");
    EXPECT_NE(svg.find("aria-label=\"a&lt;b &amp; &quot;c&quot;&gt;\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<title>a&lt;b &amp; &quot;c&quot;&gt;</title>"), std::string::npos);
}

}  // namespace
