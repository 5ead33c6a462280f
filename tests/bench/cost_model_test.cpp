// The cost model: the fewest bytes for small changes worked out by hand,
// and the renderer never below it.
#include "cost_model.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "terminal/output/render.hpp"

namespace {

using cellkit::console::Frame;
using cellkit::console::Size;
using namespace cellkit::console::terminal;
using cellkit::bench::fewest_bytes;

using cellkit::console::make_cell;

Frame blank_frame(int attr = 0x07) {
    Frame f;
    std::fill(f.cells.begin(), f.cells.end(), make_cell(' ', attr));
    f.cursor_row = 25;  // parked: the cursor costs nothing
    return f;
}

// The terminal showing `f`, its pen reset to the terminal's foreground on
// black, the cursor where the frame has it (or unknown when hidden).
Shown shown_after(const Frame& f) {
    Shown s;
    s.known = true;
    s.frame = f;
    s.pen.attrs = {seq::Colour::terminal, seq::pc_colour(0), seq::Blink::off};
    if (f.cursor_visible()) s.pen.place = {f.cursor_row, f.cursor_col, false};
    return s;
}

TEST(Bound, SmallChangesCostWhatTheyMust) {
    struct Case {
        const char* what;
        void (*change)(Frame&);
        std::size_t bytes;
    };
    const Case cases[] = {
        {"nothing", [](Frame&) {}, 0},
        // A blank's foreground does not show.
        {"a blank's foreground", [](Frame& f) { f.cells[100] = make_cell(' ', 0x0F); }, 0},
        {"code 0 for a blank", [](Frame& f) { f.cells[100] = make_cell(0, 0x07); }, 0},
        // CUP to row 2 column 21 (7), fg 37 (5), the letter.
        {"one letter", [](Frame& f) { f.cells[100] = make_cell('a', 0x07); }, 7 + 5 + 1},
        // The same, three letters in a row.
        {"a word",
         [](Frame& f) {
             for (int i = 0; i < 3; ++i)
                 f.cells[static_cast<std::size_t>(100 + i)] = make_cell('a', 0x07);
         },
         7 + 5 + 3},
        // A box-drawing glyph is three bytes of UTF-8.
        {"a line glyph", [](Frame& f) { f.cells[100] = make_cell(0xC4, 0x07); }, 7 + 5 + 3},
        // Forty blue blanks: CUP (7), background 44 (5), ECH 40 (5).
        {"a run of blanks",
         [](Frame& f) {
             for (int i = 0; i < 40; ++i)
                 f.cells[static_cast<std::size_t>(100 + i)] = make_cell(' ', 0x10);
         },
         7 + 5 + 5},
        // To the end of the row: EL (3) instead.
        {"blanks to the end of the row",
         [](Frame& f) {
             for (int i = 20; i < 80; ++i)
                 f.cells[static_cast<std::size_t>(80 + i)] = make_cell(' ', 0x10);
         },
         7 + 5 + 3},
    };
    const Frame base = blank_frame();
    const Shown s = shown_after(base);
    for (const auto& c : cases) {
        Frame f = base;
        c.change(f);
        EXPECT_EQ(fewest_bytes(s, f, {25, 80}, {}), c.bytes) << c.what;
    }
}

TEST(Bound, CursorCostsOnlyWhenItChanges) {
    Frame f = blank_frame();
    f.cursor_row = 3;
    f.cursor_col = 4;
    const Shown s = shown_after(f);
    EXPECT_EQ(fewest_bytes(s, f, {25, 80}, {}), 0u);
    Frame moved = f;
    moved.cursor_col = 5;
    EXPECT_EQ(fewest_bytes(s, moved, {25, 80}, {}), 3u);  // CSI C
    Frame hidden = f;
    hidden.cursor_row = 25;
    EXPECT_EQ(fewest_bytes(s, hidden, {25, 80}, {}), 6u);  // CSI ? 25 l
    Frame block = f;
    block.cursor_shape = 0x0106;
    EXPECT_EQ(fewest_bytes(s, block, {25, 80}, {}), 5u);  // CSI 1 SP q
}

TEST(Bound, FirstFrameIsTheScreenClearedInItsBackground) {
    Frame f = blank_frame(0x17);
    // SGR 0;44 (7), ED (4), the cursor hidden (6), its shape (5).
    EXPECT_EQ(fewest_bytes(Shown{}, f, {25, 80}, {}), 7u + 4 + 6 + 5);
    // Larger than the screen: cleared in the terminal's own colours, and
    // the screen's blanks then cost their background.
    EXPECT_GT(fewest_bytes(Shown{}, f, {30, 100}, {}), 7u + 4 + 6 + 5 + 25);
}

TEST(Bound, AScrolledBandCostsLessThanItsRows) {
    Frame a = blank_frame();
    for (int r = 2; r < 22; ++r)
        for (int c = 10; c < 40; ++c)
            a.cells[static_cast<std::size_t>(r * 80 + c)] = make_cell('a' + (r + c) % 26, 0x1F);
    Frame b = a;
    for (int r = 2; r < 21; ++r)
        for (int c = 0; c < 80; ++c)
            b.cells[static_cast<std::size_t>(r * 80 + c)] =
                a.cells[static_cast<std::size_t>((r + 1) * 80 + c)];
    for (int c = 10; c < 40; ++c)
        b.cells[static_cast<std::size_t>(21 * 80 + c)] = make_cell('z', 0x1F);
    const Shown s = shown_after(a);
    // Line delete and insert with their moves, and one new row of 30 letters.
    EXPECT_LT(fewest_bytes(s, b, {25, 80}, {}), 70u);
}

// Frames as programs change them: text, boxes and blanks in a few colours.
Frame edited(Frame f, std::mt19937& rng) {
    static constexpr int attrs[] = {0x07, 0x0F, 0x70, 0x1E, 0x4F, 0x17};
    const int kind = static_cast<int>(rng() % 3);
    const int attr = attrs[rng() % 6];
    const int l = static_cast<int>(rng() % 80), t = static_cast<int>(rng() % 25);
    const int w = static_cast<int>(rng() % 50) + 1, h = static_cast<int>(rng() % 10) + 1;
    for (int r = t; r < std::min(25, t + h); ++r)
        for (int c = l; c < std::min(80, l + w); ++c) {
            const int ch = kind == 0 ? ' ' : kind == 1 ? 'a' + static_cast<int>(rng() % 26) : 0xC4;
            if (kind != 1 || rng() % 4)
                f.cells[static_cast<std::size_t>(r * 80 + c)] = make_cell(ch, attr);
        }
    f.cursor_col = static_cast<int>(rng() % 80);
    f.cursor_row = static_cast<int>(rng() % 26);
    return f;
}

TEST(Bound, TheRendererIsNeverBelowIt) {
    std::mt19937 rng(11);
    RenderOptions terminal_colours, screen_without_bce, rgb;
    terminal_colours.normal_in_terminal_colours = true;
    screen_without_bce.erase_in_background = false;
    rgb.colours = Colours::rgb;
    for (const RenderOptions& opt : {RenderOptions{}, terminal_colours, screen_without_bce, rgb}) {
        Shown shown;
        Frame f = blank_frame();
        for (int step = 0; step < 25; ++step) {
            const std::size_t bound = fewest_bytes(shown, f, {25, 80}, opt);
            std::string out;
            render(shown, f, {25, 80}, opt, out);
            EXPECT_GE(out.size(), bound) << "step " << step;
            f = edited(f, rng);
        }
    }
}

}  // namespace
