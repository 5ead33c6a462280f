// The shell-out example, a C program, in a pseudo-terminal: its editor and
// its shell run on the main screen in the user's settings, and its window
// comes back as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "pty_checks.hpp"
#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;
namespace keys = cellkit::e2e::keys;

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool wait_for_output(PtyProgram& p, const std::string& text) {
    return p.wait_for([&] { return p.output().find(text) != std::string::npos; });
}

// The window as the program drew it, shown again.
void expect_window(PtyProgram& p, const std::string& status) {
    EXPECT_TRUE(p.wait_for([&] { return p.screen().alternate_screen(); }));
    EXPECT_TRUE(p.wait_for_text(7, "Shell out")) << p.screen_text();
    EXPECT_TRUE(p.wait_for_text(9, "F2   edit the file")) << p.screen_text();
    EXPECT_TRUE(p.wait_for_text(13, status)) << p.screen_text();
}

TEST(ShellOut, TheEditorAndTheShellRunOnTheMainScreenAndTheWindowComesBack) {
    const std::string dir =
        ::testing::TempDir() + "cellkit_shell_out_" + std::to_string(getpid()) + "/";
    mkdir(dir.c_str(), 0700);
    const std::string editor = dir + "editor", notes = dir + "notes.txt";
    // An editor that says what it edits, notes its terminal's settings, and
    // appends a line typed at the terminal.
    std::ofstream(editor) << "#!/bin/sh\necho \"EDITING $1\"\nstty -g > \"$1.settings\"\n"
                             "read line\necho \"$line\" >> \"$1\"\n";
    chmod(editor.c_str(), 0700);

    PtyOptions o;
    o.env = {"EDITOR=" + editor, "SHELL=/bin/sh"};
    o.args = {notes};
    PtyProgram p(CELLKIT_E2E_SHELL_OUT, o);
    p.screen().feed("user$ shell-out notes.txt\r\n");
    ASSERT_TRUE(p.wait_for_text(7, "Shell out")) << p.screen_text();

    p.send(keys::f[2]);
    ASSERT_TRUE(wait_for_output(p, "EDITING " + notes)) << p.screen_text();
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_EQ(p.row_text(0).substr(0, 25), "user$ shell-out notes.txt");
    p.send("a line typed\r");
    expect_window(p, "the editor ended with status 0");
    EXPECT_EQ(file_text(notes), "a line typed\n");
    const std::string before = cellkit::e2e::describe(p.termios_before());
    EXPECT_EQ(file_text(notes + ".settings"), before.substr(0, before.find(' ')) + "\n");

    p.send(keys::f[3]);
    ASSERT_TRUE(p.wait_for([&] { return !p.screen().alternate_screen(); })) << p.screen_text();
    p.send("echo IN THE SHELL; exit 3\r");
    ASSERT_TRUE(wait_for_output(p, "IN THE SHELL\r\n")) << p.screen_text();
    expect_window(p, "the shell ended with status 3");

    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    cellkit::e2e::expect_settings_restored(p);
    EXPECT_FALSE(p.screen().alternate_screen());
    for (const std::string& f : {notes, notes + ".settings", editor}) std::remove(f.c_str());
    rmdir(dir.c_str());
}

}  // namespace
