// The mouse in the window manager: what the key readers hand on, clicks and
// the wheel in the selection loop, clicks on the error pop-up.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "list_window.hpp"
#include "support/screen.hpp"

namespace {

using cellkit::console::Key;
using cellkit::console::Mouse;
using cellkit::console::MouseButton;
using cellkit::test::attr;
using cellkit::test::ScreenTest;
using cellkit::test::text;
using namespace cellkit::test::list_window;

// A key is a first and a second code; Up has first code 0 and is known by its second.
constexpr Key enter{13, 0}, esc{27, 0}, up{0, 72};

// ---- The key readers ------------------------------------------------------

class MouseKeysTest : public ScreenTest {};

// A click queues a press and a release, so the queue holds 2 + 1 + 1 + 2 + 1 = 7 events. Dropped
// mouse events still cost a read each, and at none of these reads is the mouse asked for.
TEST_F(MouseKeysTest, GetkeyNeverSeesTheMouseAndTheTerminalDoesNotReportIt) {
    term->click(10, 5);
    term->wheel(MouseButton::wheel_up, 10, 5);
    term->key('a');
    term->click(1, 1);
    term->extended(59);
    EXPECT_EQ(getkey(), 'a');
    EXPECT_EQ(getkey(), KEY_F1);
    EXPECT_EQ(term->pending(), 0u);
    for (const bool on : term->mouse_at_reads()) EXPECT_FALSE(on);
    EXPECT_EQ(term->mouse_at_reads().size(), 7u);
}

TEST_F(MouseKeysTest, GetchNeverSeesTheMouse) {
    term->click(10, 5);
    term->extended(72);
    // getch does not fold: Up arrives as 0 and then 72, with the click before it dropped.
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 72);
    EXPECT_FALSE(term->mouse_wanted());
}

TEST_F(MouseKeysTest, GetkeyMouseHandsOnEveryEventWithItsFields) {
    struct Case {
        Mouse m;
        mouse_event want;
    };
    // The cases include the screen's corners and the smallest and largest times, so a field that
    // is cut short or swapped with another shows.
    const Case cases[] = {
        {{MouseButton::left, false, 1, 1, 7}, {MOUSE_LEFT, 0, 1, 1, 7}},
        {{MouseButton::left, true, 80, 25, 8}, {MOUSE_LEFT, 1, 80, 25, 8}},
        {{MouseButton::middle, false, 40, 12, 9}, {MOUSE_MIDDLE, 0, 40, 12, 9}},
        {{MouseButton::right, true, 3, 4, 10}, {MOUSE_RIGHT, 1, 3, 4, 10}},
        {{MouseButton::wheel_up, false, 5, 6, 0xFFFFFFFF}, {MOUSE_WHEEL_UP, 0, 5, 6, 0xFFFFFFFF}},
        {{MouseButton::wheel_down, false, 7, 8, 0}, {MOUSE_WHEEL_DOWN, 0, 7, 8, 0}},
    };
    for (const Case& c : cases) term->mouse(c.m);
    for (const Case& c : cases) {
        // Cleared for each event, so that a field left unfilled cannot pass with the value of the
        // event before.
        mouse_event ev{};
        ASSERT_EQ(getkey_mouse(&ev), KEY_MOUSE);
        EXPECT_EQ(key_origin(), KEY_ORIGIN_MOUSE);
        EXPECT_EQ(ev.button, c.want.button);
        EXPECT_EQ(ev.released, c.want.released);
        EXPECT_EQ(ev.col, c.want.col);
        EXPECT_EQ(ev.row, c.want.row);
        EXPECT_EQ(ev.ms, c.want.ms);
    }
    for (const bool on : term->mouse_at_reads()) EXPECT_TRUE(on);
}

int help_calls;
int help_saw;
// Reads with getkey inside the help routine, which is called in the middle of a getkey_mouse, to
// show that the two readers do not share their wish for the mouse.
void help_reads_a_key() {
    ++help_calls;
    help_saw = getkey();  // the application's own reader, inside the help routine
}

TEST_F(MouseKeysTest, GetkeyMouseFoldsKeysAndCallsTheHelpWhoseReadsSeeNoMouse) {
    help_calls = 0;
    help_saw = 0;
    helpkey = KEY_F1;
    helpfunc = help_reads_a_key;
    term->extended(59);
    term->click(3, 3);  // while the help reads: dropped
    term->key('h');
    term->extended(80);
    mouse_event ev{};
    EXPECT_EQ(getkey_mouse(&ev), KEY_DOWN);
    EXPECT_EQ(help_calls, 1);
    EXPECT_EQ(help_saw, 'h');
    // F1 is read with the mouse on. The help routine's getkey then reads the press, the release
    // and h with it off. The outer read turns it on again for Down.
    EXPECT_EQ(term->mouse_at_reads(), (std::vector<bool>{true, false, false, false, true}));
    // Without an event to fill it is getkey.
    term->click(3, 3);
    term->key('z');
    EXPECT_EQ(getkey_mouse(nullptr), 'z');
}

// Cells count from the frame's corner, not the interior: 10, 5 is cell 1, 1 and the opposite
// corner 40, 16 is 31, 12. The last four cases lie one cell beyond each side.
TEST_F(MouseKeysTest, MouseWindowCellCountsFromTheTopWindowsFrameCorner) {
    mouse_event ev{MOUSE_LEFT, 0, 12, 6, 0};
    int16_t x = -1, y = -1;
    EXPECT_EQ(mouse_window_cell(&ev, &x, &y), 0);  // no window open
    establish_window(10, 5, 40, 16, 7, 1, 1);
    struct Case {
        int col, row, inside, x, y;
    };
    for (const Case c :
         {Case{10, 5, 1, 1, 1}, Case{40, 16, 1, 31, 12}, Case{12, 6, 1, 3, 2}, Case{9, 6, 0, 0, 0},
          Case{41, 6, 0, 0, 0}, Case{12, 4, 0, 0, 0}, Case{12, 17, 0, 0, 0}}) {
        ev.col = static_cast<int16_t>(c.col);
        ev.row = static_cast<int16_t>(c.row);
        x = y = 0;
        EXPECT_EQ(mouse_window_cell(&ev, &x, &y), c.inside) << c.col << "," << c.row;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // The event still holds the last case, 12, 17, just below the window. Null outputs are
    // allowed, and the result alone then tells inside from outside.
    EXPECT_EQ(mouse_window_cell(&ev, nullptr, nullptr), 0);
    ev.col = 11;
    ev.row = 6;
    EXPECT_EQ(mouse_window_cell(&ev, nullptr, nullptr), 1);
}

// ---- The selection loop ---------------------------------------------------

std::vector<int> routine_keys;
// Records the keys handed to it and returns 0, which lets the selection loop go on.
int routine(int key, int) {
    routine_keys.push_back(key);
    return 0;
}

// The fixture for the selection loop, on the open list window. Events must be queued before select
// is called, because the loop reads until a line is chosen.
class SelectionMouseTest : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        routine_keys.clear();
    }
    // Interior row r's first cell, as the mouse sees it.
    static int row(int r) { return tp + r; }
    // Gives the window its list before the loop starts and returns the number of the chosen line,
    // counted from 1.
    int select(int lines, int start) {
        text_window(list_for(lines).get(), 1);
        return select_window(start, 0, 7, routine);
    }
    List& list_for(int lines) {
        list_ = std::make_unique<List>(lines);
        return *list_;
    }
    // Owns the strings behind the bare pointers given to text_window, so they live through the
    // loop. A new list_for call frees the former list.
    std::unique_ptr<List> list_;
};

TEST_F(SelectionMouseTest, AClickMovesTheBarAndEnterChoosesThatLine) {
    term->click(lf + 5, row(4), 1000);
    term->keys({enter});
    EXPECT_EQ(select(25, 2), 4);
    EXPECT_EQ(bar_rows(), std::vector<int>{4});
    EXPECT_EQ(shown(1), 1);
    EXPECT_TRUE(routine_keys.empty()) << "no mouse event reaches the routine";
    for (const bool on : term->mouse_at_reads()) EXPECT_TRUE(on);
}

TEST_F(SelectionMouseTest, ClicksThatDoNothing) {
    struct Case {
        const char* name;
        int col, row;
        MouseButton button;
    };
    const Case cases[] = {
        {"below the last line", lf + 5, row(6), MouseButton::left},
        {"on the left frame", lf, row(2), MouseButton::left},
        {"on the right frame", rt, row(2), MouseButton::left},
        {"on the top frame", lf + 5, tp, MouseButton::left},
        {"on the bottom frame", lf + 5, bt, MouseButton::left},
        {"outside the window", 60, row(2), MouseButton::left},
        {"on the window beneath", 3, 3, MouseButton::left},
        {"with the right button", lf + 5, row(2), MouseButton::right},
        {"with the middle button", lf + 5, row(2), MouseButton::middle},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh screen. ScreenTest::SetUp is called rather than the fixture's
        // own, because the window beneath has to be opened before the list window.
        ScreenTest::TearDown();
        ScreenTest::SetUp();
        establish_window(1, 1, 80, 25, 7, 0, 1);  // the window beneath
        establish_window(lf, tp, rt, bt, 7, 1, 1);
        // Press and release are queued one by one, since the button varies with the case.
        term->mouse({c.button, false, static_cast<uint8_t>(c.col), static_cast<uint8_t>(c.row), 0});
        term->mouse({c.button, true, static_cast<uint8_t>(c.col), static_cast<uint8_t>(c.row), 1});
        term->keys({enter});
        EXPECT_EQ(select(5, 3), 3) << c.name;
        EXPECT_EQ(bar_rows(), std::vector<int>{3}) << c.name;
        EXPECT_TRUE(routine_keys.empty()) << c.name;
    }
}

// The presses are 400 ms apart and in different columns: the line has to match, not the cell. The
// second press ends the loop at once, so its release is never read there.
TEST_F(SelectionMouseTest, ADoubleClickChoosesTheLineAsEnterDoes) {
    term->click(lf + 3, row(7), 5000);
    term->click(lf + 20, row(7), 5400);
    EXPECT_EQ(select(25, 1), 7);  // no Enter queued: the double click ended the loop
    EXPECT_EQ(bar_rows(), std::vector<int>{7});
    EXPECT_EQ(term->pending(), 1u) << "the second release is left for the next reader";
}

// The presses of the first case are 501 ms apart, which is too long, while the 400 ms of the test
// above is not. In the other two cases 100 ms is short enough, but another line or a key in
// between starts the count afresh.
TEST_F(SelectionMouseTest, WhatIsNoDoubleClick) {
    struct Case {
        const char* name;
        int second_row;
        uint32_t second_ms;
        bool key_between;
        int chosen;  // by the Enter after the clicks
    };
    const Case cases[] = {
        {"too slow", 7, 5501, false, 7},
        {"on another line", 8, 5100, false, 8},
        {"with a key between", 7, 5100, true, 7},
    };
    for (const Case& c : cases) {
        ScreenTest::TearDown();
        ListWindowTest::SetUp();
        term->click(lf + 3, row(7), 5000);
        if (c.key_between) term->key('x');
        term->click(lf + 3, row(c.second_row), c.second_ms);
        term->keys({enter});
        EXPECT_EQ(select(25, 1), c.chosen) << c.name;
        // Had the second click ended the loop, its release and the Enter would still be queued.
        EXPECT_EQ(term->pending(), 0u) << c.name;
        EXPECT_EQ(routine_keys, c.key_between ? std::vector<int>{'x'} : std::vector<int>{})
            << c.name;
        // ListWindowTest::SetUp does not clear this record, so it is done here before the next
        // case.
        routine_keys.clear();
    }
}

int routine_read;
int routine_that_reads(int key, int) {
    if (key == 'r') routine_read = getkey();  // the application's own reader
    return 0;
}

// The loop reads r with the mouse on. The routine's getkey reads a press, a release and k with it
// off, and the loop reads the second click and Enter with it on again: seven reads in all.
TEST_F(SelectionMouseTest, TheRoutinesOwnReadsSeeNoMouse) {
    routine_read = 0;
    text_window(list_for(25).get(), 1);
    term->key('r');
    term->click(lf + 3, row(5));  // while the routine reads: dropped
    term->key('k');
    term->click(lf + 3, row(6));  // back in the loop: moves the bar
    term->keys({enter});
    EXPECT_EQ(select_window(1, 0, 7, routine_that_reads), 6);
    EXPECT_EQ(routine_read, 'k');
    EXPECT_EQ(term->mouse_at_reads(),
              (std::vector<bool>{true, false, false, false, true, true, true}));
}

// The times are subtracted as unsigned 32-bit numbers: 0x10 - 0xFFFFFF00 wraps to 0x110, or 272
// ms, which is short enough.
TEST_F(SelectionMouseTest, ADoubleClickAcrossTheClocksWrapStillCounts) {
    term->click(lf + 3, row(2), 0xFFFFFF00u);
    term->click(lf + 3, row(2), 0x00000010u);
    EXPECT_EQ(select(25, 1), 2);
}

TEST_F(SelectionMouseTest, TheWheelMovesThreeLinesAndScrollsAtThePagesEdge) {
    text_window(list_for(25).get(), 1);
    // From line 9 (row 9 of 10): down three lines, scrolling twice.
    term->wheel(MouseButton::wheel_down, lf + 5, row(5));
    term->keys({enter});
    EXPECT_EQ(select_window(9, 0, 7, routine), 12);
    EXPECT_EQ(wkw.wtop, 3);
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(shown(r), r + 2) << r;
    EXPECT_EQ(bar_rows(), std::vector<int>{10});
    // And back up: the bar moves up within the page.
    term->wheel(MouseButton::wheel_up, lf + 5, row(5));
    term->wheel(MouseButton::wheel_up, lf + 5, row(5));
    term->wheel(MouseButton::wheel_up, lf + 5, row(5));
    term->wheel(MouseButton::wheel_up, lf + 5, row(5));
    term->keys({enter});
    // Up to line 1, the last two steps scrolling; the steps past it are dropped.
    EXPECT_EQ(select_window(12, 0, 7, routine), 1);
    EXPECT_EQ(wkw.wtop, 1);
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(shown(r), r) << r;
    EXPECT_EQ(bar_rows(), std::vector<int>{1});
    EXPECT_TRUE(routine_keys.empty());
}

TEST_F(SelectionMouseTest, TheWheelStopsAtTheEndsInsteadOfWrapping) {
    struct Case {
        const char* name;
        int lines, start;
        MouseButton direction;
        int chosen;
    };
    // The third and fifth cases have fewer than three lines left to go: from 23, three steps would
    // lead to 26, and the bar stops at 25.
    const Case cases[] = {
        {"up from the second line of a short list", 5, 2, MouseButton::wheel_up, 1},
        {"up from the first line of a short list", 5, 1, MouseButton::wheel_up, 1},
        {"down to the last line of a short list", 5, 4, MouseButton::wheel_down, 5},
        {"down from the last line of a long list", 25, 25, MouseButton::wheel_down, 25},
        {"down near the end of a long list", 25, 23, MouseButton::wheel_down, 25},
    };
    for (const Case& c : cases) {
        ScreenTest::TearDown();
        ListWindowTest::SetUp();
        text_window(list_for(c.lines).get(), 1);
        term->wheel(c.direction, lf + 5, row(1));
        term->keys({enter});
        EXPECT_EQ(select_window(c.start, 0, 7, routine), c.chosen) << c.name;
        // An assertion that ends the test, because the next line takes the first element.
        ASSERT_EQ(bar_rows().size(), 1u) << c.name;
        // The row of the bar depends on how far the list has scrolled, so the line number is read
        // from the row the bar is on.
        EXPECT_EQ(shown(bar_rows()[0]), c.chosen) << c.name;
    }
}

TEST_F(SelectionMouseTest, TheWheelOutsideTheWindowDoesNothing) {
    term->wheel(MouseButton::wheel_down, 60, row(2));
    term->keys({enter});
    // The wheel event is at column 60, beyond the window's right side at 40, so its position
    // counts and not only its direction.
    EXPECT_EQ(select(25, 4), 4);
}

TEST_F(SelectionMouseTest, AWheelStepIsThreeUpKeys) {
    // The screen after a wheel step is the screen after three Up keys.
    text_window(list_for(25).get(), 1);
    term->keys({{0, 81}});  // PgDn: lines 11..20 shown, line 12 selected
    term->keys(std::initializer_list<Key>{up, up, up, enter});
    EXPECT_EQ(select_window(2, 0, 7, routine), 9);
    const auto by_keys = cellkit::test::vram();

    ScreenTest::TearDown();
    ListWindowTest::SetUp();
    text_window(list_for(25).get(), 1);
    term->keys({{0, 81}});
    term->wheel(MouseButton::wheel_up, lf + 5, row(5));
    term->keys({enter});
    EXPECT_EQ(select_window(2, 0, 7, routine), 9);
    // Comparing the whole screen catches a difference in page or bar that the same chosen line
    // would hide.
    EXPECT_EQ(cellkit::test::vram(), by_keys);
}

int nested_result;
// Opens a window, runs a selection in it and closes it again. The close must come before the
// return, so that the interrupted loop finds its own window current.
void help_with_a_selection() {
    // A help window with its own list, over the list being selected from.
    establish_window(50, 2, 70, 8, 0, 7, 1);
    // Static, so the list is built once and its strings outlive the window that shows them.
    static List help(3);
    text_window(help.get(), 1);
    nested_result = select_window(1, 15, 0, nullptr);
    delete_window();
}

TEST_F(SelectionMouseTest, AHelpRoutineRunsItsOwnSelectionWithTheMouse) {
    helpkey = KEY_F1;
    helpfunc = help_with_a_selection;
    nested_result = -1;
    term->extended(59);
    // Row 4 is the second interior row of a window whose top is 2. The second press ends the inner
    // loop and leaves its release queued; the outer loop reads that and ignores it.
    term->click(55, 4, 100);  // line 2 of the help's list, twice: chosen there
    term->click(55, 4, 200);
    term->click(lf + 3, row(3), 300);  // back in the list beneath
    term->keys({enter});
    EXPECT_EQ(select(25, 1), 3);
    EXPECT_EQ(nested_result, 2);
}

// ---- The error pop-up -----------------------------------------------------

class ErrorMouseTest : public ScreenTest {};

// Only a press is queued, with neither a release nor a key, so the press alone must end the wait.
// The pop-up for nine letters covers columns 36 to 51 and rows 11 to 14: 40, 12 is inside it, and
// the two screen corners are not.
TEST_F(ErrorMouseTest, AnyButtonsClickAnywhereClosesIt) {
    for (const MouseButton b : {MouseButton::left, MouseButton::middle, MouseButton::right}) {
        for (const auto& [col, row] : {std::pair{40, 12}, std::pair{1, 1}, std::pair{80, 25}}) {
            // A fresh start for each pair keeps the bell count at one.
            ScreenTest::TearDown();
            ScreenTest::SetUp();
            const auto before = cellkit::test::vram();
            term->mouse({b, false, static_cast<uint8_t>(col), static_cast<uint8_t>(row), 0});
            error_message("Disk full");
            EXPECT_EQ(term->bells(), 1);
            EXPECT_EQ(curr_wnd, 0);
            EXPECT_EQ(cellkit::test::vram(), before);
        }
    }
}

// One bell sounds before the first read and one after x. The release and the two wheel events go
// by without another, which keeps the count at 2.
TEST_F(ErrorMouseTest, ReleasesAndTheWheelNeitherCloseItNorRing) {
    term->mouse({MouseButton::left, true, 40, 12, 0});
    term->wheel(MouseButton::wheel_down, 40, 12);
    term->wheel(MouseButton::wheel_up, 40, 12);
    term->key('x');  // a wrong key rings again
    term->keys({esc});
    error_message("Disk full");
    EXPECT_EQ(term->bells(), 2);
    EXPECT_EQ(curr_wnd, 0);
    for (const bool on : term->mouse_at_reads()) EXPECT_TRUE(on);
}

TEST_F(ErrorMouseTest, AClickClosesItWhenItsWindowWasRefused) {
    // Ten open windows leave no room for the pop-up. The click must still end the wait, and the
    // tenth window must stay open.
    for (int i = 0; i < 10; ++i) establish_window(1, 1, 20, 5, 7, 0, 0);
    term->click(5, 5);
    error_message("Disk full");
    EXPECT_EQ(curr_wnd, 10);
    EXPECT_EQ(term->bells(), 1);
}

}  // namespace
