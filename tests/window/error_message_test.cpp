// Tests of the error-message pop-up: its place, its prompt, the bell, and
// what it leaves behind.
#include <cellkit/constants.h>

#include <string>

#include "support/screen.hpp"

namespace {

using cellkit::test::attr;
using cellkit::test::ch;
using cellkit::test::ScreenTest;
using cellkit::test::text;
using cellkit::test::vram;
using Frame = cellkit::console::Frame;

// A message of n distinct letters, so that a misplaced one shows.
std::string message(int n) {
    std::string s;
    // After Z the letters begin again at A, so a long message repeats every 26 places; a shift of
    // fewer columns than that still shows.
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
    return s;
}

using ErrorMessageTest = ScreenTest;

// The expected outer columns of the frame, counted from 1, for a message of len characters.
struct Geometry {
    int len, left, right;
};

class ErrorMessageGeometry : public ScreenTest, public ::testing::WithParamInterface<Geometry> {};

// The pop-up is gone once error_message returns, so its looks are checked in the last frame
// presented, and the live screen only for being restored. Esc has to be queued before the call,
// which waits for it.
TEST_P(ErrorMessageGeometry, WindowMessageAndPromptStandWhereTheLengthPutsThem) {
    const auto [len, left, right] = GetParam();
    cellkit::test::fill_pattern();
    const auto before = vram();
    const std::string msg = message(len);
    term->key(KEY_ESC);
    error_message(msg.c_str());

    // The frame presented before the key read shows the pop-up.
    const Frame& shown = term->frames().back();
    EXPECT_EQ(ch(shown, left, 11), 218);
    EXPECT_EQ(ch(shown, right, 11), 191);
    EXPECT_EQ(ch(shown, left, 14), 192);
    EXPECT_EQ(ch(shown, right, 14), 217);
    EXPECT_EQ(ch(shown, left, 12), 179);
    EXPECT_EQ(ch(shown, right, 13), 179);
    // Nothing of it outside its columns.
    for (int row = 11; row <= 14; ++row) {
        // Turns a column counted from 1 into an index into the frame's cells, which lie row after
        // row, 80 to a row.
        const auto at = [row](int col) { return static_cast<size_t>((row - 1) * 80 + col - 1); };
        // At the screen's edge there is no neighbouring column: column 0 would index the last cell
        // of the row above, and column 81 the first of the row below. The 75-character case, with
        // its right side at 80, skips the second check.
        if (left > 1) {
            EXPECT_EQ(shown.cells[at(left - 1)], before[at(left - 1)]);
        }
        if (right < 80) {
            EXPECT_EQ(shown.cells[at(right + 1)], before[at(right + 1)]);
        }
    }
    EXPECT_EQ(text(shown, 12, left + 1, left + len), msg);
    // The interior is wider than the message. At length 14 the frame runs from 34 to 50, which
    // leaves one blank; at length 0 all 14 interior columns are blank.
    EXPECT_EQ(text(shown, 12, left + len + 1, right - 1), std::string(right - left - 1 - len, ' '));
    EXPECT_EQ(text(shown, 13, left + 1, left + 13), "(Press [Esc])");
    EXPECT_EQ(attr(shown, left + 1, 12), 0x70);  // black on light grey
    EXPECT_EQ(attr(shown, right - 1, 13), 0x70);
    EXPECT_FALSE(shown.cursor_visible());

    // Closing must put back the cells that were covered and also free the buffer that held them.
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
}

// The interior is len + 1 columns wide but at least 14, and the left side is 41 less half the
// length rounded up. Length 5 gives 41 - 3 = 38 and 38 + 15 = 53; length 20 gives 31 and 31 + 22 =
// 53. Lengths 13 and 14 stand on either side of the point where the window starts to grow.
INSTANTIATE_TEST_SUITE_P(Lengths, ErrorMessageGeometry,
                         ::testing::Values(Geometry{0, 41, 56}, Geometry{5, 38, 53},
                                           Geometry{13, 34, 49}, Geometry{14, 34, 50},
                                           Geometry{20, 31, 53}, Geometry{75, 3, 80}),
                         [](const auto& p) { return "length" + std::to_string(p.param.len); });

// Five reads make five bells: x, Up, Enter, F1 and Esc. F1 counts as a wrong key here because no
// routine is set.
TEST_F(ErrorMessageTest, BellSoundsBeforeEveryKeyReadUntilEsc) {
    term->key('x');
    term->extended(SECOND_UP);  // Up
    term->key(KEY_ENTER);
    term->extended(SECOND_F1);  // F1, with no help routine set
    term->key(KEY_ESC);
    term->key('z');  // must stay queued: Esc ends the wait
    error_message("Disk full");
    EXPECT_EQ(term->bells(), 5);
    EXPECT_EQ(term->pending(), 1u);
    EXPECT_EQ(curr_wnd, 0);
}

// Both reads give the same code, so the pop-up has to look at the key's origin as well. The typed
// one is a wrong key and costs a second bell.
TEST_F(ErrorMessageTest, ATypedCharacterWithEscsCodeIsNotEsc) {
    term->typed(KEY_ESC);  // a typed ←
    term->key(KEY_ESC);
    error_message("Disk full");
    EXPECT_EQ(term->bells(), 2);
    EXPECT_EQ(term->pending(), 0u);
    EXPECT_EQ(curr_wnd, 0);
}

// The help lambda captures nothing and reports through these variables instead.
int help_calls = 0;
int16_t help_saw_windows = 0;
uint8_t help_saw_char = 0;

TEST_F(ErrorMessageTest, HelpKeyCallsTheRoutineWithoutABell) {
    help_calls = 0;
    helpkey = KEY_F1;
    helpfunc = [] {
        ++help_calls;
        help_saw_windows = curr_wnd;
        // Five letters put the left side at column 38, so the O of the message stands at column
        // 39.
        help_saw_char = cellkit::test::ch(39, 12);
    };
    term->extended(SECOND_F1);
    term->extended(SECOND_F1);
    term->key(KEY_ESC);
    error_message("Oops!");
    EXPECT_EQ(help_calls, 2);
    // The two help keys are used up within the wait; only the bell before it has sounded.
    EXPECT_EQ(term->bells(), 1);
    EXPECT_EQ(help_saw_windows, 1);  // the message was still up
    EXPECT_EQ(help_saw_char, 'O');
}

// The restored record matters as much as the restored screen: later output takes its position and
// colours from it.
TEST_F(ErrorMessageTest, WindowBeneathIsCurrentAgainAfterwards) {
    establish_window(5, 3, 60, 20, 14, 1, 1);
    window_title(" Beneath ");
    const struct wn beneath = wkw;
    const auto before = vram();
    term->key(KEY_ESC);
    error_message("Cannot open the file");
    EXPECT_EQ(vram(), before);
    ASSERT_EQ(curr_wnd, 1);
    EXPECT_EQ(wkw.lf, beneath.lf);
    EXPECT_EQ(wkw.bt, beneath.bt);
    EXPECT_EQ(wkw.wsave, beneath.wsave);
    // Output goes to the window beneath, in its colours.
    gotoxy(2, 2);
    cputs("ok");
    // text takes the row first, attr the column first. Cell 2, 2 of the window at 5, 3 is column
    // 6, row 4.
    EXPECT_EQ(cellkit::test::text(4, 6, 7), "ok");
    EXPECT_EQ(cellkit::test::attr(6, 4), 0x1E);
}

TEST_F(ErrorMessageTest, RefusedWindowClosesNothingAndWritesNothing) {
    // Ten windows are as many as can be open, so the pop-up's own is refused. Their left sides
    // differ, which lets wkw.lf tell whether the top one, at 10, is still current.
    for (int i = 0; i < 10; ++i) establish_window(static_cast<int16_t>(1 + i), 1, 40, 8, 7, 0, 1);
    window_title(" Top ");
    const struct wn top = wkw;
    const auto before = vram();
    gotoxy(3, 4);
    const auto cursor = cellkit::console::current_frame();
    term->key('a');
    term->key(KEY_ESC);
    error_message("Too many windows");
    EXPECT_EQ(term->bells(), 2);  // the user still has to acknowledge it
    // A delete_window without a successful open would close the caller's tenth window.
    EXPECT_EQ(curr_wnd, 10);
    EXPECT_EQ(wkw.lf, top.lf);
    EXPECT_EQ(wkw.wsave, top.wsave);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(cellkit::console::current_frame().cursor_col, cursor.cursor_col);
    EXPECT_EQ(cellkit::console::current_frame().cursor_row, cursor.cursor_row);
}

TEST_F(ErrorMessageTest, NoMemoryForTheSaveBufferClosesNothing) {
    establish_window(10, 5, 70, 20, 15, 0, 1);
    const auto before = vram();
    // The failure hits the pop-up's save buffer, since the window beneath already has its own. The
    // wait for Esc takes place all the same, but nothing may be closed after it.
    cellkit::console::fail_next_allocation();
    term->key(KEY_ESC);
    error_message("Out of memory");
    EXPECT_EQ(term->bells(), 1);
    EXPECT_EQ(curr_wnd, 1);
    EXPECT_EQ(wkw.lf, 10);
    EXPECT_EQ(vram(), before);
}

TEST_F(ErrorMessageTest, LongMessageIsShortenedToSeventyFive) {
    const std::string msg = message(100);
    cellkit::test::fill_pattern();
    const auto before = vram();
    term->key(KEY_ESC);
    error_message(msg.c_str());
    const Frame& shown = term->frames().back();
    EXPECT_EQ(ch(shown, 3, 11), 218);
    EXPECT_EQ(ch(shown, 80, 14), 217);
    // Seventy-five characters fill columns 4 to 78; column 79 stays blank and the frame takes
    // column 80, the last one there is.
    EXPECT_EQ(text(shown, 12, 4, 78), msg.substr(0, 75));
    EXPECT_EQ(ch(shown, 79, 12), ' ');
    EXPECT_EQ(vram(), before);
}

TEST_F(ErrorMessageTest, ControlCodesShowAsBlanks) {
    term->key(KEY_ESC);
    // Written raw, these codes would ring, step back or break the line; as blanks they keep the
    // message nine columns long and the prompt in its place.
    error_message("a\ab\bc\nd\re");
    EXPECT_EQ(term->bells(), 1);  // only the one before the key read
    const Frame& shown = term->frames().back();
    // A 9-character message: columns 36 to 51.
    EXPECT_EQ(text(shown, 12, 37, 45), "a b c d e");
    EXPECT_EQ(text(shown, 13, 37, 49), "(Press [Esc])");
    EXPECT_EQ(ch(shown, 51, 12), 179);
}

TEST_F(ErrorMessageTest, NullMessageIsAnEmptyOne) {
    term->key(KEY_ESC);
    error_message(nullptr);
    const Frame& shown = term->frames().back();
    // The same columns as for length 0 in the table above.
    EXPECT_EQ(ch(shown, 41, 11), 218);
    EXPECT_EQ(ch(shown, 56, 14), 217);
    EXPECT_EQ(text(shown, 12, 42, 55), std::string(14, ' '));
}

}  // namespace
