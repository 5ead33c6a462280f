// Screens of other sizes in real terminals: the console tour on a 132x43
// screen, shown whole on a terminal of that size and in part on a smaller
// one; and, in tmux, a program that follows the terminal's size laying its
// windows out again as tmux's window is resized.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pty_program.hpp"
#include "tmux_session.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;
using cellkit::e2e::TmuxSession;

const std::string tour = CELLKIT_E2E_CONSOLE_TOUR;
const std::string demo = CELLKIT_E2E_PERSONAL_DATA;

PtyOptions sized(int rows, int cols, const char* size) {
    PtyOptions o;
    o.rows = rows;
    o.cols = cols;
    o.args = {size};
    return o;
}

// The text of row `row` from column col on, len characters (0-based).
std::string text_at(const PtyProgram& p, int col, int row, int len) {
    const std::string line = p.row_text(row);
    // Glyphs of several bytes: count characters, not bytes.
    std::size_t at = 0;
    for (int c = 0; c < col && at < line.size(); ++c) do
            ++at;
        while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80);
    std::size_t end = at;
    for (int c = 0; c < len && end < line.size(); ++c) do
            ++end;
        while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80);
    return line.substr(at, end - at);
}

// console-tour 132x43 draws a framed box whose top-left corner is column
// 120, row 40 (1-based), and it shows exactly there.
TEST(ScreenSizes, A132x43ScreenShowsAFrameAtColumn120Row40) {
    PtyProgram p(tour, sized(43, 132, "132x43"));
    ASSERT_TRUE(p.wait_for_text(0, "cellkit console tour")) << p.screen_text();
    ASSERT_TRUE(p.wait_for([&] { return p.cell(119, 39).ch == U'┌'; })) << p.screen_text();
    EXPECT_EQ(p.cell(131, 39).ch, U'┐');
    EXPECT_EQ(p.cell(119, 42).ch, U'└');
    EXPECT_EQ(p.cell(131, 42).ch, U'┘');
    EXPECT_EQ(text_at(p, 121, 40, 6), "132x43");
    EXPECT_EQ(p.cell(120, 40).bg.pc(), 4) << "red";
    // Keys work there as on 80x25.
    p.send("a");
    EXPECT_TRUE(p.wait_for_text(22, "getch: 97")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

// The same screen on an 80x25 terminal: the view stands where the cursor
// is (row 42, column 2), the markers say that rows lie above and columns to
// the right, and the whole screen is there again once the terminal has
// grown to 132x43.
TEST(ScreenSizes, ASmallerTerminalShowsThePartAroundTheCursorWithMarkers) {
    PtyProgram p(tour, sized(25, 80, "132x43"));
    // (The code page's own table shows ▲ and ▼ too: cells, not text, are looked at.)
    ASSERT_TRUE(p.wait_for([&] {
        return p.screen_text().find("Ready.") != std::string::npos && p.cell(79, 0).ch == U'▲';
    })) << p.screen_text();
    // The cursor's row 42 the view's last but one: one row lies below.
    EXPECT_EQ(p.cell(79, 24).ch, U'▼');
    EXPECT_EQ(p.cell(78, 24).ch, U'►');
    EXPECT_EQ(p.cell(79, 24).bg.pc(), 7) << "black on light grey";
    EXPECT_EQ(p.cell(0, 24).ch, U' ') << "no columns to the left";
    EXPECT_TRUE(p.cursor().visible);
    EXPECT_EQ(p.cursor().row, 24);
    EXPECT_EQ(p.cursor().col, 7) << "after \"Ready.\"";
    p.resize(43, 132);
    EXPECT_TRUE(p.wait_for([&] {
        return p.cell(119, 39).ch == U'┌' &&
               p.screen_text().find("cellkit console tour") != std::string::npos;
    })) << p.screen_text();
    EXPECT_NE(p.cell(79, 0).ch, U'▲');
    EXPECT_EQ(p.cell(131, 42).ch, U'┘');
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

// Where text first shows on the terminal: its column (in characters) and
// row, or -1, -1.
std::pair<int, int> find(const PtyProgram& p, const std::string& text) {
    for (int r = 0; r < p.screen().rows(); ++r) {
        const std::string line = p.row_text(r);
        const std::size_t at = line.find(text);
        if (at == std::string::npos) continue;
        int col = 0;
        for (std::size_t i = 0; i < at; ++i)
            if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++col;
        return {col, r};
    }
    return {-1, -1};
}

// The demo on a 60x10 terminal: the view has moved to keep the form in
// sight, and a click lands on the screen cell shown under the pointer.
TEST(ScreenSizes, AClickOnASmallerTerminalLandsOnTheCellShown) {
    PtyProgram p(demo, 10, 60);
    ASSERT_TRUE(p.wait_for([&] { return find(p, "Phone:").first >= 0 && p.cursor().visible; }))
        << p.screen_text();
    const auto [col, row] = find(p, "Phone:");
    EXPECT_LT(col, 16) << "the view has moved right: the label stands at column 16 of 80";
    // The phone's first input position: 11 columns on from its label, past "(".
    ASSERT_TRUE(p.click(col + 12, row));
    EXPECT_TRUE(p.wait_for([&] { return p.cursor().row == row && p.cursor().col == col + 12; }))
        << p.screen_text() << "cursor " << p.cursor().col << "," << p.cursor().row;
    p.send("555");
    EXPECT_TRUE(p.wait_for([&] { return p.row_text(row).find("(555)") != std::string::npos; }))
        << p.screen_text();
    p.send("\x1b");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

// The address book follows the terminal (never below 80x25): its list
// window fills tmux's window, and is laid out again as it is resized. Both
// address books, the C one and the C++ one.
class FollowingTheTerminal : public ::testing::TestWithParam<const char*> {};

TEST_P(FollowingTheTerminal, AProgramThatFollowsTheTerminalLaysItsWindowsOutAgainInTmux) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux not installed";
    char dir[] = "/tmp/cellkit-sizes-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string db = std::string(dir) + "/people.db";
    const TmuxSession tmux("sizes");
    ASSERT_TRUE(tmux.start(
        TmuxSession::checked_run(std::string(GetParam()) + " " + TmuxSession::quoted(db)), 80, 25));
    ASSERT_TRUE(tmux.wait_for("Address book")) << tmux.pane();
    const auto lines = [&] {
        std::vector<std::string> out;
        const std::string pane = tmux.pane();
        std::size_t at = 0;
        while (at < pane.size()) {
            const std::size_t nl = pane.find('\n', at);
            out.push_back(pane.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
            if (nl == std::string::npos) break;
            at = nl + 1;
        }
        return out;
    };
    struct Case {
        int cols, rows;            // tmux's window
        int list_cols, list_rows;  // the list window: the screen but its last row
    };
    const Case cases[] = {
        {120, 40, 120, 39}, {100, 30, 100, 29}, {70, 20, 80, 24}, {80, 25, 80, 24}};
    for (const Case& c : cases) {
        tmux.run({"resize-window", "-t", "t", "-x", std::to_string(c.cols), "-y",
                  std::to_string(c.rows)});
        bool laid_out = false;
        for (int waited = 0; waited < 5000 && !laid_out; waited += 50) {
            const auto l = lines();
            // The hint sits in the list window's bottom frame row.
            laid_out = static_cast<int>(l.size()) >= std::min(c.rows, c.list_rows) &&
                       (c.list_rows > c.rows || l[static_cast<std::size_t>(c.list_rows - 1)].find(
                                                    "Enter edit") != std::string::npos) &&
                       (c.list_cols > c.cols ? tmux.pane().find("►") != std::string::npos
                                             : l[0].find("┐") != std::string::npos);
            if (!laid_out) usleep(50000);
        }
        EXPECT_TRUE(laid_out) << c.cols << "x" << c.rows << "\n" << tmux.pane();
        if (c.list_cols <= c.cols) {
            // The frame's right corner in the window's last column.
            const std::string top = lines()[0];
            EXPECT_EQ(top.rfind("┐"), top.size() - std::string("┐").size())
                << c.cols << "x" << c.rows << ": " << top;
        } else {
            EXPECT_NE(tmux.pane().find("►"), std::string::npos)
                << "a smaller terminal says the screen goes on\n"
                << tmux.pane();
        }
    }
    tmux.keys({"Escape"});
    EXPECT_TRUE(tmux.wait_for("SAME")) << tmux.pane();
    EXPECT_TRUE(tmux.wait_for("EXIT=0")) << tmux.pane();
    std::system(("rm -rf " + TmuxSession::quoted(dir)).c_str());
}

#ifdef CELLKIT_E2E_ADDRESSBOOK
INSTANTIATE_TEST_SUITE_P(ScreenSizes, FollowingTheTerminal,
                         ::testing::Values(CELLKIT_E2E_ADDRESSBOOK, CELLKIT_E2E_ADDRESSBOOK_CPP),
                         [](const auto& p) { return std::string(p.index == 0 ? "c" : "cpp"); });
#else
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FollowingTheTerminal);  // no SQLite: not built
#endif

}  // namespace
