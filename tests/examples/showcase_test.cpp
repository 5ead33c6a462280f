// Tests of the showcase program on the headless console: every
// demonstration opens, shows what it is for, closes, and leaves the screen
// as it found it.
#include "showcase.hpp"

#include <cellkit/constants.h>
#include <cellkit/entry.h>

#include <string>
#include <vector>

#include "support/screen.hpp"

namespace {

using cellkit::console::Frame;
using cellkit::console::Key;
using cellkit::test::ScreenTest;
using cellkit::test::vram;

constexpr Key enter{13, 0}, esc{27, 0}, f1{0, SECOND_F1}, ctrl_end{0, SECOND_CTRL_END},
    down{0, SECOND_DOWN};

bool frame_shows(const Frame& f, const std::string& text) {
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        if (cellkit::test::text(f, r).find(text) != std::string::npos) return true;
    return false;
}

bool some_frame_shows(const std::vector<Frame>& frames, const std::string& text) {
    for (const Frame& f : frames)
        if (frame_shows(f, text)) return true;
    return false;
}

struct Tour {
    const char* name;
    std::vector<Key> keys;           // from the feature list back to it, then out
    std::vector<const char*> shown;  // texts some presented frame showed
    int bells;
};

class ShowcaseTour : public ScreenTest, public ::testing::WithParamInterface<Tour> {};

TEST_P(ShowcaseTour, OpensShowsAndGivesTheScreenBack) {
    const Tour& t = GetParam();
    cellkit::test::fill_pattern();
    const auto before = vram();
    for (const Key& k : t.keys) term->keys({k});
    EXPECT_EQ(run_showcase(), 0);
    for (const char* s : t.shown) EXPECT_TRUE(some_frame_shows(term->frames(), s)) << s;
    EXPECT_EQ(term->bells(), t.bells);
    EXPECT_EQ(term->pending(), 0u);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
    EXPECT_EQ(helpfunc, nullptr);  // the program's help hook is taken down
}

Key ch(char c) { return {static_cast<uint8_t>(c), 0}; }

INSTANTIATE_TEST_SUITE_P(
    Demonstrations, ShowcaseTour,
    ::testing::Values(
        Tour{"EscLeaves", {esc}, {" cellkit showcase ", "Personal-data form"}, 0},
        Tour{"LastEntryLeaves", {ctrl_end, enter}, {"Leave the showcase"}, 0},
        Tour{"DigitLeaves", {ch('7')}, {"Leave the showcase"}, 0},
        Tour{"Form", {enter, ch('B'), ch('o'), esc, esc}, {" Personal Data ", "Account #:"}, 0},
        Tour{"ErrorMessage",
             {down, enter, ch('x'), esc, esc},
             {"Drive A: is not ready", "(Press [Esc])"},
             2},
        Tour{"NestedWindows",
             {ch('3'), ch(' '), ch(' '), ch(' '), ch(' '), ch(' '), ch(' '), ch(' '), ch(' '),
              ch(' '), esc},
             {" Blue ", " Green ", " Red ", " Brown ", " Magenta ", "Window 5 of 5"},
             0},
        Tour{"NestedWindowsEscClosesEarly",
             {ch('3'), ch(' '), esc, ch(' '), ch(' '), esc},
             {" Green ", "A key closes me."},
             0},
        Tour{"LongListEnd",
             {ch('4'), ctrl_end, enter, ch(' '), esc},
             {" 3000 lines ", "3000  ", "You chose line 3000."},
             0},
        Tour{"LongListRoutineKeys",
             {ch('4'), ch('g'), ch('?'), enter, ch(' '), esc},
             {"1500  ", "You chose line 1500."},
             1},
        Tour{"AboutFromTheListRoutine", {ch('a'), ch(' '), esc}, {" About "}, 0},
        Tour{"RefusedKeyRings", {ch('z'), ch('!'), esc}, {}, 2},
        Tour{"HelpOnTheList", {f1, f1, esc}, {" Help ", "the digits 1 to 7"}, 0},
        // Letters refused in the phone field (two bells), a date that does not
        // exist kept by Tab (one more), Esc leaves all the same.
        Tour{"ValidatedFields",
             {ch('6'), ch('x'), ch('5'), ch('y'), enter, ch('3'), ch('1'), ch('0'), ch('2'),
              ch('2'), ch('0'), ch('2'), ch('4'), esc, esc},
             {"Phone:", "(5  )", "31/02/2024"},
             3}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScreenTest, HelpInAFormShowsTheFieldsHelpAndTypingGoesOn) {
    // Into the form, "An", help, close it, "n", on to the next field, help.
    term->keys({enter, ch('A'), ch('n'), f1, ch(' '), ch('n'), enter, f1, ch(' ')});
    // The frame presented before the key after the help shows the form.
    term->keys({esc, esc});
    EXPECT_EQ(run_showcase(), 0);
    const auto& frames = term->frames();
    EXPECT_TRUE(some_frame_shows(frames, "Your name as you write it"));
    EXPECT_TRUE(some_frame_shows(frames, "The account number"));
    // Typing went on where it stood, in the field's editing colours: the
    // name field is at window column 14 of the window from column 15, row 5.
    bool typed_on = false;
    for (const Frame& f : frames) {
        if (cellkit::test::text(f, 7, 28, 30) == "Ann" && cellkit::test::attr(f, 30, 7) == 0x70)
            typed_on = true;
    }
    EXPECT_TRUE(typed_on);
    EXPECT_EQ(curr_wnd, 0);
}

// The showcase guards its forms' keys (Shift+Tab back to the name, where Z
// goes in) and puts the program's setting back when it ends.
TEST_F(ScreenTest, FormsInTheShowcaseTakeShiftTabBackAField) {
    constexpr Key tab{9, 0}, shift_tab{0, SECOND_SHIFT_TAB};
    term->keys({enter, tab, shift_tab, ch('Z'), esc, esc});
    EXPECT_EQ(run_showcase(), 0);
    bool back_in_the_name = false;
    for (const Frame& f : term->frames())
        if (cellkit::test::text(f, 7, 28, 29) == "Z ") back_in_the_name = true;
    EXPECT_TRUE(back_in_the_name);
    EXPECT_EQ(field_guards(0), 0);
}

}  // namespace
