// Input and password boxes: typing into the field, the buttons by key and
// by click, masks, what is written back, and what stays behind.
#include <cellkit/constants.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.hpp"

namespace {

using cellkit::test::attr;
using cellkit::test::DialogTest;
using cellkit::test::text;
using cellkit::test::vram;

// Queues keys, typed text and clicks on the test terminal first and then calls the box, which
// reads them until one ends it. The checks look at the returned code, at the caller's buffer,
// which Esc and Cancel leave as it was, and at the last frame presented, since the box has given
// the screen back by then. Each test starts with an empty value_, but within a test the value
// carries over from one box to the next.
class InputTest : public DialogTest {
protected:
    // Queues key codes and typed text: entries of one character that is
    // printable are typed, the rest pressed.
    void send(const std::vector<int>& keys, const std::string& typed = "") {
        // press() takes a brace list, which a vector does not convert to, so the keys go in one at
        // a time. The typed text is queued behind all of them.
        for (int k : keys) press({k});
        term->type(typed);
    }
    // Room for 31 characters and the closing zero. The size passed to the box sets the field's
    // width when there is no mask: 32 gives 31 cells, 11 gives ten.
    char value_[32] = "";
};

TEST_F(InputTest, TypedTextComesBackOnOkAndTheScreenIsGivenBack) {
    cellkit::test::fill_pattern();
    const auto before = vram();
    DIALOG_OPTIONS o{};
    o.title = "Name";
    term->type("Ada Lovelace");
    press({KEY_ENTER});
    ASSERT_EQ(dialog_input(&o, "Your name:", nullptr, value_, sizeof value_), DIALOG_OK);
    EXPECT_STREQ(value_, "Ada Lovelace");
    // This frame still shows the box, although video memory is back to the pattern.
    const auto& f = term->frames().back();
    const int row = row_of("Ada Lovelace");
    ASSERT_GT(row, 0);
    EXPECT_EQ(row_of("Your name:"), row - 2);
    const int col = column_of("Ada", row);
    EXPECT_EQ(attr(f, col, row), 0x1F);
    EXPECT_EQ(attr(f, col + 30, row), 0x1F);  // the whole field, 31 wide
    EXPECT_EQ(attr(f, col + 31, row), 0x70);
    EXPECT_GT(row_of("[ Cancel ]"), row);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
}

// One row of the table below. The value starts as start; keys, typed and then are queued in that
// order.
struct InputCase {
    const char* name;
    const char* start;
    std::vector<int> keys;  // then the typed text, then more keys
    std::string typed;
    std::vector<int> then;
    int result;
    const char* value;  // after the box
};

// Joins the fixture to gtest's parameter interface, so each case runs as its own test with a fresh
// terminal and value.
class InputKeys : public InputTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputKeys, KeysEditTheFieldAndChooseAButton) {
    const InputCase& c = GetParam();
    // value_ holds 32 bytes though the box is told 11, so a start longer than the field fits here
    // and comes back cut: abcdefghijkl ends as abcdefghij.
    std::strcpy(value_, c.start);
    send(c.keys, c.typed);
    send(c.then);
    EXPECT_EQ(dialog_input(nullptr, "", nullptr, value_, 11), c.result);
    EXPECT_STREQ(value_, c.value);
    // Keys left over would mean that the box ended before the case was played out.
    EXPECT_EQ(term->pending(), 0U);
}

// The cursor starts in front of the value, so X gives Xabc, and abcd needs End first. Tab goes
// from the field to OK, then to Cancel, then round to the field, which is why three Tabs let ok be
// typed into it. Shift-Tab goes back the same way but stays put in the field. The names become
// test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputKeys,
    ::testing::Values(
        InputCase{"starts_from_the_value", "abc", {KEY_END}, "d", {KEY_ENTER}, DIALOG_OK, "abcd"},
        InputCase{"inserts_at_the_start", "abc", {}, "X", {KEY_ENTER}, DIALOG_OK, "Xabc"},
        InputCase{"word_deleted", "one two", {KEY_CTRL_D}, "", {KEY_ENTER}, DIALOG_OK, "two"},
        InputCase{"esc_keeps_the_value", "abc", {}, "zz", {KEY_ESC}, DIALOG_ESC, "abc"},
        InputCase{"tab_then_enter_is_ok", "", {}, "hi", {KEY_TAB, KEY_ENTER}, DIALOG_OK, "hi"},
        InputCase{"tab_tab_enter_is_cancel",
                  "x",
                  {},
                  "y",
                  {KEY_TAB, KEY_TAB, KEY_ENTER},
                  DIALOG_CANCEL,
                  "x"},
        InputCase{"shift_tab_and_up_stay_and_type_nothing",
                  "x",
                  {KEY_SHIFT_TAB, KEY_UP},
                  "",
                  {KEY_ENTER},
                  DIALOG_OK,
                  "x"},
        InputCase{"shift_tab_among_the_buttons",
                  "x",
                  {KEY_TAB, KEY_TAB, KEY_SHIFT_TAB},
                  "",
                  {KEY_ENTER},
                  DIALOG_OK,
                  "x"},
        InputCase{"shift_tab_from_the_first_button_back",
                  "x",
                  {KEY_TAB, KEY_SHIFT_TAB, KEY_END},
                  "y",
                  {KEY_ENTER},
                  DIALOG_OK,
                  "xy"},
        InputCase{"tab_from_the_last_button_back_into_the_field",
                  "",
                  {KEY_TAB, KEY_TAB, KEY_TAB},
                  "ok",
                  {KEY_ENTER},
                  DIALOG_OK,
                  "ok"},
        InputCase{"typed_c_among_the_buttons", "x", {KEY_TAB}, "c", {}, DIALOG_CANCEL, "x"},
        InputCase{"keys_that_end_a_form_do_nothing",
                  "",
                  {KEY_F10, KEY_PGDN},
                  "q",
                  {KEY_ENTER},
                  DIALOG_OK,
                  "q"},
        InputCase{
            "a_full_field_goes_on", "", {}, "abcdefghij", {KEY_ENTER}, DIALOG_OK, "abcdefghij"},
        InputCase{
            "cut_to_the_field", "abcdefghijkl", {}, "", {KEY_ENTER}, DIALOG_OK, "abcdefghij"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(InputTest, AMaskShowsItsLiteralsAndTheValueIsTheTypedCharacters) {
    term->type("9123456789");
    press({KEY_ENTER});
    // The mask has ten input positions, which with the closing zero makes 11. Its brackets, blank
    // and dash are shown but do not enter the value.
    char phone[11] = "";
    ASSERT_EQ(dialog_input(nullptr, "Phone:", "(___) ___-____", phone, sizeof phone), DIALOG_OK);
    EXPECT_STREQ(phone, "9123456789");
    EXPECT_GT(row_of("(912) 345-6789"), 0);
}

TEST_F(InputTest, ClicksOnTheButtonsChooseThemFromTheFieldAndBackIntoTheField) {
    // This first box is drawn only to learn where the buttons stand. The later calls pass the same
    // arguments, so the positions hold for them too.
    press({KEY_ESC});
    ASSERT_EQ(dialog_input(nullptr, "", nullptr, value_, 11), DIALOG_ESC);
    const int row = row_of("[ OK ]");
    const int ok = column_of("[ OK ]", row), cancel = column_of("[ Cancel ]", row);
    ASSERT_GT(ok, 0);

    term->type("abc");
    term->click(ok + 2, row);
    EXPECT_EQ(dialog_input(nullptr, "", nullptr, value_, 11), DIALOG_OK);
    EXPECT_STREQ(value_, "abc");
    // getkey() needs a key to return, so Esc is queued behind the release. It passes over the
    // release and takes the Esc, and neither is there when the next box starts.
    term->key(KEY_ESC);
    EXPECT_EQ(getkey(), KEY_ESC);  // the click's release, left over

    term->type("x");
    term->click(cancel + 3, row);
    // The x went in front of abc in the field only; Cancel drops it.
    EXPECT_EQ(dialog_input(nullptr, "", nullptr, value_, 11), DIALOG_CANCEL);
    EXPECT_STREQ(value_, "abc");
    term->key(KEY_ESC);
    EXPECT_EQ(getkey(), KEY_ESC);

    // From the buttons a click on the field goes back into it.
    const int field_row = row - 2;
    press({KEY_TAB});
    term->click(ok, field_row);
    // Puts the cursor behind abc wherever the click left it, so that d is appended.
    press({KEY_END});
    term->type("d");
    press({KEY_ENTER});
    EXPECT_EQ(dialog_input(nullptr, "", nullptr, value_, 11), DIALOG_OK);
    EXPECT_STREQ(value_, "abcd");
}

TEST_F(InputTest, DefaultNoAndNoCancel) {
    DIALOG_OPTIONS o{};
    // Enter in the field now stands for Cancel, so the typed a is dropped.
    o.defaultno = 1;
    term->type("a");
    press({KEY_ENTER});
    EXPECT_EQ(dialog_input(&o, "", nullptr, value_, 11), DIALOG_CANCEL);
    EXPECT_STREQ(value_, "");
    // Cleared before the next box, or Enter would not mean OK there.
    o.defaultno = 0;
    o.no_cancel = 1;
    press({KEY_TAB, KEY_TAB});  // one button: the second Tab goes back to the field
    term->type("b");
    press({KEY_ENTER});
    EXPECT_EQ(dialog_input(&o, "", nullptr, value_, 11), DIALOG_OK);
    EXPECT_STREQ(value_, "b");
    EXPECT_EQ(row_of("Cancel"), 0);
}

TEST_F(InputTest, APasswordNeverShowsAndNothingOfItStaysInTheLibrary) {
    term->type("s3cret");
    press({KEY_ENTER});
    ASSERT_EQ(dialog_password(nullptr, "Password:", value_, sizeof value_), DIALOG_OK);
    EXPECT_STREQ(value_, "s3cret");
    EXPECT_GT(row_of("******"), 0);
    // Looks through every frame, not just the last, since text shown for a moment would be in an
    // earlier one.
    for (const auto& f : term->frames())
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            EXPECT_EQ(text(f, row).find("s3"), std::string::npos) << row;
    // The field the box ran: its buffer wiped.
    const FIELD* const field = last_field();
    ASSERT_NE(field, nullptr);
    // Checks all 32 bytes, because a zero in the first alone would make the text look empty with
    // the rest still behind it.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(field->fbuff[i], '\0') << i;
}

TEST_F(InputTest, AfterTheBoxNoTemplateIsTheLastStartedAndTheProgramsSettingsStay) {
    FIELD program[2] = {};
    // The program's own style table, closed by an empty entry. The comparison after the box is of
    // pointers, so this very table has to be in force again, not a copy.
    FIELD_STYLE mine[] = {{&program[0], 0x4F, 0, FIELD_INSERT_GLOBAL, nullptr, nullptr, nullptr},
                          {}};
    ASSERT_EQ(field_styles(mine), 0);
    press({KEY_ENTER});
    ASSERT_EQ(dialog_input(nullptr, "", nullptr, value_, 11), DIALOG_OK);
    EXPECT_EQ(field_styles_in_force(), mine);
    EXPECT_EQ(field_clicks_end(0), 0);
    EXPECT_EQ(field_guards(0), 0);
    const auto before = vram();
    // If the box's template still counted as the last one started, these calls could draw its
    // field on the restored screen.
    clear_template();
    field_tally();
    EXPECT_EQ(vram(), before);
}

TEST_F(InputTest, RefusesWhatItCannotDo) {
    char small[4] = "ab";
    EXPECT_EQ(dialog_input(nullptr, "", nullptr, nullptr, 10), DIALOG_ERROR);
    // A size of 1 has room for the closing zero and no character.
    EXPECT_EQ(dialog_input(nullptr, "", nullptr, small, 1), DIALOG_ERROR);
    EXPECT_EQ(dialog_input(nullptr, "", "no input here", small, sizeof small), DIALOG_ERROR);
    EXPECT_EQ(dialog_input(nullptr, "", "____", small, sizeof small), DIALOG_ERROR);  // 4 > 3
    EXPECT_EQ(dialog_password(nullptr, "", nullptr, 10), DIALOG_ERROR);
    // The 77 positions fit into the 100 bytes of big, so it is the width on the screen that gets
    // this mask refused.
    const std::string wide(77, '_');
    char big[100] = "";
    EXPECT_EQ(dialog_input(nullptr, "", wide.c_str(), big, sizeof big), DIALOG_ERROR);
    EXPECT_STREQ(small, "ab");
    // The refusals come before anything is drawn.
    EXPECT_EQ(term->frames().size(), 0U);
}

// A box asked for from a form's help routine: the form's template is
// running, so the box refuses instead of starting a second one.
char help_value[8] = "keep";
// The help routine takes no arguments and returns nothing, so the box's result leaves it through
// this variable.
int help_result = 0;
void help_opens_a_box() { help_result = dialog_input(nullptr, "", nullptr, help_value, 8); }

TEST_F(InputTest, RefusedWhileAFormRuns) {
    establish_window(1, 1, 40, 6, 15, 0, 1);
    char buf[6] = "     ";
    char m[] = "_____";
    // The empty entry closes the template, and buf has the mask's five characters and the closing
    // zero.
    FIELD form[] = {{2, 2, 1, buf, m, nullptr, 0}, {}};
    helpfunc = help_opens_a_box;
    helpkey = KEY_F1;
    // F1 runs the help routine from inside data_entry(), and the Esc behind it must still reach
    // the form and end it, which shows that the refused box read no key.
    press({KEY_F1, KEY_ESC});
    EXPECT_EQ(data_entry(form, 0, 1), KEY_ESC);
    EXPECT_EQ(help_result, DIALOG_ERROR);
    EXPECT_STREQ(help_value, "keep");
}

}  // namespace
