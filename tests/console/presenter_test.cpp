// The presenter on its own, with a draw that counts: it draws while the
// program computes, never while the key reader owns the terminal, never
// after stop, and a child made by fork, which has none, ends without
// waiting for the parent's.
#include "terminal/backend/presenter.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <type_traits>

namespace {

using cellkit::console::terminal::Owner;
using cellkit::console::terminal::Presenter;
using namespace std::chrono_literals;

// The proof that the terminal is owned comes only from the presenter's lock,
// its turn and the key reader's turn: no one else makes one, or keeps a copy.
static_assert(!std::is_default_constructible_v<Owner>);
static_assert(!std::is_copy_constructible_v<Owner>);
static_assert(!std::is_default_constructible_v<cellkit::console::terminal::Reader>);
static_assert(!std::is_copy_constructible_v<cellkit::console::terminal::Reader>);
static_assert(!std::is_copy_constructible_v<cellkit::console::terminal::TerminalLock>);
static_assert(!std::is_default_constructible_v<cellkit::console::terminal::Turn>);

// Waits (at most two seconds) until pred holds.
template <class Pred>
bool eventually(Pred pred) {
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(Presenter, DrawsWhileTheProgramComputesAndNeverWhileAKeyIsAwaited) {
    std::atomic<int> draws = 0;
    Presenter p([&](const Owner&) { ++draws; });
    p.start();
    // A program that computes from its start is drawn for, a period at a time.
    ASSERT_TRUE(eventually([&] { return draws >= 3; }));

    // The key reader's turn: no draw at all, however long it lasts.
    p.begin_read();
    const int at_read = draws;
    std::this_thread::sleep_for(16 * Presenter::period);
    EXPECT_EQ(draws, at_read);
    // The program has its key and computes again: the stopped timer starts.
    p.end_read();
    EXPECT_TRUE(eventually([&] { return draws > at_read; }));

    p.stop();
    const int at_stop = draws;
    std::this_thread::sleep_for(3 * Presenter::period);
    EXPECT_EQ(draws, at_stop);
}

// A program waiting for a key costs nothing: the timer stops as the key
// reader's turn begins, so that the thread does not wake in it (but for a
// tick that came before and finds the turn begun), and it is set again as
// the program has its key and computes. A typist's keys, which come faster
// than the presenter used to rest, cost the same.
TEST(Presenter, DoesNotWakeWhileAKeyIsAwaited) {
    std::atomic<int> draws = 0;
    Presenter p([&](const Owner&) { ++draws; });
    p.start();
    ASSERT_TRUE(eventually([&] { return draws >= 1; }));
    EXPECT_TRUE(p.timer_set());
    constexpr int reads = 5;
    for (int i = 0; i < reads; ++i) {
        p.begin_read();
        EXPECT_FALSE(p.timer_set()) << "read " << i;
        std::this_thread::sleep_for(5 * Presenter::period);  // a key typed 100 ms later
        p.end_read();
        EXPECT_TRUE(p.timer_set()) << "read " << i;
        const int before = draws;
        EXPECT_TRUE(eventually([&] { return draws > before; })) << "no tick after read " << i;
    }
    EXPECT_LE(p.wakeups_in_reads(), static_cast<uint64_t>(reads));

    // Paused in a read (the program gave the terminal back from a handler,
    // say): unpausing does not set the timer while the read goes on.
    p.begin_read();
    p.pause();
    p.unpause();
    EXPECT_FALSE(p.timer_set());
    p.end_read();
    EXPECT_TRUE(p.timer_set());
    p.stop();
}

// While the terminal is given back (console_suspend) no turn runs, whether
// the program computes or reads; afterwards the presenter goes on, and one
// stopped (console_end) starts again.
TEST(Presenter, PausedItNeverDrawsAndAfterwardsItGoesOnOrStartsAgain) {
    std::atomic<int> draws = 0;
    Presenter p([&](const Owner&) { ++draws; });
    p.start();
    ASSERT_TRUE(eventually([&] { return draws >= 1; }));
    p.pause();
    p.pause();  // twice: the same
    const int at_pause = draws;
    std::this_thread::sleep_for(4 * Presenter::period);
    p.begin_read();
    p.end_read();  // a read meanwhile does not set the timer again
    std::this_thread::sleep_for(4 * Presenter::period);
    EXPECT_EQ(draws, at_pause);
    p.unpause();
    EXPECT_TRUE(eventually([&] { return draws > at_pause; }));
    p.unpause();  // without a pause: nothing

    p.pause();
    p.stop();  // a paused presenter stops too
    const int at_stop = draws;
    p.start();
    std::this_thread::sleep_for(4 * Presenter::period);
    EXPECT_EQ(draws, at_stop) << "started again, but still paused";
    p.unpause();
    EXPECT_TRUE(eventually([&] { return draws > at_stop; })) << "a new thread after stop";
    p.stop();
}

TEST(Presenter, AForkedChildHasNoPresenterAndStillReadsAndEnds) {
    std::atomic<int> draws = 0;
    Presenter p([&](const Owner&) { ++draws; });
    p.start();
    ASSERT_TRUE(eventually([&] { return draws >= 1; }));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Neither the lock nor a join may wait for the parent's thread,
        // which may hold the lock as the fork is made.
        p.begin_read();
        p.end_read();
        p.stop();
        _exit(0);
    }
    int status = 0;
    pid_t done = 0;
    for (int ms = 0; ms < 5000 && done == 0; ++ms) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(1ms);
    }
    if (done == 0) kill(child, SIGKILL);
    ASSERT_EQ(done, child) << "the child hung";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The parent's presenter goes on.
    const int before = draws;
    EXPECT_TRUE(eventually([&] { return draws > before; }));
}

// A turn that holds the lock for long (a frame waiting on a stalled
// terminal): fork() does not wait for it, and the child ends without it.
TEST(Presenter, ForkDoesNotWaitForATurnInProgress) {
    std::atomic<bool> in_turn = false, release = false;
    Presenter p([&](const Owner&) {
        in_turn = true;
        while (!release) std::this_thread::sleep_for(1ms);
        in_turn = false;
    });
    p.start();
    ASSERT_TRUE(eventually([&] { return in_turn.load(); }));
    // The turn ends by itself in half a second, so that a fork that waits
    // for it ends too (and the test fails rather than hangs).
    std::thread ender([&] {
        std::this_thread::sleep_for(500ms);
        release = true;
    });
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        p.begin_read();
        p.end_read();
        p.stop();
        _exit(0);
    }
    EXPECT_TRUE(in_turn) << "fork waited for the presenter's turn to end";
    ender.join();
    int status = 0;
    pid_t done = 0;
    for (int ms = 0; ms < 5000 && done == 0; ++ms) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(1ms);
    }
    if (done == 0) kill(child, SIGKILL);
    ASSERT_EQ(done, child) << "the child hung";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    p.stop();
}

}  // namespace
