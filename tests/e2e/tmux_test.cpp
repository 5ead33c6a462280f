// Smoke test in a real terminal multiplexer: the console program in a tmux
// pane, keys sent as tmux sends them, the pane given back at the end.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tmux_session.hpp"

namespace {

const std::string program = CELLKIT_E2E_CONSOLE_PROGRAM;
const std::string showcase = CELLKIT_E2E_SHOWCASE;
const std::string shell_out = CELLKIT_E2E_SHELL_OUT;

TEST(Tmux, ShowsTheScreenReadsTmuxKeysAndGivesThePaneBack) {
    if (!cellkit::e2e::TmuxSession::available()) GTEST_SKIP() << "tmux not installed";
    const cellkit::e2e::TmuxSession tmux("console");
    ASSERT_TRUE(tmux.start(cellkit::e2e::TmuxSession::checked_run(program)))
        << "tmux did not start";
    ASSERT_TRUE(tmux.wait_for("CELLKIT E2E READY")) << tmux.pane();
    EXPECT_TRUE(tmux.wait_display("#{alternate_on}", "1"));
    // The keypad in application mode while the program runs, the cursor keys
    // as they were.
    EXPECT_TRUE(tmux.wait_display("#{keypad_flag} #{keypad_cursor_flag}", "1 0"));
    const std::string screen = tmux.pane();
    EXPECT_NE(screen.find("BOTTOM ROW"), std::string::npos);
    EXPECT_NE(screen.find("░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"), std::string::npos);
    EXPECT_EQ(tmux.display("#{cursor_x},#{cursor_y} #{cursor_flag}"), "4,9 1\n");

    struct Case {
        const char* key;
        const char* shown;
    };
    const Case cases[] = {
        {"Up", "KEY 0 72 COUNT 1"},
        {"Home", "KEY 0 71 COUNT 2"},
        {"End", "KEY 0 79 COUNT 3"},
        {"NPage", "KEY 0 81 COUNT 4"},
        {"F1", "KEY 0 59 COUNT 5"},
        {"C-Left", "KEY 0 115 COUNT 6"},
        {"BTab", "KEY 0 15 COUNT 7"},
        {"BSpace", "KEY 8 0 COUNT 8"},
        {"Escape", "KEY 27 0 COUNT 9"},
        {"Enter", "KEY 13 0 COUNT 10"},
        // The keypad: its Enter is Enter, its keys type their characters.
        {"KPEnter", "KEY 13 0 COUNT 11"},
        {"KP1", "KEY 49 0 COUNT 12"},
        {"KP*", "KEY 42 0 COUNT 13"},
        {"KP.", "KEY 46 0 COUNT 14"},
        {"DC", "KEY 0 83 COUNT 15"},
        {"IC", "KEY 0 82 COUNT 16"},
        {"C-End", "KEY 0 117 COUNT 17"},
        {"M-Left", "KEY 0 155 COUNT 18"},
    };
    for (const auto& c : cases) {
        tmux.keys({c.key});
        EXPECT_TRUE(tmux.wait_for(c.shown)) << c.key << "\n" << tmux.pane();
    }

    tmux.literal("q");
    ASSERT_TRUE(tmux.wait_for("EXIT=0")) << tmux.pane();
    EXPECT_TRUE(tmux.wait_display("#{alternate_on} #{cursor_flag}", "0 1"));
    EXPECT_TRUE(tmux.wait_display("#{keypad_flag} #{keypad_cursor_flag}", "0 0"));
    EXPECT_NE(tmux.pane().find("SAME"), std::string::npos) << "stty -g before and after differ";
}

// Rows the renderer moves with line deletes and inserts end up as tmux
// would show them drawn afresh: a list scrolled down a page and more, then
// back up to where it started, shows its first page as before.
TEST(Tmux, AListScrolledDownAndBackShowsItsFirstPageAsBefore) {
    if (!cellkit::e2e::TmuxSession::available()) GTEST_SKIP() << "tmux not installed";
    const cellkit::e2e::TmuxSession tmux("scroll");
    ASSERT_TRUE(tmux.start(showcase)) << "tmux did not start";
    ASSERT_TRUE(tmux.wait_for("Long scrolling list")) << tmux.pane();
    tmux.literal("4");
    ASSERT_TRUE(tmux.wait_for("3000 lines") && tmux.wait_for("  18  ")) << tmux.pane();
    const std::string first_page = tmux.pane();
    const std::vector<std::string> downs(40, "Down"), ups(40, "Up");
    tmux.keys(downs);
    // The bar on line 41 at the bottom: lines 24 to 41 shown, in order.
    ASSERT_TRUE(tmux.wait_for("  41  ")) << tmux.pane();
    const std::string scrolled = tmux.pane();
    std::size_t at = 0;
    for (int line = 24; line <= 41; ++line) {
        const std::string number = "  " + std::to_string(line) + "  ";
        const std::size_t next = scrolled.find(number, at);
        ASSERT_NE(next, std::string::npos) << "line " << line << "\n" << scrolled;
        at = next;
    }
    EXPECT_EQ(scrolled.find("  23  "), std::string::npos) << scrolled;
    tmux.keys(ups);
    EXPECT_TRUE(tmux.wait_for("   1  ")) << tmux.pane();
    bool same = false;
    for (int i = 0; i < 100 && !same; ++i) {
        same = tmux.pane() == first_page;
        if (!same) usleep(20000);
    }
    EXPECT_TRUE(same) << "before:\n" << first_page << "after:\n" << tmux.pane();
}

// A shell command run between console_suspend and console_resume in a
// tmux pane: on the pane's main screen, in the settings from before the
// program, after what the program wrote to standard error; then the
// program's screen again.
TEST(Tmux, AShellCommandBetweenSuspendAndResumeRunsOnTheMainScreen) {
    if (!cellkit::e2e::TmuxSession::available()) GTEST_SKIP() << "tmux not installed";
    const cellkit::e2e::TmuxSession tmux("suspend");
    const std::string command =
        "echo SHELL RAN; test \"$(stty -g)\" = \"$before\" && echo SETTINGS SAME; read line; "
        "echo GOT $line";
    ASSERT_TRUE(tmux.start(cellkit::e2e::TmuxSession::checked_run(
        "export before; CELLKIT_E2E_SUSPEND_KEYS=1 CELLKIT_E2E_SHELL=" +
        cellkit::e2e::TmuxSession::quoted(command) + " " + program)))
        << "tmux did not start";
    ASSERT_TRUE(tmux.wait_for("CELLKIT E2E READY")) << tmux.pane();
    tmux.literal("E");
    ASSERT_TRUE(tmux.wait_for("KEY 69 0 COUNT 1")) << tmux.pane();
    tmux.literal("S");
    ASSERT_TRUE(tmux.wait_for("SHELL RAN")) << tmux.pane();
    EXPECT_TRUE(tmux.wait_display("#{alternate_on} #{cursor_flag}", "0 1"));
    const std::string shell = tmux.pane();
    EXPECT_NE(shell.find("SETTINGS SAME"), std::string::npos) << shell;
    EXPECT_LT(shell.find("STDERR LINE 1"), shell.find("SHELL RAN")) << shell;
    tmux.literal("typed");
    tmux.keys({"Enter"});
    EXPECT_TRUE(tmux.wait_display("#{alternate_on}", "1"));
    EXPECT_TRUE(tmux.wait_for("CELLKIT E2E READY")) << tmux.pane();
    EXPECT_TRUE(tmux.wait_for("BOTTOM ROW")) << tmux.pane();
    tmux.literal("q");
    ASSERT_TRUE(tmux.wait_for("EXIT=0")) << tmux.pane();
    const std::string after = tmux.pane();
    EXPECT_NE(after.find("GOT typed"), std::string::npos) << after;
    EXPECT_NE(after.find("SAME\nEXIT=0"), std::string::npos) << after;
}

// The children of process pid (from /proc), oldest first.
std::vector<pid_t> children_of(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> out;
    for (pid_t child = 0; f >> child;) out.push_back(child);
    return out;
}

// As a user at a shell: a command typed while the program's last
// computation runs is run by the shell once the program has ended.
TEST(Tmux, ACommandTypedDuringTheLastComputationReachesTheShell) {
    if (!cellkit::e2e::TmuxSession::available()) GTEST_SKIP() << "tmux not installed";
    if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
    const cellkit::e2e::TmuxSession tmux("typeahead");
    ASSERT_TRUE(tmux.start("PS1='user$ ' exec bash --norc --noprofile")) << "tmux did not start";
    ASSERT_TRUE(tmux.wait_for("user$")) << tmux.pane();
    tmux.literal(program);
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for("CELLKIT E2E READY")) << tmux.pane();
    tmux.literal("c");
    ASSERT_TRUE(tmux.wait_for("WAITING 0")) << tmux.pane();
    tmux.literal("echo typed-ahead-$((6*7))");
    tmux.keys({"Enter"});
    usleep(200'000);  // the program reads it meanwhile

    const pid_t shell = std::stoi(tmux.display("#{pane_pid}"));
    const auto programs = children_of(shell);
    ASSERT_EQ(programs.size(), 1u) << "the program is not the shell's child";
    for (int n = 1; n <= 3; ++n) {
        kill(programs[0], SIGUSR1);
        if (n < 3) {
            ASSERT_TRUE(tmux.wait_for("WAITING " + std::to_string(n))) << tmux.pane();
        }
    }
    EXPECT_TRUE(tmux.wait_for("typed-ahead-42")) << "the shell did not run it\n" << tmux.pane();
    EXPECT_TRUE(tmux.wait_display("#{alternate_on}", "0"));
}

// As a user at a shell: after `stty intr undef` Ctrl+C is an ordinary key
// in the program (code 3), and after `stty intr ^X` Ctrl+X interrupts it.
TEST(Tmux, TheSignalKeysAreTheShellUsersSttySettings) {
    if (!cellkit::e2e::TmuxSession::available()) GTEST_SKIP() << "tmux not installed";
    if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
    const cellkit::e2e::TmuxSession tmux("stty");
    ASSERT_TRUE(tmux.start("PS1='user$ ' exec bash --norc --noprofile")) << "tmux did not start";
    ASSERT_TRUE(tmux.wait_for("user$")) << tmux.pane();
    tmux.literal("stty intr undef; " + program + "; echo EXIT=$?; stty intr ^X; " + program);
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for("CELLKIT E2E READY")) << tmux.pane();
    tmux.keys({"C-c"});
    EXPECT_TRUE(tmux.wait_for("KEY 3 0 COUNT 1")) << tmux.pane();
    tmux.literal("q");
    ASSERT_TRUE(tmux.wait_for("CELLKIT E2E READY")) << tmux.pane();
    tmux.keys({"C-c"});
    EXPECT_TRUE(tmux.wait_for("KEY 3 0 COUNT 1")) << tmux.pane();
    tmux.keys({"C-x"});
    // An interrupted command ends the shell's list too: its status is asked
    // at the next prompt.
    ASSERT_TRUE(tmux.wait_display("#{alternate_on}", "0")) << tmux.pane();
    tmux.literal("echo STATUS=$?");
    tmux.keys({"Enter"});
    EXPECT_TRUE(tmux.wait_for("STATUS=130")) << "Ctrl+X did not interrupt\n" << tmux.pane();
    EXPECT_NE(tmux.pane().find("EXIT=0"), std::string::npos) << tmux.pane();
}

// The same with the shell-out example, a C program: F3's shell runs on the
// pane's main screen in the settings from before, and the window comes back.
TEST(Tmux, TheShellOutExamplesShellRunsOnTheMainScreenAndItsWindowComesBack) {
    if (!cellkit::e2e::TmuxSession::available()) GTEST_SKIP() << "tmux not installed";
    const cellkit::e2e::TmuxSession tmux("shell_out");
    ASSERT_TRUE(tmux.start(
        cellkit::e2e::TmuxSession::checked_run("export before; SHELL=/bin/sh " + shell_out)))
        << "tmux did not start";
    ASSERT_TRUE(tmux.wait_for("Shell out")) << tmux.pane();
    tmux.keys({"F3"});
    EXPECT_TRUE(tmux.wait_display("#{alternate_on} #{cursor_flag}", "0 1"));
    // Quoted apart, so that only the echo's output reads SETTINGS SAME.
    tmux.literal("test \"$(stty -g)\" = \"$before\" && echo SETTINGS' 'SAME; exit 5");
    tmux.keys({"Enter"});
    EXPECT_TRUE(tmux.wait_display("#{alternate_on}", "1"));
    EXPECT_TRUE(tmux.wait_for("the shell ended with status 5")) << tmux.pane();
    EXPECT_NE(tmux.pane().find("F2   edit the file"), std::string::npos) << tmux.pane();
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_for("EXIT=0")) << tmux.pane();
    const std::string after = tmux.pane();
    EXPECT_NE(after.find("SETTINGS SAME"), std::string::npos) << after;
    EXPECT_NE(after.find("SAME\nEXIT=0"), std::string::npos) << after;
}

}  // namespace
