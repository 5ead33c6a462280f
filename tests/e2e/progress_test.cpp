// The progress example in a pseudo-terminal: its count goes up on the
// terminal while it reads no key, then it waits for one and ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyProgram;

constexpr const char* counting = "Processing record ";

// The record number the window shows, or -1 while it shows none.
int shown_count(const PtyProgram& p) {
    for (int r = 0; r < p.screen().rows(); ++r) {
        const std::string row = p.row_text(r);
        const auto at = row.find(counting);
        if (at != std::string::npos)
            return std::atoi(row.c_str() + at + std::string(counting).size());
    }
    return -1;
}

TEST(Progress, TheCountChangesOnTheTerminalWhileNoKeyIsRead) {
    PtyProgram p(CELLKIT_E2E_PROGRESS);
    p.screen().feed("user$ progress");
    ASSERT_TRUE(p.wait_for_text_anywhere(" Progress ")) << p.screen_text();
    // Every count the terminal showed, sampled as the output arrives, until
    // the job is done. No key is sent before "Press a key".
    std::set<int> seen;
    const bool done = p.wait_for(
        [&] {
            if (const int n = shown_count(p); n >= 0) seen.insert(n);
            return p.wait_for_text_anywhere("Press a key", 0);
        },
        15000);
    ASSERT_TRUE(done) << p.screen_text();
    EXPECT_GE(seen.size(), 3u) << "counts seen: " << seen.size();
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(*seen.begin(), 1);
    EXPECT_LE(*seen.rbegin(), 2500);
    EXPECT_TRUE(p.wait_for_text_anywhere("2500 records")) << p.screen_text();
    p.send("x");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_TRUE(p.settings_restored());
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_EQ(p.row_text(0).substr(0, 14), "user$ progress");
}

}  // namespace
