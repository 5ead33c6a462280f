// Screens of other sizes: console_set_size and its limits, what video memory,
// the viewport and the cursor keep, the calls that act on the screen at the
// new size, following the terminal's size, and its resize reports.
#include <cellkit/console.h>

#include <array>

#include "support/console_screen.hpp"

using cellkit::console::Frame;
using cellkit::console::KeyOrigin;
using cellkit::console::make_cell;
using cellkit::console::Size;
using cellkit::test::ch;

namespace {

class ScreenSize : public cellkit::test::ConsoleTest {};

const Frame& frame() { return cellkit::console::current_frame(); }

Size size_now() {
    Size s{-1, -1};
    console_size(&s.cols, &s.rows);
    return s;
}

TEST_F(ScreenSize, StartsAt80x25AndTakesEverySizeWithinItsLimits) {
    EXPECT_EQ(size_now(), (Size{25, 80}));
    struct Case {
        int cols, rows;
        bool taken;
    };
    const Case cases[] = {
        {80, 43, true},   {80, 50, true},         {132, 43, true},        {132, 60, true},
        {20, 5, true},    {255, 255, true},       {19, 25, false},        {80, 4, false},
        {256, 25, false}, {80, 256, false},       {0, 0, false},          {-80, 25, false},
        {80, -25, false}, {INT32_MAX, 25, false}, {80, INT32_MIN, false},
    };
    for (const Case& c : cases) {
        console_set_size(80, 25);
        *_VPTR(80, 25) = make_cell('z', 0x1E);
        EXPECT_EQ(console_set_size(c.cols, c.rows), c.taken ? 1 : 0) << c.cols << "x" << c.rows;
        const Size want = c.taken ? Size{c.rows, c.cols} : Size{25, 80};
        EXPECT_EQ(size_now(), want) << c.cols << "x" << c.rows;
        EXPECT_EQ(frame().size, want);
        EXPECT_EQ(frame().cells.size(), static_cast<std::size_t>(want.cols * want.rows));
        // A refused size changed nothing, the cell in the corner included.
        if (!c.taken) {
            EXPECT_EQ(*_VPTR(80, 25), make_cell('z', 0x1E));
        }
    }
    console_size(nullptr, nullptr);  // either may be null
}

TEST_F(ScreenSize, CellsBothScreensShareStayAndTheRestAreBlank) {
    cellkit::test::fill_pattern();
    const auto before = cellkit::test::vram();
    ASSERT_EQ(console_set_size(132, 43), 1);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            ASSERT_EQ(*_VPTR(c, r), before[static_cast<std::size_t>((r - 1) * 80 + c - 1)])
                << c << "," << r;
    EXPECT_EQ(*_VPTR(81, 1), 0x0720);
    EXPECT_EQ(*_VPTR(1, 26), 0x0720);
    EXPECT_EQ(*_VPTR(132, 43), 0x0720);
    // Shrinking keeps the top-left part too.
    ASSERT_EQ(console_set_size(40, 12), 1);
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 40; ++c)
            ASSERT_EQ(*_VPTR(c, r), before[static_cast<std::size_t>((r - 1) * 80 + c - 1)]);
    // _VPTR clamps to the screen as it is now: its last cell.
    EXPECT_EQ(_VPTR(200, 200), _VPTR(40, 12));
    EXPECT_EQ(_VPTR(40, 12), &frame().cells.back());
}

TEST_F(ScreenSize, TheViewportAndTheCursorFollow) {
    // The whole screen stays the whole screen.
    ASSERT_EQ(console_set_size(132, 43), 1);
    gotoxy(132, 43);
    EXPECT_EQ(frame().cursor_col, 131);
    EXPECT_EQ(frame().cursor_row, 42);
    // A cursor the smaller screen has no cell for is parked.
    ASSERT_EQ(console_set_size(80, 25), 1);
    EXPECT_FALSE(frame().cursor_visible());
    EXPECT_EQ(frame().cursor_row, 25);
    // A smaller viewport is cut to the screen, and stays where it fits.
    window(10, 5, 70, 20);
    ASSERT_EQ(console_set_size(40, 10), 1);
    gotoxy(31, 6);  // the cut viewport runs 10..40, 5..10
    EXPECT_EQ(frame().cursor_col, 39);
    EXPECT_EQ(frame().cursor_row, 9);
    gotoxy(32, 1);  // outside it: nothing moves
    EXPECT_EQ(frame().cursor_col, 39);
    // A viewport wholly beyond the new screen becomes the whole screen.
    window(30, 8, 40, 10);
    ASSERT_EQ(console_set_size(20, 5), 1);
    gotoxy(20, 5);
    EXPECT_EQ(frame().cursor_col, 19);
    EXPECT_EQ(frame().cursor_row, 4);
}

// Every call that acts on the screen reaches its new cells, and none goes
// past them.
TEST_F(ScreenSize, RectanglesOutputAndVideoServicesWorkOnTheNewScreen) {
    ASSERT_EQ(console_set_size(132, 43), 1);
    std::array<unsigned char, 4 * 2 * 2> buf{};
    for (auto& b : buf) b = 'x';
    EXPECT_EQ(puttext(129, 42, 132, 43, buf.data()), 1);
    EXPECT_EQ(ch(132, 43), 'x');
    EXPECT_EQ(gettext(129, 42, 133, 43, buf.data()), 0) << "one column past the screen";
    EXPECT_EQ(movetext(129, 42, 132, 43, 1, 1), 1);
    EXPECT_EQ(ch(1, 1), 'x');
    EXPECT_EQ(movetext(1, 1, 4, 2, 130, 42), 0) << "the target would reach column 133";
    // Writing at the last cell scrolls the whole 132x43 screen.
    gotoxy(132, 43);
    putch('!');
    EXPECT_EQ(ch(132, 42), '!');
    EXPECT_EQ(ch(132, 43), ' ');
    // 09h writes to the end of the screen and stops there.
    union REGS r {};
    r.h.ah = 2;
    r.h.dh = 42;
    r.h.dl = 130;
    int86(0x10, &r, &r);
    r.h.ah = 9;
    r.h.al = '#';
    r.h.bl = 0x1F;
    r.x.cx = 500;
    int86(0x10, &r, &r);
    EXPECT_EQ(ch(131, 43), '#');
    EXPECT_EQ(ch(132, 43), '#');
    EXPECT_EQ(ch(130, 43), ' ');
    // The scroll service clips to the screen's 132 columns and 43 rows.
    r.h.ah = 6;
    r.h.al = 1;
    r.h.bh = 0x07;
    r.h.ch = 0;
    r.h.cl = 0;
    r.h.dh = 250;
    r.h.dl = 250;
    int86(0x10, &r, &r);
    EXPECT_EQ(ch(131, 42), '#');
}

TEST_F(ScreenSize, TheHeadlessBackendKeepsFramesOfTheScreensSize) {
    ASSERT_EQ(console_set_size(132, 43), 1);
    *_VPTR(120, 40) = make_cell('W', 0x1F);
    term->key('q');
    EXPECT_EQ(getch(), 'q');
    ASSERT_FALSE(term->frames().empty());
    const Frame& shown = term->frames().back();
    EXPECT_EQ(shown.size, (Size{43, 132}));
    EXPECT_EQ(shown.at(119, 39), make_cell('W', 0x1F));
}

TEST_F(ScreenSize, FollowsTheTerminalOnlyWhenAsked) {
    // No terminal to follow: refused, nothing changed.
    term->terminal({0, 0});
    EXPECT_EQ(console_fit_terminal(1), 0);
    EXPECT_EQ(size_now(), (Size{25, 80}));
    // A program that does not follow hears of no resize: getch passes over it.
    term->terminal({25, 80});
    term->resize({30, 100});
    term->key('a');
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(size_now(), (Size{25, 80}));
    EXPECT_FALSE(term->resize_wanted());
    // Following: the terminal's size at once, and at each resize.
    EXPECT_EQ(console_fit_terminal(1), 1);
    EXPECT_EQ(size_now(), (Size{30, 100}));
    term->resize({43, 132});
    term->key('b');
    const auto k = cellkit::console::next_key(false);
    EXPECT_EQ(k.origin, KeyOrigin::resize);
    EXPECT_TRUE(term->resize_wanted());
    EXPECT_EQ(size_now(), (Size{43, 132}));
    EXPECT_EQ(getch(), 'b');
    // getch never returns the report, even to a program that follows; the
    // screen takes the new size all the same.
    term->resize({40, 120});
    term->key('x');
    EXPECT_EQ(getch(), 'x');
    EXPECT_EQ(size_now(), (Size{40, 120}));
    // Beyond the limits the screen stops at them; a resize that leaves the
    // screen as it is is not reported.
    struct Step {
        Size terminal, screen;
        bool reported;
    };
    const Step steps[] = {{{300, 400}, {255, 255}, true},
                          {{260, 300}, {255, 255}, false},
                          {{3, 10}, {5, 20}, true},
                          {{4, 12}, {5, 20}, false}};
    for (const Step& step : steps) {
        term->resize(step.terminal);
        term->key('c');
        const auto got = cellkit::console::next_key(false);
        EXPECT_EQ(got.origin == KeyOrigin::resize, step.reported) << step.terminal.cols;
        EXPECT_EQ(size_now(), step.screen);
        if (step.reported) {
            EXPECT_EQ(cellkit::console::next_key(false).code, 'c');
        }
    }
    // console_set_size ends following; so does console_fit_terminal(0).
    ASSERT_EQ(console_set_size(80, 25), 1);
    term->resize({30, 90});
    term->key('d');
    EXPECT_EQ(getch(), 'd');
    EXPECT_EQ(size_now(), (Size{25, 80}));
    EXPECT_EQ(console_fit_terminal(1), 1);
    EXPECT_EQ(console_fit_terminal(0), 1);
    EXPECT_EQ(size_now(), (Size{30, 90}));
    term->resize({25, 80});
    term->key('e');
    EXPECT_EQ(getch(), 'e');
    EXPECT_EQ(size_now(), (Size{30, 90}));
}

TEST_F(ScreenSize, FollowingAtLeast80x25NeverMakesTheScreenSmaller) {
    term->terminal({24, 80});
    EXPECT_EQ(console_fit_terminal(3), 0) << "no such way to follow";
    EXPECT_EQ(console_fit_terminal(-1), 0);
    EXPECT_EQ(console_fit_terminal(CONSOLE_FIT_AT_LEAST_80X25), 1);
    EXPECT_EQ(size_now(), (Size{25, 80})) << "the 24-row terminal shows it in part";
    const std::pair<Size, Size> steps[] = {
        {{50, 100}, {50, 100}}, {{10, 40}, {25, 80}}, {{30, 70}, {30, 80}}};
    for (const auto& [terminal, screen] : steps) {
        term->resize(terminal);
        term->key('k');
        EXPECT_EQ(cellkit::console::next_key(false).origin, KeyOrigin::resize);
        EXPECT_EQ(size_now(), screen) << terminal.cols << "x" << terminal.rows;
        EXPECT_EQ(getch(), 'k');
    }
    // CONSOLE_FIT again: down to the least screen of all.
    EXPECT_EQ(console_fit_terminal(CONSOLE_FIT), 1);
    term->resize({10, 40});
    term->key('k');
    EXPECT_EQ(cellkit::console::next_key(false).origin, KeyOrigin::resize);
    EXPECT_EQ(size_now(), (Size{10, 40}));
}

TEST_F(ScreenSize, ResetGoesBackTo80x25) {
    ASSERT_EQ(console_set_size(132, 43), 1);
    cellkit::console::reset();
    EXPECT_EQ(size_now(), (Size{25, 80}));
    EXPECT_EQ(*_VPTR(80, 25), 0x0720);
}

}  // namespace
