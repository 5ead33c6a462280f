// Clicks into forms: the field and the input position a click lands on, and
// a field entered by a click looking exactly as one entered by keys.
#include <array>
#include <string>
#include <vector>

#include "entry_fixture.hpp"

namespace {

using cellkit::console::Frame;
using cellkit::console::MouseButton;
using namespace cellkit::test;

class FormMouseTest : public PersonalFormTest {
protected:
    void restart() {
        TearDown();
        SetUp();
    }
};

// Where a click into the phone field puts the cursor, seen by typing a digit
// there. The mask: ( 1-3 ) blank 6-8 - 10-13 blank e x t . 19-22, from 0.
TEST_F(FormMouseTest, AClickIntoThePhoneMaskLandsOnTheInputPositionUnderIt) {
    struct Case {
        const char* name;
        int mask_index;    // of the cell clicked, from 0
        int cursor_index;  // of the cell the cursor goes to
        int buffer_index;  // where the digit typed there is stored
    };
    const Case cases[] = {
        {"the first digit of the exchange", 6, 6, 3},
        {"the middle of the exchange", 7, 7, 4},
        {"the last digit", 22, 22, 13},
        {"the opening bracket", 0, 1, 0},
        {"the closing bracket", 4, 6, 3},
        {"the blank after it", 5, 6, 3},
        {"the hyphen", 9, 10, 6},
        {"the x of ext.", 16, 19, 10},
    };
    for (const Case& c : cases) {
        restart();
        term->click(first_col + c.mask_index, phone_row);
        press({'7', KEY_ESC});
        EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC) << c.name;
        // The frame of the read after the press: the release's.
        const Frame& f = term->frames().at(1);
        EXPECT_EQ(highlighted(f), 4) << c.name;
        EXPECT_EQ(f.cursor_col + 1, first_col + c.cursor_index) << c.name;
        EXPECT_EQ(f.cursor_row + 1, phone_row) << c.name;
        std::string want(14, ' ');
        want[static_cast<std::size_t>(c.buffer_index)] = '7';
        EXPECT_EQ(std::string(phone), want) << c.name;
    }
}

TEST_F(FormMouseTest, EnteringAFieldByAClickLooksExactlyAsByKeys) {
    // Overwrite mode, something typed in the name, then to the phone field's
    // first input position: by Tab three times, or by one click.
    press({KEY_INS, 'J', 'o', KEY_TAB, KEY_TAB, KEY_TAB, KEY_F2});
    data_entry(t.data(), 1, 1);
    const Frame by_keys = term->frames().at(6);

    restart();
    press({KEY_INS, 'J', 'o'});
    term->click(first_col, phone_row);
    press({KEY_F2});
    data_entry(t.data(), 1, 1);
    const Frame by_click = term->frames().at(4);
    EXPECT_EQ(by_click, by_keys);
    EXPECT_EQ(by_click.cursor_shape, 0x0607);  // overwrite mode's
    EXPECT_EQ(attributes(first_col, name_row, first_col + 1, name_row)[0], "0F0F")
        << "the field left in its visited colours";
}

TEST_F(FormMouseTest, AClickInTheFieldBeingEditedMovesItsCursor) {
    press({'J', 'a', 'n', 'e'});
    term->click(first_col + 1, name_row);
    press({'X', KEY_ESC});
    data_entry(t.data(), 1, 1);
    EXPECT_EQ(std::string(name).substr(0, 6), "JXane ");  // inserted at the second place
    const Frame& f = term->frames().at(5);
    EXPECT_EQ(highlighted(f), 1);
    EXPECT_EQ(f.cursor_col + 1, first_col + 1);
}

TEST_F(FormMouseTest, ClicksThatDoNothing) {
    struct Case {
        const char* name;
        int col, row;
        MouseButton button;
    };
    const Case cases[] = {
        {"on a label", 18, acct_row, MouseButton::left},
        {"behind the phone mask", first_col + 23, phone_row, MouseButton::left},
        {"on a row without a field", first_col, 11, MouseButton::left},
        {"on the frame", 15, acct_row, MouseButton::left},
        {"outside the window", 70, acct_row, MouseButton::left},
        {"on the window beneath", 3, 3, MouseButton::left},
        {"with the right button", first_col, acct_row, MouseButton::right},
        {"with the middle button", first_col, acct_row, MouseButton::middle},
        {"the wheel", first_col, acct_row, MouseButton::wheel_down},
    };
    for (const Case& c : cases) {
        TearDown();
        EntryTest::SetUp();
        establish_window(1, 1, 80, 25, 7, 0, 1);  // the window beneath the form's
        open_form();
        press({'a'});
        term->mouse({c.button, false, static_cast<uint8_t>(c.col), static_cast<uint8_t>(c.row), 0});
        term->mouse({c.button, true, static_cast<uint8_t>(c.col), static_cast<uint8_t>(c.row), 1});
        press({'b', KEY_ESC});
        EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC) << c.name;
        EXPECT_EQ(std::string(name).substr(0, 3), "ab ") << c.name;
        EXPECT_EQ(std::string(acct), std::string(20, ' ')) << c.name;
        for (const auto& f : term->frames()) EXPECT_EQ(highlighted(f), 1) << c.name;
    }
}

TEST_F(FormMouseTest, AReleaseAloneDoesNothing) {
    term->mouse({MouseButton::left, true, first_col, acct_row, 0});
    press({'b', KEY_ESC});
    data_entry(t.data(), 1, 1);
    EXPECT_EQ(name[0], 'b');
}

TEST_F(FormMouseTest, EveryFieldCanBeClickedIntoAndTheFormGoesOnFromThere) {
    const int rows[] = {pass_row, acct_row, phone_row, name_row};
    for (const int row : rows) {
        term->click(first_col + 2, row);
        press({'1'});
    }
    press({KEY_TAB, 'z', KEY_ESC});  // Tab from the name goes to the account
    data_entry(t.data(), 1, 1);
    EXPECT_EQ(std::string(pass), "  1       ");
    EXPECT_EQ(std::string(acct), "z  1" + std::string(16, ' '));
    EXPECT_EQ(std::string(phone), " 1" + std::string(12, ' '));  // column 30 is the second digit
    EXPECT_EQ(name[2], '1');
    for (const bool on : term->mouse_at_reads()) EXPECT_TRUE(on) << "the form reads the mouse";
}

TEST_F(FormMouseTest, ALiteralBehindTheLastPositionGoesToTheLastAndAShortBufferToItsEnd) {
    char kg_mask[] = "___ kg";
    char kg[4] = "   ";
    char short_mask[] = "______";
    char short_buf[3] = "ab";  // its zero byte ends it after two positions
    std::array<FIELD, 3> form = {
        {{3, 14, 1, kg, kg_mask, nullptr, 0}, {4, 14, 1, short_buf, short_mask, nullptr, 0}, {}}};
    inserting = 0;
    term->click(first_col + 5, name_row);  // the g of kg
    press({'9'});                          // fills the last position: on to the next field
    term->click(first_col + 5, acct_row);  // the sixth place, behind the buffer's end
    press({'Z', KEY_ESC});
    data_entry(form.data(), 0, 2);
    EXPECT_STREQ(kg, "  9");
    EXPECT_STREQ(short_buf, "aZ");
}

int help_calls;
int help_key;
void help_reads_a_key() {
    ++help_calls;
    help_key = getkey();
}

TEST_F(FormMouseTest, TheHelpRoutinesOwnReadsSeeNoMouse) {
    help_calls = 0;
    helpkey = KEY_F1;
    helpfunc = help_reads_a_key;
    press({KEY_F1});
    term->click(first_col, phone_row);  // while the help reads: not for the form
    press({'h', 'x', KEY_ESC});
    data_entry(t.data(), 1, 1);
    EXPECT_EQ(help_calls, 1);
    EXPECT_EQ(help_key, 'h');
    EXPECT_EQ(name[0], 'x');
    EXPECT_EQ(std::string(phone), std::string(14, ' '));
    EXPECT_EQ(term->mouse_at_reads(), (std::vector<bool>{true, false, false, false, true, true}));
}

TEST_F(FormMouseTest, AFieldWithoutInputPositionsIsEnteredAndLeftByClicks) {
    char literal[] = "---";
    char empty[1] = "";
    char one[2] = " ";
    char one_mask[] = "_";
    std::array<FIELD, 3> form = {
        {{3, 14, 1, empty, literal, nullptr, 0}, {4, 14, 1, one, one_mask, nullptr, 0}, {}}};
    term->click(first_col + 1, name_row);  // the literal field
    term->click(first_col + 1, name_row);  // itself again: stays
    term->click(first_col, acct_row);      // back to the other
    press({'q', KEY_ESC});
    data_entry(form.data(), 0, 2);
    EXPECT_STREQ(one, "q");
}

}  // namespace

namespace {

int leave_asked = 0;
int refuse_mouse(FIELD*, int key) {
    ++leave_asked;
    return key == KEY_MOUSE && leave_asked == 1 ? -1 : 0;
}

// Clicks beside the fields: nothing by default; with field_clicks_end, a
// left press on no field ends the form once the field lets it go.
TEST_F(FormMouseTest, AClickBesideTheFieldsEndsTheFormOnlyWhenAsked) {
    term->click(20, 6);  // the window's top row, no field there
    press({KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    mouse_event ev{};
    ASSERT_EQ(field_last_click(&ev), 1);
    EXPECT_EQ(ev.col, 20);

    restart();
    EXPECT_EQ(field_clicks_end(1), 0);
    term->click(first_col, acct_row);  // into a field: entered as before
    term->click(70, 20);               // outside the window
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_MOUSE);
    EXPECT_EQ(last_field(), &t[1]);
    ASSERT_EQ(field_last_click(&ev), 1);
    EXPECT_EQ(ev.col, 70);
    EXPECT_EQ(ev.row, 20);
    EXPECT_EQ(ev.released, 0);
    EXPECT_EQ(field_clicks_end(0), 1);

    // The leave check is asked, and may keep the field.
    restart();
    field_clicks_end(1);
    FIELD_CHECK checks[] = {{&t[0], nullptr, nullptr, refuse_mouse}, {}};
    ASSERT_EQ(field_checks(checks), 0);
    leave_asked = 0;
    term->click(20, 6);
    term->wheel(MouseButton::wheel_down, 20, 6);  // not a press of the left button
    term->click(20, 6);
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_MOUSE);
    EXPECT_EQ(leave_asked, 2);
    EXPECT_EQ(term->pending(), 1U);  // the last release
}

TEST(FieldLastClick, NothingBeforeAnyClick) {
    cellkit::entry::reset();
    mouse_event ev{};
    ev.col = 99;
    EXPECT_EQ(field_last_click(&ev), 0);
    EXPECT_EQ(ev.col, 99);
    EXPECT_EQ(field_last_click(nullptr), 0);
}

}  // namespace
