// The view of a screen larger than its terminal: where it stands as the
// cursor and the window on top move, the markers at its edges, and the
// screen cell under a mouse report.
#include "terminal/output/view.hpp"

#include <gtest/gtest.h>

namespace {

using cellkit::console::Area;
using cellkit::console::Frame;
using cellkit::console::make_cell;
using cellkit::console::Mouse;
using cellkit::console::Size;
using namespace cellkit::console::terminal;

TEST(View, FollowsTheFocusThenTheCursorMovingAsLittleAsItCan) {
    struct Case {
        const char* name;
        int at, len, n, a, b, c, want;
    };
    const Case cases[] = {
        {"the whole screen in view", 5, 25, 25, 0, 24, 24, 0},
        {"a cursor in view moves nothing", 0, 24, 25, -1, -2, 10, 0},
        {"a cursor below comes in at the bottom", 0, 24, 25, -1, -2, 24, 1},
        {"a cursor above comes in at the top", 1, 24, 25, -1, -2, 0, 0},
        {"a cursor far below: just enough", 0, 10, 100, -1, -2, 50, 41},
        {"a focus that fits is kept whole", 0, 10, 100, 40, 45, 42, 36},
        {"a focus above that fits", 50, 10, 100, 20, 25, 22, 20},
        {"the cursor wins over a focus longer than the view", 0, 10, 100, 0, 30, 25, 16},
        {"a focus longer than the view keeps as much as it can", 50, 10, 100, 0, 30, -1, 21},
        {"never past the end of the screen", 90, 10, 100, 95, 99, 99, 90},
        {"parked cursor: only the focus", 0, 24, 25, 8, 24, -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(follow(c.at, c.len, c.n, c.a, c.b, c.c), c.want) << c.name;
}

Frame numbered(Size s) {
    Frame f(s);
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c) f.at(c, r) = make_cell('a' + (r + c) % 26, 0x07);
    return f;
}

TEST(View, ATerminalThatHoldsTheScreenShowsItWhole) {
    View v;
    const Frame f = numbered({25, 80});
    EXPECT_EQ(&v.of(f, {25, 80}), &f);
    EXPECT_EQ(&v.of(f, {50, 132}), &f);
    EXPECT_EQ(v.left(), 0);
    EXPECT_EQ(v.top(), 0);
}

TEST(View, ShowsThePartAroundTheCursorWithMarkersWhereTheScreenGoesOn) {
    View v;
    Frame f = numbered({25, 80});
    f.cursor_col = 10;
    f.cursor_row = 24;  // the bottom row: the view moves down by one
    const Frame& part = v.of(f, {24, 80});
    EXPECT_EQ(part.size, (Size{24, 80}));
    EXPECT_EQ(v.top(), 1);
    EXPECT_EQ(part.at(0, 0), f.at(0, 1));
    EXPECT_EQ(part.cursor_row, 23);
    EXPECT_EQ(part.cursor_col, 10);
    EXPECT_EQ(part.at(79, 0), make_cell(marker_up, marker_attr)) << "a row above";
    EXPECT_EQ(part.at(79, 23), f.at(79, 24)) << "nothing below";
    // The cursor back at the top: the view moves up again, a row below.
    f.cursor_row = 0;
    const Frame& up = v.of(f, {24, 80});
    EXPECT_EQ(v.top(), 0);
    EXPECT_EQ(up.at(79, 23), make_cell(marker_down, marker_attr));
    EXPECT_EQ(up.at(79, 0), f.at(79, 0));
    // Narrower too: the columns beyond on either side are marked in the
    // bottom row, ► beside ▼.
    f.cursor_col = 60;
    f.cursor_row = 5;
    const Frame& small = v.of(f, {10, 40});
    EXPECT_EQ(v.left(), 21);
    EXPECT_EQ(small.at(0, 9), make_cell(marker_left, marker_attr));
    EXPECT_EQ(small.at(38, 9), make_cell(marker_right, marker_attr));
    EXPECT_EQ(small.at(39, 9), make_cell(marker_down, marker_attr));
    EXPECT_EQ(small.cursor_col, 39);
    EXPECT_TRUE(small.cursor_visible());
}

TEST(View, AMarkerNeverCoversTheCursorsCell) {
    View v;
    Frame f = numbered({25, 80});
    f.cursor_col = 79;
    f.cursor_row = 23;  // the view's last cell on a 24-row terminal
    const Frame& part = v.of(f, {24, 80});
    EXPECT_EQ(v.top(), 0);
    EXPECT_EQ(part.at(79, 23), f.at(79, 23));
    EXPECT_EQ(part.cursor_col, 79);
    EXPECT_EQ(part.cursor_row, 23);
}

TEST(View, KeepsTheWindowOnTopInView) {
    View v;
    Frame f = numbered({43, 132});
    f.focus = Area{100, 30, 131, 42};  // a window at the bottom right
    f.cursor_row = 43;                 // parked
    v.of(f, {25, 80});
    EXPECT_EQ(v.left(), 52);
    EXPECT_EQ(v.top(), 18);
}

TEST(View, MouseReportsNameTheScreenCellShownUnderThePointer) {
    View v;
    Frame f = numbered({25, 80});
    f.cursor_col = 79;
    f.cursor_row = 24;
    v.of(f, {20, 60});
    Mouse m;
    m.col = 1;
    m.row = 1;
    ASSERT_TRUE(v.to_screen(m));
    EXPECT_EQ(m.col, 21);
    EXPECT_EQ(m.row, 6);
    // On a larger terminal, cells beyond the screen are no screen cell.
    v.of(f, {30, 100});
    m.col = 81;
    m.row = 5;
    EXPECT_FALSE(v.to_screen(m));
    m.col = 80;
    m.row = 25;
    EXPECT_TRUE(v.to_screen(m));
    EXPECT_EQ(m.col, 80);
}

}  // namespace
