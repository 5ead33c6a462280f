// Keys typed while the program computes without reading one: Ctrl+C,
// Ctrl+Backslash and Ctrl+Z act at once, as the terminal's own driver would
// make them act, and every other key waits, in order, for the next read.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "pty_checks.hpp"
#include "pty_program.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

const std::string program = CELLKIT_E2E_CONSOLE_PROGRAM;

// Long enough for a slow machine's timer, far shorter than the three
// seconds progress counts for or than a computation that never ends.
constexpr int at_once_ms = 1500;

PtyOptions options(bool kitty = false, std::vector<std::string> env = {}) {
    PtyOptions o;
    o.kitty = kitty;
    o.env = std::move(env);
    return o;
}

// Started, the start-up queries answered, and computing: row 4 says
// WAITING 0 and no key is read until three SIGUSR1 have come.
void computing(PtyProgram& p) {
    ASSERT_TRUE(cellkit::e2e::console_program_ready(p));
    p.send("w");
    ASSERT_TRUE(p.wait_for_text(4, "WAITING 0")) << p.screen_text();
    p.settle();
}

void expect_given_back(const PtyProgram& p) {
    cellkit::e2e::expect_settings_restored(p);
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_TRUE(p.screen().cursor().visible);
    EXPECT_EQ(p.screen().keyboard_flags_pushed(), 0);
    EXPECT_EQ(p.screen().modify_other_keys(), 0);
    EXPECT_EQ(p.row_text(0).substr(0, 12), "user$ ls -l ") << "the main screen's contents";
}

struct Ending {
    const char* name;
    const char* bytes;
    bool kitty;  // the terminal has the kitty keyboard protocol
    int signal;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

const Ending endings[] = {
    {"ctrl_c", "\x03", false, SIGINT},
    {"ctrl_backslash", "\x1c", false, SIGQUIT},
    {"ctrl_c_after_keys", "gk\x1b[A\x03", false, SIGINT},
    {"ctrl_c_modify_other_keys", "\x1b[27;5;99~", false, SIGINT},
    {"ctrl_c_kitty", "\x1b[99;5u", true, SIGINT},
    {"ctrl_backslash_kitty", "\x1b[92;5u", true, SIGQUIT},
};

class SignalKeyWhileComputing : public ::testing::TestWithParam<Ending> {};

TEST_P(SignalKeyWhileComputing, EndsTheProgramAtOnceAndGivesTheTerminalBack) {
    const auto& e = GetParam();
    PtyProgram p(program, options(e.kitty));
    p.screen().feed("user$ ls -l ");
    computing(p);
    p.send(e.bytes);
    ASSERT_TRUE(p.ended_within(at_once_ms)) << "still computing";
    EXPECT_EQ(p.exit_status(), (ExitStatus{false, -1, true, e.signal}));
    expect_given_back(p);
}

INSTANTIATE_TEST_SUITE_P(WhileComputing, SignalKeyWhileComputing, ::testing::ValuesIn(endings),
                         [](const auto& p) { return std::string(p.param.name); });

class CtrlZWhileComputing : public ::testing::TestWithParam<bool> {};

TEST_P(CtrlZWhileComputing, StopsTheProgramAndResumeGoesOnComputing) {
    const bool kitty = GetParam();
    PtyProgram p(program, options(kitty));
    p.screen().feed("user$ ls -l ");
    computing(p);
    p.send(kitty ? "\x1b[122;5u" : "\x1a");
    ASSERT_TRUE(p.wait_stopped(at_once_ms)) << "the program did not stop";
    EXPECT_TRUE(cellkit::e2e::same_settings(p.termios_before(), p.termios_stopped()));
    p.settle();
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_EQ(p.row_text(0).substr(0, 12), "user$ ls -l ");

    // Still computing after fg: the screen drawn again whole, and each
    // SIGUSR1 still counted without a key read.
    p.resume();
    ASSERT_TRUE(p.wait_for([&] { return p.screen().alternate_screen(); }));
    EXPECT_TRUE(p.wait_for_text(4, "WAITING 0")) << p.screen_text();
    EXPECT_TRUE(p.wait_for_text(24, "BOTTOM ROW")) << p.screen_text();
    for (const char* shown : {"WAITING 1", "WAITING 2", "WAITING 3"}) {
        p.signal(SIGUSR1);
        ASSERT_TRUE(p.wait_for_text(4, shown)) << shown << "\n" << p.screen_text();
    }
    p.send("z");
    EXPECT_TRUE(p.wait_for_text(11, "LOG 119/0 122/0")) << "the keys read, in order\n"
                                                        << p.screen_text();
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back(p);
}

INSTANTIATE_TEST_SUITE_P(WhileComputing, CtrlZWhileComputing, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "kitty" : "legacy"; });

// Ends the computation (three SIGUSR1 in all, `sent` of them already) so
// that the program reads keys again.
void end_computing(PtyProgram& p, int sent) {
    for (int n = sent + 1; n <= 3; ++n) {
        p.signal(SIGUSR1);
        const std::string shown = "WAITING " + std::to_string(n);
        ASSERT_TRUE(p.wait_for_text(4, shown)) << shown << "\n" << p.screen_text();
    }
}

// Keys, a click, typed text with the codes of the signal keys and a paste
// holding Ctrl+C, around a Ctrl+C that the program handles itself: the
// handler runs at once, while the program computes, and everything else
// reaches the next reads whole and in order. (g, k, u and v mean nothing to
// the program, unlike a, b, x and its other ways out.)
TEST(WhileComputing, KeysWaitInOrderAroundASignalKeyThatActsAtOnce) {
    PtyProgram p(program, options(false, {"CELLKIT_E2E_OWN_SIGINT=1"}));
    ASSERT_TRUE(p.wait_for_text(0, "CELLKIT E2E READY")) << p.screen_text();
    p.send("m");  // reads with mouse events from now on
    ASSERT_TRUE(p.wait_for([&] { return p.screen().mouse_mode() == 1; })) << "no mouse reports";
    computing(p);
    p.send("g");
    p.send(cellkit::e2e::keys::up);
    // A click on its way as the mouse stops being reported (once the
    // program has computed for a while): still a click for the next read.
    p.send("\x1b[<0;12;7M\x1b[<0;12;7m");
    p.send("\xe2\x99\xa5\xe2\x86\x92");  // ♥ and →, the codes of Ctrl+C and Ctrl+Z
    p.send("\x03");
    p.send("\x1b[200~u\x03v\x1b[201~");  // Ctrl+C inside a paste is dropped, never a signal
    p.send("k");
    ASSERT_TRUE(p.wait_for_text(4, "WAITING 1", at_once_ms))
        << "the program's SIGINT handler did not run while it computed\n"
        << p.screen_text();
    p.pump(200);
    EXPECT_EQ(p.row_text(4).substr(0, 9), "WAITING 1") << "a character or a paste raised SIGINT";
    EXPECT_EQ(p.screen().bells(), 0);
    end_computing(p, 1);
    EXPECT_TRUE(p.wait_for_text(11,
                                "LOG 109/0 119/0 103/0 0/72 mD12,7 mU12,7 3/0 26/0 117/0 "
                                "118/0 107/0"))
        << p.screen_text();
    EXPECT_TRUE(p.screen().alternate_screen());
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

// Where nothing could continue a stopped program, Ctrl+Z while it computes
// rings the bell at once and the program goes on, keys around it kept.
TEST(WhileComputing, CtrlZWhereNothingCanContinueTheProgramOnlyRingsTheBell) {
    PtyOptions o = options();
    o.job_control = false;
    PtyProgram p(program, o);
    p.screen().feed("user$ ls -l ");
    computing(p);
    const std::size_t start = p.output().size();
    p.send("g\x1ak");
    ASSERT_TRUE(p.wait_for([&] { return p.screen().bells() == 1; }, at_once_ms))
        << "no bell while the program computed";
    end_computing(p, 0);
    EXPECT_TRUE(p.wait_for_text(11, "LOG 119/0 103/0 107/0")) << p.screen_text();
    EXPECT_EQ(p.output().find("\x1b[?1049l", start), std::string::npos)
        << "the terminal was given back";
    p.send("q");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    expect_given_back(p);
}

// However much is typed or pasted while the program computes, what waits
// for its next read is bounded: one screen of keys (2,000) and a paste's
// worth of text (65,536 characters); beyond that each is dropped, the bell
// rings once, and the signal keys still act.
struct Flood {
    const char* name;
    std::string bytes;
    int kept;  // keys the program reads once it is done computing
};

void PrintTo(const Flood& f, std::ostream* os) { *os << f.name; }

class FloodWhileComputing : public ::testing::TestWithParam<Flood> {};

TEST_P(FloodWhileComputing, KeepsWhatFitsAndRingsOnce) {
    const Flood& f = GetParam();
    PtyProgram p(program, options());
    computing(p);
    p.send(f.bytes);
    p.pump(500);  // all of it read and decoded meanwhile
    EXPECT_EQ(p.screen().bells(), 1);
    end_computing(p, 0);
    const std::string count = "COUNT " + std::to_string(1 + f.kept) + " ";
    ASSERT_TRUE(p.wait_for_text(1, count, 20000)) << p.screen_text();
    p.settle(300);
    EXPECT_NE(p.row_text(1).find(count), std::string::npos) << "more keys than the bound";
    // Ctrl+C still acts with the queue full.
    p.send("w");
    ASSERT_TRUE(p.wait_for_text(4, "WAITING 0")) << p.screen_text();
    p.send(f.bytes);
    p.send("\x03");
    EXPECT_TRUE(p.ended_within(at_once_ms)) << "Ctrl+C did not act with the queue full";
    EXPECT_EQ(p.exit_status(), (ExitStatus{false, -1, true, SIGINT}));
    cellkit::e2e::expect_settings_restored(p);
}

const Flood floods[] = {
    {"typed", std::string(5000, 'u'), 2000},
    {"pasted", "\x1b[200~" + std::string(70000, 'u') + "\x1b[201~", 65536},
};

INSTANTIATE_TEST_SUITE_P(WhileComputing, FloodWhileComputing, ::testing::ValuesIn(floods),
                         [](const auto& p) { return std::string(p.param.name); });

// The progress example counts for three seconds without reading a key.
using cellkit::e2e::progress_shown_count;

// Started and counting, shown on the terminal.
void counting_started(PtyProgram& p) {
    p.screen().feed("user$ progress");
    ASSERT_TRUE(p.wait_for([&] { return progress_shown_count(p) >= 1; })) << p.screen_text();
}

TEST(WhileComputing, CtrlCEndsProgressBeforeItsCountIsDone) {
    PtyProgram p(CELLKIT_E2E_PROGRESS);
    counting_started(p);
    p.send("\x03");
    ASSERT_TRUE(p.ended_within(at_once_ms)) << "still counting";
    EXPECT_EQ(p.exit_status(), (ExitStatus{false, -1, true, SIGINT}));
    EXPECT_EQ(p.output().find("2500 records"), std::string::npos) << "the count went on";
    EXPECT_TRUE(p.settings_restored());
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_TRUE(p.screen().cursor().visible);
    EXPECT_EQ(p.row_text(0).substr(0, 14), "user$ progress");
}

TEST(WhileComputing, CtrlZStopsProgressAndFgResumesTheCount) {
    PtyProgram p(CELLKIT_E2E_PROGRESS);
    counting_started(p);
    p.send("\x1a");
    ASSERT_TRUE(p.wait_stopped(at_once_ms)) << "the program did not stop while counting";
    EXPECT_TRUE(cellkit::e2e::same_settings(p.termios_before(), p.termios_stopped()));
    p.settle();
    EXPECT_FALSE(p.screen().alternate_screen());
    EXPECT_EQ(p.row_text(0).substr(0, 14), "user$ progress");

    // fg: the window again, its count going on from where it was.
    p.resume();
    ASSERT_TRUE(p.wait_for([&] {
        const int n = progress_shown_count(p);
        return n >= 1 && n < 2500;
    })) << "no count after fg\n"
        << p.screen_text();
    const int resumed = progress_shown_count(p);
    EXPECT_TRUE(p.wait_for([&] { return progress_shown_count(p) > resumed; })) << p.screen_text();
    ASSERT_TRUE(p.wait_for_text_anywhere("Press a key", 10000)) << p.screen_text();
    EXPECT_TRUE(p.wait_for_text_anywhere("2500 records")) << p.screen_text();
    p.send("x");
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_TRUE(p.settings_restored());
    EXPECT_FALSE(p.screen().alternate_screen());
}

}  // namespace
