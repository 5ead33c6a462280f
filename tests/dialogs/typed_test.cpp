// Typed fields: which values each type takes, the message a refused one
// gets in a running form, read-only fields, and the menu of a fixed list.
#include <cellkit/constants.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.hpp"

namespace {

using cellkit::test::DialogTest;
using cellkit::test::text;

// The value holds a character for each underscore of the mask and none for the separators: with
// "__/__/____" the string "03012027" reads 03/01/2027. A shorter value leaves the rest of the
// field empty.
struct ValueCase {
    const char* name;
    FIELD_TYPE type;
    const char* mask;
    const char* value;  // the field's characters
    int valid;
};

FIELD_TYPE date(int order, int flags = 0) {
    FIELD_TYPE t{};
    t.kind = FIELD_TYPE_DATE;
    t.date_order = order;
    t.flags = flags;
    return t;
}
// With min and max both 0 there is no range, as in integer_no_range, where 987654321012 is taken.
// For decimals the limits are in whole units: a max of 100 takes 99.99 and refuses 100.01.
FIELD_TYPE number(int kind, long min, long max, int places = 0) {
    FIELD_TYPE t{};
    t.kind = kind;
    t.min = min;
    t.max = max;
    t.places = places;
    return t;
}
const char* const colours[] = {"Red", "Green", "Blue", nullptr};
FIELD_TYPE choice() {
    FIELD_TYPE t{};
    t.kind = FIELD_TYPE_CHOICE;
    // The type points at colours, which lives as long as the program, so a returned copy stays
    // usable; the nullptr in that array ends the list.
    t.choices = colours;
    return t;
}

class TypedValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TypedValues, TakeWhatTheTypeSays) {
    const ValueCase& c = GetParam();
    std::vector<char> mask(c.mask, c.mask + std::strlen(c.mask) + 1);
    std::vector<char> buffer(std::strlen(c.mask) + 1, '\0');
    FIELD f{1, 1, 1, buffer.data(), mask.data(), nullptr, 0};
    field_set(&f, c.value);
    EXPECT_EQ(field_type_valid(&f, &c.type), c.valid);
}

constexpr const char* dmy = "__/__/____";

// The dates turn on the length of months: 2000 and 2024 are leap years, 1999 is not, nor is 1900,
// which 100 divides but 400 does not. An empty value is valid unless FIELD_REQUIRED is set, and
// two blanks count as empty. The 25 nines do not fit a long and must be refused, not wrapped into
// some other number.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedValues,
    ::testing::Values(
        ValueCase{"date", date(FIELD_DATE_DMY), dmy, "03012027", 1},
        ValueCase{"date_31_02", date(FIELD_DATE_DMY), dmy, "31022024", 0},
        ValueCase{"date_29_02_1999", date(FIELD_DATE_DMY), dmy, "29021999", 0},
        ValueCase{"date_29_02_2000", date(FIELD_DATE_DMY), dmy, "29022000", 1},
        ValueCase{"date_29_02_1900", date(FIELD_DATE_DMY), dmy, "29021900", 0},
        ValueCase{"date_29_02_2024", date(FIELD_DATE_DMY), dmy, "29022024", 1},
        ValueCase{"date_31_04", date(FIELD_DATE_DMY), dmy, "31042024", 0},
        ValueCase{"date_31_12", date(FIELD_DATE_DMY), dmy, "31122024", 1},
        ValueCase{"date_month_13", date(FIELD_DATE_DMY), dmy, "01132024", 0},
        ValueCase{"date_day_0", date(FIELD_DATE_DMY), dmy, "00012024", 0},
        ValueCase{"date_year_0", date(FIELD_DATE_DMY), dmy, "01010000", 0},
        ValueCase{"date_part_missing", date(FIELD_DATE_DMY), dmy, "0101", 0},
        ValueCase{"date_empty", date(FIELD_DATE_DMY), dmy, "", 1},
        ValueCase{"date_empty_required", date(FIELD_DATE_DMY, FIELD_REQUIRED), dmy, "", 0},
        ValueCase{"date_mdy", date(FIELD_DATE_MDY), dmy, "02292000", 1},
        ValueCase{"date_mdy_refuses_dmy", date(FIELD_DATE_MDY), dmy, "29022000", 0},
        ValueCase{"date_ymd", date(FIELD_DATE_YMD), "____-__-__", "20000229", 1},
        ValueCase{"date_ymd_31_02", date(FIELD_DATE_YMD), "____-__-__", "20240231", 0},
        ValueCase{"date_plain_mask", date(FIELD_DATE_DMY), "________", "29022000", 1},
        ValueCase{"date_plain_mask_ymd", date(FIELD_DATE_YMD), "________", "19990229", 0},
        ValueCase{"date_two_digit_year", date(FIELD_DATE_DMY), "__.__.__", "290200", 1},
        ValueCase{"integer", number(FIELD_TYPE_INTEGER, 1, 99), "___", "42", 1},
        ValueCase{"integer_below", number(FIELD_TYPE_INTEGER, 1, 99), "___", "0", 0},
        ValueCase{"integer_above", number(FIELD_TYPE_INTEGER, 1, 99), "___", "100", 0},
        ValueCase{"integer_negative", number(FIELD_TYPE_INTEGER, -10, 10), "___", "-7", 1},
        ValueCase{"integer_too_negative", number(FIELD_TYPE_INTEGER, -10, 10), "___", "-11", 0},
        ValueCase{"integer_gap", number(FIELD_TYPE_INTEGER, 0, 0), "___", "1 2", 0},
        ValueCase{"integer_letter", number(FIELD_TYPE_INTEGER, 0, 0), "___", "1a", 0},
        ValueCase{"integer_no_range", number(FIELD_TYPE_INTEGER, 0, 0), "____________",
                  "987654321012", 1},
        ValueCase{"integer_huge", number(FIELD_TYPE_INTEGER, 0, 0), "_________________________",
                  "9999999999999999999999999", 0},
        ValueCase{"integer_leading_blanks", number(FIELD_TYPE_INTEGER, 1, 99), "____", "  42", 1},
        ValueCase{"decimal", number(FIELD_TYPE_DECIMAL, 0, 0, 2), "______", "12.50", 1},
        ValueCase{"decimal_whole", number(FIELD_TYPE_DECIMAL, 0, 0, 2), "______", "12", 1},
        ValueCase{"decimal_places", number(FIELD_TYPE_DECIMAL, 0, 0, 2), "______", "12.505", 0},
        ValueCase{"decimal_two_points", number(FIELD_TYPE_DECIMAL, 0, 0, 2), "______", "1.2.3", 0},
        ValueCase{"decimal_point_alone", number(FIELD_TYPE_DECIMAL, 0, 0, 2), "______", ".", 0},
        ValueCase{"decimal_in_range", number(FIELD_TYPE_DECIMAL, 0, 100, 2), "______", "99.99", 1},
        ValueCase{"decimal_out_of_range", number(FIELD_TYPE_DECIMAL, 0, 100, 2), "______", "100.01",
                  0},
        ValueCase{"choice", choice(), "______", "green", 1},
        ValueCase{"choice_not_listed", choice(), "______", "Purple", 0},
        ValueCase{"text_required",
                  FIELD_TYPE{FIELD_TYPE_TEXT, FIELD_REQUIRED, 0, 0, 0, 0, nullptr, 0, nullptr},
                  "_____", "  ", 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TypedRefusals, TypesThatCannotBeUsedAreRefused) {
    char buf[11] = "";
    char mask[] = "__/__/____", plain[] = "_____";
    FIELD f{1, 1, 1, buf, mask, nullptr, 0};
    FIELD g{1, 1, 1, buf, plain, nullptr, 0};
    FIELD_CHECK_USER k{};
    k.field = &g;  // left as it is by a refusal
    const FIELD_TYPE ok = date(FIELD_DATE_DMY);
    EXPECT_EQ(field_typed(nullptr, &f, &ok), -1);
    EXPECT_EQ(field_typed(&k, nullptr, &ok), -1);
    EXPECT_EQ(field_typed(&k, &f, nullptr), -1);
    const FIELD_TYPE bad_kind = number(9, 0, 0);
    EXPECT_EQ(field_typed(&k, &f, &bad_kind), -1);
    const FIELD_TYPE bad_order = date(7);
    EXPECT_EQ(field_typed(&k, &f, &bad_order), -1);
    EXPECT_EQ(field_typed(&k, &g, &ok), -1);  // no day, month and year
    const FIELD_TYPE no_places = number(FIELD_TYPE_DECIMAL, 0, 0, 0);
    EXPECT_EQ(field_typed(&k, &g, &no_places), -1);
    FIELD_TYPE no_choices = choice();
    no_choices.choices = nullptr;
    EXPECT_EQ(field_typed(&k, &g, &no_choices), -1);
    // Three results have to be told apart: 1 for a valid value, 0 for a refused one and -1 for a
    // type that cannot be used with the field.
    EXPECT_EQ(field_type_valid(&g, &ok), -1);
    EXPECT_EQ(k.field, &g);
    EXPECT_EQ(k.leave, nullptr);
    EXPECT_EQ(field_typed(&k, &f, &ok), 0);
    EXPECT_EQ(k.field, &f);
    EXPECT_NE(k.leave, nullptr);
    // The check keeps the address of the type, so a FIELD_TYPE must live as long as the check made
    // from it.
    EXPECT_EQ(k.user, &ok);
}

TEST(TypedRefusals, TheLocalesOrderIsTheCLibrarys) {
    // A FIELD_DATE_LOCALE type follows LC_TIME, so the locale is set before the checks. 29
    // February 2000 is then valid as 02292000, while 29022000 would need a month 29.
    std::setlocale(LC_TIME, "C");  // "%m/%d/%y": month first
    char buf[11] = "";
    char mask[] = "__/__/____";
    FIELD f{1, 1, 1, buf, mask, nullptr, 0};
    const FIELD_TYPE t = date(FIELD_DATE_LOCALE);
    field_set(&f, "02292000");
    EXPECT_EQ(field_type_valid(&f, &t), 1);
    field_set(&f, "29022000");
    EXPECT_EQ(field_type_valid(&f, &t), 0);
}

// A form of a date, a read-only code and a colour from a list, in a window
// at 11..60 x 4..12: the fields at window column 3 of rows 2, 3 and 4
// (absolute column 13, rows 5, 6 and 7).
class TypedForm : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        establish_window(11, 4, 60, 12, 15, 0, 1);
        // The empty FIELD at the end closes the form, as the empty FIELD_CHECK_USER does for
        // checks_.
        form_ = {{{2, 3, 1, date_, date_mask_, nullptr, 0},
                  {3, 3, 1, code_, code_mask_, nullptr, 0},
                  {4, 3, 1, colour_, colour_mask_, nullptr, 0},
                  {}}};
        field_set(&form_[0], nullptr);
        field_set(&form_[1], "AB-1");
        field_set(&form_[2], nullptr);
        ASSERT_EQ(field_typed(&checks_[0], &form_[0], &date_type_), 0);
        ASSERT_EQ(field_typed(&checks_[1], &form_[1], &code_type_), 0);
        ASSERT_EQ(field_typed(&checks_[2], &form_[2], &colour_type_), 0);
        checks_[3] = FIELD_CHECK_USER{};
        ASSERT_EQ(field_checks_user(checks_.data()), 0);
    }
    void TearDown() override {
        // The checks point at fields and types inside this fixture, so they are taken out before
        // it is destroyed; left registered, they could be reached through dead pointers by the
        // next test's form.
        field_checks_user(nullptr);
        DialogTest::TearDown();
    }
    // Whether any frame presented shows s.
    bool shown(const std::string& s) const {
        // Every frame is searched and not just the last, because a message or menu is closed again
        // before data_entry() returns.
        for (const auto& f : term->frames())
            for (int row = 1; row <= SCREEN_ROWS; ++row)
                if (text(f, row).find(s) != std::string::npos) return true;
        return false;
    }
    // Each buffer has one character for each underscore of its mask and one for the terminator:
    // eight digits and so 9 for the date, although its mask is ten long.
    char date_[9] = "", code_[5] = "", colour_[7] = "";
    char date_mask_[11] = "__/__/____", code_mask_[5] = "____", colour_mask_[7] = "______";
    std::array<FIELD, 4> form_{};
    FIELD_TYPE date_type_ = date(FIELD_DATE_DMY, FIELD_REQUIRED);
    FIELD_TYPE code_type_{FIELD_TYPE_TEXT, FIELD_READ_ONLY, 0, 0, 0, 0, nullptr, 0, nullptr};
    FIELD_TYPE colour_type_ = choice();
    std::array<FIELD_CHECK_USER, 4> checks_{};
};

TEST_F(TypedForm, ADateThatDoesNotExistIsRefusedWithAMessageAndACorrectOneTaken) {
    term->type("31022024");  // the last digit asks to leave: refused, with a message
    press({KEY_ENTER});      // closes the message
    term->type("29022000");  // over the date from its first position
    // The eighth digit asked to leave again, and this time the date exists, so the cursor has gone
    // on to form_[1] and F10 is read there.
    press({KEY_F10});
    EXPECT_EQ(data_entry(form_.data(), 0, 1), KEY_F10);
    EXPECT_TRUE(shown("31/02/2024: There is no day 31: February 2024 has 29 days."));
    EXPECT_STREQ(date_, "29022000");
    EXPECT_EQ(last_field(), &form_[1]);  // the typing went on into the next field
    EXPECT_EQ(term->pending(), 0U);
}

TEST_F(TypedForm, ADigitsOnlyDateRefusesLettersAndAGapAsTheyAreTyped) {
    term->type("1x");
    // After the 1 the cursor is at the second position, Right takes it to the third, and a 2 there
    // would leave a gap. It is refused like the x, hence two bells and a buffer with just the 1.
    press({KEY_RIGHT});
    term->type("2");
    press({KEY_ESC});
    EXPECT_EQ(data_entry(form_.data(), 0, 1), KEY_ESC);
    EXPECT_STREQ(date_, "1       ");
    EXPECT_EQ(term->bells(), 2);
}

TEST_F(TypedForm, ARequiredFieldKeepsTheCursorUntilFilledButEscLeaves) {
    // Tab asks to leave and is refused with a message, Enter closes that, and Esc leaves although
    // the field is still empty.
    press({KEY_TAB, KEY_ENTER, KEY_ESC});
    EXPECT_EQ(data_entry(form_.data(), 0, 1), KEY_ESC);
    EXPECT_TRUE(shown("This field must be filled in."));
    EXPECT_EQ(last_field(), &form_[0]);
}

TEST_F(TypedForm, AReadOnlyFieldRefusesEveryEdit) {
    term->type("z");
    // The four refused edits, z, Del, Backspace and Ctrl-D, ring once each. Right is no edit: it
    // moves off the first position without a bell, so that Backspace has a character before it.
    press({KEY_DEL, KEY_RIGHT, KEY_BS, KEY_CTRL_D, KEY_ESC});
    // The last argument is the number of the field to start in, counted from 1: 2 is form_[1], the
    // code.
    EXPECT_EQ(data_entry(form_.data(), 0, 2), KEY_ESC);
    EXPECT_STREQ(code_, "AB-1");
    EXPECT_EQ(term->bells(), 4);
}

TEST_F(TypedForm, TheListKeyOpensAMenuAndTheChoiceGoesIntoTheField) {
    // The menu opens with the bar on Red, so one Down stands on Green. Enter closes the menu and
    // puts the text into the field; the F10 queued next ends the form.
    press({KEY_F4, KEY_DOWN, KEY_ENTER});  // Green
    press({KEY_F10});
    EXPECT_EQ(data_entry(form_.data(), 0, 3), KEY_F10);
    EXPECT_STREQ(colour_, "Green ");
    EXPECT_EQ(text(7, 13, 18), "Green ");
    EXPECT_TRUE(shown("Blue"));

    // The field still holds Green from the first run and is typed over from its first position.
    // The sixth character asks to leave, and the check answers with the message that Enter closes.
    term->type("Purple");  // the last position asks to leave
    press({KEY_ENTER, KEY_ESC});
    EXPECT_EQ(data_entry(form_.data(), 0, 3), KEY_ESC);
    EXPECT_TRUE(shown("Purple: Enter one of: Red, Green, Blue (F4 shows them)."));
}

}  // namespace
