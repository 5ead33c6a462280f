// The presenter: a thread that shows video memory on the terminal while the
// program computes without reading keys, as a PC shows every write at once.
#pragma once

#include <pthread.h>

#include <cellkit/backend.hpp>
#include <chrono>
#include <functional>
#include <mutex>

namespace cellkit::console::terminal {

// Hands the terminal between the program's thread and the presenter's.
//
// The program's thread owns the terminal while it waits for a key (from
// begin_read to end_read): the frame before the wait, the repaints after a
// resize or resume. Once the program has run a whole period since its last
// key without waiting for the next, the presenter calls draw, and again
// every period while the program goes on; draw compares video memory with
// what the terminal shows and sends the difference, nothing when nothing
// changed. While the program waits for a key no timer is set and the
// presenter sleeps: a program at rest costs nothing.
//
// The lock serializes every write to the terminal and every change of what
// the renderer believes the terminal shows: draw runs under it, the key
// reader takes the terminal under it, and every other writer (the bell, the
// replies to the terminal, the last frame at exit) writes under it. Signal
// handlers cannot take a lock; tty's background-write bracket, which draw
// keeps, holds them and the presenter apart.
class Presenter {
public:
    // How long the program computes before a frame goes out, and the least
    // time between two frames of the presenter.
    static constexpr std::chrono::milliseconds period{20};

    explicit Presenter(std::function<void()> draw) : draw_(std::move(draw)) {}
    ~Presenter() { stop(); }
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Starts the thread (once) with its timer armed: a program that
    // computes from its start is shown too. All asynchronous signals are
    // blocked in the thread, so that their handlers run on the program's
    // threads. Without a timer or a thread (the system refuses them) there
    // is no presenter, and frames go out only before key reads. A child made
    // by fork has no presenter either.
    void start();
    // Ends the thread and waits for it; no draw runs after this returns.
    void stop();

    // The key reader takes the terminal: waits for a draw in progress, and
    // none starts before end_read. One system call (the timer stopped).
    void begin_read();
    // The program computes again from now: draw is due in a period. One
    // system call (the timer set).
    void end_read();

    // The lock, for writers outside the key reader's turn.
    std::mutex& lock() { return mutex_; }

private:
    static void* thread_main(void* self);
    void run();
    void arm(std::chrono::nanoseconds after);  // zero stops the timer
    void forget_after_fork();

    std::function<void()> draw_;
    std::mutex mutex_;
    int timer_ = -1;  // a timerfd: the presenter's only wake-up
    pthread_t thread_{};
    bool running_ = false;  // thread_ is ours to join
    // Under mutex_.
    bool stopping_ = false;
    bool reading_ = false;
};

// The key reader's turn, for the length of a scope.
class ReadTurn {
public:
    explicit ReadTurn(Presenter& p) : p_(p) { p_.begin_read(); }
    ~ReadTurn() { p_.end_read(); }
    ReadTurn(const ReadTurn&) = delete;
    ReadTurn& operator=(const ReadTurn&) = delete;

private:
    Presenter& p_;
};

// Copies video memory and the cursor from `video`, which the program's
// thread may be writing meanwhile. See presenter.cpp for why that race is
// taken and how a torn copy is repaired.
void copy_video(Frame& to, const Frame& video);

}  // namespace cellkit::console::terminal
