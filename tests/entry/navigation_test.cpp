// Running templates: the start field, moving among fields, the keys that
// end a form, the colours of visited fields and the state left behind.
#include <array>
#include <cstring>
#include <string>

#include "entry_fixture.hpp"

namespace {

using namespace cellkit::test;

class NavigationTest : public PersonalFormTest {
protected:
    // The highlighted field at each key read.
    std::string visits() const {
        std::string s;
        for (const auto& f : term->frames()) s += static_cast<char>('0' + highlighted(f));
        return s;
    }
};

TEST_F(NavigationTest, StartsBlankAllWhiteOnBlackWithTheFirstHighlighted) {
    std::strcpy(name, "left from before");
    press({KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(std::string(name), std::string(35, ' '));
    EXPECT_EQ(std::string(acct), std::string(20, ' '));
    EXPECT_EQ(std::string(pass), std::string(10, ' '));
    EXPECT_EQ(std::string(phone), std::string(14, ' '));
    const auto& f = term->frames().at(0);
    auto cell = [&](int col, int row) {
        return f.cells[static_cast<std::size_t>((row - 1) * 80 + col - 1)];
    };
    for (int col = 28; col <= 62; ++col) EXPECT_EQ(cell(col, 7), 0x7020) << col;
    for (int col = 28; col <= 47; ++col) EXPECT_EQ(cell(col, 8), 0x0F20) << col;
    EXPECT_EQ(cell(48, 8), 0x0F20);   // the window's blank interior behind the field
    EXPECT_EQ(cell(28, 10), 0x0F28);  // "(" of the phone mask
    std::string normal;
    for (int i = 0; i < 35; ++i) normal += "0F";
    EXPECT_EQ(attributes(28, 7, 62, 7)[0], normal);  // after its visit: bright white on black
}

TEST_F(NavigationTest, EnterVisitsTheFieldsInOrderAndWrapsToTheFirst) {
    press({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, 'z', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(visits(), "123411");
    EXPECT_EQ(name[0], 'z');
}

TEST_F(NavigationTest, NextAndPreviousFieldKeys) {
    // Tab, Down, Ctrl+Right with no word ahead; Up, Ctrl+Left on the first
    // position, and Up from the first field.
    press({KEY_TAB, KEY_DOWN, KEY_CTRL_RIGHT, KEY_UP, KEY_CTRL_LEFT, KEY_UP, KEY_UP, KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(visits(), "12343214");
}

TEST_F(NavigationTest, ShiftTabEntersCharacter143) {
    press({KEY_ENTER, KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(visits(), "1222");  // the highlighted field at each key read
    EXPECT_EQ(std::string(acct, 3), "\x8f\x8f ");
    EXPECT_EQ(text(8, 28, 30), "ÅÅ ");
}

TEST_F(NavigationTest, ShiftTabGoesToThePreviousFieldUnderTheGuards) {
    field_guards(1);
    press({KEY_ENTER, KEY_ENTER, KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(visits(), "123214");
    EXPECT_EQ(std::string(name), std::string(35, ' ')) << "Shift+Tab typed nothing";
}

// Typed characters that share their codes with keys (─ F10, ╗ F1, ╔ PgUp,
// ╤ PgDn, ═ Right, ╚ Up, ≤ Ctrl+Left, ♪ Enter, ← Esc, ◙ Ctrl+Enter, ○ Tab)
// go into the field; the keys themselves still do what they do.
TEST_F(NavigationTest, TypedCharactersNeverActAsKeys) {
    const int typed[] = {196, 187, 201, 209, 205, 200, 243, 13, 27, 10, 9};
    for (const int c : typed) term->typed(c);
    press({KEY_F10});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_F10);
    EXPECT_EQ(visits(), std::string(std::size(typed) + 1, '1'));
    for (std::size_t i = 0; i < std::size(typed); ++i)
        EXPECT_EQ(static_cast<uint8_t>(name[i]), typed[i]) << i;
    EXPECT_EQ(text(7, 28, 38), "─╗╔╤═╚≤♪←◙○");
}

TEST_F(NavigationTest, UpFromTheFirstFieldGoesToTheLast) {
    press({KEY_UP, 'p', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(visits(), "144");
    EXPECT_EQ(phone[0], 'p');
}

TEST_F(NavigationTest, CtrlEndAndCtrlHomeGoToTheLastAndFirstField) {
    press({KEY_ENTER, KEY_CTRL_END, KEY_CTRL_END, KEY_CTRL_HOME, KEY_ENTER, KEY_ENTER,
           KEY_CTRL_HOME, KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(visits(), "12441231");
}

TEST_F(NavigationTest, FillingAFieldMovesToTheNext) {
    press({KEY_CTRL_END, KEY_UP});  // to the password field
    for (char c : std::string("secret1234")) press({c});
    press({'5', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_STREQ(pass, "secret1234");
    EXPECT_EQ(phone[0], '5');
    EXPECT_EQ(text(9, 28, 37), "**********");
}

struct EndCase {
    const char* name;
    int key;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
class FormEnds : public NavigationTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(FormEnds, OnEveryTerminatingKeyThatIsNotAMove) {
    press({KEY_ENTER, GetParam().key});
    EXPECT_EQ(data_entry(t.data(), 1, 1), GetParam().key);
    EXPECT_EQ(fld, nullptr);
    EXPECT_EQ(term->pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, FormEnds,
                         ::testing::Values(EndCase{"Esc", KEY_ESC}, EndCase{"CtrlEnter", KEY_LF},
                                           EndCase{"F1", KEY_F1}, EndCase{"F10", KEY_F10},
                                           EndCase{"PgUp", KEY_PGUP}, EndCase{"PgDn", KEY_PGDN}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(NavigationTest, StartField) {
    struct {
        int firstfld;
        int field;
    } const starts[] = {{1, 1}, {3, 3}, {4, 4}, {9, 4}, {-2, 4}, {-32768, 4}, {0, 1}};
    for (const auto& s : starts) {
        press({KEY_ESC});
        const auto before = term->frames().size();
        EXPECT_EQ(data_entry(t.data(), 1, s.firstfld), KEY_ESC);
        ASSERT_EQ(term->frames().size(), before + 1);
        EXPECT_EQ(highlighted(term->frames().back()), s.field) << s.firstfld;
    }
}

TEST_F(NavigationTest, EndInAFilledFieldEndsTheForm) {
    std::strcpy(name, "                                   ");
    std::strcpy(acct, "12345678901234567890");
    std::strcpy(pass, "          ");
    std::strcpy(phone, "              ");
    press({KEY_END, KEY_TAB, KEY_END});  // End in the blank name field only moves
    EXPECT_EQ(data_entry(t.data(), 0, 1), KEY_END);
    EXPECT_EQ(visits(), "112");
}

TEST_F(NavigationTest, InitZeroShowsAndEditsEarlierText) {
    std::strcpy(name, "Ada Lovelace                       ");
    std::strcpy(acct, "00042               ");
    std::strcpy(pass, "hidden    ");
    std::strcpy(phone, "55512345670000");
    inserting = 0;
    press({KEY_TAB, KEY_END, '7', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 0, 1), KEY_ESC);
    EXPECT_STREQ(name, "Ada Lovelace                       ");
    EXPECT_STREQ(acct, "000427              ");
    EXPECT_EQ(text(7, 28, 39), "Ada Lovelace");
    EXPECT_EQ(text(8, 28, 33), "000427");
    EXPECT_EQ(text(9, 28, 37), "******    ");
    EXPECT_EQ(text(10, 28, 50), "(555) 123-4567 ext.0000");
}

TEST_F(NavigationTest, HelpRoutineOnF1IsCalledAndTheEditingGoesOn) {
    static int calls;
    calls = 0;
    helpkey = KEY_F1;
    helpfunc = [] { ++calls; };
    press({KEY_F1, 'x', KEY_F1, KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(name[0], 'x');
}

TEST_F(NavigationTest, HelpRoutineSeesTheFieldAndCannotStartAnotherTemplate) {
    static FIELD* seen;
    static int16_t nested;
    static FIELD* tmpl;
    tmpl = t.data();
    helpkey = KEY_F2;
    helpfunc = [] {
        seen = fld;
        nested = data_entry(tmpl, 1, 1);
    };
    press({'a', KEY_F2, 'b', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(seen, &t[0]);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(std::string(name, 3), "ab ");
}

TEST_F(NavigationTest, AVisitRedrawsOnlyTheFieldVisited) {
    // A help key paints the first cells of all four fields with '#'; Tab then
    // draws field 1 in the normal colours and field 2 highlighted, no other.
    helpkey = 255;
    helpfunc = [] {
        for (int16_t row = 3; row <= 6; ++row) writeline(14, row, "#####");
    };
    press({255, KEY_TAB, KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    const auto& f = term->frames().back();  // while Esc is awaited
    auto cells = [&](int row) {
        std::string s;
        for (int col = 28; col <= 32; ++col)
            s += static_cast<char>(f.cells[static_cast<std::size_t>((row - 1) * 80 + col - 1)]);
        return s;
    };
    EXPECT_EQ(cells(7), "     ");
    EXPECT_EQ(cells(8), "     ");
    EXPECT_EQ(cells(9), "#####");
    EXPECT_EQ(cells(10), "#####");
    EXPECT_EQ(attr(f, 28, 8), 0x70);  // field 2 highlighted, field 1 normal
    EXPECT_EQ(attr(f, 28, 7), 0x0F);
    EXPECT_EQ(text(9, 28, 32), "#####");  // still, after the form
    EXPECT_EQ(text(10, 28, 32), "#####");
}

TEST_F(NavigationTest, AfterTheFormStateAndColours) {
    press({KEY_TAB, KEY_TAB, 'a', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(fld, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t[static_cast<std::size_t>(i)].fx, 1);
    EXPECT_EQ(_video.attribute, 0x0F);
    const auto& f = cellkit::console::current_frame();
    EXPECT_EQ(f.cursor_col + 1, 28);  // first cell of the password field
    EXPECT_EQ(f.cursor_row + 1, 9);
    EXPECT_EQ(f.cursor_shape, 0x0106);
    EXPECT_EQ(wkw.wx, 3);  // the last visit ended on mask position 2 of the password
    EXPECT_EQ(attributes(28, 7, 28, 10), (std::vector<std::string>{"0F", "0F", "0F", "0F"}));
    // field_tally redraws the template just run, in the colours then current;
    // clear_template blanks its buffers again.
    textcolor(2);
    textbackground(1);
    field_tally();
    EXPECT_EQ(attributes(28, 7, 28, 10), (std::vector<std::string>{"12", "12", "12", "12"}));
    clear_template();
    EXPECT_EQ(std::string(pass), std::string(10, ' '));
    EXPECT_EQ(text(9, 28, 28), " ");
}

TEST_F(NavigationTest, UnvisitedFieldsKeepTheColoursInForce) {
    textcolor(14);
    textbackground(1);
    press({KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(attributes(28, 7, 28, 10), (std::vector<std::string>{"0F", "1E", "1E", "1E"}));
}

TEST_F(NavigationTest, InsertModeHoldsIntoTheNextFieldAndTheNextTemplate) {
    std::strcpy(name, "abc                                ");
    std::strcpy(acct, "xyz                 ");
    std::strcpy(pass, "          ");
    std::strcpy(phone, "              ");
    press({KEY_INS, KEY_TAB, 'Q', KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 0, 1), KEY_ESC);
    EXPECT_STREQ(acct, "Qyz                 ");  // overwritten, not inserted
    EXPECT_EQ(inserting, 0);
    press({KEY_ESC});
    const auto before = term->frames().size();
    EXPECT_EQ(data_entry(t.data(), 0, 1), KEY_ESC);
    EXPECT_EQ(term->frames().at(before).cursor_shape, 0x0607);  // the next template starts in it
}

// ---- A template of one field -----------------------------------------------

class OneField : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        establish_window(1, 1, 40, 8, 15, 0, 0);
    }
    char m[4] = "___";
    char b[4] = "   ";
    std::array<FIELD, 2> t{{{2, 2, 1, b, m, nullptr, 0}, {}}};
};

TEST_F(OneField, NextFieldKeysEndTheForm) {
    struct {
        std::initializer_list<int> keys;
        int result;
    } const cases[] = {
        {{KEY_TAB}, KEY_TAB},
        {{KEY_ENTER}, KEY_ENTER},
        {{KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}, KEY_RIGHT},
        {{KEY_DOWN}, KEY_DOWN},
        {{KEY_CTRL_RIGHT}, KEY_CTRL_RIGHT},
        {{'a', 'b', 'c'}, KEY_RIGHT},
    };
    for (const auto& c : cases) {
        press(c.keys);
        EXPECT_EQ(data_entry(t.data(), 1, 1), c.result);
        EXPECT_EQ(term->pending(), 0u);
    }
}

TEST_F(OneField, OtherMovesStartANewVisit) {
    // q goes to position 1; a new visit starts again on position 1, where r
    // is inserted before q. (Ctrl+Left ends the editing only from position 1.)
    for (int key : {KEY_UP, KEY_CTRL_LEFT, KEY_CTRL_HOME, KEY_CTRL_END}) {
        if (key == KEY_CTRL_LEFT)
            press({'q', KEY_LEFT, key, 'r', KEY_ESC});
        else
            press({'q', key, 'r', KEY_ESC});
        EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC) << key;
        EXPECT_STREQ(b, "rq ") << key;
    }
}

TEST_F(OneField, FieldMovesEndMakesTheOtherMovesEndItToo) {
    EXPECT_EQ(field_moves_end(1), 0);
    field_guards(1);  // for Shift+Tab
    for (int key : {KEY_UP, KEY_CTRL_LEFT, KEY_CTRL_HOME, KEY_CTRL_END, KEY_SHIFT_TAB}) {
        // (Ctrl+Left ends the editing only from position 1.)
        if (key == KEY_CTRL_LEFT)
            press({'q', KEY_LEFT, key});
        else
            press({'q', key});
        EXPECT_EQ(data_entry(t.data(), 1, 1), key) << key;
        EXPECT_STREQ(b, "q  ") << key;
        EXPECT_EQ(term->pending(), 0u);
    }
    // The leave check is asked first: it may keep the field.
    static int asked = 0;
    asked = 0;
    FIELD_CHECK checks[] = {
        {t.data(), nullptr, nullptr,
         [](FIELD*, int key) { return key == KEY_UP && asked++ == 0 ? -1 : 0; }},
        {}};
    ASSERT_EQ(field_checks(checks), 0);
    press({KEY_UP, 'r', KEY_UP});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_UP);
    EXPECT_EQ(asked, 2);
    EXPECT_STREQ(b, "r  ");
    field_checks(nullptr);
    // A template of more fields moves as before.
    char b2[4] = "   ";
    std::array<FIELD, 3> two{{{2, 2, 1, b, m, nullptr, 0}, {3, 2, 1, b2, m, nullptr, 0}, {}}};
    press({KEY_UP, 's', KEY_ESC});
    EXPECT_EQ(data_entry(two.data(), 1, 1), KEY_ESC);
    EXPECT_STREQ(b2, "s  ");
    EXPECT_EQ(field_moves_end(0), 1);
    press({KEY_UP, KEY_ESC});
    EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
}

// ---- Templates at the edges ------------------------------------------------

TEST_F(NavigationTest, TemplateWithoutAFieldReturnsAtOnceDrawingNothing) {
    fill_pattern();
    const auto before = vram();
    std::array<FIELD, 1> none{};
    set_cursor_type(0x0507);
    EXPECT_EQ(data_entry(none.data(), 1, 1), 0);
    EXPECT_EQ(cellkit::console::current_frame().cursor_shape, 0x0507);
    EXPECT_EQ(data_entry(nullptr, 1, 1), 0);
    EXPECT_EQ(fld, nullptr);
    EXPECT_EQ(vram(), before);
    EXPECT_TRUE(term->frames().empty());  // no key was read
    field_tally();                        // the empty template: nothing
    EXPECT_EQ(vram(), before);
}

TEST_F(NavigationTest, FieldsWithoutInputPositionsCanBeLeft) {
    char lit[] = "--";
    char none[1] = "";
    std::array<FIELD, 3> odd{
        {{3, 14, 1, none, lit, nullptr, 0}, {4, 14, 1, acct, txt + 15, nullptr, 0}, {}}};
    press({'x', KEY_TAB, 'y', KEY_TAB, KEY_ESC});
    EXPECT_EQ(data_entry(odd.data(), 1, 1), KEY_ESC);
    EXPECT_EQ(acct[0], 'y');
    EXPECT_EQ(text(7, 28, 29), "--");
}

}  // namespace

namespace {

using namespace cellkit::test;

// A help routine that pops a window up and down leaves the cursor parked
// and the form window's colours in force: a character typed after it still
// lands in its field, not on the frame, in the field's highlight.
class HelpPopUpTest : public NavigationTest {};

void pop_up_and_down() {
    establish_window(20, 14, 40, 18, 0, 7, 1);
    delete_window();
}

TEST_F(HelpPopUpTest, TypingAfterAHelpWindowStaysInTheField) {
    helpfunc = pop_up_and_down;
    helpkey = KEY_F1;
    for (const int mode : {0, 1}) {
        inserting = static_cast<int16_t>(mode);
        press({'a', KEY_F1, 'b', KEY_ESC});
        EXPECT_EQ(data_entry(t.data(), 1, 1), KEY_ESC);
        EXPECT_EQ(std::string(name, 2), "ab") << "inserting " << mode;
        EXPECT_EQ(text(7, 28, 29), "ab") << "inserting " << mode;
        EXPECT_EQ(text(5, 15, 15), "┌") << "the frame is untouched, inserting " << mode;
        // The frame shown while Esc was awaited: both characters in the
        // field's black on light grey, the cursor on the cell after them.
        const auto& f = term->frames().back();
        EXPECT_EQ(attribute_row(f, 7, 28, 29), "7070") << "inserting " << mode;
        EXPECT_TRUE(f.cursor_visible()) << "inserting " << mode;
        EXPECT_EQ(f.cursor_col, 29) << "inserting " << mode;
        EXPECT_EQ(f.cursor_row, 6) << "inserting " << mode;
    }
}

}  // namespace
