// Message boxes: where they stand, how the text wraps and scrolls, which
// key or click chooses which button, and what they leave behind.
#include <cellkit/constants.h>

#include <string>
#include <vector>

#include "dialog_fixture.hpp"

namespace {

using cellkit::test::attr;
using cellkit::test::ch;
using cellkit::test::DialogTest;
using cellkit::test::text;
using cellkit::test::vram;

// The cut to 500 falls on the blank after word72, so the last word is whole and the joined lines
// can be compared with the text.
std::string long_text() {
    std::string t;
    for (int i = 0; t.size() < 500; ++i) t += "word" + std::to_string(i) + " ";
    t.resize(500);
    return t;
}

using MessageTest = DialogTest;

TEST_F(MessageTest, A500CharacterTextWrapsIntoA60ColumnBox) {
    cellkit::test::fill_pattern();
    const auto before = vram();
    DIALOG_OPTIONS o{};
    o.width = 60;
    o.title = "Notice";
    const std::string t = long_text();
    press({KEY_ENTER});
    EXPECT_EQ(dialog_msgbox(&o, t.c_str()), DIALOG_OK);

    const auto& f = term->frames().back();
    // 60 columns centred: 11..70; the text from column 13 to 68.
    const int top = row_of("Notice");
    ASSERT_GT(top, 0);
    EXPECT_EQ(ch(f, 11, top), FRAME_TOP_LEFT);
    EXPECT_EQ(ch(f, 70, top), FRAME_TOP_RIGHT);
    std::string joined;
    int row = top + 1;
    // The text ends at the first row whose 58 columns inside the frame are all blank. The loop
    // leaves that row in row, so the buttons are expected one below it and the bottom of the frame
    // two below.
    for (; text(f, row, 12, 69) != std::string(58, ' '); ++row) {
        const std::string line = text(f, row, 13, 68);
        EXPECT_EQ(text(f, row, 12, 12), " ");
        EXPECT_EQ(text(f, row, 69, 69), " ");
        std::string l = line;
        while (!l.empty() && l.back() == ' ') l.pop_back();
        joined += (joined.empty() ? "" : " ") + l;
    }
    std::string whole = t;
    while (whole.back() == ' ') whole.pop_back();
    EXPECT_EQ(joined, whole);
    EXPECT_EQ(row_of("[ OK ]"), row + 1);
    EXPECT_EQ(ch(f, 11, row + 2), FRAME_BOTTOM_LEFT);
    EXPECT_EQ(attr(f, 40, top + 1), 0x70);

    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
}

TEST_F(MessageTest, LineFeedsBreakTheTextAndAZeroWidthFitsTheLongestLine) {
    press({KEY_ENTER});
    EXPECT_EQ(dialog_msgbox(nullptr, "First line\nSecond, longer line\n\nFourth"), DIALOG_OK);
    const auto& f = term->frames().back();
    const int first = row_of("First line");
    ASSERT_GT(first, 0);
    EXPECT_EQ(row_of("Second, longer line"), first + 1);
    EXPECT_EQ(row_of("Fourth"), first + 3);
    // 19 characters, a blank each side and the frame: 23 columns.
    const int left = column_of("Second", first + 1) - 2;
    EXPECT_EQ(ch(f, left, first), FRAME_VERTICAL);
    EXPECT_EQ(ch(f, left + 22, first), FRAME_VERTICAL);
}

// The keys are queued before the typed characters, so in a case with both it is the typed ones
// that end the dialog.
struct Choice {
    const char* name;
    int buttons;
    int defaultno;
    std::vector<int> keys;   // codes of 128 and above are two-code keys
    std::vector<int> typed;  // then typed text
    int result;
};

class MessageChoice : public DialogTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(MessageChoice, KeysChooseTheButton) {
    const Choice& c = GetParam();
    for (int k : c.keys) press({k});
    for (int t : c.typed) term->typed(t);
    DIALOG_OPTIONS o{};
    o.defaultno = c.defaultno;
    EXPECT_EQ(dialog_message(&o, "Save the changes?", c.buttons), c.result);
    EXPECT_EQ(term->pending(), 0U);
    EXPECT_EQ(curr_wnd, 0);
}

// Buttons are counted from the left, from 0. In left_wraps the first Left goes from 0 round to 2
// and the second to 1. A letter chooses its button at once, whatever is selected; a blank takes
// the selected one, which is No in typed_space_selected because defaultno is 1. A typed code 27 is
// passed over, unlike KEY_ESC.
INSTANTIATE_TEST_SUITE_P(
    Keys, MessageChoice,
    ::testing::Values(
        Choice{"enter_ok", DIALOG_BUTTONS_OK, 0, {KEY_ENTER}, {}, DIALOG_OK},
        Choice{"esc_ok", DIALOG_BUTTONS_OK, 0, {KEY_ESC}, {}, DIALOG_ESC},
        Choice{"typed_o", DIALOG_BUTTONS_OK, 0, {}, {'o'}, DIALOG_OK},
        Choice{"enter_yes", DIALOG_BUTTONS_YES_NO, 0, {KEY_ENTER}, {}, DIALOG_YES},
        Choice{"tab_enter_no", DIALOG_BUTTONS_YES_NO, 0, {KEY_TAB, KEY_ENTER}, {}, DIALOG_NO},
        Choice{
            "tab_wraps", DIALOG_BUTTONS_YES_NO, 0, {KEY_TAB, KEY_TAB, KEY_ENTER}, {}, DIALOG_YES},
        Choice{"right_no", DIALOG_BUTTONS_YES_NO, 0, {KEY_RIGHT, KEY_ENTER}, {}, DIALOG_NO},
        Choice{
            "shift_tab_back", DIALOG_BUTTONS_YES_NO, 1, {KEY_SHIFT_TAB, KEY_ENTER}, {}, DIALOG_YES},
        Choice{"defaultno", DIALOG_BUTTONS_YES_NO, 1, {KEY_ENTER}, {}, DIALOG_NO},
        Choice{"typed_n", DIALOG_BUTTONS_YES_NO, 0, {}, {'n'}, DIALOG_NO},
        Choice{"typed_upper_y", DIALOG_BUTTONS_YES_NO, 1, {}, {'Y'}, DIALOG_YES},
        Choice{"typed_space_selected", DIALOG_BUTTONS_YES_NO, 1, {}, {' '}, DIALOG_NO},
        Choice{"other_letters_ignored", DIALOG_BUTTONS_YES_NO, 0, {KEY_F2}, {'q', 'n'}, DIALOG_NO},
        Choice{"esc_yesno", DIALOG_BUTTONS_YES_NO, 0, {KEY_TAB, KEY_ESC}, {}, DIALOG_ESC},
        Choice{"typed_arrow_is_not_esc", DIALOG_BUTTONS_YES_NO, 0, {}, {27, 'n'}, DIALOG_NO},
        Choice{"typed_c_cancel", DIALOG_BUTTONS_YES_NO_CANCEL, 0, {}, {'c'}, 2},
        Choice{"shift_tab_wraps_to_cancel",
               DIALOG_BUTTONS_YES_NO_CANCEL,
               0,
               {KEY_SHIFT_TAB, KEY_ENTER},
               {},
               2},
        Choice{
            "left_wraps", DIALOG_BUTTONS_YES_NO_CANCEL, 0, {KEY_LEFT, KEY_LEFT, KEY_ENTER}, {}, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MessageTest, AClickOnAButtonChoosesItAndClicksElsewhereDoNothing) {
    // Opened once to see where the buttons stand.
    press({KEY_ESC});
    ASSERT_EQ(dialog_message(nullptr, "Quit?", DIALOG_BUTTONS_YES_NO_CANCEL), DIALOG_ESC);
    const int row = row_of("[ Cancel ]");
    const int yes = column_of("[ Yes ]", row), no = column_of("[ No ]", row),
              cancel = column_of("[ Cancel ]", row);
    ASSERT_GT(yes, 0);
    // The columns try both ends of a button as well as its middle: no is the opening bracket,
    // cancel + 9 the closing one of ten characters, and yes + 3 a letter inside.
    const struct {
        int col, row, result;
    } clicks[] = {{no, row, 1}, {cancel + 9, row, 2}, {yes + 3, row, 0}};
    for (const auto& c : clicks) {
        // Both of these clicks must be read and ignored; if either ended the dialog, the click on
        // the button would still be queued and pending() would be more than 1.
        term->click(1, 1);            // outside the box
        term->click(c.col, row - 2);  // on the text
        term->click(c.col, c.row);
        EXPECT_EQ(dialog_message(nullptr, "Quit?", DIALOG_BUTTONS_YES_NO_CANCEL), c.result)
            << "column " << c.col;
        // The press chose; its release stays queued for whoever reads next.
        ASSERT_EQ(term->pending(), 1U);
        // The Esc goes in behind the release: getkey() returning it means that the release was
        // passed over, and the next round of the loop starts with an empty queue.
        term->key(KEY_ESC);
        EXPECT_EQ(getkey(), KEY_ESC);
    }
}

TEST_F(MessageTest, TheSelectedButtonIsHighlightedAndLabelsCanChange) {
    DIALOG_OPTIONS o{};
    o.yes_label = "Save";
    o.no_label = "Discard";
    press({KEY_TAB});
    term->typed('s');
    EXPECT_EQ(dialog_yesno(&o, "Changes made."), DIALOG_YES);
    const auto& frames = term->frames();
    ASSERT_GE(frames.size(), 2U);
    // Two frames matter: the box as it opened, with Save selected, and the one after Tab. The s
    // chooses without presenting another, so the last frame is the one with Discard selected.
    const auto& first = frames[frames.size() - 2];
    const auto& second = frames.back();
    const int row = row_of("[ Discard ]");
    const int save = column_of("[ Save ]", row), discard = column_of("[ Discard ]", row);
    // Three columns after the bracket stands the second letter of a label. In "[ Save ]" the S is
    // at save + 2 and, while the button is not selected, has a colour of its own, which would
    // spoil a check of the button's attribute.
    EXPECT_EQ(attr(first, save + 3, row), 0x1F);
    EXPECT_EQ(attr(first, discard + 3, row), 0x70);
    EXPECT_EQ(attr(second, save + 3, row), 0x70);
    EXPECT_EQ(attr(second, discard + 3, row), 0x1F);
    EXPECT_EQ(attr(second, save + 2, row), 0x74);  // the hot letter
}

TEST_F(MessageTest, ALongTextScrollsInAShortBox) {
    std::string t;
    for (int i = 1; i <= 20; ++i) t += "line " + std::to_string(i) + "\n";
    DIALOG_OPTIONS o{};
    o.height = 8;  // four rows of text
    // Twenty lines in four rows make 17 the last possible top line. From 1 the keys give 2 and 3,
    // then a page of four to 7, End to 17, Up to 16 and Ctrl-Home back to 1. Enter closes the box
    // without a frame, hence seven frames.
    press({KEY_DOWN, KEY_DOWN, KEY_PGDN, KEY_END, KEY_UP, KEY_CTRL_HOME, KEY_ENTER});
    ASSERT_EQ(dialog_msgbox(&o, t.c_str()), DIALOG_OK);
    const auto& frames = term->frames();
    ASSERT_EQ(frames.size(), 7U);
    const int first = [&] {
        for (int row = 1; row <= 25; ++row)
            if (text(frames[0], row).find("line 1 ") != std::string::npos) return row;
        return 0;
    }();
    ASSERT_GT(first, 0);
    const auto top_line = [&](size_t i) {
        std::string s = text(frames[i], first);
        const auto at = s.find("line ");
        return at == std::string::npos ? std::string() : s.substr(at, 7);
    };
    EXPECT_EQ(top_line(0), "line 1 ");
    EXPECT_EQ(top_line(1), "line 2 ");
    EXPECT_EQ(top_line(2), "line 3 ");
    EXPECT_EQ(top_line(3), "line 7 ");
    EXPECT_EQ(top_line(4), "line 17");
    EXPECT_EQ(top_line(5), "line 16");
    EXPECT_EQ(top_line(6), "line 1 ");
    // The text fills first to first + 3, then come a blank row and the buttons, so first + 6 is
    // the bottom of the frame, where the position is shown.
    EXPECT_NE(text(frames[4], first + 6).find("100%"), std::string::npos);
}

TEST_F(MessageTest, ABackTitleFillsTheScreenBehindTheBoxAndGoesBackWithIt) {
    cellkit::test::fill_pattern();
    const auto before = vram();
    DIALOG_OPTIONS o{};
    o.backtitle = "Order entry";
    press({KEY_ENTER});
    EXPECT_EQ(dialog_msgbox(&o, "Saved."), DIALOG_OK);
    const auto& f = term->frames().back();
    EXPECT_EQ(text(f, 1, 1, 13), " Order entry ");
    EXPECT_EQ(attr(f, 2, 1), 0x1F);
    EXPECT_EQ(text(f, 25, 1, 3), "   ");
    EXPECT_EQ(attr(f, 1, 12), 0x17);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 0);
}

TEST_F(MessageTest, RefusedWithoutReadingAKeyWhenNoWindowCanOpen) {
    // With ten windows open no more can be opened. The Enter queued below must still be there
    // afterwards: a refused dialog reads nothing.
    for (int i = 0; i < 10; ++i) establish_window(1, 1, 10, 5, 7, 0, 0);
    const auto before = vram();
    press({KEY_ENTER});
    EXPECT_EQ(dialog_msgbox(nullptr, "x"), DIALOG_ERROR);
    EXPECT_EQ(dialog_message(nullptr, "x", 7), DIALOG_ERROR);
    EXPECT_EQ(term->pending(), 1U);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 10);
}

TEST_F(MessageTest, ABackTitleThatOpensWhenTheBoxCannotIsClosedAgain) {
    // Nine windows leave one place. The back title takes it, the box finds none, and the back
    // title must be closed again or curr_wnd would stay at 10.
    for (int i = 0; i < 9; ++i) establish_window(1, 1, 10, 5, 7, 0, 0);
    const auto before = vram();
    DIALOG_OPTIONS o{};
    o.backtitle = "b";
    EXPECT_EQ(dialog_msgbox(&o, "x"), DIALOG_ERROR);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 9);
}

TEST_F(MessageTest, TheWindowBeneathIsCurrentAgainAfterwards) {
    establish_window(5, 5, 40, 15, 14, 1, 1);
    // A copy, since wkw changes while the box is the current window.
    const struct wn beneath = wkw;
    press({KEY_ENTER});
    EXPECT_EQ(dialog_yesno(nullptr, "Go on?"), DIALOG_YES);
    EXPECT_EQ(curr_wnd, 1);
    EXPECT_EQ(wkw.lf, beneath.lf);
    EXPECT_EQ(wkw.bt, beneath.bt);
    // Colours 14 and 1 of the window opened above: 1 * 16 + 14 is 0x1E.
    EXPECT_EQ(_video.attribute, 0x1E);
}

}  // namespace

namespace {

TEST_F(MessageTest, OnALargerScreenTheBoxIsCentredOnItAndMayBeWider) {
    ASSERT_EQ(console_set_size(120, 40), 1);
    DIALOG_OPTIONS o{};
    o.width = -1;  // the whole room: the screen less 2 columns each side
    o.backtitle = "Wide";
    press({KEY_ENTER});
    EXPECT_EQ(dialog_msgbox(&o, "Centred."), DIALOG_OK);
    const auto& f = term->frames().back();
    const int row = row_of("Centred.");
    ASSERT_GT(row, 0);
    // The box is 120 less 4, or 116 columns wide, and so reaches from 3 to 118.
    EXPECT_EQ(ch(f, 3, row), FRAME_VERTICAL);
    EXPECT_EQ(ch(f, 118, row), FRAME_VERTICAL);
    // 40 less 5 leaves 35 rows, 17 of them above the box, so its frame starts on row 18 and the
    // text stands on 19.
    EXPECT_EQ(row, 19);                 // 5 rows tall, centred on 40
    EXPECT_EQ(attr(f, 120, 40), 0x17);  // the back title's screen, to the last cell
}

}  // namespace

namespace {

TEST_F(MessageTest, TheWheelScrollsALongTextThreeLinesAStepWithinItsEnds) {
    std::string t;
    for (int i = 1; i <= 12; ++i) t += "row " + std::to_string(i) + "\n";
    DIALOG_OPTIONS o{};
    o.height = 8;  // four rows of text: the last top line is row 9
    using cellkit::console::MouseButton;
    // The top line goes from 1 to 4 to 7, then to 9 because 10 is past the end, and back up to 6.
    term->wheel(MouseButton::wheel_down, 40, 12);
    term->wheel(MouseButton::wheel_down, 40, 12);
    term->wheel(MouseButton::wheel_down, 40, 12);  // stops at the end
    term->wheel(MouseButton::wheel_up, 40, 12);
    term->wheel(MouseButton::wheel_down, 1, 1);  // outside the box: nothing
    press({KEY_ENTER});
    ASSERT_EQ(dialog_msgbox(&o, t.c_str()), DIALOG_OK);
    const auto& frames = term->frames();
    // The wheel outside the box moves nothing yet gives a frame, so there are six: the first and
    // one for each wheel step.
    ASSERT_EQ(frames.size(), 6U);
    int first = 0;
    for (int row = 1; row <= 25 && first == 0; ++row)
        if (text(frames[0], row).find("row 1 ") != std::string::npos) first = row;
    ASSERT_GT(first, 0);
    const auto top = [&](std::size_t i) {
        const std::string s = text(frames[i], first);
        const auto at = s.find("row ");
        return at == std::string::npos ? std::string() : s.substr(at, s.find(' ', at + 4) - at);
    };
    EXPECT_EQ(top(1), "row 4");
    EXPECT_EQ(top(2), "row 7");
    EXPECT_EQ(top(3), "row 9");
    EXPECT_EQ(top(4), "row 6");
    EXPECT_EQ(top(5), "row 6");
}

}  // namespace
