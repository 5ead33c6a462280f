// Forms on screens of other sizes: a field as wide as a 132-column screen
// allows, edited to its end, and a resize that ends the form for a program
// that follows the terminal.
#include <string>

#include "entry_fixture.hpp"

namespace {

using cellkit::test::text;

class EntrySizes : public cellkit::test::EntryTest {};

TEST_F(EntrySizes, AFieldOfAWideScreenTakesItsWholeMask) {
    ASSERT_EQ(console_set_size(132, 43), 1);
    establish_window(1, 10, 132, 14, 15, 1, 1);
    ASSERT_EQ(curr_wnd, 1);
    std::string mask(125, '_'), buffer(125, ' ');
    FIELD form[] = {{3, 3, 1, buffer.data(), mask.data(), nullptr, 0}, {}};
    term->type(std::string(125, 'w'));
    press({KEY_ESC});
    // Typing the last position ends the field, which in a form of one field
    // ends the form; Esc is left over.
    EXPECT_EQ(data_entry(form, 0, 1), KEY_RIGHT);
    EXPECT_EQ(buffer, std::string(125, 'w'));
    EXPECT_EQ(text(12, 3, 127), std::string(125, 'w'));
    EXPECT_EQ(term->pending(), 1u);
    delete_window();
}

TEST_F(EntrySizes, AResizeEndsTheFormForAProgramThatFollowsTheTerminal) {
    establish_window(10, 5, 70, 10, 15, 1, 1);
    char buffer[] = "          ";
    char mask[] = "__________";
    FIELD form[] = {{2, 3, 1, buffer, mask, nullptr, 0}, {2, 15, 1, buffer, mask, nullptr, 0}, {}};
    ASSERT_EQ(console_fit_terminal(CONSOLE_FIT), 1);
    term->type("ab");
    term->resize({30, 100});
    EXPECT_EQ(data_entry(form, 0, 1), KEY_RESIZE);
    EXPECT_EQ(std::string(buffer), "ab        ");
    EXPECT_EQ(last_field(), &form[0]);
    delete_window();
}

}  // namespace
