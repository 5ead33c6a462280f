// The showcase program in a pseudo-terminal read by libvterm: one visit
// through its demonstrations, the screen back as it was after each, and the
// terminal given back. What each demonstration does is tested headless.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

const std::string program = CELLKIT_E2E_SHOWCASE;

namespace keys = cellkit::e2e::keys;

// The feature list: a window at columns 3..33, rows 2..10 (0-based), its
// entries on rows 3..9, the bar light blue (PC 1) behind bright white.
constexpr int menu_row = 3, menu_col = 4, bar_bg = 1;

// Every cell as the terminal shows it: character and PC colours.
struct Snapshot {
    std::vector<char32_t> ch;
    std::vector<int> fg, bg;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshot(const PtyProgram& p) {
    Snapshot s;
    for (int r = 0; r < p.screen().rows(); ++r) {
        for (int c = 0; c < p.screen().cols(); ++c) {
            const auto cell = p.cell(c, r);
            s.ch.push_back(cell.ch);
            s.fg.push_back(cell.ch == U' ' ? -2 : cell.fg.pc());  // a blank's does not show
            s.bg.push_back(cell.bg.pc());
        }
    }
    return s;
}

// The first cell where two snapshots differ, for failure messages.
std::string first_difference(const Snapshot& a, const Snapshot& b, int cols) {
    for (std::size_t i = 0; i < a.ch.size() && i < b.ch.size(); ++i) {
        if (a.ch[i] != b.ch[i] || a.fg[i] != b.fg[i] || a.bg[i] != b.bg[i]) {
            return "cell " + std::to_string(i % static_cast<std::size_t>(cols)) + "," +
                   std::to_string(i / static_cast<std::size_t>(cols)) + ": U+" +
                   std::to_string(static_cast<unsigned>(a.ch[i])) + " " + std::to_string(a.fg[i]) +
                   "/" + std::to_string(a.bg[i]) + " became U+" +
                   std::to_string(static_cast<unsigned>(b.ch[i])) + " " + std::to_string(b.fg[i]) +
                   "/" + std::to_string(b.bg[i]);
        }
    }
    return "no difference";
}

bool shows(const PtyProgram& p, const std::string& text) {
    return p.screen_text().find(text) != std::string::npos;
}

// The entry (1..7) the bar stands on; 0 when none or several.
int bar_on(const PtyProgram& p) {
    int found = 0;
    for (int e = 1; e <= 7; ++e) {
        if (p.cell(menu_col, menu_row + e - 1).bg.pc() == bar_bg) {
            if (found != 0) return 0;
            found = e;
        }
    }
    return found;
}

void ready(PtyProgram& p) {
    ASSERT_TRUE(p.wait_for([&] { return shows(p, " cellkit showcase ") && bar_on(p) == 1; }))
        << p.screen_text();
}

// Sends keys and waits until what they bring shows.
void step(PtyProgram& p, const char* bytes, const std::string& what,
          const std::function<bool()>& shown) {
    p.send(bytes);
    EXPECT_TRUE(p.wait_for(shown)) << what << "\n" << p.screen_text();
}

void step(PtyProgram& p, const char* bytes, const std::string& text) {
    step(p, bytes, "want \"" + text + "\"", [&] { return shows(p, text); });
}

void step_gone(PtyProgram& p, const char* bytes, const std::string& text) {
    step(p, bytes, "want \"" + text + "\" gone", [&] { return !shows(p, text); });
}

// One run through everything the way a visitor would: digits, the help on
// the list, the about box on A, each demonstration in turn, and the last
// entry to leave; the screen as it started after each.
TEST(ShowcaseVisit, TourOfEverythingThenTheLastEntryLeaves) {
    PtyProgram p(program, PtyOptions{});
    // The user's main screen and cursor shape (steady underline).
    p.screen().feed("user$ showcase\x1b[4 q");
    ready(p);
    const Snapshot start = snapshot(p);
    const auto back_to_start = [&](const char* after) {
        EXPECT_TRUE(p.wait_for([&] { return snapshot(p) == start; }))
            << after << ": " << first_difference(start, snapshot(p), p.screen().cols()) << "\n"
            << p.screen_text();
    };

    step(p, keys::f[1], "Up/Down, PgUp/PgDn, Home/End move the bar;");
    step_gone(p, "x", " Help ");
    back_to_start("the list's help");

    step(p, "a", "Any key closes this box.");
    step_gone(p, "x", "Any key closes this box.");
    back_to_start("A for the about box");

    // A digit opens its entry at once; Esc in the nested windows starts
    // closing them, one key each.
    step(p, "3", " Blue ");
    step(p, "x", " Green ");
    step(p, keys::esc, "A key closes me.");
    step_gone(p, "x", " Green ");
    step_gone(p, "x", " Blue ");
    // The bar now stands on the entry chosen.
    EXPECT_TRUE(p.wait_for([&] { return bar_on(p) == 3; })) << p.screen_text();

    step(p, "2", "Drive A: is not ready");
    step_gone(p, keys::esc, "Drive A: is not ready");
    EXPECT_TRUE(p.wait_for([&] { return bar_on(p) == 2; }));

    // The validated fields: a letter in the phone rings and types nothing.
    const int bells = p.screen().bells();
    step(p, "6", "Phone:");
    step(p, "a5", "only the digit typed, a bell for the letter",
         [&] { return shows(p, "(5  )") && p.screen().bells() == bells + 1; });
    step_gone(p, keys::esc, "Phone:");
    EXPECT_TRUE(p.wait_for([&] { return bar_on(p) == 6; }));

    step(p, "1", " Personal Data ");
    step_gone(p, keys::esc, " Personal Data ");
    step(p, "\x1b[A", "back on the first entry", [&] { return bar_on(p) == 1; });
    back_to_start("the form opened with its digit");

    // Home, End, and the digit-free way out: the last entry.
    step(p, "\x1b[F", "the bar on the last entry", [&] { return bar_on(p) == 7; });
    p.send(keys::enter);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_TRUE(p.settings_restored());
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_EQ(p.row_text(0).substr(0, 14), "user$ showcase");
    EXPECT_EQ(p.cursor().shape, 2) << "the user's cursor shape";
    EXPECT_FALSE(p.cursor().blink);
}

}  // namespace

namespace {

// The long list's window stands at columns 39..69, rows 2..21 (0-based):
// interior row r (1..18) on screen row 2 + r, its text from column 40.
constexpr int list_col = 40;
int list_row(int r) { return 2 + r; }
bool list_bar_on(const PtyProgram& p, int r) {
    return p.cell(list_col + 1, list_row(r)).bg.pc() == 3;
}

TEST(ShowcaseMouse, ClicksDoubleClicksAndTheWheelInTheLists) {
    PtyProgram p(program);
    ready(p);
    ASSERT_TRUE(p.wait_for([&] { return p.screen().mouse_mode() == 1; })) << "no mouse reporting";
    // A double click on the fourth entry opens the long list.
    ASSERT_TRUE(p.click(menu_col + 2, menu_row + 3));
    ASSERT_TRUE(p.click(menu_col + 2, menu_row + 3));
    ASSERT_TRUE(p.wait_for([&] { return shows(p, " 3000 lines "); })) << p.screen_text();
    // A click moves the bar.
    ASSERT_TRUE(p.click(list_col + 3, list_row(5)));
    EXPECT_TRUE(p.wait_for([&] { return list_bar_on(p, 5) && !list_bar_on(p, 1); }))
        << p.screen_text();
    // Seven notches of the wheel, as a hand turns them (reports that come
    // together are one notch): 21 lines down, the last eight scrolling.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(p.click(list_col + 3, list_row(9), 5));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(p.wait_for([&] {
        return list_bar_on(p, 18) && p.row_text(list_row(18)).find("  26  ") != std::string::npos &&
               p.row_text(list_row(1)).find("   9  ") != std::string::npos;
    })) << p.screen_text();
    // Back up three, within the page: one notch as alacritty sends it, two
    // reports in one write.
    const std::string up = p.screen().mouse(list_col + 3, list_row(9), 4, true);
    ASSERT_FALSE(up.empty());
    p.send(up + up);
    EXPECT_TRUE(p.wait_for([&] { return list_bar_on(p, 15) && !list_bar_on(p, 18); }))
        << p.screen_text();
    p.settle();
    EXPECT_TRUE(list_bar_on(p, 15)) << "one notch, three lines\n" << p.screen_text();
    // A double click chooses the line.
    ASSERT_TRUE(p.click(list_col + 3, list_row(15)));
    ASSERT_TRUE(p.click(list_col + 3, list_row(15)));
    EXPECT_TRUE(p.wait_for([&] { return shows(p, "You chose line 23."); })) << p.screen_text();
    step_gone(p, "x", " 3000 lines ");
    EXPECT_TRUE(p.wait_for([&] { return bar_on(p) == 4; })) << p.screen_text();
    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(p.screen().mouse_mode(), 0);
}

}  // namespace
