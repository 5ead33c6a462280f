// The presenter thread: when it wakes, when it sleeps, and how it reads video
// memory that the program is writing.
#include "terminal/backend/presenter.hpp"

#include <signal.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace cellkit::console::terminal {
namespace {

// For the fork handler, which takes no argument: the running presenter.
Presenter* the_presenter = nullptr;
bool fork_handlers = false;

}  // namespace

void Presenter::start() {
    if (running_ || forked_ || the_presenter != nullptr) return;
    timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    if (timer_ < 0) return;
    // Signals stay with the program's threads: a handler that gives the
    // terminal back must not run here, in the middle of a frame. The faults
    // stay open, so that a crash here still reaches the crash handler.
    sigset_t all, old;
    sigfillset(&all);
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, sig);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    running_ = pthread_create(&thread_, nullptr, thread_main, this) == 0;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (!running_) {
        close(timer_);
        timer_ = -1;
        return;
    }
    pthread_setname_np(thread_, "cellkit-present");
    the_presenter = this;
    // A fork copies only the thread that calls it: the child must not wait
    // for a presenter it does not have, nor set the parent's timer, which
    // it shares. The fork takes no lock: the presenter may hold it for as
    // long as a frame waits on the terminal, and fork() must not wait on a
    // terminal whose reader has stalled. So the child's copy of the lock
    // may be held by a thread it does not have: the child never takes it
    // (a child is not the terminal's owner, and draws nothing).
    if (!fork_handlers) {
        fork_handlers = true;
        pthread_atfork(nullptr, nullptr, [] {
            if (the_presenter != nullptr) the_presenter->forget_after_fork();
            the_presenter = nullptr;
        });
    }
    const std::lock_guard lock(mutex_);
    stopping_ = false;
    if (!paused_) {
        arm(period, period);
        ticking_ = true;
    }
}

void Presenter::forget_after_fork() {
    if (timer_ >= 0) close(timer_);
    timer_ = -1;
    running_ = false;
    forked_ = true;
}

void Presenter::stop() {
    if (!running_ || forked_) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        arm(std::chrono::nanoseconds(1), {});
    }
    pthread_join(thread_, nullptr);
    running_ = false;
    close(timer_);
    timer_ = -1;
    the_presenter = nullptr;
}

void Presenter::begin_read() {
    if (forked_) return;
    const std::lock_guard lock(mutex_);
    reading_ = true;
    // Stopping the timer also drops a tick that has come and not been read.
    if (ticking_) {
        arm({}, {});
        ticking_ = false;
    }
}

void Presenter::end_read() {
    if (forked_) return;
    const std::lock_guard lock(mutex_);
    computing();
}

void Presenter::computing() {
    reading_ = false;
    if (!ticking_ && !paused_) {
        arm(period, period);
        ticking_ = true;
    }
}

void Presenter::pause() {
    if (forked_) return;
    const std::lock_guard lock(mutex_);
    paused_ = true;
    arm({}, {});
    ticking_ = false;
}

void Presenter::unpause() {
    if (forked_) return;
    const std::lock_guard lock(mutex_);
    if (!paused_) return;
    paused_ = false;
    if (!reading_) {
        arm(period, period);
        ticking_ = true;
    }
}

namespace {

timespec to_timespec(std::chrono::nanoseconds t) {
    return {static_cast<time_t>(t.count() / 1'000'000'000),
            static_cast<long>(t.count() % 1'000'000'000)};
}

}  // namespace

void Presenter::arm(std::chrono::nanoseconds first, std::chrono::nanoseconds every) {
    if (timer_ < 0) return;
    const itimerspec when{to_timespec(every), to_timespec(first)};
    timerfd_settime(timer_, 0, &when, nullptr);
}

bool Presenter::timer_set() const {
    itimerspec now{};
    if (timer_ < 0 || timerfd_gettime(timer_, &now) != 0) return false;
    return now.it_value.tv_sec != 0 || now.it_value.tv_nsec != 0;
}

void* Presenter::thread_main(void* self) {
    static_cast<Presenter*>(self)->run();
    return nullptr;
}

void Presenter::run() {
    for (;;) {
        uint64_t expirations = 0;
        if (read(timer_, &expirations, sizeof expirations) < 0 && errno != EINTR && errno != EAGAIN)
            return;
        const TerminalLock lock(*this);
        if (stopping_) return;
        if (paused_) continue;  // a tick from before the pause
        if (reading_) {
            // A tick read before begin_read stopped the timer.
            wakeups_in_reads_.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        const Turn turn;  // made under the lock, as the lock's own proof
        turn_(turn);
    }
}

// The program writes video memory whenever it likes, through the console's
// calls and through pointers from _VPTR that call nothing, so this copy
// races with those writes: a deliberate data race, the only one in the
// toolkit. It is harmless on the machines we run on: each cell is read with
// one 16-bit load (volatile, so the compiler neither splits nor merges nor
// drops them), and the copy is only ever shown, never written back. A copy
// taken in the middle of an update (half a window drawn, a cell whose
// character is new and attribute old when the program writes bytes) shows
// that state for one period: the next turn compares video memory with what
// the terminal got and sends the rest, and the frame before the next key
// read is exact. Only this function reads the cells from the presenter's
// thread (and codepage_of the code page, a value a program sets once or
// rarely, for the keys decoded meanwhile: one read a turn); both are kept out of the thread
// sanitizer's instrumentation, which would report the race it is built to take.
__attribute__((no_sanitize("thread"))) void copy_video(const Turn& /*turn*/, Frame& to,
                                                       const Frame& video) {
    // The screen's size changes only under the presenter's lock (see
    // Backend::resize_screen), never during a turn: no race here.
    if (to.size != video.size) to = Frame(video.size);
    const volatile uint16_t* from = video.cells.data();
    for (std::size_t i = 0; i < to.cells.size(); ++i) to.cells[i] = from[i];
    to.cursor_col = *static_cast<const volatile int*>(&video.cursor_col);
    to.cursor_row = *static_cast<const volatile int*>(&video.cursor_row);
    to.cursor_shape = *static_cast<const volatile uint16_t*>(&video.cursor_shape);
    to.codepage = codepage_of(video);
    // The window on top: an area torn by a window opening meanwhile only
    // steers the view of a smaller terminal for a period.
    to.focus.left = *static_cast<const volatile int*>(&video.focus.left);
    to.focus.top = *static_cast<const volatile int*>(&video.focus.top);
    to.focus.right = *static_cast<const volatile int*>(&video.focus.right);
    to.focus.bottom = *static_cast<const volatile int*>(&video.focus.bottom);
}

__attribute__((no_sanitize("thread"))) uint16_t codepage_of(const Frame& video) {
    return *static_cast<const volatile uint16_t*>(&video.codepage);
}

}  // namespace cellkit::console::terminal
