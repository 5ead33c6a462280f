// Cursor and screen utilities: hidecursor, set_cursor_type, clear_screen.
#include <cstring>

#include "support/screen.hpp"

namespace {

using cellkit::test::attr;
using cellkit::test::text;

class CursorUtilities : public cellkit::test::ScreenTest {
protected:
    const cellkit::console::Frame& frame() { return cellkit::console::current_frame(); }
};

// The parked position is row 25 counted from 0, one past the last row, 24. gotoxy then has to set
// both coordinates again to bring the cursor back.
TEST_F(CursorUtilities, HidecursorParksBelowTheScreenUntilTheNextGotoxy) {
    window(10, 5, 30, 10);
    textcolor(3);
    hidecursor();
    EXPECT_EQ(frame().cursor_row, 25) << "row 26 counted from 1";
    EXPECT_EQ(frame().cursor_col, 0);
    EXPECT_FALSE(frame().cursor_visible());
    EXPECT_EQ(_video.attribute, 0x03);
    gotoxy(2, 2);
    EXPECT_TRUE(frame().cursor_visible());
    // Cell 2, 2 of a window whose corner is 10, 5 is screen column 11, row 6; the frame counts
    // from 0, so 10 and 5 are expected.
    EXPECT_EQ(frame().cursor_col, 10);
    EXPECT_EQ(frame().cursor_row, 5);
}

TEST_F(CursorUtilities, SetCursorTypeKeepsThePosition) {
    gotoxy(7, 3);
    set_cursor_type(0x0106);
    EXPECT_EQ(frame().cursor_shape, 0x0106);
    set_cursor_type(0x0607);
    EXPECT_EQ(frame().cursor_shape, 0x0607);
    EXPECT_EQ(frame().cursor_col, 6);
    EXPECT_EQ(frame().cursor_row, 2);
    hidecursor();
    set_cursor_type(0x0106);
    EXPECT_FALSE(frame().cursor_visible()) << "a parked cursor stays parked";
}

TEST_F(CursorUtilities, ClearScreenBlanksAllButKeepsTheAttribute) {
    // The pattern covers cells outside the window too, so a clear limited to the window would
    // leave some of it showing.
    cellkit::test::fill_pattern();
    window(10, 5, 30, 10);
    textcolor(14);
    textbackground(1);
    clear_screen();
    for (int r = 1; r <= 25; ++r) ASSERT_EQ(text(r), std::string(80, ' ')) << r;
    EXPECT_EQ(attr(1, 1), 0x07);
    EXPECT_EQ(attr(80, 25), 0x07);
    // Background 1 in the high four bits and foreground 14 in the low four make 0x1E, while the
    // blanks themselves are written in 0x07.
    EXPECT_EQ(_video.attribute, 0x1E);
    EXPECT_EQ(frame().cursor_col, 0);
    EXPECT_EQ(frame().cursor_row, 0);
    cputs("ok");
    EXPECT_EQ(text(1, 1, 2), "ok");
    EXPECT_EQ(attr(1, 1), 0x1E) << "written in the colours in force before";
}

TEST_F(CursorUtilities, ClearScreenLeavesTheWindowStackAlone) {
    cellkit::test::fill_pattern();
    const auto before = cellkit::test::vram();
    establish_window(10, 5, 30, 10, 15, 1, 1);
    establish_window(20, 8, 40, 12, 14, 4, 1);
    const struct wn top = wkw;
    clear_screen();
    EXPECT_EQ(curr_wnd, 2);
    EXPECT_EQ(std::memcmp(&wkw, &top, sizeof wkw), 0);
    writeline(2, 2, "rel");
    EXPECT_EQ(text(9, 21, 23), "rel") << "writeline still follows the working record";
    // Windows come off last first: the second puts back its save, then the first puts back its
    // own. Only those saved cells regain the pattern.
    delete_window();
    delete_window();
    const auto after = cellkit::test::vram();
    auto at = [](const std::vector<uint16_t>& v, int c, int r) { return v[(r - 1) * 80 + c - 1]; };
    for (int r = 5; r <= 10; ++r)
        for (int c = 10; c <= 30; ++c)
            ASSERT_EQ(at(after, c, r), at(before, c, r)) << c << ',' << r;
    EXPECT_EQ(at(after, 35, 12), at(before, 35, 12))
        << "the second window's part outside the first";
    // No window covered cell 1, 1, so nothing was saved that could bring its pattern back.
    EXPECT_EQ(at(after, 1, 1), 0x0720) << "the rest stays blank";
}

}  // namespace
