// Checks more than one end-to-end test makes of a program in the pty, in
// GoogleTest's terms: the test console program ready, the terminal's
// settings given back, the progress example's count.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pty_program.hpp"

namespace cellkit::e2e {

// The test console program has started: its first screen is shown and the
// start-up queries are answered (it has chosen a keyboard protocol). A
// failure carries the screen, or what is missing. Use with ASSERT_TRUE.
inline ::testing::AssertionResult console_program_ready(PtyProgram& p) {
    if (!p.wait_for_text(0, "CELLKIT E2E READY"))
        return ::testing::AssertionFailure() << p.screen_text();
    if (!p.wait_for([&] {
            return p.screen().modify_other_keys() == 2 || p.screen().keyboard_flags_pushed() == 1;
        }))
        return ::testing::AssertionFailure() << "no keyboard protocol chosen";
    return ::testing::AssertionSuccess();
}

// The terminal's settings after the program are those from before it; a
// failure shows both.
inline void expect_settings_restored(const PtyProgram& p) {
    EXPECT_TRUE(p.settings_restored())
        << "before " << describe(p.termios_before()) << "\nafter  " << describe(p.termios_after());
}

// What the progress example's window says while it counts.
inline constexpr const char* progress_counting = "Processing record ";

// The record number the progress example's window shows, or -1 while it
// shows none.
inline int progress_shown_count(const PtyProgram& p) {
    const std::string counting = progress_counting;
    for (int r = 0; r < p.screen().rows(); ++r) {
        const std::string row = p.row_text(r);
        const auto at = row.find(counting);
        if (at != std::string::npos) return std::atoi(row.c_str() + at + counting.size());
    }
    return -1;
}

}  // namespace cellkit::e2e
