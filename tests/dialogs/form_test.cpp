// The form box: labels and fields where the program places them, the keys
// that move among fields and buttons, checks, hidden and read-only fields,
// what it writes back and what it refuses.
#include <cellkit/constants.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.hpp"

namespace {

using cellkit::test::DialogTest;
using cellkit::test::text;
using cellkit::test::vram;

// A name, a phone number through a mask, a hidden PIN and a read-only id.
class FormTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        std::strcpy(name, "joe");
        std::strcpy(id, "A-7");
        fields[0] = {"Name:", 1, 1, 1, 8, nullptr, 12, name, sizeof name, 0, nullptr, nullptr};
        fields[1] = {"Phone:",     2, 1,       2,      8, "(___) ___-____", 0, phone,
                     sizeof phone, 0, &digits, nullptr};
        fields[2] = {"PIN:",  3,      1, 3, 8, nullptr, 4, pin, sizeof pin, DIALOG_FIELD_HIDDEN,
                     nullptr, nullptr};
        fields[3] = {"Id:",   4,      1, 4, 8, nullptr, 5, id, sizeof id, DIALOG_FIELD_READ_ONLY,
                     nullptr, nullptr};
    }
    int run(std::initializer_list<int> keys, const DIALOG_OPTIONS* o = nullptr) {
        press(keys);
        return dialog_form(o, "Who are you?", fields.data(), static_cast<int>(fields.size()));
    }
    void type(const char* s) {
        for (; *s != '\0'; ++s) term->typed(static_cast<unsigned char>(*s));
    }

    char name[13]{}, phone[11]{}, pin[5]{}, id[6]{};
    FIELD_CHECK digits{nullptr, "9999999999", nullptr, nullptr};
    std::array<DIALOG_FIELD, 4> fields{};
};

TEST_F(FormTest, ShowsLabelsAndFieldsWhereTheyArePlacedAndGivesTheScreenBack) {
    cellkit::test::fill_pattern();
    const auto before = vram();
    DIALOG_OPTIONS o{};
    o.title = "Contact";
    ASSERT_EQ(run({KEY_ESC}, &o), DIALOG_ESC);
    const int row = row_of("Who are you?");
    ASSERT_GT(row, 0);
    const int col = column_of("Name:", row + 2);
    ASSERT_GT(col, 0);
    const auto& f = term->frames().back();
    EXPECT_EQ(text(f, row + 2, col, col + 11), "Name:  joe  ");
    EXPECT_EQ(text(f, row + 3, col, col + 20), "Phone: (   )    -    ");
    EXPECT_EQ(text(f, row + 5, col, col + 9), "Id:    A-7");
    EXPECT_GT(row_of("[ Cancel ]"), row + 5);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
    EXPECT_STREQ(name, "joe");  // Esc writes nothing back
}

TEST_F(FormTest, TypedValuesComeBackOnOk) {
    // Into the name (inserted before "joe"), down to the phone, where the
    // letter is refused and the digits fill the mask's positions, down to
    // the PIN, Enter.
    term->typed('X');
    press({KEY_DOWN});
    type("x9123456789");
    type("12");  // the phone's last position filled: on to the PIN
    press({KEY_ENTER});
    ASSERT_EQ(dialog_form(nullptr, "Who are you?", fields.data(), 4), DIALOG_OK);
    EXPECT_STREQ(name, "Xjoe");
    EXPECT_STREQ(phone, "9123456789");
    EXPECT_STREQ(pin, "12");
    EXPECT_STREQ(id, "A-7");
    const int row = row_of("PIN:");
    ASSERT_GT(row, 0);
    EXPECT_NE(text(term->frames().back(), row).find("PIN:   **"), std::string::npos)
        << "a hidden field shows stars";
}

TEST_F(FormTest, MovesAmongTheFieldsThatMayChange) {
    struct Case {
        const char* name;
        std::vector<int> keys;  // then 'z' typed and Enter
        const char* changed;    // the field that got the z: n, p (phone refuses it: none), i (PIN)
    } cases[] = {
        {"down", {KEY_DOWN, KEY_DOWN}, "i"},
        {"up wraps past the read-only field", {KEY_UP}, "i"},
        {"down wraps to the first", {KEY_DOWN, KEY_DOWN, KEY_DOWN}, "n"},
        {"ctrl+end, ctrl+home", {KEY_CTRL_END, KEY_CTRL_HOME}, "n"},
        {"tab to the buttons and back", {KEY_TAB, KEY_TAB, KEY_TAB}, "n"},
        {"up from the buttons", {KEY_DOWN, KEY_DOWN, KEY_TAB, KEY_UP}, "i"},
    };
    for (const Case& c : cases) {
        std::strcpy(name, "");
        std::strcpy(pin, "");
        for (int k : c.keys) press({k});
        term->typed('z');
        press({KEY_ENTER});
        ASSERT_EQ(dialog_form(nullptr, nullptr, fields.data(), 4), DIALOG_OK) << c.name;
        const std::string got = std::string(name[0] == 'z' ? "n" : "") + (pin[0] == 'z' ? "i" : "");
        EXPECT_EQ(got, c.changed) << c.name;
        EXPECT_EQ(term->pending(), 0u) << c.name;
    }
}

TEST_F(FormTest, ButtonsChooseAndLeaveTheValuesAsTheyWere) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        bool defaultno;
        int result;
    } cases[] = {
        {"tab, right, enter: cancel", {KEY_TAB, KEY_RIGHT, KEY_ENTER}, false, DIALOG_CANCEL},
        {"tab, c: cancel", {KEY_TAB, 'c'}, false, DIALOG_CANCEL},
        {"enter with defaultno", {KEY_ENTER}, true, DIALOG_CANCEL},
        {"tab, o: ok", {KEY_TAB, 'o'}, true, DIALOG_OK},
        {"esc among the buttons", {KEY_TAB, KEY_ESC}, false, DIALOG_ESC},
    };
    for (const Case& c : cases) {
        std::strcpy(name, "joe");
        DIALOG_OPTIONS o{};
        o.defaultno = c.defaultno;
        term->typed('Q');
        for (int k : c.keys) {
            if (k >= 'a' && k <= 'z')
                term->typed(k);  // a button's letter is typed text
            else
                press({k});
        }
        ASSERT_EQ(dialog_form(&o, nullptr, fields.data(), 4), c.result) << c.name;
        EXPECT_STREQ(name, c.result == DIALOG_OK ? "Qjoe" : "joe") << c.name;
    }
}

TEST_F(FormTest, ClicksGoIntoAFieldAndChooseAButton) {
    ASSERT_EQ(run({KEY_ESC}), DIALOG_ESC);
    const int pin_row = row_of("PIN:"), id_row = row_of("Id:");
    const int pin_col = column_of("PIN:", pin_row) + 7;
    const int row = row_of("[ OK ]");
    const int ok = column_of("[ OK ]", row), cancel = column_of("[ Cancel ]", row);
    ASSERT_GT(pin_row, 0);
    ASSERT_GT(ok, 0);

    // From the first field into the PIN; a click on the read-only Id keeps
    // the PIN, edited again from its first position; OK chooses.
    term->click(pin_col, pin_row);
    term->typed('z');
    term->click(pin_col, id_row);
    term->typed('y');
    term->click(ok + 2, row);
    ASSERT_EQ(dialog_form(nullptr, "Who are you?", fields.data(), 4), DIALOG_OK);
    EXPECT_STREQ(pin, "yz");
    EXPECT_STREQ(id, "A-7");
    term->key(KEY_ESC);
    EXPECT_EQ(getkey(), KEY_ESC);  // the click's release, left over

    // From the buttons a click on a field goes back into it; Cancel by click.
    press({KEY_TAB});
    term->click(pin_col, pin_row);
    term->typed('x');
    term->click(cancel + 3, row);
    ASSERT_EQ(dialog_form(nullptr, "Who are you?", fields.data(), 4), DIALOG_CANCEL);
    EXPECT_STREQ(pin, "yz");
}

TEST_F(FormTest, PutsTheEditorsSettingsBackAndLeavesNoRecordBehindItThatDangles) {
    field_guards(0);
    field_moves_end(0);
    field_clicks_end(0);
    const FIELD_STYLE none[] = {{}};
    field_styles(none);
    ASSERT_EQ(run({KEY_ESC}), DIALOG_ESC);
    EXPECT_EQ(field_guards(0), 0);
    EXPECT_EQ(field_moves_end(0), 0);
    EXPECT_EQ(field_clicks_end(0), 0);
    EXPECT_EQ(field_styles_in_force(), none);
    EXPECT_EQ(fld, nullptr);
    // The record last_field names is the box's own, still there to read,
    // its text wiped, until the next form.
    const FIELD* last = last_field();
    ASSERT_NE(last, nullptr);
    EXPECT_NE(last->fbuff, name);
    EXPECT_EQ(last->fbuff[0], '\0');
    ASSERT_EQ(run({KEY_DOWN, KEY_ESC}), DIALOG_ESC);
    ASSERT_NE(last_field(), nullptr);
    EXPECT_EQ(last_field()->fbuff[0], '\0');
}

TEST_F(FormTest, ATypedFieldRefusesADateThatDoesNotExist) {
    char when[9] = "";
    FIELD_TYPE date{};
    date.kind = FIELD_TYPE_DATE;
    date.date_order = FIELD_DATE_DMY;
    FIELD_CHECK upper{nullptr, "UUUUUUUUUUUU", nullptr, nullptr};
    fields[0].check = &upper;  // a check's classes with no type: the name raised
    std::strcpy(name, "JOE");  // (a lower-case letter pushed along would be refused)
    fields[2] = {"Born:", 3, 1, 3, 8, "__/__/____", 0, when, sizeof when, 0, nullptr, &date};
    // Up from the name to the date (the Id is read-only); 31/02 is refused
    // with a message (Enter closes it) and the cursor goes back into the
    // full field, where 29/02/2000 is typed over it and taken; Enter then
    // in the name.
    term->typed('a');
    press({KEY_UP});
    type("31022024");
    press({KEY_ENTER, KEY_INS, KEY_HOME});
    type("29022000");
    press({KEY_ENTER});
    ASSERT_EQ(dialog_form(nullptr, "Who are you?", fields.data(), 4), DIALOG_OK);
    EXPECT_STREQ(when, "29022000");
    EXPECT_STREQ(name, "AJOE");
    bool told = false;
    for (const auto& f : term->frames())
        for (int row = 1; row <= SCREEN_ROWS && !told; ++row)
            told = text(f, row).find("February 2024 has 29 days") != std::string::npos;
    EXPECT_TRUE(told);
    // A type the checks refuse (a date whose mask has no year) refuses the
    // form before anything is drawn.
    fields[2].mask = "__/__";
    EXPECT_EQ(dialog_form(nullptr, "Who are you?", fields.data(), 4), DIALOG_ERROR);
}

TEST_F(FormTest, Refusals) {
    char small[3] = "";
    struct Case {
        const char* name;
        DIALOG_FIELD field;
    } cases[] = {
        {"no input position",
         {nullptr, 0, 0, 1, 1, "(-)", 0, name, sizeof name, 0, nullptr, nullptr}},
        {"no length", {nullptr, 0, 0, 1, 1, nullptr, 0, name, sizeof name, 0, nullptr, nullptr}},
        {"too long", {nullptr, 0, 0, 1, 1, nullptr, 80, name, sizeof name, 0, nullptr, nullptr}},
        {"no value", {nullptr, 0, 0, 1, 1, nullptr, 4, nullptr, 5, 0, nullptr, nullptr}},
        {"value too small",
         {nullptr, 0, 0, 1, 1, nullptr, 4, small, sizeof small, 0, nullptr, nullptr}},
        {"row 0", {nullptr, 0, 0, 0, 1, nullptr, 4, name, sizeof name, 0, nullptr, nullptr}},
        {"label at column 0",
         {"L", 1, 0, 1, 3, nullptr, 4, name, sizeof name, 0, nullptr, nullptr}},
        {"wider than the screen",
         {nullptr, 0, 0, 1, 70, nullptr, 20, name, sizeof name, 0, nullptr, nullptr}},
        {"taller than the screen",
         {nullptr, 0, 0, 30, 1, nullptr, 4, name, sizeof name, 0, nullptr, nullptr}},
    };
    for (Case& c : cases) {
        EXPECT_EQ(dialog_form(nullptr, "text", &c.field, 1), DIALOG_ERROR) << c.name;
        EXPECT_TRUE(term->frames().empty()) << c.name;
    }
    EXPECT_EQ(dialog_form(nullptr, "text", nullptr, 1), DIALOG_ERROR);
    EXPECT_EQ(dialog_form(nullptr, "text", fields.data(), 0), DIALOG_ERROR);
    EXPECT_EQ(curr_wnd, 0);
}

}  // namespace
