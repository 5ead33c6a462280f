// The window manager on screens of other sizes: windows, titles and lists
// anywhere on a large screen, the error pop-up centred on the screen as it
// is, KEY_RESIZE for a program that follows the terminal, and the window
// stack when the screen shrinks under open windows.
#include <cellkit/constants.h>

#include <string>
#include <vector>

#include "support/screen.hpp"

namespace {

using cellkit::console::Size;
using cellkit::test::ch;
using cellkit::test::text;

class WindowSizes : public cellkit::test::ScreenTest {
protected:
    const cellkit::console::Frame& frame() { return cellkit::console::current_frame(); }
};

TEST_F(WindowSizes, AFramedWindowAtColumn120Row40Of132x43) {
    establish_window(110, 38, 132, 43, 14, 4, 1);
    EXPECT_EQ(curr_wnd, 0) << "refused on the 80x25 screen";
    ASSERT_EQ(console_set_size(132, 43), 1);
    establish_window(110, 38, 132, 43, 14, 4, 1);
    ASSERT_EQ(curr_wnd, 1);
    window_title(" Far ");
    EXPECT_EQ(text(38, 110, 132), "┌─────── Far ─────────┐");  // from column (23 - 5) / 2
    EXPECT_EQ(text(43, 110, 132), "└─────────────────────┘");
    writeline(11, 3, "X");
    EXPECT_EQ(ch(120, 40), 'X');
    // A window as wide as the screen: its frame is not cut at 80 columns.
    establish_window(1, 1, 132, 3, 15, 1, 1);
    ASSERT_EQ(curr_wnd, 2);
    EXPECT_EQ(text(1, 1, 1) + text(1, 132, 132), "┌┐");
    EXPECT_EQ(text(3, 132, 132), "┘");
    // writeline writes up to a whole row of this screen.
    const std::string row(132, 'w');
    writeline(1, 2, row.c_str());
    EXPECT_EQ(text(2, 1, 132), row);
    EXPECT_EQ(ch(1, 3), 0xC0) << "and no further";
    delete_window();
    delete_window();
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
}

TEST_F(WindowSizes, AListWiderThan80ColumnsShowsWholeLines) {
    ASSERT_EQ(console_set_size(132, 43), 1);
    const std::string wide(120, 'L');
    std::vector<char*> lines;
    std::vector<std::string> store(60, wide);
    for (auto& s : store) lines.push_back(s.data());
    lines.push_back(nullptr);
    establish_window(2, 2, 131, 42, 15, 1, 1);
    text_window(lines.data(), 1);
    EXPECT_EQ(text(3, 3, 122), wide);
    EXPECT_EQ(text(3, 123, 130), std::string(8, ' ')) << "blank to the right frame";
    EXPECT_EQ(text(41, 3, 5), "LLL") << "39 rows of the list";
    term->extended(SECOND_CTRL_END);
    term->key(KEY_ENTER);
    EXPECT_EQ(select_window(1, 0, 15, nullptr), 60);
    delete_window();
}

TEST_F(WindowSizes, TheErrorMessageIsCentredOnTheScreen) {
    struct Case {
        int cols, rows, left, top;
    };
    // (80 - 11 + 2) / 2 = 35 on the 80x25 screen, rows 11..14.
    const Case cases[] = {{80, 25, 35, 11}, {132, 43, 61, 20}, {40, 12, 15, 5}, {20, 5, 5, 1}};
    for (const Case& c : cases) {
        ASSERT_EQ(console_set_size(c.cols, c.rows), 1);
        clear_screen();
        term->key(KEY_ESC);
        error_message("Disk full!!");
        const auto& shown = term->frames().back();
        EXPECT_EQ(cellkit::test::ch(shown, c.left, c.top), 0xDA) << c.cols << "x" << c.rows;
        EXPECT_EQ(cellkit::test::text(shown, c.top + 1, c.left + 1, c.left + 11), "Disk full!!")
            << c.cols << "x" << c.rows;
        EXPECT_EQ(curr_wnd, 0);
    }
    // On a narrow screen the message is cut so that the window fits.
    ASSERT_EQ(console_set_size(20, 5), 1);
    term->key(KEY_ESC);
    error_message("A message far longer than twenty columns");
    const auto& shown = term->frames().back();
    EXPECT_EQ(cellkit::test::text(shown, 2, 1, 20), "  │A message far l │");
}

// A resize is no wrong key for the error pop-up: it rings no bell.
TEST_F(WindowSizes, AResizeDuringAnErrorMessageRingsNoBell) {
    ASSERT_EQ(console_fit_terminal(CONSOLE_FIT), 1);
    term->resize({30, 100});
    term->key(KEY_ESC);
    error_message("Disk full");
    EXPECT_EQ(term->bells(), 1);
    EXPECT_EQ(curr_wnd, 0);
}

TEST_F(WindowSizes, GetkeyReportsAResizeOnlyToAProgramThatFollowsTheTerminal) {
    term->resize({30, 100});
    term->key('a');
    EXPECT_EQ(getkey(), 'a');
    ASSERT_EQ(console_fit_terminal(1), 1);
    term->resize({43, 132});
    term->key('b');
    EXPECT_EQ(getkey(), KEY_RESIZE);
    EXPECT_EQ(key_origin(), KEY_ORIGIN_KEY);
    int cols = 0, rows = 0;
    console_size(&cols, &rows);
    EXPECT_EQ(cols, 132);
    EXPECT_EQ(rows, 43);
    EXPECT_EQ(getkey(), 'b');
    // The help key is not a resize: the routine is not called for it.
    helpkey = KEY_RESIZE;
    helpfunc = [] { FAIL() << "help for a resize"; };
    term->resize({40, 120});
    EXPECT_EQ(getkey(), KEY_RESIZE);
}

// Windows opened on a large screen, the screen then made smaller: every
// call on them writes nothing outside the screen, closing them puts back
// what of their saved screens lies on it, in order, and frees each buffer
// once.
TEST_F(WindowSizes, OpenWindowsSurviveTheScreenShrinkingUnderThem) {
    ASSERT_EQ(console_set_size(132, 43), 1);
    cellkit::test::fill_pattern();
    const auto before = cellkit::test::vram();
    establish_window(1, 1, 132, 43, 15, 1, 1);     // the whole screen
    establish_window(30, 10, 70, 20, 14, 4, 1);    // partly beyond 40x12
    establish_window(100, 30, 130, 40, 15, 2, 1);  // wholly beyond it
    ASSERT_EQ(curr_wnd, 3);
    ASSERT_EQ(console_set_size(40, 12), 1);
    // Calls on the window beyond the screen do nothing visible.
    const auto small_before = cellkit::test::vram();
    window_title("gone");
    clear_window();
    writeline(1, 1, "nothing");
    scroll_window(1);
    EXPECT_EQ(cellkit::test::vram(), small_before);
    delete_window();
    EXPECT_EQ(cellkit::test::vram(), small_before) << "its screen lies beyond";
    // The window across the edge is cut there, not wrapped to the next row.
    clear_window();
    window_title("cut");
    EXPECT_EQ(text(10, 30, 40), "┌──────────");
    EXPECT_EQ(text(11, 30, 40), "│          ");
    EXPECT_EQ(ch(1, 11), 0xB3) << "the whole-screen window's frame, untouched";
    writeline(5, 2, std::string(60, 'x').c_str());  // runs past the edge onto the next row
    EXPECT_EQ(ch(40, 11), 'x');
    delete_window();
    delete_window();
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
    // What the three covered is back, as far as the screen reaches.
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 40; ++c)
            ASSERT_EQ(*_VPTR(c, r), before[static_cast<std::size_t>((r - 1) * 132 + c - 1)])
                << c << "," << r;
    // New windows are taken on the new screen only.
    establish_window(1, 1, 41, 12, 15, 1, 1);
    EXPECT_EQ(curr_wnd, 0);
    establish_window(1, 1, 40, 12, 15, 1, 1);
    EXPECT_EQ(curr_wnd, 1);
    delete_window();
}

// The window on top is what a smaller terminal keeps in view.
TEST_F(WindowSizes, TheWindowOnTopIsTheScreensFocus) {
    establish_window(10, 5, 30, 9, 15, 1, 1);
    EXPECT_EQ(frame().focus, (cellkit::console::Area{9, 4, 29, 8}));
    establish_window(40, 15, 60, 20, 15, 1, 1);
    EXPECT_EQ(frame().focus, (cellkit::console::Area{39, 14, 59, 19}));
    delete_window();
    EXPECT_EQ(frame().focus, (cellkit::console::Area{9, 4, 29, 8}));
    delete_window();
    EXPECT_TRUE(frame().focus.empty());
}

}  // namespace
