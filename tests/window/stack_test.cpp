// The window stack: frames, titles, nesting, refusals, line writes.
#include <array>
#include <cerrno>
#include <cstring>

#include "support/screen.hpp"

namespace {

using cellkit::test::attr;
using cellkit::test::picture;
using cellkit::test::text;
using cellkit::test::vram;

class WindowStack : public cellkit::test::ScreenTest {
protected:
    const cellkit::console::Frame& frame() { return cellkit::console::current_frame(); }
};

TEST_F(WindowStack, TheDemoWindow) {
    establish_window(15, 5, 65, 12, 15, 0, 1);
    ASSERT_EQ(curr_wnd, 1);
    EXPECT_EQ(wkw.wd, 51);
    EXPECT_EQ(wkw.ht, 6);
    EXPECT_EQ(cellkit::console::live_allocations(), 1);
    window_title(" Personal Data ");
    const std::string mid(49, ' ');
    std::string top = "┌";
    for (int i = 0; i < 16; ++i) top += "─";
    top += " Personal Data ";
    for (int i = 0; i < 18; ++i) top += "─";
    top += "┐";
    std::string bottom = "└";
    for (int i = 0; i < 49; ++i) bottom += "─";
    bottom += "┘";
    EXPECT_EQ(
        picture(15, 5, 65, 12),
        (std::vector<std::string>{top, "│" + mid + "│", "│" + mid + "│", "│" + mid + "│",
                                  "│" + mid + "│", "│" + mid + "│", "│" + mid + "│", bottom}));
    EXPECT_EQ(text(5, 32, 46), " Personal Data ");
    for (int r = 5; r <= 12; ++r)
        for (int c = 15; c <= 65; ++c) ASSERT_EQ(attr(c, r), 0x0F) << c << ',' << r;
    EXPECT_EQ(text(4, 15, 65), std::string(51, ' ')) << "nothing outside the rectangle";
    EXPECT_EQ(_video.attribute, 0x0F);
    EXPECT_FALSE(frame().cursor_visible());
    gotoxy(3, 3);
    EXPECT_EQ(frame().cursor_col, 16) << "the viewport is the window, frame included";
    EXPECT_EQ(frame().cursor_row, 6);
}

TEST_F(WindowStack, SaveBufferHoldsTheScreenBeneathRowByRow) {
    cellkit::test::fill_pattern();
    const auto before = vram();
    establish_window(15, 5, 65, 12, 15, 0, 1);
    ASSERT_NE(wkw.wsave, nullptr);
    EXPECT_EQ(std::memcmp(wkw.wsave, &before[4 * 80 + 14], 51 * 2), 0);
    EXPECT_EQ(std::memcmp(wkw.wsave + 7 * 51 * 2, &before[11 * 80 + 14], 51 * 2), 0);
    delete_window();
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
}

TEST_F(WindowStack, NarrowAndShortWindows) {
    struct Case {
        int left, top, right, bottom;
        std::vector<std::string> look;
    };
    const Case cases[] = {
        {10, 3, 10, 6, {"┐", "│", "│", "┘"}},
        {20, 3, 21, 5, {"┌┐", "││", "└┘"}},
        {30, 3, 35, 4, {"┌────┐", "└────┘"}},
    };
    for (const auto& k : cases) {
        establish_window(static_cast<int16_t>(k.left), static_cast<int16_t>(k.top),
                         static_cast<int16_t>(k.right), static_cast<int16_t>(k.bottom), 7, 0, 1);
        EXPECT_EQ(picture(k.left, k.top, k.right, k.bottom), k.look) << k.left;
        EXPECT_EQ(wkw.ht, k.bottom - k.top - 1);
    }
    EXPECT_EQ(curr_wnd, 3);
}

TEST_F(WindowStack, TenWindowsAndAnEleventhRefused) {
    for (int i = 0; i < 10; ++i)
        establish_window(static_cast<int16_t>(1 + i), static_cast<int16_t>(1 + i),
                         static_cast<int16_t>(30 + i), static_cast<int16_t>(10 + i),
                         static_cast<int16_t>(i + 1), 0, 1);
    ASSERT_EQ(curr_wnd, 10);
    const auto screen = vram();
    const struct wn top = wkw;
    const auto attribute = _video.attribute;
    establish_window(40, 12, 70, 20, 14, 1, 1);
    EXPECT_EQ(curr_wnd, 10);
    EXPECT_EQ(vram(), screen);
    EXPECT_EQ(std::memcmp(&wkw, &top, sizeof wkw), 0);
    EXPECT_EQ(_video.attribute, attribute);
    EXPECT_EQ(cellkit::console::live_allocations(), 10);
}

TEST_F(WindowStack, FailedAllocationRefusesTheWindowWithNothingChanged) {
    establish_window(5, 5, 40, 15, 15, 1, 1);
    wkw.wy = 3;  // live state that only the working record holds
    std::array<struct wn, 10> stack;
    std::memcpy(stack.data(), wdo, sizeof wdo);
    const struct wn top = wkw;
    const auto screen = vram();
    gotoxy(4, 4);
    const auto cursor = frame();
    cellkit::console::fail_next_allocation();
    establish_window(20, 8, 60, 20, 14, 4, 1);
    EXPECT_EQ(curr_wnd, 1);
    EXPECT_EQ(std::memcmp(wdo, stack.data(), sizeof wdo), 0);
    EXPECT_EQ(std::memcmp(&wkw, &top, sizeof wkw), 0);
    EXPECT_EQ(vram(), screen);
    EXPECT_EQ(_video.attribute, 0x1F);
    EXPECT_EQ(frame(), cursor) << "viewport and cursor untouched";
    writeline(2, 2, "x");
    EXPECT_EQ(text(6, 6, 6), "x") << "output still goes to the window on top";
}

TEST_F(WindowStack, NothingButASaveBufferTakesFromTheHeap) {
    cellkit::console::fail_next_allocation();
    establish_window(5, 5, 40, 15, 15, 1, 0);
    window_title(" t ");
    writeline(2, 2, "line");
    cputs("out");
    clear_window();
    establish_window(10, 8, 30, 12, 0, 0, 0);
    delete_window();
    EXPECT_EQ(curr_wnd, 1);
    EXPECT_EQ(console_malloc(1), nullptr) << "the failure is still pending: nothing allocated";
    establish_window(10, 8, 30, 12, 14, 4, 1);
    EXPECT_EQ(curr_wnd, 2);
    EXPECT_EQ(cellkit::console::live_allocations(), 1);
}

TEST_F(WindowStack, RectanglesOffTheScreenAreRefused) {
    const auto screen = vram();
    const std::array<std::array<int16_t, 4>, 8> bad = {{{0, 1, 10, 5},
                                                        {1, 0, 10, 5},
                                                        {1, 1, 81, 5},
                                                        {1, 1, 10, 26},
                                                        {10, 1, 9, 5},
                                                        {1, 5, 10, 5},
                                                        {1, 6, 10, 5},
                                                        {-5, -5, 100, 100}}};
    for (const auto& r : bad) {
        establish_window(r[0], r[1], r[2], r[3], 15, 1, 1);
        EXPECT_EQ(curr_wnd, 0) << r[0] << ',' << r[1] << ',' << r[2] << ',' << r[3];
    }
    EXPECT_EQ(vram(), screen);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
    establish_window(1, 1, 80, 25, 15, 1, 1);
    EXPECT_EQ(curr_wnd, 1) << "the whole screen is a window";
}

TEST_F(WindowStack, TheStatusCallSaysWhyAWindowWasRefused) {
    // errno is set to a value of its own before each call, to see what the
    // call leaves in it.
    constexpr int untouched = 12345;
    struct Case {
        const char* name;
        int left, top, right, bottom;
        int status, err;
    };
    const Case cases[] = {
        {"LeftOfTheScreen", 0, 1, 10, 5, WINDOW_OFF_SCREEN, EINVAL},
        {"PastTheRight", 1, 1, 81, 5, WINDOW_OFF_SCREEN, EINVAL},
        {"PastTheBottom", 1, 1, 10, 26, WINDOW_OFF_SCREEN, EINVAL},
        {"Inverted", 10, 1, 9, 5, WINDOW_OFF_SCREEN, EINVAL},
        {"OneRow", 1, 5, 10, 5, WINDOW_OFF_SCREEN, EINVAL},
        // 65537 would be 1 once narrowed to 16 bits: still refused.
        {"WrapsIn16Bits", 65537, 65537, 10, 5, WINDOW_OFF_SCREEN, EINVAL},
        {"WrapsIn16BitsRight", 1, 1, 65546, 5, WINDOW_OFF_SCREEN, EINVAL},
        {"Opened", 1, 1, 80, 25, WINDOW_OPENED, untouched},
    };
    const auto screen = vram();
    for (const Case& c : cases) {
        errno = untouched;
        EXPECT_EQ(establish_window_status(c.left, c.top, c.right, c.bottom, 15, 1, 1), c.status)
            << c.name;
        EXPECT_EQ(errno, c.err) << c.name;
        if (c.status != WINDOW_OPENED) {
            EXPECT_EQ(curr_wnd, 0) << c.name;
            EXPECT_EQ(vram(), screen) << c.name;
        }
    }
    EXPECT_EQ(curr_wnd, 1);

    errno = untouched;
    cellkit::console::fail_next_allocation();
    EXPECT_EQ(establish_window_status(5, 5, 40, 15, 15, 1, 1), WINDOW_NO_MEMORY);
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_EQ(curr_wnd, 1);
    cellkit::console::fail_next_allocation();
    EXPECT_EQ(establish_window_status(5, 5, 40, 15, 15, 1, 0), WINDOW_OPENED)
        << "a window that saves nothing takes nothing from the heap";
    console_free(console_malloc(1));  // the failure still pending, used up

    while (curr_wnd < 10) establish_window(2, 2, 30, 10, 7, 0, 1);
    errno = untouched;
    EXPECT_EQ(establish_window_status(0, 0, 0, 0, 15, 1, 1), WINDOW_STACK_FULL)
        << "a full stack is told before the rectangle";
    EXPECT_EQ(errno, untouched);
    EXPECT_EQ(curr_wnd, 10);
}

TEST_F(WindowStack, TheUnreportingCallLeavesErrnoAlone) {
    errno = 0;
    cellkit::console::fail_next_allocation();
    establish_window(5, 5, 40, 15, 15, 1, 1);
    EXPECT_EQ(curr_wnd, 0);
    establish_window(0, 0, 0, 0, 15, 1, 1);
    EXPECT_EQ(errno, 0);
}

TEST_F(WindowStack, NestedWindowsCloseBackToTheExactScreen) {
    cellkit::test::fill_pattern();
    const auto before = vram();
    establish_window(2, 2, 50, 20, 15, 1, 1);
    window_title(" one ");
    const auto after_one = vram();
    establish_window(10, 5, 70, 15, 14, 4, 1);
    cputs("text in two");
    const auto after_two = vram();
    establish_window(30, 10, 80, 25, 0, 7, 1);
    delete_window();
    EXPECT_EQ(vram(), after_two);
    delete_window();
    EXPECT_EQ(vram(), after_one);
    delete_window();
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
    for (const auto& slot : wdo) EXPECT_EQ(slot.wd, 0);
}

TEST_F(WindowStack, ColoursZeroAndZeroKeepTheColoursInForce) {
    establish_window(5, 5, 60, 20, 15, 1, 1);
    EXPECT_EQ(_video.attribute, 0x1F);
    establish_window(10, 8, 30, 12, 0, 0, 1);
    EXPECT_EQ(attr(10, 8), 0x1F) << "drawn in white on blue";
    EXPECT_EQ(attr(20, 10), 0x1F);
    establish_window(40, 8, 55, 12, 4, 2, 1);
    EXPECT_EQ(_video.attribute, 0x24);
    delete_window();
    EXPECT_EQ(_video.attribute, 0x24) << "the 0/0 window takes whatever is in force";
}

TEST_F(WindowStack, ClosingRestoresTheWindowBeneathWithItsLiveState) {
    establish_window(5, 5, 60, 20, 15, 1, 1);
    wkw.wtop = 7;
    wkw.wy = 3;
    wkw.wx = 12;
    char* lines[] = {nullptr};
    wkw.wtext = lines;
    establish_window(10, 8, 30, 12, 14, 4, 1);
    EXPECT_EQ(wkw.wtop, 0);
    EXPECT_EQ(wdo[0].wy, 3) << "the covered window's live state went into its slot";
    delete_window();
    EXPECT_EQ(wkw.wtop, 7);
    EXPECT_EQ(wkw.wy, 3);
    EXPECT_EQ(wkw.wx, 12);
    EXPECT_EQ(wkw.wtext, lines);
    EXPECT_EQ(_video.attribute, 0x1F);
    EXPECT_FALSE(frame().cursor_visible());
    gotoxy(1, 1);
    EXPECT_EQ(frame().cursor_col, 4) << "its viewport is back";
    EXPECT_EQ(wdo[1].wd, 0) << "the closed window's slot is zero";
}

TEST_F(WindowStack, UnsavedWindowLeavesItsImage) {
    establish_window(5, 5, 60, 20, 15, 1, 1);
    establish_window(10, 8, 30, 12, 14, 4, 0);
    EXPECT_EQ(cellkit::console::live_allocations(), 1);
    const auto screen = vram();
    delete_window();
    EXPECT_EQ(vram(), screen);
    EXPECT_EQ(_video.attribute, 0x1F) << "the colours still go back";
}

TEST_F(WindowStack, ClosingTheLastWindowAndClosingNone) {
    const auto screen = vram();
    delete_window();
    EXPECT_EQ(vram(), screen);
    EXPECT_EQ(curr_wnd, 0);
    establish_window(10, 8, 30, 12, 14, 4, 1);
    delete_window();
    EXPECT_EQ(vram(), screen);
    EXPECT_EQ(_video.attribute, 0x4E) << "the last window's colours stay in force";
    EXPECT_EQ(wkw.lf, 10) << "and the working record keeps its rectangle";
    gotoxy(1, 1);
    EXPECT_EQ(frame().cursor_col, 9) << "and the viewport stays on it";
}

TEST_F(WindowStack, TitleIsCentredAndCutToTheFrame) {
    establish_window(10, 3, 19, 8, 7, 0, 1);  // 10 wide
    window_title("ab");
    EXPECT_EQ(text(3, 10, 19), "┌──ab────┐") << "column (10 - 2) / 2, no 1 added";
    clear_window();
    window_title("a title far too long for it");
    EXPECT_EQ(text(3, 10, 19), "a title ─┐") << "cut to wd - 2 characters, from column 1";
    EXPECT_EQ(text(3, 9, 9), " ");
    EXPECT_EQ(text(3, 20, 20), " ");
    establish_window(40, 3, 40, 5, 7, 0, 1);  // 1 wide: no room for a title
    window_title("x");
    EXPECT_EQ(text(3, 39, 41), " ┐ ");
}

TEST_F(WindowStack, WritelineClipsNothingButTheScreen) {
    establish_window(70, 2, 80, 6, 7, 0, 0);
    textcolor(14);
    writeline(2, 2, "");
    EXPECT_EQ(text(3, 71, 71), " ") << "an empty string writes nothing";
    writeline(2, 2, "0123456789ABCD");
    EXPECT_EQ(text(3, 71, 80), "0123456789") << "past the window's right side";
    EXPECT_EQ(text(4, 1, 4), "ABCD") << "past column 80 on the next row";
    EXPECT_EQ(attr(4, 4), 0x0E);
    EXPECT_EQ(frame().cursor_row, 25) << "the cursor does not move";

    establish_window(1, 20, 80, 25, 7, 0, 0);
    const std::string eighty(80, 'e');
    writeline(1, 1, eighty.c_str());
    EXPECT_EQ(text(20), eighty) << "80 characters fill exactly 80 cells";
    EXPECT_EQ(text(21, 1, 1), "│");
    const std::string long_line(300, 'L');
    writeline(1, 2, long_line.c_str());
    EXPECT_EQ(text(21), std::string(80, 'L'));
    EXPECT_EQ(text(22, 1, 1), "│") << "at most 80 characters are written";
    writeline(75, 6, long_line.c_str());
    EXPECT_EQ(text(25, 75, 80), "LLLLLL") << "and nothing past the screen's last cell";
    const auto screen = vram();
    writeline(0, 1, "x");
    writeline(1, 7, "x");
    writeline(81, 1, "x");
    writeline(-100, -100, "x");
    EXPECT_EQ(vram(), screen) << "a start off the screen writes nothing";
}

TEST_F(WindowStack, DrawingOperationsWithoutAWindowDoNothing) {
    const auto screen = vram();
    writeline(1, 1, "x");
    window_title("t");
    clear_window();
    EXPECT_EQ(vram(), screen);
}

}  // namespace

namespace {

class WorkingRecord : public cellkit::test::ScreenTest {};

// The working record is public: sizes an application wrote into it must not
// make the frame or the title overrun their line buffers.
TEST_F(WorkingRecord, OversizedSizesAreClippedToTheScreen) {
    establish_window(1, 1, 80, 25, 7, 0, 0);
    wkw.wd = 300;
    wkw.ht = 200;
    clear_window();
    EXPECT_EQ(cellkit::test::text(1, 1, 1), "┌");
    EXPECT_EQ(cellkit::test::text(1, 80, 80), "┐");
    EXPECT_EQ(cellkit::test::text(25, 1, 1), "└");
    const auto frame = cellkit::test::text(1);
    const std::string title(200, 't');
    window_title(title.c_str());  // cut to 80, placed from column 110: off the screen
    EXPECT_EQ(cellkit::test::text(1), frame);
    char line[] = "a line";
    char* lines[] = {line, nullptr};
    text_window(lines, 1);
    EXPECT_EQ(cellkit::test::text(2, 2, 7), "a line");
    wkw.wd = 80;
    wkw.ht = 23;
}

}  // namespace
