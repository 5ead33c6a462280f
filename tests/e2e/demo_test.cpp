// The personal-data program as its users run it: in a pseudo-terminal read
// by libvterm, at 80x25 and at other sizes, typed at with the bytes an
// xterm sends, and left every way the form can be left.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "pty_checks.hpp"
#include "pty_program.hpp"
#include "tmux_session.hpp"

namespace {

using cellkit::e2e::Cell;
using cellkit::e2e::Colour;
using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

const std::string program = CELLKIT_E2E_PERSONAL_DATA;

namespace keys = cellkit::e2e::keys;

// Where the form stands on the screen, 0-based: the window at columns
// 14..64, rows 4..11; labels at column 16; fields at column 27, rows 6..9.
constexpr int win_left = 14, win_top = 4, win_right = 64, win_bottom = 11;
constexpr int label_col = 16, field_col = 27, first_field_row = 6;
constexpr int title_col = 31;
constexpr const char* title = " Personal Data ";
constexpr std::array<const char*, 4> labels = {"Name:", "Account #:", "Password:", "Phone:"};
constexpr std::array<int, 4> widths = {35, 20, 10, 23};   // the masks' lengths on the screen
constexpr std::array<int, 4> first_place = {0, 0, 0, 1};  // behind the phone's "("
constexpr const char* blank_phone = "(   )    -     ext.    ";

// PC colours.
constexpr int black = 0, light_grey = 7, white = 15;

// The user's main screen before the program runs, and their cursor shape
// (steady underline): both must be there again afterwards.
constexpr const char* users_screen = "user$ personal-data\x1b[4 q";

PtyOptions options(int rows, int cols, std::vector<std::string> env = {}) {
    PtyOptions o;
    o.rows = rows;
    o.cols = cols;
    o.env = std::move(env);
    return o;
}

std::string text_at(const PtyProgram& p, int col, int row, int len) {
    std::string s;
    for (int c = col; c < col + len; ++c) s += cellkit::e2e::utf8(p.cell(c, row).ch);
    return s;
}

std::string field_text(const PtyProgram& p, int field) {
    return text_at(p, field_col, first_field_row + field, widths[field]);
}

// A blank's foreground does not show, and the renderer leaves whichever is cheapest.
bool colours_are(const Cell& c, int fg, int bg) {
    return (c.ch == U' ' || c.fg.pc() == fg) && c.bg.pc() == bg;
}

// Every cell of the field in the colours fg on bg.
bool field_in(const PtyProgram& p, int field, int fg, int bg) {
    for (int c = field_col; c < field_col + widths[field]; ++c)
        if (!colours_are(p.cell(c, first_field_row + field), fg, bg)) return false;
    return true;
}

// The field being edited: the one drawn black on light grey with the
// cursor on its first cell; -1 when no field, or more than one, looks so.
int edited_field(const PtyProgram& p) {
    int found = -1;
    for (int f = 0; f < 4; ++f) {
        if (field_in(p, f, black, light_grey)) {
            if (found != -1) return -1;
            found = f;
        } else if (!field_in(p, f, white, black)) {
            return -1;
        }
    }
    return found;
}

// Started: the window drawn and the first field open for editing.
void ready(PtyProgram& p) {
    ASSERT_TRUE(p.wait_for([&] {
        return p.row_text(win_top).find(title) != std::string::npos && edited_field(p) == 0;
    })) << p.screen_text();
}

void send_and_wait(PtyProgram& p, const char* bytes, const std::function<bool()>& shown,
                   const std::string& what) {
    p.send(bytes);
    EXPECT_TRUE(p.wait_for(shown)) << what << "\n" << p.screen_text();
}

void expect_field(PtyProgram& p, int field, const std::string& text) {
    EXPECT_TRUE(p.wait_for([&] { return field_text(p, field) == text; }))
        << "field " << field + 1 << " shows \"" << field_text(p, field) << "\", want \"" << text
        << "\"\n"
        << p.screen_text();
}

// The field being edited, with the cursor `at` columns behind its first
// input place.
void expect_edited(PtyProgram& p, int field, int at = 0) {
    EXPECT_TRUE(p.wait_for([&] {
        return edited_field(p) == field && p.cursor().row == first_field_row + field &&
               p.cursor().col == field_col + first_place[field] + at;
    })) << "want field "
        << field + 1 << " edited, see " << edited_field(p) + 1 << ", cursor at " << p.cursor().col
        << "," << p.cursor().row << "\n"
        << p.screen_text();
}

// s (UTF-8) and blanks to the field's width.
std::string padded(const std::string& s, int field) {
    const auto chars = static_cast<int>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    return s + std::string(static_cast<std::size_t>(widths[field] - chars), ' ');
}

// The program has ended with status 0 and left the terminal as it found it.
void expect_given_back(PtyProgram& p) {
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    cellkit::e2e::expect_settings_restored(p);
    const auto& s = p.screen();
    EXPECT_FALSE(s.alternate_screen());
    EXPECT_TRUE(s.cursor().visible);
    EXPECT_EQ(s.cursor().shape, 2) << "the user's underline cursor";
    EXPECT_FALSE(s.cursor().blink);
    EXPECT_EQ(p.row_text(0).substr(0, 19), "user$ personal-data");
    for (int r = 1; r < s.rows(); ++r)
        EXPECT_EQ(p.row_text(r).find_first_not_of(' '), std::string::npos)
            << "row " << r << " of the main screen: " << p.row_text(r);
}

struct Size {
    int rows, cols;
    const char* colours;  // COLORTERM
};

void PrintTo(const Size& s, std::ostream* os) {
    *os << s.cols << "x" << s.rows << " " << s.colours;
}

class DemoAtSize : public ::testing::TestWithParam<Size> {};

// The layout, the colours and one pass through the form, on terminals of
// several sizes, in the 16 colours and in 24-bit colour.
TEST_P(DemoAtSize, ShowsTheFormTakesTheFieldsAndGivesTheTerminalBack) {
    const Size size = GetParam();
    PtyProgram p(program,
                 options(size.rows, size.cols, {std::string("COLORTERM=") + size.colours}));
    p.screen().feed(users_screen);
    ready(p);
    ASSERT_TRUE(p.screen().alternate_screen());

    // The frame, white on black, with its title centred in the top row.
    const auto frame = [&](int col, int row, char32_t ch) {
        const Cell c = p.cell(col, row);
        EXPECT_EQ(c.ch, ch) << col << "," << row;
        EXPECT_TRUE(colours_are(c, white, black)) << col << "," << row;
    };
    frame(win_left, win_top, U'┌');
    frame(win_right, win_top, U'┐');
    frame(win_left, win_bottom, U'└');
    frame(win_right, win_bottom, U'┘');
    for (int c = win_left + 1; c < win_right; ++c) {
        if (c < title_col || c >= title_col + 15) frame(c, win_top, U'─');
        frame(c, win_bottom, U'─');
    }
    for (int r = win_top + 1; r < win_bottom; ++r) {
        frame(win_left, r, U'│');
        frame(win_right, r, U'│');
    }
    EXPECT_EQ(text_at(p, title_col, win_top, 15), title);
    EXPECT_TRUE(colours_are(p.cell(title_col + 1, win_top), white, black));

    // Labels in the window's colours; the first field being edited, the
    // others shown bright white on black, the phone's literals in place.
    for (int i = 0; i < 4; ++i) {
        const int row = first_field_row + i;
        EXPECT_EQ(text_at(p, label_col, row, static_cast<int>(std::string(labels[i]).size())),
                  labels[i]);
        EXPECT_TRUE(colours_are(p.cell(label_col, row), white, black));
        EXPECT_EQ(field_text(p, i), i == 3 ? blank_phone : padded("", i));
        // The interior behind the field stays the window's.
        EXPECT_TRUE(colours_are(p.cell(field_col + widths[i], row), white, black));
    }
    EXPECT_TRUE(field_in(p, 0, black, light_grey));
    for (int f = 1; f < 4; ++f) EXPECT_TRUE(field_in(p, f, white, black)) << "field " << f + 1;
    EXPECT_EQ(p.cursor().row, first_field_row);
    EXPECT_EQ(p.cursor().col, field_col);
    EXPECT_TRUE(p.cursor().visible);
    EXPECT_EQ(p.cursor().shape, 1) << "insert mode: the block cursor";

    // Outside the window the console's blank screen, and beyond the 80x25
    // console nothing at all. A terminal of fewer rows says that rows lie
    // below, in its last cell.
    const int last_row = p.screen().rows() - 1;
    const bool rows_hidden = p.screen().rows() < 25;
    for (int r = 0; r < p.screen().rows(); ++r) {
        for (int c = 0; c < p.screen().cols(); ++c) {
            const char32_t want = rows_hidden && r == last_row && c == 79 ? U'▼' : U' ';
            if (r < win_top || r > win_bottom || c < win_left || c > win_right) {
                ASSERT_EQ(p.cell(c, r).ch, want) << c << "," << r << "\n" << p.screen_text();
            }
        }
    }
    if (rows_hidden) {
        EXPECT_TRUE(colours_are(p.cell(79, last_row), black, light_grey));
    }

    // Through the four fields.
    p.send("John Smith");
    expect_field(p, 0, padded("John Smith", 0));
    EXPECT_EQ(p.cursor().col, field_col + 10);
    EXPECT_TRUE(field_in(p, 0, black, light_grey));
    send_and_wait(
        p, keys::tab, [&] { return edited_field(p) == 1; }, "Tab to the account");
    EXPECT_TRUE(p.cursor().visible) << "on every field, whatever the terminal's size";
    EXPECT_EQ(field_text(p, 0), padded("John Smith", 0)) << "left in bright white on black";
    p.send("AC-1234");
    expect_field(p, 1, padded("AC-1234", 1));
    send_and_wait(
        p, keys::enter, [&] { return edited_field(p) == 2; }, "Enter to the password");
    EXPECT_TRUE(p.cursor().visible) << "on every field, whatever the terminal's size";
    p.send("gobble");
    expect_field(p, 2, "******    ");
    send_and_wait(
        p, keys::down, [&] { return edited_field(p) == 3; }, "Down to the phone");
    EXPECT_TRUE(p.cursor().visible) << "on every field, whatever the terminal's size";
    p.send("5551234567");
    expect_field(p, 3, "(555) 123-4567 ext.    ");
    EXPECT_EQ(p.cursor().col, field_col + 19) << "on the extension's first place";
    p.send("89");
    expect_field(p, 3, "(555) 123-4567 ext.89  ");

    // The bright white of the fields left behind, exactly as the terminal got it.
    const Cell done = p.cell(field_col, first_field_row);
    if (std::string(size.colours) == "truecolor") {
        EXPECT_EQ(done.fg, (Colour{Colour::Kind::rgb, 0, 0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(p.cell(field_col, first_field_row + 3).bg,
                  (Colour{Colour::Kind::rgb, 0, 0xAA, 0xAA, 0xAA}));
    } else {
        EXPECT_EQ(done.fg.kind, Colour::Kind::indexed);
        EXPECT_EQ(done.fg.index, 15) << "SGR 97";
        EXPECT_EQ(p.cell(field_col, first_field_row + 3).bg.index, 7) << "SGR 47";
    }

    p.send(keys::esc);
    expect_given_back(p);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoAtSize,
                         ::testing::Values(Size{25, 80, "none"}, Size{24, 80, "none"},
                                           Size{23, 80, "none"}, Size{43, 132, "none"},
                                           Size{25, 80, "truecolor"}),
                         [](const auto& param_info) {
                             return std::to_string(param_info.param.cols) + "x" +
                                    std::to_string(param_info.param.rows) + "_" +
                                    param_info.param.colours;
                         });

// The demo makes no field_guards call: Shift+Tab is a key without an action
// of its own in a field, so it goes in as character 143 (Å) and the
// editing stays in the field; so does F11 (133, à).
TEST(Demo, ShiftTabAndF11TypeTheirCharacters) {
    PtyProgram p(program, options(25, 80));
    p.screen().feed(users_screen);
    ready(p);
    p.send(keys::tab);
    expect_edited(p, 1);
    p.send(keys::shift_tab);
    p.send("\x1b[23~");  // F11
    p.send("x");
    expect_field(p, 1, "Åàx" + std::string(17, ' '));
    expect_edited(p, 1, 3);
    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

TEST(Demo, AClickIntoAFieldMovesTheEditingThere) {
    PtyProgram p(program, options(25, 80));
    p.screen().feed(users_screen);
    ready(p);
    ASSERT_TRUE(p.wait_for([&] { return p.screen().mouse_mode() == 1; })) << "no mouse reporting";
    EXPECT_TRUE(p.screen().sgr_mouse());
    p.send("Jane");
    expect_field(p, 0, padded("Jane", 0));
    // The middle of the phone's exchange, then a literal (the hyphen): on
    // to the next digit.
    ASSERT_TRUE(p.click(field_col + 7, first_field_row + 3));
    expect_edited(p, 3, 6);
    EXPECT_TRUE(field_in(p, 0, white, black)) << "the name left in its visited colours";
    ASSERT_TRUE(p.click(field_col + 9, first_field_row + 3));
    expect_edited(p, 3, 9);
    p.send("7");
    expect_field(p, 3, "(   )    -7    ext.    ");
    // Into the middle of the name, and into the password, by clicks.
    ASSERT_TRUE(p.click(field_col + 2, first_field_row));
    expect_edited(p, 0, 2);
    p.send("X");
    expect_field(p, 0, padded("JaXne", 0));
    ASSERT_TRUE(p.click(field_col + 3, first_field_row + 2));
    expect_edited(p, 2, 3);
    // Clicks outside the fields and the window do nothing.
    ASSERT_TRUE(p.click(label_col, first_field_row + 1));
    ASSERT_TRUE(p.click(5, 20));
    p.send("s");
    expect_field(p, 2, padded("   *", 2));
    expect_edited(p, 2, 4);
    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(p.screen().mouse_mode(), 0);
    EXPECT_FALSE(p.screen().sgr_mouse());
    EXPECT_TRUE(p.settings_restored());
}

// What is typed in the password field shows as asterisks, and the letters
// never travel to the terminal at all.
TEST(Demo, NeverSendsThePasswordToTheTerminal) {
    PtyProgram p(program, options(25, 80));
    ready(p);
    // Letters the program has no reason to send otherwise: none of them is
    // in a label, the title, a mask or an escape sequence.
    const std::string password = "jgbvkz";
    for (char c : password)
        ASSERT_EQ(p.output().find(c), std::string::npos) << c << " already sent";
    p.send(keys::tab);
    p.send(keys::tab);
    expect_edited(p, 2);
    p.send(password.c_str());
    expect_field(p, 2, "******    ");
    EXPECT_EQ(p.cursor().col, field_col + 6);
    // Editing the hidden text: insert at the front, delete, move away and back.
    p.send(keys::home);
    p.send("q");
    expect_field(p, 2, "*******   ");
    p.send(keys::del);
    p.send(keys::tab);
    expect_edited(p, 3);
    p.send(keys::up);
    expect_edited(p, 2);
    expect_field(p, 2, "******    ");
    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(p.output().find(password), std::string::npos);
    for (char c : password)
        EXPECT_EQ(p.output().find(c), std::string::npos) << "the letter " << c << " was sent";
}

struct WayOut {
    const char* name;
    const char* keys;
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class DemoWaysOut : public ::testing::TestWithParam<WayOut> {};

// Every key that leaves the form ends the program with status 0 and gives
// the terminal back, from any field, whatever was typed.
TEST_P(DemoWaysOut, EndWithStatusZeroAndTheTerminalAsItWas) {
    PtyProgram p(program, options(25, 80));
    p.screen().feed(users_screen);
    ready(p);
    p.send("some text");
    p.send(keys::tab);
    expect_edited(p, 1);
    p.send(GetParam().keys);
    expect_given_back(p);
}

const WayOut ways_out[] = {
    {"esc", keys::esc},
    {"f1", keys::f[1]},
    {"f10", keys::f[10]},
    {"ctrl_enter", keys::ctrl_enter},
    // Ctrl+Enter as xterm sends it under modifyOtherKeys, and in CSI u form.
    {"ctrl_enter_modify_other_keys", "\x1b[27;5;13~"},
    {"ctrl_enter_csi_u", "\x1b[13;5u"},
    {"pgup", keys::page_up},
    {"pgdn", keys::page_down},
    // End ends the form when the field's last place is filled.
    {"end_in_a_full_field", "abcdefghijklmnopqrst\x1b[A\x1b[F"},
};

INSTANTIATE_TEST_SUITE_P(Demo, DemoWaysOut, ::testing::ValuesIn(ways_out),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Resized while the form runs, the program repaints it whole and goes on.
TEST(Demo, SurvivesResizes) {
    PtyProgram p(program, options(25, 80));
    p.screen().feed(users_screen);
    ready(p);
    p.send("before");
    expect_field(p, 0, padded("before", 0));
    const std::pair<int, int> sizes[] = {{43, 132}, {24, 80}, {10, 40}, {25, 80}};
    for (const auto& [rows, cols] : sizes) {
        // Wiped on the emulator's side only: what shows next is the repaint.
        p.screen().feed("\x1b[H\x1b[2J");
        p.resize(rows, cols);
        // On a smaller terminal the part shown follows the cursor: the field
        // edited shows wherever the view stands, and the edge says that the
        // screen goes on.
        const bool smaller = rows < 25 || cols < 80;
        EXPECT_TRUE(p.wait_for([&] {
            if (!smaller)
                return text_at(p, label_col, first_field_row, 5) == "Name:" &&
                       text_at(p, title_col, win_top, 15) == title;
            const std::string text = p.screen_text();
            return text.find("Name:      before") != std::string::npos && p.cursor().visible &&
                   (rows >= 25 || text.find("▼") != std::string::npos) &&
                   (cols >= 80 || text.find("►") != std::string::npos);
        })) << cols
            << "x" << rows << "\n"
            << p.screen_text();
    }
    p.send(" after");
    expect_field(p, 0, padded("before after", 0));
    EXPECT_TRUE(field_in(p, 0, black, light_grey));
    p.send(keys::esc);
    expect_given_back(p);
}

// Ctrl+Z gives the terminal back while the program is stopped; fg brings
// the form back as it was.
TEST(Demo, SuspendsAndResumes) {
    PtyProgram p(program, options(25, 80));
    p.screen().feed(users_screen);
    ready(p);
    p.send("half typed");
    expect_field(p, 0, padded("half typed", 0));
    p.send("\x1a");
    ASSERT_TRUE(p.wait_stopped());
    EXPECT_TRUE(cellkit::e2e::same_settings(p.termios_before(), p.termios_stopped()));
    p.pump(50);
    EXPECT_FALSE(p.screen().alternate_screen());
    p.resume();
    expect_field(p, 0, padded("half typed", 0));
    EXPECT_TRUE(p.wait_for([&] { return p.screen().alternate_screen() && edited_field(p) == 0; }));
    p.send(" and done");
    expect_field(p, 0, padded("half typed and done", 0));
    p.send(keys::esc);
    expect_given_back(p);
}

// Ctrl+C interrupts the program as it interrupts any other, and the
// terminal still comes back.
TEST(Demo, CtrlCInterruptsAndGivesTheTerminalBack) {
    PtyProgram p(program, options(25, 80));
    p.screen().feed(users_screen);
    ready(p);
    p.send("\x03");
    EXPECT_EQ(p.exit_status(), (ExitStatus{false, -1, true, SIGINT}));
    EXPECT_TRUE(p.settings_restored());
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_EQ(p.row_text(0).substr(0, 19), "user$ personal-data");
}

// Once in tmux, as a user of a terminal multiplexer sees it: the pane's
// text, the cursor, tmux's own key names, and the pane given back.
TEST(DemoInTmux, RunsInAPaneAndGivesItBack) {
    using cellkit::e2e::TmuxSession;
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux not installed";
    TmuxSession tmux("demo");
    ASSERT_TRUE(tmux.start(TmuxSession::checked_run(program))) << "tmux did not start";
    ASSERT_TRUE(tmux.wait_for("Personal Data")) << tmux.pane();
    EXPECT_TRUE(tmux.wait_display("#{alternate_on} #{cursor_x},#{cursor_y}", "1 27,6"));

    tmux.literal("Jane Doe");
    tmux.keys({"Tab"});
    tmux.literal("X-99");
    tmux.keys({"Enter"});
    tmux.literal("gobble");
    tmux.keys({"Down"});
    tmux.literal("5559876543");
    ASSERT_TRUE(tmux.wait_for("(555) 987-6543 ext.")) << tmux.pane();
    EXPECT_TRUE(tmux.wait_display("#{cursor_x},#{cursor_y}", "46,9"));

    std::vector<std::string> rows;
    const std::string pane = tmux.pane();
    for (std::size_t at = 0; at < pane.size();) {
        const std::size_t nl = pane.find('\n', at);
        rows.push_back(pane.substr(at, nl - at));
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    ASSERT_GE(rows.size(), 12u) << pane;
    const std::string margin(14, ' ');
    EXPECT_EQ(rows[4], margin + "┌──────────────── Personal Data ──────────────────┐");
    EXPECT_EQ(rows[6], margin + "│ Name:      Jane Doe                             │");
    EXPECT_EQ(rows[7], margin + "│ Account #: X-99                                 │");
    EXPECT_EQ(rows[8], margin + "│ Password:  ******                               │");
    EXPECT_EQ(rows[9], margin + "│ Phone:     (555) 987-6543 ext.                  │");
    EXPECT_EQ(rows[11], margin + "└─────────────────────────────────────────────────┘");
    EXPECT_EQ(pane.find("gobble"), std::string::npos);
    // The phone field highlighted, the name field not.
    const std::string coloured = tmux.pane_with_colours();
    EXPECT_NE(coloured.find("47m(555) 987-6543 ext.    "), std::string::npos) << coloured;

    struct Case {
        const char* key;
        const char* cursor;
    };
    const Case cases[] = {
        {"Up", "27,8"}, {"C-Home", "27,6"}, {"C-End", "28,9"}, {"BSpace", "28,9"}, {"Tab", "27,6"}};
    for (const auto& c : cases) {
        tmux.keys({c.key});
        EXPECT_TRUE(tmux.wait_display("#{cursor_x},#{cursor_y}", c.cursor))
            << c.key << ": " << tmux.display("#{cursor_x},#{cursor_y}");
    }

    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_for("EXIT=0")) << tmux.pane();
    EXPECT_TRUE(tmux.wait_display("#{alternate_on} #{cursor_flag}", "0 1"));
    EXPECT_NE(tmux.pane().find("SAME"), std::string::npos) << "stty -g before and after differ";
    EXPECT_EQ(tmux.pane().find("Personal Data"), std::string::npos) << "the main screen is back";
}

TEST(DemoInTmux, ClicksReachTheFormThroughTmuxsOwnMouseHandling) {
    // The demo in a pane of a tmux with the mouse on, and that tmux's client
    // in a pane of a second one: reports typed into the outer pane are the
    // inner client's terminal reporting the mouse, which the inner tmux
    // turns into reports for the demo in the mode the demo asked for.
    using cellkit::e2e::TmuxSession;
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux not installed";
    TmuxSession inner("mouse-inner");
    ASSERT_TRUE(inner.start(TmuxSession::checked_run(program))) << "tmux did not start";
    inner.run({"set", "-g", "mouse", "on"});
    inner.run({"set", "-g", "status", "off"});
    ASSERT_TRUE(inner.wait_for("Personal Data")) << inner.pane();
    EXPECT_TRUE(inner.wait_display("#{mouse_standard_flag} #{mouse_sgr_flag}", "1 1"));
    TmuxSession outer("mouse-outer");
    ASSERT_TRUE(outer.start("TERM=xterm-256color tmux -L " + inner.socket() + " attach -t t"));
    ASSERT_TRUE(outer.wait_for("Personal Data")) << outer.pane();

    outer.literal("Jane");
    ASSERT_TRUE(inner.wait_for("Jane")) << inner.pane();
    // A click on the second digit of the phone's exchange (cell 35, 10).
    outer.literal("\x1b[<0;35;10M\x1b[<0;35;10m");
    EXPECT_TRUE(inner.wait_display("#{cursor_x},#{cursor_y}", "34,9"))
        << inner.display("#{cursor_x},#{cursor_y}");
    outer.literal("7");
    EXPECT_TRUE(inner.wait_for("(   )  7 -     ext.")) << inner.pane();
    EXPECT_NE(inner.pane_with_colours().find("47m(   )  7 -     ext.    "), std::string::npos)
        << inner.pane_with_colours();

    outer.keys({"Escape"});
    ASSERT_TRUE(inner.wait_for("EXIT=0")) << inner.pane();
    EXPECT_TRUE(
        inner.wait_display("#{mouse_any_flag} #{mouse_standard_flag} #{mouse_sgr_flag}", "0 0 0"));
    EXPECT_NE(inner.pane().find("SAME"), std::string::npos) << "stty -g before and after differ";
}

// Bells the program rang in its output from `from` on.
std::size_t bells_since(const PtyProgram& p, std::size_t from) {
    const std::string& out = p.output();
    return from >= out.size()
               ? 0
               : static_cast<std::size_t>(
                     std::count(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), '\a'));
}

// The code page the user chose: what is typed goes in and shows as typed.
TEST(DemoInCodePages, WithCodePage852APolishNameGoesInAndShows) {
    PtyProgram p(program, options(25, 80, {"CELLKIT_CODEPAGE=852"}));
    p.screen().feed(users_screen);
    ready(p);
    const std::size_t before = p.output().size();
    p.send("Łódź Wałęsa");
    expect_field(p, 0, padded("Łódź Wałęsa", 0));
    EXPECT_EQ(p.cursor().col, field_col + 11);
    p.send("\x1b[200~ŻÓŁW\x1b[201~");
    expect_field(p, 0, padded("Łódź WałęsaŻÓŁW", 0));
    EXPECT_EQ(bells_since(p, before), 0u);
    p.send(keys::esc);
    expect_given_back(p);
}

// In code page 437 a Polish letter has no code: the bell, and nothing typed.
TEST(DemoInCodePages, ACharacterTheCodePageLacksRingsAndTypesNothing) {
    PtyProgram p(program, options(25, 80));
    p.screen().feed(users_screen);
    ready(p);
    std::size_t before = p.output().size();
    p.send("Ł");
    p.send("é");
    expect_field(p, 0, padded("é", 0));
    EXPECT_EQ(bells_since(p, before), 1u) << "one bell for the Ł";
    EXPECT_EQ(p.cursor().col, field_col + 1);
    // A paste rings once, however many of its characters are missing.
    before = p.output().size();
    p.send("\x1b[200~ŁaŁ€b\x1b[201~");
    expect_field(p, 0, padded("éab", 0));
    EXPECT_EQ(bells_since(p, before), 1u) << "one bell for the paste";
    p.send(keys::esc);
    expect_given_back(p);
}

// A CELLKIT_CODEPAGE the screen cannot show is refused out loud: the
// program runs in 437, and the line is there on the screen it gives back.
TEST(DemoInCodePages, AnUnknownCodePageIsRefusedOutLoud) {
    PtyProgram p(program, options(25, 80, {"CELLKIT_CODEPAGE=1252"}));
    ready(p);
    p.send("Émile");
    expect_field(p, 0, padded("Émile", 0));
    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_NE(p.screen_text().find("CELLKIT_CODEPAGE=1252"), std::string::npos) << p.screen_text();
}

TEST(DemoInTmux, WithCodePage852ATypedPolishLetterShowsInTheField) {
    using cellkit::e2e::TmuxSession;
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux not installed";
    TmuxSession tmux("codepage");
    ASSERT_TRUE(tmux.start(TmuxSession::checked_run("CELLKIT_CODEPAGE=852 " + program)))
        << "tmux did not start";
    ASSERT_TRUE(tmux.wait_for("Personal Data")) << tmux.pane();
    tmux.literal("Łukasz");
    EXPECT_TRUE(tmux.wait_for("Łukasz")) << tmux.pane();
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_for("EXIT=0")) << tmux.pane();
    EXPECT_NE(tmux.pane().find("SAME"), std::string::npos) << "stty -g before and after differ";
}

}  // namespace
