// The console program while it computes without reading keys: what it
// writes to video memory reaches the terminal by itself, nothing is sent
// while nothing changes, a tight loop gets a frame a period at most, and
// suspending, resuming and ending still hand the terminal over whole; and
// while it waits for a key, its presenter sleeps.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "pty_checks.hpp"
#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

const std::string program = CELLKIT_E2E_CONSOLE_PROGRAM;

// Started, the first screen shown and the start-up queries answered.
void ready(PtyProgram& p) {
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.settle();
}

// Sends 'w' and waits until the program computes: row 4 says WAITING 0.
void start_computing(PtyProgram& p) {
    p.send("w");
    ASSERT_TRUE(p.wait_for_text(4, "WAITING 0")) << p.screen_text();
    p.settle();
}

void expect_given_back(const PtyProgram& p) {
    cellkit::e2e::expect_settings_restored(p);
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_TRUE(p.screen().cursor().visible);
    EXPECT_EQ(p.row_text(0).substr(0, 12), "user$ ls -l ") << "the main screen's contents";
}

// How often the program's presenter thread has gone to sleep (its voluntary
// context switches): each time it wakes, it goes to sleep again. -1 when
// the program has no such thread.
long presenter_sleeps(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(tasks.c_str());
    if (d == nullptr) return -1;
    long sleeps = -1;
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = tasks + "/" + e->d_name;
        std::string name;
        std::getline(std::ifstream(task + "/comm"), name);
        if (name != "cellkit-present") continue;
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("voluntary_ctxt_switches:"))
                sleeps = std::stol(line.substr(line.find(':') + 1));
    }
    closedir(d);
    return sleeps;
}

// While the program waits for a key, the presenter's thread sleeps: not a
// wake-up in the wait, right after a key (when the program reads the next
// one at once) as much as long after. A tick that came just before the
// wait began may still wake it once, and a turn that was ending may go to
// sleep after the first look: at most two.
TEST(Presenter, SleepsWhileTheProgramWaitsForAKey) {
    PtyProgram p(program);
    ready(p);
    ASSERT_GE(presenter_sleeps(p.pid()), 0) << "no presenter thread";
    int count = 0;
    for (const char* key : {"z", "y", "k", "j"}) {
        p.send(key);
        const std::string shown = "COUNT " + std::to_string(++count);
        ASSERT_TRUE(p.wait_for_text(1, shown)) << p.screen_text();
        const long before = presenter_sleeps(p.pid());
        p.pump(400);  // longer than the timer ever ran on into a wait
        EXPECT_LE(presenter_sleeps(p.pid()) - before, 2) << "after the key " << key;
    }
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

TEST(Presenter, ShowsWritesThroughVideoMemoryPointersWhileNoKeyIsRead) {
    PtyProgram p(program);
    ready(p);
    start_computing(p);
    // The program computes and changes nothing: nothing is sent.
    const std::size_t quiet = p.output().size();
    p.pump(300);
    EXPECT_EQ(p.output().size(), quiet) << "bytes sent while video memory stayed the same";
    // Each signal changes one cell through a pointer from _VPTR; the program
    // reads no key, and the terminal shows the change all the same.
    for (const char* shown : {"WAITING 1", "WAITING 2"}) {
        p.signal(SIGUSR1);
        EXPECT_TRUE(p.wait_for_text(4, shown)) << shown << "\n" << p.screen_text();
    }
    EXPECT_EQ(p.cursor().row, 9);
    EXPECT_EQ(p.cursor().col, 4);
    p.signal(SIGUSR1);  // the third ends the computation: keys are read again
    p.send("z");
    EXPECT_TRUE(p.wait_for_text(1, "KEY 122 0 COUNT 2")) << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

TEST(Presenter, ATightLoopGetsAFrameAPeriodAtMost) {
    PtyProgram p(program);
    ready(p);
    // What one frame that changes one cell costs: the signal's change.
    start_computing(p);
    const std::size_t before_one = p.output().size();
    p.signal(SIGUSR1);
    ASSERT_TRUE(p.wait_for_text(4, "WAITING 1")) << p.screen_text();
    p.settle();
    const std::size_t one_frame = p.output().size() - before_one;
    ASSERT_GT(one_frame, 0u);
    for (const char* shown : {"WAITING 2", "WAITING 3"}) {  // one at a time: signals do not queue
        p.signal(SIGUSR1);
        ASSERT_TRUE(p.wait_for_text(4, shown)) << p.screen_text();
    }
    p.settle();

    // A second of a cell rewritten as fast as the program can: one frame
    // each 20 ms is 50 frames, a frame per write would be millions. The
    // bound leaves room for a slow machine's late timer and for the first
    // frame, which carries the key's line too.
    const std::size_t start = p.output().size();
    p.send("t");
    ASSERT_TRUE(p.wait_for_text(6, "FINISHED", 10000)) << p.screen_text();
    const std::size_t end = p.output().find("FINISHED", start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - start, one_frame * 75 + 200)
        << (end - start) << " bytes for frames of about " << one_frame;
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

TEST(Presenter, SuspendedWhileComputingGivesTheTerminalBackAndResumeRepaints) {
    PtyProgram p(program);
    p.screen().feed("user$ ls -l ");
    ready(p);
    start_computing(p);
    p.signal(SIGTSTP);
    ASSERT_TRUE(p.wait_stopped()) << "the program did not stop";
    EXPECT_TRUE(cellkit::e2e::same_settings(p.termios_before(), p.termios_stopped()));
    p.settle();
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_EQ(p.row_text(0).substr(0, 12), "user$ ls -l ");

    // The alternate screen comes back blank; the program still reads no key,
    // and its screen is drawn again whole.
    p.resume();
    ASSERT_TRUE(p.wait_for([&] { return p.screen().alternate_screen(); }));
    EXPECT_TRUE(p.wait_for_text(0, "CELLKIT E2E READY")) << p.screen_text();
    EXPECT_TRUE(p.wait_for_text(4, "WAITING 0")) << p.screen_text();
    EXPECT_TRUE(p.wait_for_text(24, "BOTTOM ROW")) << p.screen_text();
    p.signal(SIGUSR1);
    EXPECT_TRUE(p.wait_for_text(4, "WAITING 1")) << p.screen_text();
    p.signal(SIGTERM);
    EXPECT_EQ(p.exit_status(), (ExitStatus{false, -1, true, SIGTERM}));
    expect_given_back(p);
}

class MouseWhileComputing : public ::testing::TestWithParam<bool> {};

// A program that computes for a while no longer has the mouse reported, so
// that the terminal's own selection works; the keyboard stays the
// program's (its protocol on, the driver's signal keys off: the presenter
// acts on Ctrl+C and friends, and a pasted one is text). The next read
// that wants the mouse has it reported again.
TEST_P(MouseWhileComputing, RestsWhileTheProgramComputesAndComesBackForTheNextRead) {
    const bool kitty = GetParam();
    PtyOptions o;
    o.kitty = kitty;
    PtyProgram p(program, o);
    p.screen().feed("user$ ls -l ");
    ready(p);
    const auto keyboard_protocol = [&] {
        return kitty ? p.screen().keyboard_flags_pushed() : p.screen().modify_other_keys();
    };
    const int protocol_on = keyboard_protocol();
    ASSERT_NE(protocol_on, 0);
    p.send("m");  // reads want the mouse from now on
    ASSERT_TRUE(p.wait_for([&] { return p.screen().mouse_mode() != 0; })) << "no mouse reports";
    start_computing(p);
    EXPECT_TRUE(p.wait_for([&] { return p.screen().mouse_mode() == 0; }, 2000))
        << "mouse reported while the program computes";
    EXPECT_EQ(keyboard_protocol(), protocol_on) << "keyboard protocol switched while computing";
    EXPECT_EQ(p.settings_now().c_lflag & ISIG, 0u) << "the driver takes the signal keys";

    for (const char* shown : {"WAITING 1", "WAITING 2", "WAITING 3"}) {
        p.signal(SIGUSR1);  // one at a time: signals do not queue
        ASSERT_TRUE(p.wait_for_text(4, shown)) << p.screen_text();
    }
    p.send("z");  // the computation is over: keys are read again
    ASSERT_TRUE(p.wait_for_text(1, "KEY 122 0")) << p.screen_text();
    EXPECT_TRUE(p.wait_for([&] { return p.screen().mouse_mode() != 0; }))
        << "no mouse reports for the read";
    EXPECT_EQ(keyboard_protocol(), protocol_on);
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back(p);
    EXPECT_EQ(p.screen().keyboard_flags_pushed(), 0);
    EXPECT_EQ(p.screen().modify_other_keys(), 0);
    EXPECT_EQ(p.screen().mouse_mode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Presenter, MouseWhileComputing, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "kitty" : "xterm"; });

TEST(Presenter, EndedWhileWritingInATightLoopGivesTheTerminalBack) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        PtyProgram p(program);
        p.screen().feed("user$ ls -l ");
        ready(p);
        p.send("t");
        p.pump(200);  // frames going out
        p.signal(sig);
        EXPECT_EQ(p.exit_status(), (ExitStatus{false, -1, true, sig})) << sig;
        expect_given_back(p);
    }
}

// A terminating signal while the terminal's reader has stalled in the
// middle of a frame from the presenter: once the terminal is given back
// (the alternate screen left), not a byte of that frame follows, however
// long the reader stalls before it reads again.
TEST(Presenter, NoFrameByteFollowsTheRestoreAfterAStall) {
    for (const int stall_ms : {300, 500}) {
        for (int run = 0; run < 3; ++run) {
            PtyProgram p(program);
            p.screen().feed("user$ ls -l ");
            ready(p);
            p.send("D");  // a long frame each period
            p.pump(100);
            p.stall_output();  // in the middle of one
            p.signal(SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(stall_ms));
            EXPECT_EQ(p.exit_status(), (ExitStatus{false, -1, true, SIGTERM})) << stall_ms;
            const std::string& out = p.output();
            const auto restore = out.rfind("\x1b[?1049l");
            ASSERT_NE(restore, std::string::npos) << stall_ms;
            std::string after = out.substr(restore + 8);
            std::erase(after, '\0');  // the stall's filling
            EXPECT_EQ(after, "") << "stalled " << stall_ms << " ms, run " << run;
            expect_given_back(p);
        }
    }
}

}  // namespace
