// The renderer against a real terminal emulator: whatever it sends, libvterm
// must end up showing exactly the frame asked for.
#include "terminal/output/render.hpp"

#include <gtest/gtest.h>

#include <cellkit/codepage.hpp>
#include <random>
#include <string>

#include "support/vterm_screen.hpp"
#include "terminal/output/palette.hpp"

namespace {

using cellkit::console::Frame;
using cellkit::console::Size;
using namespace cellkit::console::terminal;
using cellkit::e2e::VtermScreen;

using cellkit::console::make_cell;

// Compares what the emulator shows with the frame, cell by cell, and the cursor.
::testing::AssertionResult shows(const VtermScreen& vt, const Frame& f, const RenderOptions& opt) {
    const int rows = std::min(vt.rows(), f.size.rows);
    const int cols = std::min(vt.cols(), f.size.cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const uint16_t cell = f.at(c, r);
            const auto got = vt.cell(c, r);
            const uint8_t a = static_cast<uint8_t>(cell >> 8);
            int fg = a & 15, bg = (a >> 4) & 7;
            if (opt.normal_in_terminal_colours && fg == 7 && bg == 0) fg = bg = -1;
            const char32_t want = cellkit::codepage::to_unicode(f.codepage)[cell & 0xFF];
            // A blank's foreground does not show: the renderer may leave any.
            const bool blank = (cell & 0xFF) == 0 || (cell & 0xFF) == ' ';
            if (got.ch != want || (!blank && got.fg.pc() != fg) || got.bg.pc() != bg ||
                got.blink != ((a & 0x80) != 0) || got.bold)
                return ::testing::AssertionFailure()
                       << "cell (" << c << "," << r << ") want U+" << std::hex
                       << static_cast<uint32_t>(want) << " attr " << int{a} << ", got U+"
                       << static_cast<uint32_t>(got.ch) << std::dec << " fg " << got.fg.pc()
                       << " bg " << got.bg.pc() << " blink " << got.blink;
        }
    const auto cur = vt.cursor();
    const bool visible = f.cursor_visible() && f.cursor_row < rows && f.cursor_col < cols;
    if (cur.visible != visible)
        return ::testing::AssertionFailure() << "cursor visible " << cur.visible;
    if (visible && (cur.row != f.cursor_row || cur.col != f.cursor_col))
        return ::testing::AssertionFailure()
               << "cursor at (" << cur.col << "," << cur.row << ") want (" << f.cursor_col << ","
               << f.cursor_row << ")";
    return ::testing::AssertionSuccess();
}

Frame random_frame(std::mt19937& rng, Size size = {}) {
    Frame f(size);
    for (auto& c : f.cells) c = static_cast<uint16_t>(rng() & 0xFFFF);
    f.cursor_col = static_cast<int>(rng() % static_cast<unsigned>(size.cols + 2));
    f.cursor_row = static_cast<int>(rng() % static_cast<unsigned>(size.rows + 2));
    f.cursor_shape = (rng() % 4 == 0) ? 0x2607 : (rng() % 2 ? 0x0607 : 0x0106);
    const auto& pages = cellkit::codepage::supported;
    f.codepage = static_cast<uint16_t>(pages[rng() % pages.size()]);
    return f;
}

// A frame derived from f the way programs change screens: a few cells, a
// run, a rectangle in one attribute, a rectangle of blanks (erased), a band
// of rows moved up or down (scrolled), or nothing but the cursor.
Frame changed(Frame f, std::mt19937& rng) {
    const int kind = static_cast<int>(rng() % 6);
    const int attr = static_cast<int>(rng() % 256);
    const int cols = f.size.cols, rows = f.size.rows, area = cols * rows;
    const auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    if (kind == 0) {
        for (int i = 0; i < 5; ++i) f.cells[rng() % f.cells.size()] = static_cast<uint16_t>(rng());
    } else if (kind == 1) {
        const int start = below(area), len = static_cast<int>(rng() % 120);
        for (int i = start; i < std::min(area, start + len); ++i)
            f.cells[static_cast<std::size_t>(i)] =
                make_cell(static_cast<int>('A' + rng() % 26), attr);
    } else if (kind == 2) {
        const int l = below(cols), t = below(rows);
        const int w = static_cast<int>(rng() % 40), h = static_cast<int>(rng() % 10);
        for (int r = t; r < std::min(rows, t + h); ++r)
            for (int c = l; c < std::min(cols, l + w); ++c)
                if (rng() % 3) f.at(c, r) = make_cell(0xC4, attr);
    } else if (kind == 3) {
        const int l = below(cols), t = below(rows);
        const int w = below(cols + 1), h = static_cast<int>(rng() % 8);
        const int ch = rng() % 4 ? ' ' : 0;
        for (int r = t; r < std::min(rows, t + h); ++r)
            for (int c = l; c < std::min(cols, l + w); ++c) f.at(c, r) = make_cell(ch, attr);
    } else if (kind == 4) {
        const int top = below(rows), bottom = top + below(rows - top);
        const int by = static_cast<int>(rng() % 7) - 3;
        const Frame old = f;
        for (int r = top; r <= bottom; ++r) {
            const int from = r + by;
            for (int c = 0; c < cols; ++c)
                f.at(c, r) =
                    from >= top && from <= bottom ? old.at(c, from) : make_cell('a' + c % 26, attr);
        }
    }
    f.cursor_col = below(cols);
    f.cursor_row = below(rows + 1);
    if (rng() % 5 == 0) f.cursor_shape ^= 0x2000;
    return f;
}

struct Config {
    const char* name;
    RenderOptions options;
};
const Config configs[] = {
    {"ansi16", {Colours::ansi16, false, true}},
    {"ansi16_default_normal", {Colours::ansi16, true, true}},
    {"rgb", {Colours::rgb, false, true}},
    {"rgb_default_normal_no_shape", {Colours::rgb, true, false}},
    {"ansi16_default_normal_no_erase", {Colours::ansi16, true, true, false}},
};

class RenderRandom : public ::testing::TestWithParam<Config> {};

TEST_P(RenderRandom, RandomPairsOfFramesEndExactlyOnTheSecond) {
    const auto opt = GetParam().options;
    std::mt19937 rng(20261222);
    for (int pair = 0; pair < 150; ++pair) {
        VtermScreen vt(25, 80);
        Shown shown;
        std::string out;
        const Frame a = random_frame(rng);
        const Frame b = rng() % 2 ? random_frame(rng) : changed(a, rng);
        render(shown, a, {25, 80}, opt, out);
        vt.feed(out);
        ASSERT_TRUE(shows(vt, a, opt)) << "pair " << pair << ", first frame";
        out.clear();
        render(shown, b, {25, 80}, opt, out);
        vt.feed(out);
        ASSERT_TRUE(shows(vt, b, opt)) << "pair " << pair << ", second frame";
    }
}

TEST_P(RenderRandom, ChangesStayExactOnTerminalsOfOtherSizes) {
    const auto opt = GetParam().options;
    std::mt19937 rng(31);
    const Size sizes[] = {{30, 100}, {24, 80}, {25, 79}, {40, 81}};
    for (const Size sz : sizes) {
        VtermScreen vt(sz.rows, sz.cols);
        Shown shown;
        Frame f = random_frame(rng);
        for (int step = 0; step < 100; ++step) {
            std::string out;
            render(shown, f, sz, opt, out);
            vt.feed(out);
            ASSERT_TRUE(shows(vt, f, opt)) << sz.rows << "x" << sz.cols << " step " << step;
            // Beyond the screen the terminal's own blanks stay.
            for (int r = 0; r < sz.rows; ++r)
                for (int c = 80; c < sz.cols; ++c)
                    ASSERT_EQ(vt.cell(c, r).bg.pc(), -1) << c << "," << r << " step " << step;
            for (int r = 25; r < sz.rows; ++r) ASSERT_EQ(vt.cell(0, r).bg.pc(), -1) << r;
            f = changed(f, rng);
        }
    }
}

// Screens of other sizes than 80x25 (the old text modes' 80x43 and 132x43,
// a wide 240x67, a small 20x10), on terminals of the screen's size, smaller
// and larger; and a screen that changes its size between two frames.
TEST_P(RenderRandom, ScreensOfOtherSizesStayExact) {
    const auto opt = GetParam().options;
    std::mt19937 rng(43);
    const Size screens[] = {{43, 80}, {43, 132}, {67, 240}, {10, 20}};
    for (const Size screen : screens)
        for (const Size term : {screen, Size{screen.rows - 3, screen.cols - 5},
                                Size{screen.rows + 2, screen.cols + 7}}) {
            VtermScreen vt(term.rows, term.cols);
            Shown shown;
            Frame f = random_frame(rng, screen);
            for (int step = 0; step < 30; ++step) {
                std::string out;
                render(shown, f, term, opt, out);
                vt.feed(out);
                ASSERT_TRUE(shows(vt, f, opt)) << screen.cols << "x" << screen.rows << " on "
                                               << term.cols << "x" << term.rows << " step " << step;
                for (int r = 0; r < term.rows; ++r)
                    for (int c = screen.cols; c < term.cols; ++c)
                        ASSERT_EQ(vt.cell(c, r).bg.pc(), -1) << c << "," << r;
                f = changed(f, rng);
            }
            // The program chose another size: the next frame is drawn whole.
            const Frame other = random_frame(rng, Size{screen.rows / 2 + 1, screen.cols - 1});
            std::string out;
            render(shown, other, term, opt, out);
            vt.feed(out);
            ASSERT_TRUE(shows(vt, other, opt)) << "after the size changed";
        }
}

TEST_P(RenderRandom, LongRunsOfSmallChangesStayExact) {
    const auto opt = GetParam().options;
    std::mt19937 rng(7);
    VtermScreen vt(25, 80);
    Shown shown;
    Frame f = random_frame(rng);
    for (int step = 0; step < 400; ++step) {
        std::string out;
        render(shown, f, {25, 80}, opt, out);
        vt.feed(out);
        ASSERT_TRUE(shows(vt, f, opt)) << "step " << step;
        f = changed(f, rng);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, RenderRandom, ::testing::ValuesIn(configs),
                         [](const auto& p) { return std::string(p.param.name); });

Frame blank_frame(int attr = 0x07) {
    Frame f;
    std::fill(f.cells.begin(), f.cells.end(), make_cell(' ', attr));
    return f;
}

// An emulated terminal of one size and the renderer's knowledge of it.
struct Drawn {
    Drawn(int rows, int cols) : vt(rows, cols), size{rows, cols} {}
    // Renders f and feeds the emulator the bytes, which stay in `out`.
    void draw(const Frame& f, const RenderOptions& opt = {}) {
        out.clear();
        render(shown, f, size, opt, out);
        vt.feed(out);
    }
    VtermScreen vt;
    Size size;
    Shown shown;
    std::string out;
};

TEST(Render, NothingChangedSendsNothing) {
    Shown shown;
    std::string out;
    const Frame f = blank_frame();
    render(shown, f, {25, 80}, {}, out);
    EXPECT_FALSE(out.empty());
    out.clear();
    render(shown, f, {25, 80}, {}, out);
    EXPECT_EQ(out, "");
}

TEST(Render, AChangeSendsOnlyThatCell) {
    Shown shown;
    std::string out;
    Frame f = blank_frame();
    f.cursor_row = 25;  // parked: the cursor adds nothing
    render(shown, f, {25, 80}, {}, out);
    f.cells[3 * 80 + 10] = make_cell('X', 0x1E);
    out.clear();
    render(shown, f, {25, 80}, {}, out);
    // Cursor to row 4 column 11, yellow on blue, the character.
    EXPECT_EQ(out, "\x1b[4;11H\x1b[93;44mX");
}

TEST(Render, ShortGapsAreBridgedLongOnesJumped) {
    Shown shown;
    std::string out;
    Frame f = blank_frame();
    f.cursor_row = 25;
    render(shown, f, {25, 80}, {}, out);
    f.cells[0] = make_cell('a', 7);
    f.cells[2] = make_cell('b', 7);   // one unchanged blank between: rewritten
    f.cells[40] = make_cell('c', 7);  // 37 between: jumped
    out.clear();
    render(shown, f, {25, 80}, {}, out);
    // Pen reset by the first frame; the jump is the shorter CHA.
    EXPECT_EQ(out, "\x1b[H\x1b[37ma b\x1b[41Gc");
}

TEST(Render, ColoursInEachMode) {
    struct Case {
        RenderOptions options;
        int attr;
        std::string sgr;
    };
    const Case cases[] = {
        {{Colours::ansi16, false, false}, 0x07, "\x1b[0;40m"},
        {{Colours::ansi16, true, false}, 0x07, "\x1b[0m"},  // the terminal's defaults
        {{Colours::ansi16, true, false}, 0x70, "\x1b[0;47m"},
        {{Colours::ansi16, false, false}, 0x1C, "\x1b[0;44m"},
        {{Colours::rgb, false, false}, 0x06, "\x1b[0;48;2;0;0;0m"},
        {{Colours::rgb, false, false}, 0x60, "\x1b[0;48;2;170;85;0m"},
    };
    for (const auto& c : cases) {
        // A screen of blanks is the screen cleared in their background.
        Shown shown;
        std::string out;
        Frame f = blank_frame(c.attr);
        f.cursor_row = 25;
        render(shown, f, {25, 80}, c.options, out);
        EXPECT_EQ(out, c.sgr + "\x1b[2J\x1b[?25l") << "attribute " << c.attr;
    }
    // A glyph gets its foreground too; blink is SGR 5.
    Shown shown;
    std::string out;
    Frame f = blank_frame(0x07);
    f.cursor_row = 25;
    f.cells[0] = make_cell('#', 0x9C);
    render(shown, f, {25, 80}, {Colours::ansi16, false, false}, out);
    EXPECT_EQ(out, "\x1b[0;40m\x1b[2J\x1b[?25l\x1b[H\x1b[91;44;5m#");
}

TEST(Render, BrightColoursAreNotBoldAndBrownIsExactIn24Bit) {
    for (const auto colours : {Colours::ansi16, Colours::rgb}) {
        const RenderOptions opt{colours, false, true};
        VtermScreen vt(25, 80);
        Shown shown;
        std::string out;
        Frame f = blank_frame();
        for (int i = 0; i < 16; ++i) f.cells[static_cast<std::size_t>(i)] = make_cell('#', i);
        f.cells[16] = make_cell('#', 0x60);
        render(shown, f, {25, 80}, opt, out);
        vt.feed(out);
        ASSERT_TRUE(shows(vt, f, opt));
        for (int i = 8; i < 16; ++i) EXPECT_FALSE(vt.cell(i, 0).bold);
        if (colours == Colours::rgb) {
            const auto brown = vt.cell(6, 0).fg;
            EXPECT_EQ(brown.kind, cellkit::e2e::Colour::Kind::rgb);
            EXPECT_EQ((std::array<int, 3>{brown.r, brown.g, brown.b}),
                      (std::array<int, 3>{0xAA, 0x55, 0x00}));
        } else {
            EXPECT_EQ(vt.cell(14, 0).fg.index, 11);  // yellow is ANSI bright yellow
        }
    }
}

TEST(Render, EveryCodeIsAGlyphAndNoCellByteBecomesAControl) {
    for (const int page : cellkit::codepage::supported) {
        SCOPED_TRACE(page);
        Shown shown;
        std::string out;
        Frame f = blank_frame();
        f.codepage = static_cast<uint16_t>(page);
        for (int i = 0; i < 256; ++i) f.cells[static_cast<std::size_t>(i * 7)] = make_cell(i, 0x07);
        render(shown, f, {25, 80}, {}, out);
        // Outside escape sequences only printable characters: no C0 but ESC,
        // no DEL, no C1 (U+0080..U+009F).
        std::size_t i = 0;
        while (i < out.size()) {
            const auto b = static_cast<unsigned char>(out[i]);
            if (b == 0x1B) {
                ASSERT_EQ(out[i + 1], '[');
                i += 2;
                while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
                ++i;
                continue;
            }
            // CR, LF and BS are cursor moves; no other control goes out.
            if (b == '\r' || b == '\n' || b == '\b') {
                ++i;
                continue;
            }
            ASSERT_GE(b, 0x20) << "control byte at " << i;
            ASSERT_NE(b, 0x7F);
            if (b == 0xC2) {
                ASSERT_GE(static_cast<unsigned char>(out[i + 1]), 0xA0) << "C1 at " << i;
            }
            ++i;
        }
        VtermScreen vt(25, 80);
        vt.feed(out);
        EXPECT_TRUE(shows(vt, f, {}));
        EXPECT_EQ(vt.cell(0, 0).ch, U' ');                           // code 0 is a blank
        EXPECT_EQ(vt.cell(7, 0).ch, U'\u263A');                      // code 1
        EXPECT_EQ(vt.cell(7 * 27 % 80, 7 * 27 / 80).ch, U'\u2190');  // code 27 (ESC) as its arrow
    }
}

// The same byte is another letter in each code page, and a frame in another
// code page than the terminal shows is drawn whole.
TEST(Render, EachCodePageShowsItsOwnGlyphs) {
    struct Case {
        int page;
        uint8_t code;
        char32_t shows;
    };
    const Case cases[] = {
        {437, 0x9D, U'\u00A5'}, {850, 0x9D, U'\u00D8'}, {852, 0x9D, U'\u0141'},
        {866, 0x9D, U'\u042D'}, {852, 0xC4, U'\u2500'}, {866, 0xE0, U'\u0440'},
        {850, 0x15, U'\u00A7'}, {866, 0x7F, U'\u2302'},
    };
    Shown shown;
    std::string out;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << int{c.code});
        Frame f = blank_frame();
        f.codepage = static_cast<uint16_t>(c.page);
        f.cells[0] = make_cell(c.code, 0x07);
        f.cells[81] = make_cell('x', 0x07);
        VtermScreen vt(25, 80);
        out.clear();
        shown.invalidate();
        render(shown, f, {25, 80}, {}, out);
        vt.feed(out);
        EXPECT_EQ(vt.cell(0, 0).ch, c.shows);
        // The same cells in the next case's code page: everything again.
        for (const Case& next : cases) {
            if (next.page == c.page) continue;
            Frame g = f;
            g.codepage = static_cast<uint16_t>(next.page);
            std::string again;
            Shown drawn = shown;
            render(drawn, g, {25, 80}, {}, again);
            EXPECT_NE(again.find("\x1b[2J"), std::string::npos);
            vt.feed(again);
            EXPECT_TRUE(shows(vt, g, {}));
            break;
        }
    }
}

TEST(Render, SmallerTerminalShowsWhatFitsThenTheWholeScreenAfterGrowing) {
    Frame f = blank_frame();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            f.cells[static_cast<std::size_t>(r * 80 + c)] = make_cell('a' + r % 26, 0x17);
    f.cursor_row = 24;  // on the row that does not fit
    f.cursor_col = 5;
    VtermScreen vt(24, 80);
    Shown shown;
    std::string out;
    render(shown, f, {24, 80}, {}, out);
    vt.feed(out);
    EXPECT_TRUE(shows(vt, f, {}));
    EXPECT_EQ(vt.row_text(0), std::string(80, 'a'));  // nothing scrolled
    EXPECT_EQ(vt.row_text(23), std::string(80, 'x'));
    EXPECT_FALSE(vt.cursor().visible);

    // A change on the hidden row and a change that shows.
    f.cells[24 * 80] = make_cell('Z', 0x17);
    f.cells[0] = make_cell('Q', 0x4F);
    out.clear();
    render(shown, f, {24, 80}, {}, out);
    vt.feed(out);
    EXPECT_TRUE(shows(vt, f, {}));
    EXPECT_EQ(vt.row_text(0).substr(0, 2), "Qa");

    vt.resize(25, 80);
    out.clear();
    render(shown, f, {25, 80}, {}, out);
    vt.feed(out);
    EXPECT_TRUE(shows(vt, f, {}));
    EXPECT_EQ(vt.row_text(24).substr(0, 2), "Zy");
    EXPECT_TRUE(vt.cursor().visible);
}

TEST(Render, NarrowTerminalClipsColumns) {
    Frame f = blank_frame();
    for (int c = 0; c < 80; ++c) f.cells[static_cast<std::size_t>(c)] = make_cell('0' + c % 10, 7);
    f.cursor_col = 79;
    VtermScreen vt(25, 60);
    Shown shown;
    std::string out;
    render(shown, f, {25, 60}, {}, out);
    vt.feed(out);
    EXPECT_TRUE(shows(vt, f, {}));
    EXPECT_EQ(vt.cell(0, 1).ch, U' ');  // nothing wrapped onto the second row
    EXPECT_FALSE(vt.cursor().visible);
}

TEST(Render, LargerTerminalHasTheScreenAtTheTopLeft) {
    Frame f = blank_frame(0x1F);
    f.cells[24 * 80 + 79] = make_cell('E', 0x1F);  // the bottom-right cell: no scroll after it
    f.cursor_row = 0;
    f.cursor_col = 0;
    VtermScreen vt(30, 100);
    vt.feed("junk everywhere\x1b[28;90Hmore junk");
    Shown shown;
    std::string out;
    render(shown, f, {30, 100}, {}, out);
    vt.feed(out);
    EXPECT_TRUE(shows(vt, f, {}));
    EXPECT_EQ(vt.cell(79, 24).ch, U'E');
    EXPECT_EQ(vt.cell(80, 0).ch, U' ');
    EXPECT_EQ(vt.cell(80, 0).bg.pc(), -1);  // beyond the screen: the terminal's own blank
    EXPECT_EQ(vt.cell(92, 27).ch, U' ');    // old output cleared
}

TEST(Render, CursorShapeFollowsTheScanLines) {
    struct Case {
        uint16_t shape;
        int style;
        int vterm_shape;  // 1 block, 2 underline
    };
    const Case cases[] = {
        {0x0607, 3, 2}, {0x0106, 1, 1}, {0x0007, 1, 1}, {0x0707, 3, 2},
        {0x0D0E, 3, 2}, {0x0507, 3, 2}, {0x0407, 1, 1}, {0x0701, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cursor_style(c.shape), c.style) << std::hex << c.shape;
        Frame f = blank_frame();
        f.cursor_shape = c.shape;
        VtermScreen vt(25, 80);
        Shown shown;
        std::string out;
        render(shown, f, {25, 80}, {}, out);
        vt.feed(out);
        EXPECT_EQ(vt.cursor().shape, c.vterm_shape) << std::hex << c.shape;
        EXPECT_TRUE(vt.cursor().blink);
    }
}

TEST(Render, ShapeSentOnlyWhenItChangesAndNeverWhenSwitchedOff) {
    Shown shown;
    std::string out;
    Frame f = blank_frame();
    render(shown, f, {25, 80}, {}, out);
    EXPECT_NE(out.find("\x1b[3 q"), std::string::npos);
    f.cursor_shape = 0x0106;
    out.clear();
    render(shown, f, {25, 80}, {}, out);
    EXPECT_EQ(out, "\x1b[1 q");
    f.cursor_shape = 0x0206;  // another block: nothing to send
    out.clear();
    render(shown, f, {25, 80}, {}, out);
    EXPECT_EQ(out, "");

    RenderOptions linux_console;
    linux_console.cursor_shape = false;
    Shown other;
    out.clear();
    render(other, f, {25, 80}, linux_console, out);
    EXPECT_EQ(out.find(" q"), std::string::npos);
}

TEST(Render, HiddenOrParkedCursorIsHiddenAndComesBackAtItsCell) {
    Shown shown;
    std::string out;
    VtermScreen vt(25, 80);
    Frame f = blank_frame();
    f.cursor_col = 10;
    f.cursor_row = 25;
    render(shown, f, {25, 80}, {}, out);
    vt.feed(out);
    EXPECT_FALSE(vt.cursor().visible);
    f.cursor_row = 3;
    out.clear();
    render(shown, f, {25, 80}, {}, out);
    vt.feed(out);
    EXPECT_TRUE(vt.cursor().visible);
    EXPECT_EQ(vt.cursor().row, 3);
    EXPECT_EQ(vt.cursor().col, 10);
    f.cursor_shape = 0x2607;  // bit 5 of the first scan line hides it
    out.clear();
    render(shown, f, {25, 80}, {}, out);
    vt.feed(out);
    EXPECT_FALSE(vt.cursor().visible);
}

TEST(Render, InvalidatedShownRepaintsEverything) {
    Shown shown;
    std::string out;
    Frame f = blank_frame();
    render(shown, f, {25, 80}, {}, out);
    shown.invalidate();
    VtermScreen vt(25, 80);
    vt.feed("garbage from another program");
    out.clear();
    render(shown, f, {25, 80}, {}, out);
    vt.feed(out);
    EXPECT_TRUE(shows(vt, f, {}));
}

// A text window: a frame over rows 2..23, lines of text inside.
Frame list_frame(int first_line, int bar_row) {
    Frame f = blank_frame();
    for (int r = 1; r <= 22; ++r)
        for (int c = 4; c <= 74; ++c) {
            int ch = ' ';
            if (r == 1 || r == 22) ch = 0xC4;
            if (c == 4 || c == 74) ch = 0xB3;
            f.cells[static_cast<std::size_t>(r * 80 + c)] = make_cell(ch, 0x17);
        }
    for (int r = 2; r <= 21; ++r) {
        const std::string text = "Line " + std::to_string(first_line + r - 2) + " of the list";
        for (std::size_t i = 0; i < text.size(); ++i)
            f.cells[static_cast<std::size_t>(r * 80 + 5) + i] =
                make_cell(text[i], r == bar_row ? 0x70 : 0x17);
        if (r == bar_row)
            for (int c = 5 + static_cast<int>(text.size()); c < 74; ++c)
                f.cells[static_cast<std::size_t>(r * 80 + c)] = make_cell(' ', 0x70);
    }
    f.cursor_row = 25;
    return f;
}

TEST(Render, AScrolledListMovesByLineDeleteAndInsert) {
    struct Case {
        const char* what;
        Frame before, after;
        const char* op;  // the sequence that must move the rows
        int rows;
    };
    const Case cases[] = {
        {"Down at the bottom", list_frame(1, 21), list_frame(2, 21), "\x1b[M", 25},
        {"Up at the top", list_frame(5, 2), list_frame(4, 2), "\x1b[L", 25},
        {"Down on a taller terminal", list_frame(1, 21), list_frame(2, 21), "\x1b[M", 30},
    };
    for (const auto& c : cases) {
        Drawn t(c.rows, 80);
        t.draw(c.before);
        t.draw(c.after);
        EXPECT_TRUE(shows(t.vt, c.after, {})) << c.what;
        EXPECT_NE(t.out.find(c.op), std::string::npos) << c.what;
        EXPECT_LT(t.out.size(), 120u) << c.what;  // not twenty rows redrawn
        for (int r = 25; r < c.rows; ++r) EXPECT_EQ(t.vt.cell(0, r).bg.pc(), -1) << c.what;
    }
}

TEST(Render, BlanksAreErasedInTheirBackground) {
    Frame f = blank_frame();
    for (int c = 0; c < 80; ++c)
        f.cells[static_cast<std::size_t>(5 * 80 + c)] = make_cell('x', 0x1F);
    Frame g = f;
    for (int c = 10; c < 60; ++c)
        g.cells[static_cast<std::size_t>(5 * 80 + c)] = make_cell(' ', 0x40);
    for (int c = 70; c < 80; ++c)
        g.cells[static_cast<std::size_t>(5 * 80 + c)] = make_cell(0, 0x20);
    Drawn t(25, 100);
    t.draw(f);
    t.draw(g);
    EXPECT_TRUE(shows(t.vt, g, {}));
    EXPECT_NE(t.out.find("\x1b[50X"), std::string::npos);
    // To the end of the screen's row, but not of the wider terminal's: ECH, not EL.
    EXPECT_EQ(t.out.find("\x1b[K"), std::string::npos);
    EXPECT_EQ(t.vt.cell(85, 5).bg.pc(), -1);
    EXPECT_LT(t.out.size(), 40u);

    // Where erase does not keep the background (GNU screen), blanks are written.
    RenderOptions no_erase;
    no_erase.erase_in_background = false;
    Drawn other(25, 100);
    other.draw(f, no_erase);
    other.draw(g, no_erase);
    EXPECT_EQ(other.out.find("X"), std::string::npos);
    EXPECT_NE(other.out.find(std::string(50, ' ')), std::string::npos);
}

TEST(Render, SynchronizedOutputOnlyAroundLargeFramesOfATerminalThatKnowsIt) {
    RenderOptions sync;
    sync.synchronized = true;
    Shown shown;
    std::string out;
    Frame f = blank_frame();
    for (std::size_t i = 0; i < f.cells.size(); ++i)
        f.cells[i] = make_cell('a' + static_cast<int>(i % 26), 0x07);
    render(shown, f, {25, 80}, sync, out);
    EXPECT_EQ(out.rfind("\x1b[?2026h", 0), 0u);
    EXPECT_EQ(out.substr(out.size() - 8), "\x1b[?2026l");
    f.cells[0] = make_cell('Z', 0x07);
    out.clear();
    render(shown, f, {25, 80}, sync, out);
    EXPECT_EQ(out.find("2026"), std::string::npos);  // a small change: no marks
    // Learning that the terminal knows the marks repaints nothing.
    out.clear();
    render(shown, f, {25, 80}, {}, out);
    EXPECT_EQ(out, "");
}

TEST(Render, OnlyAGlyphTakesTheAutowrapAnEraseMovesFirst) {
    // On a terminal 58 columns wide the glyph in its last column leaves the
    // cursor waiting to wrap; the row below starts with blanks to erase.
    Frame f = blank_frame();
    f.cursor_row = 25;
    Frame g = f;
    g.cells[7 * 80 + 57] = make_cell(0x10, 0x00);
    for (int c = 0; c < 58; ++c)
        g.cells[static_cast<std::size_t>(8 * 80 + c)] = make_cell(' ', 0x40);
    Drawn t(28, 58);
    t.draw(f);
    t.draw(g);
    EXPECT_TRUE(shows(t.vt, g, {}));
    EXPECT_EQ(t.vt.cell(57, 7).ch, U'\u25BA');
}

TEST(Render, OneColumnTerminalRewritesItsOnlyColumn) {
    // The wrap waits after every glyph; libvterm keeps it across a CR that
    // leaves the cursor where it is.
    Frame f = blank_frame();
    f.cursor_row = 25;
    f.cells[0] = make_cell(0xFF, 0x7F);
    Drawn t(6, 1);
    t.draw(f);
    f.cells[0] = make_cell(' ', 0x07);
    t.draw(f);
    EXPECT_TRUE(shows(t.vt, f, {}));
}

}  // namespace
