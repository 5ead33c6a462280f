// The orders example in a pseudo-terminal read by libvterm: a date that does
// not exist is refused with a message, the status comes from a menu, the
// yes/no question saves, the order is printed, and the terminal comes back
// as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

namespace keys = cellkit::e2e::keys;

const std::string program = CELLKIT_E2E_ORDERS;

// Where s starts on the screen (0-based cells), or {-1, -1}.
std::pair<int, int> cell_of(const PtyProgram& p, const std::string& s) {
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col + static_cast<int>(s.size()) <= 80; ++col) {
            std::string here;
            for (std::size_t i = 0; i < s.size(); ++i)
                here += cellkit::e2e::utf8(p.cell(col + static_cast<int>(i), row).ch);
            if (here == s) return {col, row};
        }
    return {-1, -1};
}

TEST(Orders, TypedFieldsAMenuAndTheQuestionSaveTheOrder) {
    PtyProgram p(program, PtyOptions{});
    ASSERT_TRUE(p.wait_for_text_anywhere("Customer")) << p.screen_text();
    ASSERT_TRUE(p.wait_for_text_anywhere("A-1001")) << p.screen_text();
    p.settle();
    p.send("Ada Lovelace\t");
    p.send("31022024");
    EXPECT_TRUE(p.wait_for_text_anywhere("There is no day 31: February 2024 has 29 days."))
        << p.screen_text();
    p.send(keys::enter);
    EXPECT_TRUE(p.wait_for([&] {
        return p.screen_text().find("Not accepted") == std::string::npos;
    })) << p.screen_text();
    p.send("29022000");
    p.send("3\t12.50\t");
    p.send(keys::f[4]);
    EXPECT_TRUE(p.wait_for_text_anywhere("sent")) << p.screen_text();
    p.send("p");
    p.send(keys::enter);
    EXPECT_TRUE(p.wait_for_text_anywhere("Status    paid")) << p.screen_text();
    p.send(keys::f[10]);
    EXPECT_TRUE(p.wait_for_text_anywhere("Save the order?")) << p.screen_text();
    p.settle();
    // A click on Yes, as the terminal reports it.
    const auto [col, row] = cell_of(p, "[ Yes ]");
    ASSERT_GE(col, 0) << p.screen_text();
    ASSERT_TRUE(p.wait_for([&] { return p.click(col + 2, row); })) << p.screen_text();
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_TRUE(p.settings_restored());
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_NE(p.screen_text().find("A-1001;Ada Lovelace;29/02/2000;3;12.50;paid"),
              std::string::npos)
        << p.screen_text();
}

TEST(Orders, EscAsksAndNoGoesBackToTheForm) {
    PtyProgram p(program, PtyOptions{});
    ASSERT_TRUE(p.wait_for_text_anywhere("Customer")) << p.screen_text();
    p.settle();
    p.send(keys::esc);
    EXPECT_TRUE(p.wait_for_text_anywhere("Leave without saving the order?")) << p.screen_text();
    p.send(keys::enter);  // No is the default
    EXPECT_TRUE(p.wait_for([&] {
        return p.screen_text().find("Leave without") == std::string::npos;
    })) << p.screen_text();
    p.send("Bob");
    EXPECT_TRUE(p.wait_for_text_anywhere("Customer  Bob")) << p.screen_text();
    p.send(keys::esc);
    EXPECT_TRUE(p.wait_for_text_anywhere("Leave without saving the order?")) << p.screen_text();
    p.send("y");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 1}));
    EXPECT_TRUE(p.settings_restored());
}

}  // namespace
