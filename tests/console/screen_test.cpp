// The console model: start state, output at the cursor, colours, rectangles, keys.
#include <cellkit/console.h>

#include <climits>

#include "support/console_screen.hpp"

using cellkit::test::attr;
using cellkit::test::ch;
using cellkit::test::text;

namespace {

class Console : public cellkit::test::ConsoleTest {};

const cellkit::console::Frame& frame() { return cellkit::console::current_frame(); }

TEST_F(Console, StartsBlankLightGreyWithTheWholeScreenAsViewport) {
    EXPECT_EQ(_video.attribute, 0x07);
    EXPECT_EQ(_video.snow, 0);
    EXPECT_EQ(*_VPTR(1, 1), 0x0720);
    EXPECT_EQ(*_VPTR(80, 25), 0x0720);
    gotoxy(80, 25);
    EXPECT_EQ(frame().cursor_col, 79);
    EXPECT_EQ(frame().cursor_row, 24);
}

TEST_F(Console, WindowSetsTheViewportAndRefusesBadRectangles) {
    window(10, 5, 20, 8);
    EXPECT_EQ(frame().cursor_col, 9);
    EXPECT_EQ(frame().cursor_row, 4);
    for (auto [l, t, r, b] : {std::array{0, 1, 10, 10},
                              {1, 1, 81, 10},
                              {1, 0, 10, 10},
                              {1, 1, 10, 26},
                              {20, 1, 10, 5},
                              {1, 9, 10, 5}}) {
        window(l, t, r, b);
        gotoxy(11, 4);  // only inside the 11x4 viewport of (10, 5, 20, 8)
        EXPECT_EQ(frame().cursor_col, 19) << l << ',' << t << ',' << r << ',' << b;
        EXPECT_EQ(frame().cursor_row, 7);
    }
}

TEST_F(Console, GotoxyOutsideTheViewportChangesNothing) {
    window(10, 5, 20, 8);
    gotoxy(3, 2);
    for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {12, 1}, {1, 5}, {-3, -3}}) {
        gotoxy(x, y);
        EXPECT_EQ(frame().cursor_col, 11);
        EXPECT_EQ(frame().cursor_row, 5);
    }
}

// Arguments near the ends of int are off the screen like any other: adding
// the viewport's or the rectangle's offset to them must not wrap round.
TEST_F(Console, ExtremeCoordinatesAreRefusedWithoutOverflow) {
    window(10, 5, 20, 8);
    gotoxy(3, 2);
    for (auto [x, y] : {std::pair{INT_MAX, 1}, {1, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MIN, 1}}) {
        gotoxy(x, y);
        EXPECT_EQ(frame().cursor_col, 11) << x << ',' << y;
        EXPECT_EQ(frame().cursor_row, 5) << x << ',' << y;
    }
    cellkit::test::fill_pattern();
    const auto before = cellkit::test::vram();
    for (auto [l, t, r, b, dl, dt] : {std::array{1, 1, 10, 2, INT_MAX - 5, 1},
                                      {1, 1, 10, 2, 1, INT_MAX},
                                      {INT_MIN, 1, 10, 2, 1, 1},
                                      {1, INT_MIN, 10, 2, 1, 1},
                                      {1, 1, 10, 2, INT_MIN, INT_MIN}}) {
        EXPECT_EQ(movetext(l, t, r, b, dl, dt), 0) << l << ',' << t << ',' << dl << ',' << dt;
    }
    EXPECT_EQ(cellkit::test::vram(), before);
}

TEST_F(Console, PutchWrapsAtTheRightEdgeAndScrollsAtTheBottom) {
    window(10, 5, 14, 6);  // 5 columns, 2 rows
    textcolor(14);
    textbackground(1);
    cputs("abcdefghijkl");
    // "abcde" then "fghij" filled the viewport; "kl" scrolled it up a line.
    EXPECT_EQ(text(5, 10, 14), "fghij");
    EXPECT_EQ(text(6, 10, 14), "kl   ");
    EXPECT_EQ(attr(14, 6), 0x1E) << "the new row is blank in the current attribute";
    EXPECT_EQ(text(4, 9, 15), "       ") << "nothing outside the viewport";
    EXPECT_EQ(text(7, 9, 15), "       ");
    EXPECT_EQ(frame().cursor_col, 11);
    EXPECT_EQ(frame().cursor_row, 5);
}

TEST_F(Console, ControlCharacters) {
    window(10, 5, 19, 7);
    cputs("abc");
    putch(7);
    EXPECT_EQ(term->bells(), 1);
    EXPECT_EQ(frame().cursor_col, 12) << "the bell writes nothing and leaves the cursor";
    EXPECT_EQ(ch(13, 5), ' ');
    putch(8);
    putch('X');
    EXPECT_EQ(text(5, 10, 13), "abX ");
    putch(10);
    EXPECT_EQ(frame().cursor_row, 5);
    EXPECT_EQ(frame().cursor_col, 12) << "line feed keeps the column";
    putch(13);
    EXPECT_EQ(frame().cursor_col, 9);
    putch(8);
    EXPECT_EQ(frame().cursor_col, 9) << "backspace stops at the left edge";
    putch(10);
    putch(10);
    EXPECT_EQ(frame().cursor_row, 6) << "line feed on the bottom row scrolls";
    EXPECT_EQ(text(5, 10, 13), "    ");
    EXPECT_EQ(text(4, 10, 13), "    ");
    putch(0);
    EXPECT_EQ(ch(10, 7), 0) << "code 0 is written as a cell";
}

TEST_F(Console, OutputAtAParkedCursorStartsInsideTheViewport) {
    window(10, 5, 19, 7);
    union REGS r {};
    r.h.ah = 2;
    r.x.dx = 0x1900;
    int86(0x10, &r, &r);
    EXPECT_FALSE(frame().cursor_visible());
    const auto before = cellkit::test::vram();
    putch(7);
    EXPECT_EQ(cellkit::test::vram(), before) << "the bell writes nothing at a parked cursor";
    cputs("hi");
    EXPECT_EQ(text(5, 10, 11), "hi");
}

TEST_F(Console, TextcolorAndTextbackgroundSetTheirBits) {
    struct Case {
        unsigned char start;
        bool fg;
        int c;
        unsigned char expect;
    };
    for (const Case k : {Case{0x07, true, 15, 0x0F},
                         {0x07, true, 0x8C, 0x8C},
                         {0x8F, true, 2, 0x02},
                         {0x07, false, 15, 0x77},
                         {0x8F, false, 1, 0x9F},
                         {0x70, true, 0xFF, 0xFF}}) {
        _video.attribute = k.start;
        k.fg ? textcolor(k.c) : textbackground(k.c);
        EXPECT_EQ(_video.attribute, k.expect) << int(k.start) << (k.fg ? " fg " : " bg ") << k.c;
    }
}

TEST_F(Console, GettextPuttextRoundTripAndRefuseOffScreen) {
    cellkit::test::fill_pattern();
    unsigned char buf[4 * 3 * 2];
    ASSERT_EQ(gettext(78, 23, 80, 25, buf), 1);
    EXPECT_EQ(buf[0], ch(78, 23));
    EXPECT_EQ(buf[1], attr(78, 23));
    EXPECT_EQ(buf[17], attr(80, 25));
    const auto before = cellkit::test::vram();
    for (int r = 23; r <= 25; ++r)
        for (int c = 78; c <= 80; ++c) *_VPTR(c, r) = 0;
    ASSERT_EQ(puttext(78, 23, 80, 25, buf), 1);
    EXPECT_EQ(cellkit::test::vram(), before);
    unsigned char guard[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(gettext(79, 1, 81, 1, guard), 0);
    EXPECT_EQ(gettext(5, 5, 4, 5, guard), 0);
    EXPECT_EQ(guard[0], 1) << "nothing copied";
    EXPECT_EQ(puttext(0, 1, 1, 1, guard), 0);
}

TEST_F(Console, MovetextOverlapsInBothDirections) {
    cellkit::test::fill_pattern();
    const auto before = cellkit::test::vram();
    auto at = [&](int c, int r) { return before[static_cast<size_t>((r - 1) * 80 + c - 1)]; };
    ASSERT_EQ(movetext(10, 10, 20, 15, 12, 11), 1);  // down and right, overlapping
    for (int r = 10; r <= 15; ++r)
        for (int c = 10; c <= 20; ++c) ASSERT_EQ(*_VPTR(c + 2, r + 1), at(c, r)) << c << ',' << r;
    cellkit::test::fill_pattern();
    ASSERT_EQ(movetext(10, 10, 20, 15, 8, 9), 1);  // up and left, overlapping
    for (int r = 10; r <= 15; ++r)
        for (int c = 10; c <= 20; ++c) ASSERT_EQ(*_VPTR(c - 2, r - 1), at(c, r)) << c << ',' << r;
    cellkit::test::fill_pattern();
    EXPECT_EQ(movetext(70, 1, 80, 2, 71, 1), 0) << "target off the screen";
    EXPECT_EQ(movetext(1, 24, 5, 26, 1, 1), 0) << "source off the screen";
    EXPECT_EQ(cellkit::test::vram(), before);
}

TEST_F(Console, VptrAndVram) {
    EXPECT_EQ(_VPTR(1, 2) - _VPTR(1, 1), 80);
    EXPECT_EQ(_VPTR(0, 0), _VPTR(1, 1)) << "clamped to the screen";
    EXPECT_EQ(_VPTR(99, 99), _VPTR(80, 25));
    const uint16_t cells[3] = {0x1E41, 0x1E42, 0x1E43};
    _VRAM(_VPTR(79, 25), cells, 3);
    EXPECT_EQ(*_VPTR(79, 25), 0x1E41);
    EXPECT_EQ(*_VPTR(80, 25), 0x1E42) << "and the copy stops at the last cell of the screen";
    uint16_t out[2] = {};
    _VRAM(out, _VPTR(79, 25), 2);
    EXPECT_EQ(out[1], 0x1E42);
    uint16_t tail[5] = {1, 2, 3, 4, 5};
    _VRAM(tail, _VPTR(79, 25), 5);
    EXPECT_EQ(tail[1], 0x1E42);
    EXPECT_EQ(tail[2], 3) << "nothing is read past the screen's last cell either";
    EXPECT_EQ(tail[4], 5);
}

TEST_F(Console, GetchGivesZeroThenTheSecondCodeAndPresentsFirst) {
    term->key('a');
    term->extended(59);
    term->keys({{0, 132}});
    window(1, 1, 80, 25);
    cputs("shown");
    EXPECT_EQ(getch(), 'a');
    ASSERT_FALSE(term->frames().empty());
    EXPECT_EQ(term->frames().back().cells[0], 0x0773);  // 's'
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 59);
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 132);
    EXPECT_THROW(getch(), cellkit::console::KeysExhausted);
}

TEST_F(Console, HeapHookFailsOnce) {
    cellkit::console::fail_next_allocation();
    EXPECT_EQ(console_malloc(10), nullptr);
    void* p = console_malloc(10);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(cellkit::console::live_allocations(), 1);
    console_free(p);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
}

}  // namespace
