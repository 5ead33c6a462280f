// The validated-form program in a pseudo-terminal read by libvterm: refused
// letters ring, a paste rings once for all it drops, a date that does not
// exist keeps the cursor on its day until Esc, and the terminal comes back
// as it was.
#include <gtest/gtest.h>

#include <string>

#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

const std::string program = CELLKIT_E2E_VALIDATED_FORM;

namespace keys = cellkit::e2e::keys;

// 0-based: the window at columns 14..64, rows 4..11, labels at column 16 of
// rows 6..8, fields at column 27.
constexpr int label_col = 16, field_col = 27, phone_row = 6, date_row = 7, code_row = 8;
constexpr const char* users_screen = "user$ validated-form";

std::string text_at(const PtyProgram& p, int col, int row, int len) {
    std::string s;
    for (int c = col; c < col + len; ++c) s += cellkit::e2e::utf8(p.cell(c, row).ch);
    return s;
}

bool cursor_at(const PtyProgram& p, int col, int row) {
    return p.cursor().col == col && p.cursor().row == row;
}

void ready(PtyProgram& p) {
    ASSERT_TRUE(p.wait_for([&] {
        return p.row_text(4).find(" Validated ") != std::string::npos &&
               text_at(p, label_col, code_row, 5) == "Code:" &&
               cursor_at(p, field_col + 1, phone_row);
    })) << p.screen_text();
    EXPECT_EQ(text_at(p, 14, 4, 51), "┌────────────────── Validated ────────────────────┐");
    EXPECT_EQ(text_at(p, label_col, phone_row, 6), "Phone:");
    EXPECT_EQ(text_at(p, label_col, date_row, 5), "Date:");
    EXPECT_EQ(text_at(p, field_col, date_row, 10), "  /  /    ");
}

TEST(ValidatedForm, RefusesWhatDoesNotFitAndKeepsANonExistentDate) {
    PtyProgram p(program, PtyOptions{});
    p.screen().feed(users_screen);
    ready(p);
    int bells = p.screen().bells();

    // Letters in the phone ring and go nowhere; the digits go in.
    p.send("5a5");
    EXPECT_TRUE(p.wait_for([&] {
        return text_at(p, field_col, phone_row, 5) == "(55 )" && p.screen().bells() == bells + 1 &&
               cursor_at(p, field_col + 3, phone_row);
    })) << p.screen_text();
    bells = p.screen().bells();

    // A paste: each character offered, the refused ones dropped, one bell.
    p.send("\x1b[200~1x2y3z\x1b[201~");
    EXPECT_TRUE(p.wait_for([&] { return text_at(p, field_col, phone_row, 10) == "(551) 23 -"; }))
        << p.screen_text();
    p.settle();
    EXPECT_EQ(p.screen().bells(), bells + 1);
    bells = p.screen().bells();

    // A date that does not exist: filling it does not leave, nor does Tab;
    // the cursor goes to the day, with a bell each time.
    p.send(keys::tab);
    EXPECT_TRUE(p.wait_for([&] { return cursor_at(p, field_col, date_row); })) << p.screen_text();
    p.send("31022024");
    EXPECT_TRUE(p.wait_for([&] {
        return text_at(p, field_col, date_row, 10) == "31/02/2024" &&
               p.screen().bells() == bells + 1 && cursor_at(p, field_col, date_row);
    })) << p.screen_text();
    p.send(keys::tab);
    EXPECT_TRUE(p.wait_for([&] { return p.screen().bells() == bells + 2; })) << p.screen_text();
    p.settle();
    EXPECT_TRUE(cursor_at(p, field_col, date_row));
    bells = p.screen().bells();

    // Overwriting the day with one that exists lets Tab through.
    p.send(keys::insert);
    p.send("29");
    p.send(keys::tab);
    EXPECT_TRUE(p.wait_for([&] { return cursor_at(p, field_col, code_row); })) << p.screen_text();
    EXPECT_EQ(text_at(p, field_col, date_row, 10), "29/02/2024");

    // The code: letters raised, the hyphen refused.
    p.send(keys::insert);
    p.send("ab-9");
    EXPECT_TRUE(p.wait_for([&] {
        return text_at(p, field_col, code_row, 6) == "AB9   " && p.screen().bells() == bells + 1;
    })) << p.screen_text();

    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_TRUE(p.settings_restored());
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_EQ(p.row_text(0).substr(0, 20), users_screen);
}

// The program puts field_guards in force: Shift+Tab goes back a field, F11
// types nothing, and a digit inserted into a full phone number rings
// instead of pushing the last digit out.
TEST(ValidatedForm, GuardsShiftTabF11AndAFullField) {
    PtyProgram p(program, PtyOptions{});
    ready(p);
    p.send("40901610330000");  // the last digit goes on to the date
    EXPECT_TRUE(p.wait_for([&] { return cursor_at(p, field_col, date_row); })) << p.screen_text();
    p.send(keys::shift_tab);
    EXPECT_TRUE(p.wait_for([&] { return cursor_at(p, field_col + 1, phone_row); }))
        << p.screen_text();
    const int bells = p.screen().bells();
    p.send("\x1b[23~");  // F11
    p.send("55");
    EXPECT_TRUE(p.wait_for([&] { return p.screen().bells() == bells + 2; })) << p.screen_text();
    p.settle();
    EXPECT_EQ(text_at(p, field_col, phone_row, 23), "(409) 016-1033 ext.0000");
    EXPECT_TRUE(cursor_at(p, field_col + 1, phone_row));
    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

TEST(ValidatedForm, EscLeavesFromADateThatDoesNotExist) {
    PtyProgram p(program, PtyOptions{});
    ready(p);
    p.send(keys::tab);
    p.send("3104");
    EXPECT_TRUE(p.wait_for([&] { return text_at(p, field_col, date_row, 5) == "31/04"; }))
        << p.screen_text();
    p.send(keys::page_down);  // ends a form, but not from this date
    p.settle();
    EXPECT_TRUE(cursor_at(p, field_col, date_row)) << p.screen_text();
    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_TRUE(p.settings_restored());
}

}  // namespace
