// The presenter: a thread that shows video memory on the terminal while the
// program computes without reading keys, as a PC shows every write at once,
// and takes in the keys typed meanwhile, so that the signal keys act at once.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cellkit/backend.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

#include "terminal/tty/owner.hpp"

namespace cellkit::console::terminal {

// Hands the terminal between the program's thread and the presenter's.
//
// The program's thread owns the terminal while it waits for a key (from
// begin_read to end_read): the frame before the wait, the repaints after a
// resize or resume, the keyboard. Otherwise the program computes, and the
// presenter calls `turn` once a period: the terminal backend's turn reads
// what the keyboard has sent (a signal key acts, the other keys wait for
// the program's next read), then compares video memory with what the
// terminal shows and sends the difference, nothing when nothing changed.
// While the program waits for a key nothing is to be done, and the
// presenter's thread does not wake at all: begin_read stops the timer and
// end_read sets it again, so that it ticks only while the program computes,
// its first tick a period after the read's return. A wait for a key costs
// the presenter nothing, however long or short.
//
// The lock serializes every write to the terminal, every read of it and
// every change of what the renderer believes the terminal shows or of the
// keys decoded: the turn runs under it, the key reader takes the terminal
// under it, and every other writer (the bell, the mouse reports switched
// on and off) and the look for a key already there outside the key
// reader's turn go under it. Signal handlers cannot take a lock; tty's
// background-write bracket, which the turn keeps, holds them and the
// presenter apart. A change of the renderer's options (the terminal's
// answer about synchronized output) is made under the lock too. No thread
// takes it twice, and none holds it for ever: the program's thread takes it
// only with its signals held (tty::SignalsHeld), so a handler of the
// program's never runs while it is held; no write under it waits on the
// terminal without a bound (tty::write_all); neither the exit nor fork
// takes it (the backend is never destroyed, and a forked child never
// touches it).
//
// Who may touch what, in the types (tty/owner.hpp): the terminal's reads
// and writes and the backend's Shown, decoder and key queue need an Owner,
// which only TerminalLock (this lock) and ReadTurn (the key reader's turn,
// which makes a Reader) make, for their scope. A blocking wait for the
// keyboard needs a Reader: no holder of the lock can wait there. The
// presenter's turn gets a Turn, made under the lock: the only proof that
// copy_video and the presenter's copy of video memory take. The program's
// thread alone, with neither lock nor turn, keeps only its video memory.
class Presenter {
public:
    // The presenter's tick: the longest a change waits for the terminal,
    // and the least time between two frames of the presenter.
    static constexpr std::chrono::milliseconds period{20};

    explicit Presenter(std::function<void(const Turn&)> turn) : turn_(std::move(turn)) {}
    ~Presenter() { stop(); }
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Starts the thread (once) with its timer armed: a program that
    // computes from its start is shown too. All asynchronous signals are
    // blocked in the thread, so that their handlers run on the program's
    // threads (a signal the turn sends to the process goes there too).
    // Without a timer or a thread (the system refuses them) there is no
    // presenter, and frames go out only before key reads. A child made by
    // fork has no presenter either: there begin_read, end_read and stop do
    // nothing, and the lock, which the fork does not take, is not the
    // child's to take.
    void start();
    // Ends the thread and waits for it; no turn runs after this returns.
    // start() may make a new one afterwards.
    void stop();

    // The terminal is not the program's for a while (the program gave it
    // back to run another program, say): waits for a turn in progress, and
    // none runs, nor does the timer wake the thread, until unpause. Either
    // may be called twice; unpause without pause does nothing.
    void pause();
    void unpause();

    // The key reader takes the terminal: waits for a turn in progress, and
    // none starts before end_read; the timer stops (a system call, none when
    // it was stopped already).
    void begin_read();
    // The program computes again: the timer is set (a system call, none
    // when it runs already or the presenter is paused).
    void end_read();

    // With the lock held (its proof), on the program's thread outside a key
    // read: the program computes. Ends a key reader's turn that was left open (a
    // program's handler that ran in the wait and jumped out with longjmp)
    // and sets the timer again if it had stopped. No system call otherwise.
    void computing(const Owner& /*locked*/) { computing(); }

    // How often the thread has woken in a key reader's turn: at most once
    // a turn, for a tick that came before the turn began and found it
    // begun. For the tests.
    uint64_t wakeups_in_reads() const { return wakeups_in_reads_; }
    // Whether the timer is set, as the system has it. For the tests.
    bool timer_set() const;

private:
    friend class TerminalLock;
    void computing();
    static void* thread_main(void* self);
    void run();
    void arm(std::chrono::nanoseconds first, std::chrono::nanoseconds every);  // zero: stop
    void forget_after_fork();

    std::function<void(const Turn&)> turn_;
    std::mutex mutex_;
    int timer_ = -1;  // a timerfd: the presenter's only wake-up
    pthread_t thread_{};
    bool running_ = false;  // thread_ is ours to join
    bool forked_ = false;   // a copy in a child made by fork: inert
    // Under mutex_.
    bool stopping_ = false;
    bool reading_ = false;
    bool ticking_ = false;  // the timer is set
    bool paused_ = false;
    std::atomic<uint64_t> wakeups_in_reads_ = 0;
};

// The presenter's lock for the length of a scope, and with it the
// terminal: the only maker of an Owner besides the key reader's turn. For
// every writer outside that turn (the program's thread between key reads,
// the presenter's turn).
class TerminalLock {
public:
    explicit TerminalLock(Presenter& p) : lock_(p.mutex_) {}
    TerminalLock(const TerminalLock&) = delete;
    TerminalLock& operator=(const TerminalLock&) = delete;

    const Owner& owner() const { return owner_; }

private:
    std::lock_guard<std::mutex> lock_;
    Owner owner_;
};

// The key reader's turn, for the length of a scope: the terminal is the
// program's thread's without the lock, the presenter doing nothing.
class ReadTurn {
public:
    explicit ReadTurn(Presenter& p) : p_(p) { p_.begin_read(); }
    ~ReadTurn() { p_.end_read(); }
    ReadTurn(const ReadTurn&) = delete;
    ReadTurn& operator=(const ReadTurn&) = delete;

    const Reader& reader() const { return reader_; }

private:
    Presenter& p_;
    Reader reader_;
};

// Copies video memory and the cursor from `video`, which the program's
// thread may be writing meanwhile. See presenter.cpp for why that race is
// taken and how a torn copy is repaired.
// Only in the presenter's turn.
void copy_video(const Turn& turn, Frame& to, const Frame& video);

// The code page of `video`, read as copy_video reads it: for the keys the
// presenter decodes while the program's thread may be choosing another.
uint16_t codepage_of(const Frame& video);

}  // namespace cellkit::console::terminal
