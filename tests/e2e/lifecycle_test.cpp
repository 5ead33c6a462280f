// The console program in a pseudo-terminal: its screen as a terminal shows
// it, and the terminal given back on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "pty_checks.hpp"
#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

const std::string program = CELLKIT_E2E_CONSOLE_PROGRAM;

// Sanitizers catch crashes themselves unless told not to; the program's own
// handlers are what these tests are about.
const std::vector<std::string> base_env = {
    "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0:"
    "use_sigaltstack=0:detect_leaks=0",
    "UBSAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0",
};

PtyOptions options(std::vector<std::string> extra = {}) {
    PtyOptions o;
    o.env = base_env;
    o.env.insert(o.env.end(), extra.begin(), extra.end());
    return o;
}

// Started, the first screen shown and the start-up queries answered.
void ready(PtyProgram& p) { ASSERT_TRUE(cellkit::e2e::console_program_ready(p)); }

void expect_given_back_settings(const PtyProgram& p) {
    cellkit::e2e::expect_settings_restored(p);
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_TRUE(p.screen().cursor().visible);
}

void expect_given_back(const PtyProgram& p) {
    cellkit::e2e::expect_settings_restored(p);
    const auto& s = p.screen();
    EXPECT_FALSE(s.alternate_screen());
    EXPECT_TRUE(s.cursor().visible);
    EXPECT_FALSE(s.bracketed_paste());
    EXPECT_EQ(s.keyboard_flags_pushed(), 0);
    EXPECT_EQ(s.modify_other_keys(), 0);
    EXPECT_EQ(s.mouse_mode(), 0);
    EXPECT_FALSE(s.sgr_mouse());
    EXPECT_FALSE(s.application_keypad());
    EXPECT_FALSE(s.application_cursor_keys());
    EXPECT_EQ(p.row_text(0).substr(0, 12), "user$ ls -l ") << "the main screen's contents";
}

// As inside tmux, where the keypad goes into application mode while the
// program has the terminal.
const std::string in_tmux = "TMUX=/tmp/tmux-0/default,1,0";

void expect_keypad_taken(const PtyProgram& p) {
    EXPECT_TRUE(p.screen().application_keypad()) << "the keypad in application mode";
}

// The program reads keys with mouse events from now on, and the terminal
// reports the mouse.
void mouse_on(PtyProgram& p) {
    p.send("m");
    ASSERT_TRUE(p.wait_for([&] { return p.screen().mouse_mode() == 1 && p.screen().sgr_mouse(); }))
        << "mouse reporting not switched on";
}

TEST(Lifecycle, ShowsTheScreenAsTheConsoleHoldsIt) {
    PtyProgram p(program, options());
    ready(p);
    EXPECT_TRUE(p.screen().alternate_screen());
    EXPECT_TRUE(p.screen().bracketed_paste());
    const auto title = p.cell(0, 0);
    EXPECT_EQ(title.fg.pc(), 15);
    EXPECT_EQ(title.bg.pc(), 1);
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(p.cell(c, 2).ch, U'#');
        EXPECT_EQ(p.cell(c, 2).fg.pc(), c);
    }
    EXPECT_EQ(p.cell(0, 3).ch, U'\u2591');   // 0xB0, light shade
    EXPECT_EQ(p.cell(25, 3).ch, U'\u2554');  // 0xC9, the double top-left corner
    EXPECT_EQ(p.cell(0, 3).fg.pc(), 7);
    EXPECT_EQ(p.cell(0, 3).bg.pc(), 0);  // normal text in its exact colours by default
    EXPECT_TRUE(p.wait_for_text(24, "BOTTOM ROW"));
    EXPECT_EQ(p.cursor().row, 9);
    EXPECT_EQ(p.cursor().col, 4);
    EXPECT_TRUE(p.cursor().visible);
    EXPECT_EQ(p.cursor().shape, 2);  // the console starts with the underline cursor
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    // What the program wrote after its last key read is not drawn at exit:
    // leaving the alternate screen would throw it away at once.
    EXPECT_EQ(p.output().find("KEY 113 0 COUNT 1"), std::string::npos);
}

TEST(Lifecycle, KeysArriveAsPcKeys) {
    PtyProgram p(program, options());
    ready(p);
    struct Case {
        const char* bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"\x1b[A", "KEY 0 72 COUNT 1"}, {"z", "KEY 122 0 COUNT 2"},  {"\x1bOP", "KEY 0 59 COUNT 3"},
        {"\r", "KEY 13 0 COUNT 4"},     {"\x7f", "KEY 8 0 COUNT 5"}, {"\x1b[Z", "KEY 0 15 COUNT 6"},
    };
    for (const auto& c : cases) {
        p.send(c.bytes);
        EXPECT_TRUE(p.wait_for_text(1, c.shown)) << c.shown << "\n" << p.screen_text();
    }
    p.send("e");  // the bell
    EXPECT_TRUE(p.wait_for([&] { return p.screen().bells() == 1; }));
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

// ♥, → and ∟ have the codes of Ctrl+C, Ctrl+Z and Ctrl+\ (3, 26, 28):
// typed or pasted they are characters, never signals.
TEST(Lifecycle, TypedCharactersWithTheCodesOfSignalKeysAreCharacters) {
    PtyProgram p(program, options());
    ready(p);
    const std::pair<const char*, const char*> cases[] = {
        {"\xe2\x99\xa5", "KEY 3 0 COUNT 1"},
        {"\xe2\x86\x92", "KEY 26 0 COUNT 2"},
        {"\xe2\x88\x9f", "KEY 28 0 COUNT 3"},
        {"\x1b[200~A \xe2\x86\x92 B\x1b[201~", "KEY 66 0 COUNT 8"},
    };
    for (const auto& [bytes, shown] : cases) {
        p.send(bytes);
        EXPECT_TRUE(p.wait_for_text(1, shown)) << shown << "\n" << p.screen_text();
    }
    EXPECT_TRUE(p.screen().alternate_screen()) << "the terminal was never given back";
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

struct WayOut {
    const char* name;
    const char* keys;  // typed, or
    int signal;        // sent
    ExitStatus status;
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

ExitStatus by_signal(int sig) { return ExitStatus{false, -1, true, sig}; }

const WayOut ways_out[] = {
    {"return_from_main", "q", 0, {true, 0}},   {"exit", "x", 0, {true, 3}},
    {"ctrl_c", "\x03", 0, by_signal(SIGINT)},  {"ctrl_backslash", "\x1c", 0, by_signal(SIGQUIT)},
    {"sigint", "", SIGINT, by_signal(SIGINT)}, {"sigterm", "", SIGTERM, by_signal(SIGTERM)},
    {"sighup", "", SIGHUP, by_signal(SIGHUP)}, {"sigquit", "", SIGQUIT, by_signal(SIGQUIT)},
    {"segfault", "s", 0, by_signal(SIGSEGV)},  {"stack_overflow", "o", 0, by_signal(SIGSEGV)},
    {"abort", "a", 0, by_signal(SIGABRT)},     {"sigfpe", "f", 0, by_signal(SIGFPE)},
    {"sigbus", "b", 0, by_signal(SIGBUS)},     {"sigill", "i", 0, by_signal(SIGILL)},
};

class WaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(WaysOut, GiveTheTerminalBackExactlyAndKeepTheStatus) {
    const auto& w = GetParam();
    PtyProgram p(program, options({in_tmux}));
    // What the user had on the main screen, and their cursor shape (steady
    // underline), before the program started.
    p.screen().feed("user$ ls -l \x1b[4 q");
    ready(p);
    expect_keypad_taken(p);
    mouse_on(p);
    if (w.signal != 0)
        p.signal(w.signal);
    else
        p.send(w.keys);
    const ExitStatus status = p.exit_status();
    EXPECT_EQ(status, w.status) << cellkit::e2e::describe(status);
    expect_given_back(p);
    EXPECT_EQ(p.cursor().shape, 2) << "the user's cursor shape";
    EXPECT_FALSE(p.cursor().blink);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, WaysOut, ::testing::ValuesIn(ways_out),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Lifecycle, ACrashReporterStillRunsAfterTheTerminalIsGivenBack) {
    for (const char* crash : {"s", "a"}) {
        PtyProgram p(program, options({"CELLKIT_E2E_CRASH_REPORTER=1"}));
        p.screen().feed("user$ ls -l \x1b[4 q");
        ready(p);
        p.send(crash);
        EXPECT_EQ(p.exit_status(), (ExitStatus{true, 42})) << crash;
        expect_given_back(p);
        // The report comes after the way back to the main screen.
        const auto report = p.output().find("CRASH REPORT");
        ASSERT_NE(report, std::string::npos) << crash;
        EXPECT_GT(report, p.output().rfind("\x1b[?1049l")) << crash;
    }
}

// Only inside tmux: elsewhere (PuTTY, the Linux console) the application
// keypad sends F1..F4 for NumLock, /, * and -.
TEST(Lifecycle, TheKeypadGoesIntoApplicationModeOnlyInsideTmux) {
    struct Case {
        const char* name;
        std::vector<std::string> env;
        bool keypad;
    };
    const Case cases[] = {
        {"xterm", {}, false},
        {"the Linux console", {"TERM=linux"}, false},
        {"screen inside tmux", {in_tmux, "STY=1234.pts-0.host"}, false},
        {"tmux", {in_tmux}, true},
        {"tmux on the other side of ssh", {"TERM=tmux-256color"}, true},
    };
    for (const auto& c : cases) {
        PtyProgram p(program, options(c.env));
        ready(p);
        p.settle();
        EXPECT_EQ(p.screen().application_keypad(), c.keypad) << c.name;
        p.send("q");
        EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0})) << c.name;
        EXPECT_FALSE(p.screen().application_keypad()) << c.name;
    }
}

TEST(Lifecycle, KittyKeyboardIsPushedUsedAndPopped) {
    auto o = options();
    o.kitty = true;
    PtyProgram p(program, o);
    p.screen().feed("user$ ls -l ");
    ready(p);
    EXPECT_EQ(p.screen().keyboard_flags_pushed(), 1);
    EXPECT_EQ(p.screen().modify_other_keys(), 0);
    p.send("\x1b[27u");  // Esc, unambiguous
    EXPECT_TRUE(p.wait_for_text(1, "KEY 27 0 COUNT 1")) << p.screen_text();
    p.send("\x1b[99;5u");  // Ctrl+C as the protocol reports it
    EXPECT_EQ(p.exit_status(), by_signal(SIGINT));
    expect_given_back(p);
}

class Suspend : public ::testing::TestWithParam<bool> {};

TEST_P(Suspend, GivesTheTerminalBackAndResumeRepaints) {
    const bool kitty = GetParam();
    auto o = options({in_tmux});
    o.kitty = kitty;
    PtyProgram p(program, o);
    p.screen().feed("user$ ls -l ");
    ready(p);
    mouse_on(p);
    p.send("\x1a");  // Ctrl+Z
    ASSERT_TRUE(p.wait_stopped()) << "the program did not stop";
    EXPECT_TRUE(cellkit::e2e::same_settings(p.termios_before(), p.termios_stopped()));
    p.settle();
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_TRUE(p.cursor().visible);
    EXPECT_EQ(p.row_text(0).substr(0, 12), "user$ ls -l ");
    EXPECT_EQ(p.screen().keyboard_flags_pushed(), 0);
    EXPECT_EQ(p.screen().modify_other_keys(), 0);
    EXPECT_EQ(p.screen().mouse_mode(), 0) << "the shell's terminal gets no mouse reports";
    EXPECT_FALSE(p.screen().application_keypad()) << "the shell's keypad as it was";
    EXPECT_FALSE(p.screen().application_cursor_keys());

    p.resume();
    ASSERT_TRUE(p.wait_for([&] { return p.screen().alternate_screen(); }));
    EXPECT_TRUE(p.wait_for_text(0, "CELLKIT E2E READY")) << p.screen_text();
    EXPECT_TRUE(p.wait_for_text(24, "BOTTOM ROW"));
    EXPECT_EQ(p.screen().keyboard_flags_pushed(), kitty ? 1 : 0);
    EXPECT_EQ(p.screen().modify_other_keys(), kitty ? 0 : 2);
    EXPECT_TRUE(p.wait_for([&] { return p.screen().mouse_mode() == 1; })) << "mouse on again";
    expect_keypad_taken(p);
    EXPECT_TRUE(p.screen().sgr_mouse());
    p.send("z");  // still reading keys, in raw mode
    EXPECT_TRUE(p.wait_for_text(1, "KEY 122 0 COUNT 2")) << p.screen_text();
    EXPECT_TRUE(p.click(11, 6));
    EXPECT_TRUE(p.wait_for_text(5, "MOUSE 0 UP 12 7")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back(p);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, Suspend, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "kitty" : "legacy"; });

TEST(Lifecycle, MouseReportsArriveOnlyWhileAskedForAndOnlyFromTheScreen) {
    PtyProgram p(program, options());
    ready(p);
    EXPECT_EQ(p.screen().mouse_mode(), 0) << "no mouse reporting until a read asks for it";
    EXPECT_FALSE(p.click(3, 3));
    mouse_on(p);
    EXPECT_TRUE(p.click(79, 24, 3));  // the right button on the bottom-right cell
    EXPECT_TRUE(p.wait_for_text(5, "MOUSE 2 UP 80 25")) << p.screen_text();
    EXPECT_TRUE(p.click(40, 12, 5));  // the wheel
    EXPECT_TRUE(p.wait_for_text(5, "MOUSE 4 DOWN 41 13")) << p.screen_text();
    // On a larger terminal the cells beyond the 80x25 screen report nothing.
    p.resize(30, 100);
    p.settle();
    EXPECT_TRUE(p.click(90, 5));
    EXPECT_TRUE(p.click(10, 27));
    p.send("z");
    EXPECT_TRUE(p.wait_for_text(1, "KEY 122 0 COUNT 2")) << p.screen_text();
    EXPECT_NE(p.row_text(5).find("MOUSE 4 DOWN 41 13"), std::string::npos) << p.screen_text();
    // Reports in the older encoding never arrive as typed characters.
    p.send("\x1b[M *%\x1b[M#*%y");
    EXPECT_TRUE(p.wait_for_text(1, "KEY 121 0 COUNT 3")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

class MouseOff : public ::testing::TestWithParam<const char*> {};

TEST_P(MouseOff, InTheEnvironmentNeverReportsIt) {
    PtyProgram p(program, options({std::string("CELLKIT_MOUSE=") + GetParam()}));
    ready(p);
    p.send("m");
    EXPECT_TRUE(p.wait_for_text(1, "KEY 109 0 COUNT 1")) << p.screen_text();
    p.settle();
    EXPECT_EQ(p.screen().mouse_mode(), 0);
    EXPECT_EQ(p.output().find("\x1b[?1000h"), std::string::npos);
    // A report that comes all the same (from a mode another program left on)
    // does nothing.
    p.send("\x1b[<0;5;5M\x1b[<0;5;5mz");
    EXPECT_TRUE(p.wait_for_text(1, "KEY 122 0 COUNT 2")) << p.screen_text();
    EXPECT_EQ(p.row_text(5).find("MOUSE"), std::string::npos);
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

// Every way users spell a switch off.
INSTANTIATE_TEST_SUITE_P(Lifecycle, MouseOff,
                         ::testing::Values("off", "OFF", "0", "no", "false", "No"));

TEST(Lifecycle, StopSignalFromOutsideSuspendsTooAndResumeRepaints) {
    PtyProgram p(program, options());
    p.screen().feed("user$ ls -l ");
    ready(p);
    p.signal(SIGTSTP);  // kill -TSTP, as a job-control shell or a script sends it
    ASSERT_TRUE(p.wait_stopped());
    EXPECT_TRUE(cellkit::e2e::same_settings(p.termios_before(), p.termios_stopped()));
    p.resume();
    EXPECT_TRUE(p.wait_for([&] { return p.screen().alternate_screen(); }));
    EXPECT_TRUE(p.wait_for_text(0, "CELLKIT E2E READY")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back(p);
}

TEST(Lifecycle, ResizeRepaintsWhatFitsAndTheWholeScreenAfterGrowing) {
    PtyProgram p(program, options());
    ready(p);
    p.settle();
    // The terminal loses its contents on the resize (as some do when they
    // reflow): only a repaint brings them back.
    p.screen().feed("\x1b[2J");
    p.resize(24, 80);
    EXPECT_TRUE(p.wait_for_text(0, "CELLKIT E2E READY")) << p.screen_text();
    EXPECT_EQ(p.cell(0, 3).ch, U'\u2591');
    EXPECT_EQ(p.cursor().row, 9);

    p.screen().feed("\x1b[2J");
    p.resize(30, 100);
    EXPECT_TRUE(p.wait_for_text(24, "BOTTOM ROW")) << p.screen_text();
    EXPECT_TRUE(p.wait_for_text(0, "CELLKIT E2E READY"));
    EXPECT_EQ(p.cell(90, 0).ch, U' ');
    EXPECT_EQ(p.cell(90, 0).bg.pc(), -1);
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

TEST(Lifecycle, EscdelayLengthensTheWaitForALoneEsc) {
    PtyProgram p(program, options({"ESCDELAY=1000"}));
    ready(p);
    p.send("\x1b");
    p.pump(500);  // ten times the 50 ms of the default, half the 1 s asked for: still undecided
    EXPECT_EQ(p.row_text(1).find("KEY 27"), std::string::npos) << p.row_text(1);
    EXPECT_TRUE(p.wait_for_text(1, "KEY 27 0 COUNT 1", 10000)) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

TEST(Lifecycle, OnTheLinuxConsoleTheCursorShapeIsLeftAlone) {
    PtyProgram p(program, options({"TERM=linux"}));
    ready(p);
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    // There CSI ... q sets the keyboard lights, and DCS strings show as text.
    EXPECT_EQ(p.output().find(" q"), std::string::npos);
    EXPECT_EQ(p.output().find("\x1bP"), std::string::npos);
    expect_given_back_settings(p);
}

TEST(Lifecycle, HangUpEndsTheProgramAsSighupDoes) {
    PtyProgram p(program, options());
    ready(p);
    p.hang_up();
    EXPECT_EQ(p.exit_status(), by_signal(SIGHUP));
}

TEST(Lifecycle, HangUpUnderNohupStillEndsTheProgram) {
    PtyProgram p(program, options());
    ready(p);
    p.send("n");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 110 0 COUNT 1"));
    p.hang_up();
    // No key can come any more: it ends instead of spinning on a dead terminal.
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 1}));
}

TEST(Lifecycle, ParkedCursorIsHidden) {
    PtyProgram p(program, options());
    ready(p);
    p.send("p");
    EXPECT_TRUE(p.wait_for([&] { return !p.cursor().visible; }));
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_TRUE(p.cursor().visible);
}

class NormalText : public ::testing::TestWithParam<const char*> {};

TEST_P(NormalText, InTheTerminalsColoursOnRequest) {
    PtyProgram p(program, options({std::string("CELLKIT_NORMAL_TEXT=") + GetParam(),
                                   "COLORTERM=truecolor"}));
    ready(p);
    EXPECT_EQ(p.cell(0, 3).fg.kind, cellkit::e2e::Colour::Kind::terminal_default);
    EXPECT_EQ(p.cell(0, 3).bg.kind, cellkit::e2e::Colour::Kind::terminal_default);
    const auto brown = p.cell(6, 2).fg;  // 24-bit: the exact VGA brown
    EXPECT_EQ(brown.kind, cellkit::e2e::Colour::Kind::rgb);
    EXPECT_EQ(brown.pc(), 6);
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, NormalText, ::testing::Values("terminal", "Terminal", "on"));

// CELLKIT_COLOURS in the words terminals are known by, over what COLORTERM
// says: the brown of attribute 6 as the exact VGA brown (24-bit) or as the
// terminal's own colour 3.
struct Colours {
    const char* name;
    const char* cellkit_colours;
    const char* colorterm;  // null: not set
    bool rgb;
};

void PrintTo(const Colours& c, std::ostream* os) { *os << c.name; }

const Colours colour_cases[] = {
    {"truecolor", "truecolor", nullptr, true}, {"TrueColor", "TrueColor", nullptr, true},
    {"bits24", "24BIT", nullptr, true},        {"colours256", "256", "truecolor", false},
    {"colours16", "16", "truecolor", false},
};

class ColoursChosen : public ::testing::TestWithParam<Colours> {};

TEST_P(ColoursChosen, OverWhatTheTerminalSays) {
    const Colours& c = GetParam();
    std::vector<std::string> env = {std::string("CELLKIT_COLOURS=") + c.cellkit_colours};
    env.push_back(c.colorterm != nullptr ? std::string("COLORTERM=") + c.colorterm : "COLORTERM");
    PtyProgram p(program, options(env));
    ready(p);
    const auto brown = p.cell(6, 2).fg;
    EXPECT_EQ(brown.kind,
              c.rgb ? cellkit::e2e::Colour::Kind::rgb : cellkit::e2e::Colour::Kind::indexed);
    EXPECT_EQ(brown.pc(), 6);
    EXPECT_EQ(p.output().find("cellkit: CELLKIT_COLOURS"), std::string::npos);
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, ColoursChosen, ::testing::ValuesIn(colour_cases),
                         [](const auto& p) { return std::string(p.param.name); });

// A value a variable does not know is said in one line before the screen
// comes up, so that it stays on the screen given back; the program runs as
// if the variable were not set.
TEST(Lifecycle, AnUnknownValueOfEveryVariableIsSaidInOneLine) {
    const struct {
        const char* variable;
        const char* value;
    } cases[] = {
        {"CELLKIT_MOUSE", "sometimes"},
        {"CELLKIT_COLOURS", "millions"},
        {"CELLKIT_NORMAL_TEXT", "theme"},
        {"CELLKIT_CODEPAGE", "1252"},
        {"ESCDELAY", "soon"},
    };
    for (const auto& c : cases) {
        const std::string setting = std::string(c.variable) + "=" + c.value;
        PtyProgram p(program, options({setting}));
        ready(p);
        const std::string line = "cellkit: " + setting + " is not ";
        const auto said = p.output().find(line);
        ASSERT_NE(said, std::string::npos) << setting;
        EXPECT_EQ(p.output().find(line, said + 1), std::string::npos) << setting << ": said once";
        EXPECT_LT(said, p.output().find("\x1b[?1049h")) << setting << ": before the screen";
        p.send("q");
        EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0})) << setting;
        EXPECT_NE(p.screen_text().find(line), std::string::npos) << setting << "\n"
                                                                 << p.screen_text();
    }
}

TEST(Lifecycle, WithoutATerminalOneLineOnStandardErrorAndStatusOne) {
    struct Case {
        bool stdin_terminal;
        std::vector<std::string> env;
        const char* message;
    };
    const Case cases[] = {
        {false, {}, "standard input is not a terminal"},
        {true, {}, "standard output is not a terminal"},
    };
    for (const auto& c : cases) {
        const auto run = cellkit::e2e::run_without_terminal(program, c.env, c.stdin_terminal);
        EXPECT_EQ(run.status, (ExitStatus{true, 1})) << c.message;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

TEST(Lifecycle, DumbOrMissingTermIsRefused) {
    struct Case {
        const char* env;
        const char* message;
    };
    for (const Case c : {Case{"TERM=dumb", "TERM is dumb"}, Case{"TERM", "TERM is not set"},
                         Case{"TERM=", "TERM is not set"}}) {
        PtyProgram p(program, options({c.env}));
        EXPECT_EQ(p.exit_status(), (ExitStatus{true, 1}));
        EXPECT_NE(p.output().find(c.message), std::string::npos) << p.output();
        EXPECT_EQ(p.output().find('\x1b'), std::string::npos) << "nothing but the message";
        EXPECT_TRUE(p.settings_restored());
    }
}

// A name without a terminfo entry is not refused: the sequences sent are the
// xterm ones every current terminal knows, whatever it calls itself.
TEST(Lifecycle, UnknownTermRunsNormally) {
    PtyProgram p(program, options({"TERM=unknown-xyz"}));
    ready(p);
    p.send("n");
    EXPECT_TRUE(p.wait_for_text(1, "KEY 110 0 COUNT 1")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back_settings(p);
}

}  // namespace

namespace {

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Where no job-control shell can continue the program, Ctrl+Z (and a
// SIGTSTP from outside) cannot stop it: the bell rings and the terminal is
// never given back, not even for a moment.
TEST(Lifecycle, CtrlZWhereNothingCanContinueTheProgramOnlyRingsTheBell) {
    auto o = options();
    o.job_control = false;
    PtyProgram p(program, o);
    p.screen().feed("user$ ls -l ");
    ready(p);
    p.settle();
    const std::size_t start = p.output().size();
    const int bells = p.screen().bells();
    p.send("\x1a");
    EXPECT_TRUE(p.wait_for([&] { return p.screen().bells() == bells + 1; }));
    p.signal(SIGTSTP);
    EXPECT_TRUE(p.wait_for([&] { return p.screen().bells() == bells + 2; }));
    p.send("z");
    EXPECT_TRUE(p.wait_for_text(1, "KEY 122 0 COUNT 1")) << p.screen_text();
    EXPECT_EQ(p.output().find("\x1b[?1049l", start), std::string::npos)
        << "the terminal was given back";
    EXPECT_TRUE(p.screen().alternate_screen());
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back(p);
}

// Right sent as the program reads "z" and ESC in one read and is then slow
// to come back for more (its frame waits on a stalled terminal): the Esc
// delay runs from when the ESC is reached, and the rest is waiting by then.
TEST(Lifecycle, ASequenceCutAtAReadsEndStaysWholeWhileTheProgramIsSlow) {
    PtyProgram p(program, options());
    ready(p);
    p.settle();
    p.stall_output();
    p.send("z\x1b");
    sleep_ms(100);
    p.send("[C");
    sleep_ms(200);  // far past the 50 ms delay since the read
    EXPECT_TRUE(p.wait_for_text(1, "KEY 0 77 COUNT 2")) << p.screen_text();
    EXPECT_EQ(p.output().find("KEY 27 0"), std::string::npos) << "a lone Esc was made up";
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

// On a terminal left non-blocking whose reader stalls past the second a
// frame waits, the frame is lost; the terminal is not taken to show it,
// and it goes again, whole, without another key.
TEST(Lifecycle, AFrameThatDidNotGoOutWholeGoesAgain) {
    auto o = options();
    o.nonblocking = true;
    PtyProgram p(program, o);
    ready(p);
    p.settle();
    p.stall_output();
    p.send("J");
    sleep_ms(1500);
    EXPECT_TRUE(p.wait_for_text(1, "KEY 74 0 COUNT 1", 4000)) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

// A reader that never comes back cannot keep the program from ending: the
// way out waits on it about a second, gives the settings back and keeps
// the status.
TEST(Lifecycle, ExitWaitsOnAStalledTerminalAboutASecondAtMost) {
    const WayOut ways[] = {{"sigterm", "", SIGTERM, by_signal(SIGTERM)},
                           {"return_from_main", "q", 0, {true, 0}}};
    for (const auto& w : ways) {
        PtyProgram p(program, options());
        ready(p);
        p.settle();
        p.stall_output();
        const auto start = std::chrono::steady_clock::now();
        if (w.signal != 0)
            p.signal(w.signal);
        else
            p.send(w.keys);
        EXPECT_TRUE(p.ended_within(3000)) << w.name << ": still waiting on the terminal";
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500))
            << w.name;
        EXPECT_EQ(p.exit_status(), w.status) << w.name;
        EXPECT_TRUE(p.settings_restored()) << w.name;
    }
}

}  // namespace
