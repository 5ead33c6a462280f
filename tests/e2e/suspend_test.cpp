// The terminal given back while the program runs another program
// (console_suspend, console_resume), and standard error kept while the
// program holds the terminal: what a user sees on the main screen, in what
// settings, and what comes back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "pty_checks.hpp"
#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

const std::string program = CELLKIT_E2E_CONSOLE_PROGRAM;

// The shell command the program runs between console_suspend and
// console_resume: it says so on the main screen, notes the settings it got
// (stty -g) in a file, and reads a line typed at the terminal.
std::string shell_command(const std::string& settings_file) {
    return "CELLKIT_E2E_SHELL=echo SHELL RAN; stty -g > '" + settings_file +
           "'; read line; echo \"GOT $line\"";
}

std::string temp_file(const std::string& name) {
    return ::testing::TempDir() + "cellkit_suspend_" + std::to_string(getpid()) + "_" + name;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

PtyOptions options(std::vector<std::string> env = {}) {
    PtyOptions o;
    o.env = {"CELLKIT_E2E_SUSPEND_KEYS=1", "ASAN_OPTIONS=detect_leaks=0"};
    o.env.insert(o.env.end(), env.begin(), env.end());
    return o;
}

// The row (0-based) of the screen now shown that contains text, or -1.
int row_of(const PtyProgram& p, const std::string& text) {
    for (int r = 0; r < p.screen().rows(); ++r)
        if (p.row_text(r).find(text) != std::string::npos) return r;
    return -1;
}

// Where text first comes in the program's output after the last time it
// left the alternate screen, or npos.
std::size_t after_last_restore(const PtyProgram& p, const std::string& text) {
    const auto restore = p.output().rfind("\x1b[?1049l");
    if (restore == std::string::npos) return std::string::npos;
    return p.output().find(text, restore);
}

// Until the program has written text (shown on a screen that may already
// be hidden again).
bool wait_for_output(PtyProgram& p, const std::string& text) {
    return p.wait_for([&] { return p.output().find(text) != std::string::npos; });
}

int count(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (auto at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

void expect_main_screen_in_users_modes(const PtyProgram& p) {
    const auto& s = p.screen();
    EXPECT_FALSE(s.alternate_screen());
    EXPECT_TRUE(s.cursor().visible);
    EXPECT_FALSE(s.bracketed_paste());
    EXPECT_EQ(s.keyboard_flags_pushed(), 0);
    EXPECT_EQ(s.modify_other_keys(), 0);
    EXPECT_EQ(s.mouse_mode(), 0);
}

void expect_given_back(const PtyProgram& p) {
    cellkit::e2e::expect_settings_restored(p);
    expect_main_screen_in_users_modes(p);
}

// The program's known screen, taken again and shown whole.
void expect_program_screen(PtyProgram& p) {
    ASSERT_TRUE(p.wait_for([&] { return p.screen().alternate_screen(); })) << p.screen_text();
    EXPECT_TRUE(p.wait_for_text(0, "CELLKIT E2E READY")) << p.screen_text();
    EXPECT_TRUE(p.wait_for_text(24, "BOTTOM ROW")) << p.screen_text();
    EXPECT_EQ(p.cell(0, 3).ch, U'\u2591');
}

class ShellCommand : public ::testing::TestWithParam<bool> {};

TEST_P(ShellCommand, RunsOnTheMainScreenInTheUsersSettingsAndTheScreenComesBack) {
    const bool kitty = GetParam();
    const std::string settings = temp_file(kitty ? "kitty" : "legacy");
    auto o = options({shell_command(settings)});
    o.kitty = kitty;
    PtyProgram p(program, o);
    p.screen().feed("user$ ./program\r\n");
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("m");  // mouse reports on, to be switched off and on again
    ASSERT_TRUE(p.wait_for([&] { return p.screen().mouse_mode() == 1; }));
    // 'y' is typed before the program gives the terminal back: it is the
    // program's, not the shell command's.
    p.send("Sy");
    ASSERT_TRUE(p.wait_for_text_anywhere("SHELL RAN")) << p.screen_text();
    expect_main_screen_in_users_modes(p);
    EXPECT_EQ(p.row_text(0).substr(0, 15), "user$ ./program") << "the main screen's contents";
    // The terminal is in the user's settings: the line is echoed and read whole.
    p.send("hello\r");
    ASSERT_TRUE(wait_for_output(p, "GOT hello")) << p.screen_text();
    EXPECT_EQ(p.output().find("yhello"), std::string::npos);
    EXPECT_NE(p.output().find("hello\r\n"), std::string::npos) << "echoed by the terminal";
    const std::string before = cellkit::e2e::describe(p.termios_before());
    EXPECT_EQ(file_text(settings), before.substr(0, before.find(' ')) + "\n")
        << "stty -g in the shell command against the settings before the program";
    std::remove(settings.c_str());

    expect_program_screen(p);
    EXPECT_EQ(p.screen().keyboard_flags_pushed(), kitty ? 1 : 0) << "pushed once, not twice";
    EXPECT_EQ(p.screen().modify_other_keys(), kitty ? 0 : 2);
    EXPECT_TRUE(p.screen().bracketed_paste());
    EXPECT_TRUE(p.wait_for([&] { return p.screen().mouse_mode() == 1; })) << "mouse on again";
    EXPECT_TRUE(p.wait_for_text(1, "KEY 121 0 COUNT 3")) << "the key typed ahead\n"
                                                         << p.screen_text();
    p.send("z");
    EXPECT_TRUE(p.wait_for_text(1, "KEY 122 0 COUNT 4")) << p.screen_text();
    EXPECT_EQ(count(p.output(), "\x1b[?1049l"), 1) << "given back once for two suspends";
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back(p);
    EXPECT_EQ(p.screen().keyboard_flags_pushed(), 0);
}

INSTANTIATE_TEST_SUITE_P(Suspend, ShellCommand, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "kitty" : "legacy"; });

// Screen calls while the terminal is given back reach video memory only:
// no frame and no bell goes out, even while the program computes, until
// the resume shows them.
TEST(Suspend, ScreenCallsMeanwhileShowOnlyAfterTheResume) {
    PtyProgram p(program, options());
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("W");
    ASSERT_TRUE(wait_for_output(p, "WHILE SUSPENDED")) << p.screen_text();
    expect_main_screen_in_users_modes(p);
    const std::string& out = p.output();
    const auto given_back = out.rfind("\x1b[?1049l");
    const auto meanwhile = out.find("WHILE SUSPENDED");
    ASSERT_LT(given_back, meanwhile);
    const std::string between = out.substr(given_back + 8, meanwhile - given_back - 8);
    EXPECT_EQ(between, "") << "written while the terminal was given back";
    expect_program_screen(p);
    EXPECT_TRUE(p.wait_for_text(19, "DRAWN WHILE SUSPENDED")) << p.screen_text();
    EXPECT_EQ(p.screen().bells(), 0);
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back(p);
}

TEST(Suspend, BeforeTheFirstScreenCallTheFirstKeyReadTakesTheTerminal) {
    PtyProgram p(program, options({"CELLKIT_E2E_SUSPEND_FIRST=1"}));
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    const auto command = p.output().find("BEFORE ANY SCREEN CALL");
    ASSERT_NE(command, std::string::npos);
    EXPECT_LT(command, p.output().find("\x1b[?1049h")) << "the terminal taken at the key read";
    EXPECT_TRUE(p.wait_for_text(24, "BOTTOM ROW")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back(p);
}

// Ctrl+Z while the command runs stops the program with its command; `fg`
// gives the terminal to the command again, not to the toolkit.
TEST(Suspend, CtrlZWhileSuspendedStopsTheCommandTooAndFgGoesBackToIt) {
    const std::string settings = temp_file("ctrl_z");
    PtyProgram p(program, options({shell_command(settings)}));
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("S");
    ASSERT_TRUE(p.wait_for_text_anywhere("SHELL RAN")) << p.screen_text();
    p.send("\x1a");  // the terminal's own Ctrl+Z, in the user's settings
    ASSERT_TRUE(p.wait_stopped()) << "the program did not stop";
    EXPECT_TRUE(cellkit::e2e::same_settings(p.termios_before(), p.termios_stopped()));
    p.resume();
    p.settle(300);
    expect_main_screen_in_users_modes(p);
    EXPECT_TRUE(cellkit::e2e::same_settings(p.termios_before(), p.settings_now()))
        << "taken by the toolkit while its command runs";
    p.send("again\r");
    ASSERT_TRUE(wait_for_output(p, "GOT again")) << p.screen_text();
    expect_program_screen(p);
    std::remove(settings.c_str());
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back(p);
}

// A terminal that answers none of the start-up questions is waited for
// once, not at every suspend: twenty suspends cost about one wait for the
// answers (a quarter of a second), where waiting at each one (and again as
// the terminal is given back) takes twice the bound below.
TEST(Suspend, ATerminalThatNeverAnswersIsWaitedForOnce) {
    auto o = options({"CELLKIT_E2E_SHELL=true"});
    o.answers = false;
    PtyProgram p(program, o);
    ASSERT_TRUE(p.wait_for_text(0, "CELLKIT E2E READY")) << p.screen_text();
    constexpr int suspends = 20;
    const auto start = std::chrono::steady_clock::now();
    p.send(std::string(suspends, 'S') + "z");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 122 0 COUNT " + std::to_string(suspends + 1), 20000))
        << p.screen_text();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_LT(took.count(), 5000) << suspends << " suspends";
    expect_program_screen(p);
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back(p);
}

// Standard error written while the program holds the terminal.

TEST(Stderr, LinesWrittenWhileTheScreenIsUpFollowTheExitInOrder) {
    PtyProgram p(program, options());
    p.screen().feed("user$ ls -l ");
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("E");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 69 0 COUNT 1"));
    p.send("E");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 69 0 COUNT 2"));
    p.settle();
    EXPECT_EQ(row_of(p, "STDERR LINE"), -1) << "not over the program's screen\n" << p.screen_text();
    EXPECT_EQ(p.output().find("STDERR LINE"), std::string::npos);
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back(p);
    const auto first = after_last_restore(p, "STDERR LINE 1\r\n");
    const auto second = after_last_restore(p, "STDERR LINE 2\r\n");
    ASSERT_NE(first, std::string::npos)
        << "after the terminal is given back, newlines as the user's";
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_EQ(p.row_text(0).substr(0, 26), "user$ ls -l STDERR LINE 1 ");
    EXPECT_EQ(p.row_text(1).substr(0, 14), "STDERR LINE 2 ");
}

// How a program ends, and what it wrote to standard error last.
struct Ending {
    const char* name;
    const char* key;
    ExitStatus status;
    const char* message;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

const Ending endings[] = {
    {"perror_then_exit", "P", {true, 1}, "cellkit-e2e: No such file or directory"},
    {"abort", "A", {false, -1, true, SIGABRT}, "ABORTING NOW"},
};

class StderrAtTheEnd : public ::testing::TestWithParam<Ending> {};

TEST_P(StderrAtTheEnd, ComesAfterTheTerminalIsGivenBack) {
    const Ending& e = GetParam();
    // The program's abort is not the sanitizer's to report.
    PtyProgram p(program, options({"ASAN_OPTIONS=detect_leaks=0:handle_abort=0"}));
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("E");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 69 0 COUNT 1"));
    p.send(e.key);
    EXPECT_EQ(p.exit_status(), e.status);
    expect_given_back(p);
    const auto line = after_last_restore(p, "STDERR LINE 1\r\n");
    const auto message = after_last_restore(p, e.message + std::string("\r\n"));
    ASSERT_NE(message, std::string::npos) << p.output().substr(p.output().rfind("\x1b[?1049l"));
    EXPECT_LT(line, message);
    EXPECT_NE(row_of(p, e.message), -1) << p.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Stderr, StderrAtTheEnd, ::testing::ValuesIn(endings),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Stderr, ComesOutWhenTheTerminalIsGivenBackForACommandOrCtrlZ) {
    const std::string settings = temp_file("stderr");
    PtyProgram p(program, options({shell_command(settings)}));
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("E");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 69 0 COUNT 1"));
    p.send("S");
    ASSERT_TRUE(p.wait_for_text_anywhere("SHELL RAN")) << p.screen_text();
    const int line = row_of(p, "STDERR LINE 1");
    EXPECT_NE(line, -1) << p.screen_text();
    EXPECT_LT(line, row_of(p, "SHELL RAN")) << "in the order written";
    p.send("x\r");
    expect_program_screen(p);
    std::remove(settings.c_str());

    p.send("E");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 69 0 COUNT 3"));
    p.send("\x1a");
    ASSERT_TRUE(p.wait_stopped());
    p.settle();
    EXPECT_NE(row_of(p, "STDERR LINE 2"), -1) << p.screen_text();
    p.resume();
    expect_program_screen(p);
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(count(p.output(), "STDERR LINE 1"), 1) << "written out once";
    EXPECT_EQ(count(p.output(), "STDERR LINE 2"), 1);
}

TEST(Stderr, RedirectedElsewhereIsLeftAlone) {
    const std::string file = temp_file("redirected");
    PtyProgram p(program, options({"CELLKIT_E2E_STDERR_FILE=" + file}));
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("E");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 69 0 COUNT 1"));
    EXPECT_EQ(file_text(file), "STDERR LINE 1\n") << "at once, not at the end";
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(p.output().find("STDERR LINE"), std::string::npos);
    std::remove(file.c_str());
}

// 4 MiB written to standard error while the screen is up: the program is
// never held up, its memory for it stays bounded, and its first 64 KiB and
// last 192 KiB follow the exit with the number of bytes left between them.
TEST(Stderr, AGreatDealNeverBlocksAndKeepsItsEnds) {
    PtyProgram p(program, options());
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("G");
    p.send("z");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 122 0 COUNT 2", 10000)) << p.screen_text();
    struct stat st {};
    const std::string store = "/proc/" + std::to_string(p.pid()) + "/fd/2";
    ASSERT_EQ(stat(store.c_str(), &st), 0);
    const long long written = 64LL * 64 * 1024 + 10;
    EXPECT_EQ(st.st_size, written);
    EXPECT_LT(st.st_blocks * 512LL, 1024 * 1024) << "memory kept for it";
    p.send("q");
    EXPECT_EQ(p.exit_status(10000), (ExitStatus{true, 0}));
    p.settle();  // the last of 256 KiB may still wait in the terminal
    const std::string& out = p.output();
    const auto first = after_last_restore(p, "LINE 00 0000000\r\n");
    const auto note = after_last_restore(p, "[cellkit: " + std::to_string(written - 256 * 1024) +
                                                " bytes of standard error left out]");
    const auto last = after_last_restore(p, "LAST LINE\r\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(note, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    EXPECT_LT(first, note);
    EXPECT_LT(note, last);
    EXPECT_NE(out.find("LINE 00 0004095\r\n", first), std::string::npos)
        << "the whole first 64 KiB";
    EXPECT_EQ(out.find("LINE 01 0000000"), std::string::npos) << "the middle left out";
    EXPECT_NE(out.find("LINE 63 0000001\r\n", note), std::string::npos) << "the last 192 KiB";
}

// Standard error that switches the terminal's modes (a program's own
// escape sequences, a library's colours) is written out as it was kept,
// and the modes it left on are off again after it: the shell gets the
// main screen, a cursor, no mouse reports, no bracketed paste, the normal
// keypad and keyboard, the usual character set. Modes it switched off
// again itself are left as they are: nothing more is written (a second
// return from the alternate screen would move the cursor back).
struct ModesInStderr {
    const char* name;
    const char* text;
    bool undone;  // a mode was left on, and is switched off after the text
};

void PrintTo(const ModesInStderr& m, std::ostream* os) { *os << m.name; }

const ModesInStderr modes_in_stderr[] = {
    {"alternate_screen", "KEPT LINE\n\x1b[?1049hON THE ALTERNATE SCREEN\n", true},
    {"older_alternate_screen", "KEPT LINE\n\x1b[?47h", true},
    {"hidden_cursor", "KEPT LINE\n\x1b[?25l", true},
    {"mouse", "KEPT LINE\n\x1b[?1000;1006h\x1b[?1003h", true},
    {"paste_and_keypad", "KEPT LINE\n\x1b[?2004h\x1b=\x1b[?1h", true},
    {"keyboards", "KEPT LINE\n\x1b[>1u\x1b[>4;2m", true},
    {"line_drawing", "KEPT LINE\n\x1b(0\x0e", true},
    {"cut_short", "KEPT LINE\n\x1b[?1049h\x1b[?10", true},
    {"switched_off_again", "\x1b[?25l\x1b[1;31mKEPT LINE\x1b[0m\n\x1b[?25h\x1b[?1049h\x1b[?1049l",
     false},
};

class StderrModes : public ::testing::TestWithParam<ModesInStderr> {};

TEST_P(StderrModes, AreOffAgainAfterTheReplay) {
    const ModesInStderr& m = GetParam();
    PtyProgram p(program, options({std::string("CELLKIT_E2E_STDERR_TEXT=") + m.text}));
    p.screen().feed("user$ ./program\r\n");
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("V");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 86 0 COUNT 1")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    p.settle();
    expect_given_back(p);
    const auto& s = p.screen();
    EXPECT_FALSE(s.application_keypad());
    EXPECT_FALSE(s.application_cursor_keys());
    EXPECT_FALSE(s.sgr_mouse());
    const int kept = row_of(p, "KEPT LINE");
    EXPECT_EQ(kept, 1) << "on the main screen, below the user's line\n" << p.screen_text();
    EXPECT_EQ(p.cursor().row, 2) << "after the kept text, not moved back\n" << p.screen_text();
    p.screen().feed("lqk\r\n");  // the shell's next output, in the usual characters
    EXPECT_EQ(p.row_text(2).substr(0, 3), "lqk") << p.screen_text();
    // The kept text as the terminal's settings write it (newlines as CR LF),
    // and what follows it.
    std::string written;
    for (const char* c = m.text; *c != '\0'; ++c)
        written += *c == '\n' ? "\r\n" : std::string(1, *c);
    const auto at = p.output().rfind(written);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(p.output().size() > at + written.size(), m.undone)
        << "after the kept text: " << p.output().substr(at + written.size());
}

INSTANTIATE_TEST_SUITE_P(Stderr, StderrModes, ::testing::ValuesIn(modes_in_stderr),
                         [](const auto& p) { return std::string(p.param.name); });

// A child started while the program held the terminal, still running
// after the program's exit: what it writes to standard error then reaches
// the terminal, all of it and in order, and the memory it goes through
// stays small however much it writes.
TEST(Stderr, ABackgroundChildsLaterWritesReachTheTerminal) {
    PtyProgram p(program, options());
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("Y");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 89 0 COUNT 1")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    ASSERT_TRUE(wait_for_output(p, "CHILD LAST LINE ")) << "the child's writes after the exit";
    const std::string& out = p.output();
    const auto late = out.find("CHILD LATE LINE\r\n");
    const auto last = out.find("CHILD LAST LINE ");
    ASSERT_NE(late, std::string::npos);
    EXPECT_LT(late, last);
    EXPECT_GT(late, out.rfind("\x1b[?1049l")) << "after the terminal was given back";
    EXPECT_EQ(count(out, "CHILD LINE "), 64 * 1024) << "every line, once";
    EXPECT_NE(out.find("CHILD LINE 0065535"), std::string::npos);
    // The child still holds its standard error: the store, whose memory was
    // freed as its bytes went out.
    const int child = std::atoi(out.c_str() + last + 16);
    struct stat st {};
    const std::string store = "/proc/" + std::to_string(child) + "/fd/2";
    if (stat(store.c_str(), &st) == 0) {
        EXPECT_EQ(st.st_size, 16 + 2 * 1024 * 1024 + (out.find('\r', last) - last) + 1);
        EXPECT_LT(st.st_blocks * 512LL, 512 * 1024) << "memory kept for it";
    }
}

// console_end: what the program prints after its last screen call is on
// the main screen at once, and the exit has nothing left to give back.
TEST(Stderr, AfterConsoleEndOutputGoesToTheMainScreen) {
    PtyProgram p(program, options());
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("E");
    ASSERT_TRUE(p.wait_for_text(1, "KEY 69 0 COUNT 1"));
    p.send("Q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 1}));
    expect_given_back(p);
    EXPECT_EQ(count(p.output(), "\x1b[?1049l"), 1);
    const auto line = after_last_restore(p, "STDERR LINE 1\r\n");
    const auto printed = after_last_restore(p, "AFTER THE END\r\n");
    const auto message = after_last_restore(p, "cellkit-e2e: No such file or directory\r\n");
    ASSERT_NE(message, std::string::npos);
    EXPECT_LT(line, printed);
    EXPECT_LT(printed, message);
    EXPECT_NE(row_of(p, "AFTER THE END"), -1) << p.screen_text();
}

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer's report ends the program without its exit handlers: the
// terminal is given back all the same and the report follows.
TEST(Stderr, ASanitizersReportFollowsTheTerminalGivenBack) {
    PtyProgram p(program, options());
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("H");
    const ExitStatus status = p.exit_status();
    EXPECT_TRUE(status.exited && status.code != 0) << cellkit::e2e::describe(status);
    expect_given_back(p);
    EXPECT_NE(after_last_restore(p, "AddressSanitizer"), std::string::npos)
        << p.output().substr(p.output().size() > 2000 ? p.output().size() - 2000 : 0);
}
#endif

}  // namespace
