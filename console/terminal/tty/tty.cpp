// The terminal's lifecycle: raw mode and modes in, everything back out on
// every way the program can end, suspend and resume, resize.
#include "terminal/tty/tty.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "terminal/output/sequences.hpp"
#include "terminal/tty/byte_seam.hpp"
#include "terminal/tty/clock.hpp"
#include "terminal/tty/modes.hpp"
#include "terminal/tty/stderr_capture.hpp"

namespace cellkit::console::terminal::tty {

// The exit owns the terminal once no presenter's turn can run any more
// (see put_back_unread): the owner that the keys left unread are read with.
class Exit {
public:
    static const Owner& owner() {
        static constexpr Owner proof;
        return proof;
    }
};

namespace {

// Everything the signal handlers read is plain data, built in advance:
// the handlers only write bytes, set the terminal's settings and re-raise.
struct Sequence {
    std::array<char, 128> bytes{};
    std::size_t size = 0;
    void add(std::string_view s) {
        for (const char c : s)
            if (size < bytes.size()) bytes[size++] = c;
    }
};

// What a signal handler must reach is global, since a handler takes no
// argument, and it is all here: the user's settings and ours, the
// prebuilt sequences that take the terminal and give it back, the flags
// the handlers read and set, the descriptors they write to, and the exit's
// deadline. Plain data and lock-free atomics (the presenter's thread reads
// them too): each is written before a handler that reads it can run, or
// atomically. Nothing else in this file is read by a handler.
struct HandlerReach {
    termios saved{};              // the user's settings
    termios raw_mode{};           // ours
    std::atomic<int> taken{0};    // raw mode and our modes are on now
    std::atomic<int> leaving{0};  // on the way out: a late SIGCONT must not take it again
    std::atomic<int> background_writing{0};      // the presenter's thread is writing a frame
    std::atomic<pthread_t> background_thread{};  // which thread that is (begin_background_write)
    // The program gave the terminal back (give_back) and has not taken it
    // again: a SIGCONT takes nothing, Ctrl+Z rings no bell.
    std::atomic<int> held_back{0};
    // Two copies of each sequence so that a handler never reads one
    // half-built; `current` says which (written under the presenter's lock).
    Sequence enter_seq[2], leave_seq[2];
    std::atomic<int> current{0};
    // A resize or a resume happened (`events`), and the pipe that wakes the
    // key reader's wait for it.
    int event_pipe[2] = {-1, -1};
    std::atomic<int> events{0};
    // The start-up queries end with the device attributes, which every
    // terminal answers, and a terminal answers in order: once the answer to
    // that one (CSI ? ... c, a shape no key has) has been read, no answer is
    // on its way. Until then, one would reach the shell if the program gave
    // the terminal back now, and the shell would take it for typing (`1;2c`
    // at its prompt).
    std::atomic<int> answers_due{0};
    int answer_scan = 0;  // how much of CSI ? <digits;> c the last bytes read were
    // The exit's budget for a terminal that takes nothing (see write_raw).
    volatile sig_atomic_t exit_deadline_set = 0;
    int64_t exit_deadline_ms = 0;
    int64_t exit_limit_at_ms = 0;
    // The terminal, opened again for our writes alone: a description of its
    // own, non-blocking, so that no write of ours blocks without a bound (the
    // lock that serializes them, and with it the program's signals, is never
    // held by a write that waits for ever) and without touching the flags of
    // the description the shell and the program's children share (O_NONBLOCK
    // belongs to the description, not to the descriptor). Standard output
    // where the terminal cannot be opened again.
    int out_fd = STDOUT_FILENO;
    // What was installed for the crash signals before us (a sanitizer's or
    // a crash reporter's handler), run once the terminal is given back.
    struct sigaction previous[NSIG];
    // The stack the crash handlers run on: a crash may be a stack overflow.
    alignas(16) std::array<char, 64 * 1024> alt_stack;
};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<pthread_t>::is_always_lock_free);
HandlerReach reach;

// What the exit (an atexit handler: it takes no argument either) needs of
// the terminal, which no signal handler reads. The modes switched on, from
// which the sequences in reach are built (rebuild), are not here: they are
// the terminal value's (backend/terminal.hpp), passed in by its owner.
struct ExitNeeds {
    bool ever_taken = false;
    // The keys the program never read, for the exit (type_back_at_exit).
    void (*unread_keys)(const Owner& exit, std::string& out, char erase) = nullptr;
};
ExitNeeds for_exit;

bool not_owner() { return !owning_process::is_this_one(); }  // async-signal-safe

// How long the way out may wait on a terminal that takes nothing (a
// stalled reader, a link gone quiet), for all its writes together; each
// byte the terminal takes gives it this long again (standard error kept
// while the program ran may be a few hundred KB on a slow link), up to
// exit_limit_ms from the first exit write.
constexpr int exit_budget_ms = 1000;
constexpr int exit_limit_ms = 10000;
// How long a frame may wait on a non-blocking terminal that takes nothing.
constexpr int stall_ms = 1000;
// How often the presenter's thread, waiting on such a terminal, looks
// whether the terminal is still the program's.
constexpr int background_look_ms = 5;
// How long giving the terminal back waits for the answers to the start-up
// queries when the program has not read them yet. A terminal that has not
// answered by the end of one such wait is taken for one that never will
// (some drop the queries, or a link in between does): later hand-overs do
// not wait again.
constexpr int answers_wait_ms = 250;

// Async-signal-safe: follows the bytes read for the end of the last answer.
void watch_answers(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n && reach.answers_due; ++i) {
        const char c = p[i];
        if (c == '\x1b') {
            reach.answer_scan = 1;
        } else if (reach.answer_scan == 1) {
            reach.answer_scan = c == '[' ? 2 : 0;
        } else if (reach.answer_scan == 2) {
            reach.answer_scan = c == '?' ? 3 : 0;
        } else if (reach.answer_scan == 3) {
            if (c == 'c') reach.answers_due = 0;
            if (!((c >= '0' && c <= '9') || c == ';')) reach.answer_scan = 0;
        }
    }
}

void open_own_output() {
    struct stat shared {};
    struct stat own {};
    if (fstat(STDOUT_FILENO, &shared) != 0) return;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", STDOUT_FILENO);
    int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const char* name = ttyname(STDOUT_FILENO);
        if (name == nullptr) return;
        fd = ::open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0) return;
    if (fstat(fd, &own) != 0 || own.st_rdev != shared.st_rdev) {
        ::close(fd);
        return;
    }
    reach.out_fd = fd;
}

// Async-signal-safe. Writes all of p, or returns false when the terminal
// stopped taking bytes (or is gone) and part of it is lost.
//
// A write never blocks: a terminal that takes nothing for stall_ms (its
// reader has stalled) loses the rest of the bytes, and the caller draws the
// whole screen again later. A slow link that takes bytes as it can is
// waited for as long as it goes on taking them. On the way out (leaving
// set) every exit write together waits at most exit_budget_ms for a
// terminal that takes nothing, so a stalled reader cannot keep a program
// from ending (nor a reader that crawls: exit_limit_ms in all). Where the
// terminal has no description of our own, the shared one is made
// non-blocking for the exit's writes (and put back after, since the shell
// shares it), and while the program runs a blocking terminal blocks as for
// any program.
//
// The presenter's thread, inside its background-write bracket, gives up
// the rest of its bytes as soon as the terminal is no longer the
// program's (taken cleared, or leaving set): giving it back waits for the
// bracket to end, and then no byte of a frame begun before follows the
// restore, however long the terminal stalled.
bool write_raw(const char* p, std::size_t n) {
    const bool bounded = reach.leaving != 0;
    const bool background =
        reach.background_writing && pthread_equal(reach.background_thread.load(), pthread_self());
    int64_t stall_end = 0;  // for the presenter's thread: when it gives up on a stalled terminal
    int flags = -1;
    if (bounded) {
        if (!reach.exit_deadline_set) {
            reach.exit_deadline_ms = monotonic_ms() + exit_budget_ms;
            reach.exit_limit_at_ms = reach.exit_deadline_ms - exit_budget_ms + exit_limit_ms;
            reach.exit_deadline_set = 1;
        }
        if (reach.out_fd == STDOUT_FILENO) {
            flags = fcntl(STDOUT_FILENO, F_GETFL);
            if (flags >= 0 && !(flags & O_NONBLOCK))
                fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
        }
    }
    bool whole = true;
    while (n > 0) {
        if (background && (!reach.taken || reach.leaving)) {
            whole = false;  // the terminal is changing hands: the frame is given up
            break;
        }
        const ssize_t w = byte_seam::write(reach.out_fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            int wait = stall_ms;
            if (bounded) {
                const int64_t left = reach.exit_deadline_ms - monotonic_ms();
                wait = left > 0 ? static_cast<int>(left) : 0;
            }
            if (background) {
                const int64_t now = monotonic_ms();
                if (stall_end == 0) stall_end = now + stall_ms;
                const int64_t left = stall_end - now;
                wait = left > 0 ? static_cast<int>(std::min<int64_t>(left, background_look_ms)) : 0;
            }
            pollfd out{reach.out_fd, POLLOUT, 0};
            if (errno == EAGAIN && wait > 0 && (poll(&out, 1, wait) > 0 || background)) continue;
            whole = false;  // stalled past the wait, or the terminal is gone
            break;
        }
        stall_end = 0;
        p += w;
        n -= static_cast<std::size_t>(w);
        if (bounded && w > 0) {
            const int64_t again = monotonic_ms() + exit_budget_ms;
            reach.exit_deadline_ms =
                again < reach.exit_limit_at_ms ? again : reach.exit_limit_at_ms;
        }
    }
    if (flags >= 0 && !(flags & O_NONBLOCK)) fcntl(STDOUT_FILENO, F_SETFL, flags);
    return whole;
}

void drain_events() {
    char buf[64];
    while (::read(reach.event_pipe[0], buf, sizeof buf) > 0) {
    }
}

// The sequences of the modes as they are now, into the copy the handlers
// do not read, which then becomes the one they read.
void rebuild(const Modes& modes) {
    const int next = 1 - reach.current;
    reach.enter_seq[next] = Sequence{};
    reach.enter_seq[next].add(enter_sequence(modes));
    reach.leave_seq[next] = Sequence{};
    reach.leave_seq[next].add(leave_sequence(modes));
    reach.current = next;
}

// A frame the presenter thread has begun goes out whole before the
// terminal changes hands; bounded, so that a terminal that takes no more
// cannot hold up the way out. Async-signal-safe.
void wait_for_background_write() {
    for (int ms = 0; ms < 200 && reach.background_writing; ++ms) {
        timespec one_ms{0, 1000000};
        nanosleep(&one_ms, nullptr);
    }
}

// Async-signal-safe: reads and drops what the terminal has sent up to the
// end of its answers, bounded; keys typed meanwhile go with them (they were
// typed for the program). Only in raw mode, where a read returns what has
// come.
void drop_unread_answers() {
    int64_t end = monotonic_ms() + answers_wait_ms;
    // Within the exit's budget for a stalled terminal, not on top of it.
    if (reach.exit_deadline_set && reach.exit_deadline_ms < end) end = reach.exit_deadline_ms;
    char buf[64];
    while (reach.answers_due) {
        const int64_t left = end - monotonic_ms();
        if (left <= 0) break;
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int n = poll(&in, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !(in.revents & POLLIN)) break;
        const ssize_t r = byte_seam::read(STDIN_FILENO, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        watch_answers(buf, static_cast<std::size_t>(r));
    }
    reach.answers_due = 0;  // answered, or never will be
}

// Async-signal-safe: gives the terminal back.
void release() {
    if (!reach.taken || not_owner()) return;
    reach.taken = 0;
    wait_for_background_write();
    const Sequence& s = reach.leave_seq[reach.current];
    write_raw(s.bytes.data(), s.size);
    drop_unread_answers();
    // The settings go back even when the modes could not be written:
    // TCSANOW does not wait for the output to drain.
    tcsetattr(STDIN_FILENO, TCSANOW, &reach.saved);
    // On the main screen and in the user's settings (newlines as the user's
    // terminal takes them), after everything of ours.
    stderr_capture::end(write_raw);
}

// Async-signal-safe: takes the terminal again after a stop.
void retake() {
    if (reach.leaving || reach.held_back || not_owner()) return;
    if (reach.taken) {
        // Stopped by SIGSTOP, which no handler sees: the shell may have put
        // its own settings in place meanwhile.
        tcsetattr(STDIN_FILENO, TCSANOW, &reach.raw_mode);
        return;
    }
    // The user may have changed the settings while the program was stopped.
    tcgetattr(STDIN_FILENO, &reach.saved);
    reach.raw_mode = reach.saved;
    cfmakeraw(&reach.raw_mode);
    reach.raw_mode.c_cc[VMIN] = 1;
    reach.raw_mode.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &reach.raw_mode);
    const Sequence& s = reach.enter_seq[reach.current];
    write_raw(s.bytes.data(), s.size);
    stderr_capture::begin();
    reach.taken = 1;
}

void note_event() {
    reach.events = 1;
    const char c = 0;
    [[maybe_unused]] const ssize_t w = ::write(reach.event_pipe[1], &c, 1);
}

void set_default_and_raise(int sig) {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
    raise(sig);  // pending until the handler returns or unblocks it, then the default action
}

void on_terminating(int sig) {
    const int e = errno;
    reach.leaving = 1;
    release();
    set_default_and_raise(sig);
    errno = e;
}

void on_crash(int sig, siginfo_t* info, void* context) {
    const int e = errno;
    reach.leaving = 1;
    stderr_capture::crashing();
    release();
    const struct sigaction& old = reach.previous[sig];
    if (old.sa_flags & SA_SIGINFO) {
        if (old.sa_sigaction != nullptr) old.sa_sigaction(sig, info, context);
    } else if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN) {
        old.sa_handler(sig);
    }
    set_default_and_raise(sig);
    errno = e;
}

// Async-signal-safe: the parent, process group and session of pid, from
// /proc/pid/stat ("pid (name) state ppid pgrp session ..."; the name may
// hold blanks and brackets, so the fields count from the last ')').
bool read_stat(pid_t pid, pid_t& ppid, pid_t& pgrp, pid_t& sid) {
    char path[32] = "/proc/";
    std::size_t at = 6;
    char digits[16];
    std::size_t nd = 0;
    for (auto v = static_cast<unsigned long>(pid); nd == 0 || v > 0; v /= 10)
        digits[nd++] = static_cast<char>('0' + v % 10);
    while (nd > 0) path[at++] = digits[--nd];
    for (const char c : std::string_view("/stat")) path[at++] = c;
    path[at] = '\0';
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[512];
    ssize_t n;
    do {
        n = ::read(fd, buf, sizeof buf - 1);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n <= 0) return false;
    buf[n] = '\0';
    const char* p = nullptr;
    for (const char* q = buf; *q != '\0'; ++q)
        if (*q == ')') p = q;
    if (p == nullptr) return false;
    long fields[4] = {};  // [0] the state, skipped; then ppid, pgrp, session
    int f = -1;
    for (++p; *p != '\0' && f < 4; ++p) {
        if (*p == ' ') {
            ++f;
        } else if (f >= 1 && *p >= '0' && *p <= '9') {
            fields[f] = fields[f] * 10 + (*p - '0');
        }
    }
    if (f < 3) return false;
    ppid = static_cast<pid_t>(fields[1]);
    pgrp = static_cast<pid_t>(fields[2]);
    sid = static_cast<pid_t>(fields[3]);
    return true;
}

// Async-signal-safe: whether a stop would stop the program, that is
// whether its process group is not orphaned: some member has a parent in
// another group of the same session (a job-control shell) that can
// continue it. The kernel throws a stop away for an orphaned group (the
// program runs under ssh -t host program, as a pane's command, or from any
// parent that is no such shell). Looks up the program's own line of
// ancestors inside its group; when /proc cannot tell, a stop is tried as
// before.
bool stoppable() {
    const pid_t group = getpgrp(), session = getsid(0);
    pid_t pid = getpid();
    for (int depth = 0; depth < 64; ++depth) {
        pid_t ppid = 0, pgrp = 0, sid = 0;
        if (!read_stat(pid, ppid, pgrp, sid)) return true;
        if (ppid <= 0) return false;  // the first process has no shell above it
        pid_t up = 0, parent_group = 0, parent_session = 0;
        if (!read_stat(ppid, up, parent_group, parent_session)) return true;
        if (parent_group != group) return parent_session == session;
        pid = ppid;
    }
    return true;
}

void install(int sig, void (*handler)(int), int flags);

void on_suspend(int) {
    const int e = errno;
    if (!stoppable()) {
        // Nothing could continue the program: giving the terminal back for
        // a stop that never happens would leave it in line mode (echo,
        // signal keys) for a moment. Only the bell says no, and only on a
        // terminal that is the program's.
        if (reach.taken) write_raw("\a", 1);
        errno = e;
        return;
    }
    release();
    set_default_and_raise(SIGTSTP);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);  // stops here, until SIGCONT
    sigprocmask(SIG_BLOCK, &set, nullptr);
    install(SIGTSTP, on_suspend, SA_RESTART);
    // The kernel drops a stop signal for an orphaned process group (no
    // shell of the session waits to resume it): then no SIGCONT follows,
    // and the terminal is taken back here.
    sigset_t pending;
    sigpending(&pending);
    if (!sigismember(&pending, SIGCONT)) {
        retake();
        note_event();
    }
    errno = e;
}

void on_continue(int) {
    const int e = errno;
    retake();
    note_event();
    errno = e;
}

void on_resize(int) {
    const int e = errno;
    note_event();
    errno = e;
}

// The signals blocked while any of our handlers runs: the terminal must not
// change hands halfway through one.
sigset_t handler_mask() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    sigaddset(&set, SIGWINCH);
    return set;
}

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_mask = handler_mask();
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

// Only where nobody has chosen otherwise: a signal the user ignores (nohup
// sets SIGHUP so) or the program handles itself stays as it is.
void install_if_default(int sig, void (*handler)(int), int flags) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0) return;
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL) install(sig, handler, flags);
}

// Puts back into the terminal's input queue, for whatever reads the
// terminal next (the shell), the keys the program never read, in front of
// what was typed after the terminal was handed back (console_end,
// console_suspend) and still waits in that queue, as they were typed:
// TIOCSTI a byte at a time, the program's keys in the user's settings
// (given back by now), so that the line discipline takes them as typing
// (CR to newline, echo, a line for a shell that reads lines), then the
// later typing again, as the line discipline had it already (no echo,
// no second translation). Only what fits in the input queue (the line
// discipline keeps 4 KiB, past that it drops them). Where the kernel
// refuses TIOCSTI (Linux 6.2 and later with dev.tty.legacy_tiocsti = 0,
// for a process without CAP_SYS_ADMIN: EIO) the keys are lost, as they
// would be without this, and the later typing stays where it is: the
// first byte is put back before anything is read out, so that a refusal
// changes nothing.
void put_back_unread() {
    // The presenter may be in a turn still (stuck on a stalled terminal):
    // then its keys cannot be read safely, and are lost.
    if (for_exit.unread_keys == nullptr) return;
    for (int ms = 0; ms < 5 && reach.background_writing; ++ms) {
        timespec one_ms{0, 1000000};
        nanosleep(&one_ms, nullptr);
    }
    if (reach.background_writing) return;
    std::string keys;
    for_exit.unread_keys(Exit::owner(), keys, static_cast<char>(reach.saved.c_cc[VERASE]));
    if (keys.empty()) return;
    // The queue read out whole, a line not yet ended included, byte for
    // byte: no line editing, echo, translation or signal keys meanwhile.
    termios as_is = reach.saved;
    as_is.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    as_is.c_iflag &= ~(ICRNL | INLCR | IGNCR | ISTRIP | IXON);
    as_is.c_cc[VMIN] = 0;
    as_is.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &as_is) != 0) return;
    if (ioctl(STDIN_FILENO, TIOCSTI, &keys[0]) != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &reach.saved);
        return;
    }
    constexpr std::size_t input_queue = 4095;
    std::array<char, input_queue + 1> later{};
    std::size_t n = 0;
    for (ssize_t r = 1; r > 0 && n < later.size();) {
        r = ::read(STDIN_FILENO, later.data() + n, later.size() - n);
        if (r < 0 && errno == EINTR) r = 1;
        if (r > 0) n += static_cast<std::size_t>(r);
    }
    if (n > 0) --n;  // the first key byte, at the end
    tcsetattr(STDIN_FILENO, TCSANOW, &reach.saved);
    std::size_t room = input_queue;
    for (std::size_t i = 0; i < keys.size() && room > 0; ++i, --room)
        if (ioctl(STDIN_FILENO, TIOCSTI, &keys[i]) != 0) break;
    termios typed_already = reach.saved;
    typed_already.c_lflag &= ~(ECHO | ISIG | IEXTEN);
    typed_already.c_iflag &= ~(ICRNL | INLCR | IGNCR | ISTRIP | IUCLC);
    if (n > 0 && tcsetattr(STDIN_FILENO, TCSANOW, &typed_already) == 0) {
        for (std::size_t i = 0; i < n && room > 0; ++i, --room)
            if (ioctl(STDIN_FILENO, TIOCSTI, &later[i]) != 0) break;
        tcsetattr(STDIN_FILENO, TCSANOW, &reach.saved);
    }
}

void at_exit() {
    reach.leaving = 1;
    release();
    // Also when the terminal was given back before (console_suspend or
    // console_end with no key read after it): those keys were never read.
    if (for_exit.ever_taken && !not_owner()) put_back_unread();
}

// The sanitizer's death callback: the terminal back, and nothing of the
// program's state read on the way (it is broken).
void at_death() {
    reach.leaving = 1;
    stderr_capture::crashing();
    release();
}

}  // namespace

// A sanitizer that has reported an error ends the program without the exit
// handlers; its death callback gives the terminal back, and the report
// (kept with the rest of standard error) follows on the main screen. Weak:
// null without a sanitizer.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void))  // NOLINT
    __attribute__((weak));

namespace {

// In a child made by fork: the toolkit's handlers go, each back to what
// was there before the terminal was taken (the default, or a crash
// handler of the program's), unless the program has put its own in place
// since. So the child's signals act as if the toolkit had never been
// there: SIGTERM ends it, Ctrl+Z's SIGTSTP stops it, and nothing of the
// parent's terminal is given back on the way.
void forget_terminal_in_child() {
    owning_process::forked();
    const auto put_back = [](int sig, void (*ours)(int), const struct sigaction* before) {
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) ||
            now.sa_handler != ours)
            return;
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigaction(sig, before != nullptr ? before : &dfl, nullptr);
    };
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) put_back(sig, on_terminating, nullptr);
    put_back(SIGTSTP, on_suspend, nullptr);
    put_back(SIGCONT, on_continue, nullptr);
    put_back(SIGWINCH, on_resize, nullptr);
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) &&
            now.sa_sigaction == on_crash)
            sigaction(sig, &reach.previous[sig], nullptr);
    }
    // The parent's wake-up pipe is no business of the child's.
    for (int& fd : reach.event_pipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

[[noreturn]] void refuse(const char* what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
    std::exit(1);
}

}  // namespace

namespace {

// What keeps the program from using the terminal, or null.
const char* missing_terminal() {
    if (!isatty(STDIN_FILENO)) return "standard input is not a terminal";
    if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return "TERM is not set, so the terminal is unknown";
    if (std::strcmp(term, "dumb") == 0)
        return "TERM is dumb: this terminal cannot place the cursor or show colours";
    return nullptr;
}

}  // namespace

void require_terminal() {
    if (const char* what = missing_terminal()) refuse(what);
}

bool is_terminal() { return missing_terminal() == nullptr; }

bool linux_console() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strncmp(term, "linux", 5) == 0;
}

void take(Modes& modes) {
    if (for_exit.ever_taken) return;
    for_exit.ever_taken = true;
    owning_process::claim();
    pthread_atfork(nullptr, nullptr, forget_terminal_in_child);
    open_own_output();
    if (tcgetattr(STDIN_FILENO, &reach.saved) != 0) refuse("cannot read the terminal's settings");
    if (pipe2(reach.event_pipe, O_NONBLOCK | O_CLOEXEC) != 0) refuse("cannot create a pipe");
    // Inside tmux (TMUX set, or TERM tmux* where ssh left TMUX behind),
    // unless GNU screen runs inside it and the program in screen.
    const char* term = std::getenv("TERM");
    modes.keypad = (std::getenv("TMUX") != nullptr ||
                    (term != nullptr && std::strncmp(term, "tmux", 4) == 0)) &&
                   std::getenv("STY") == nullptr;
    modes.linux_console = linux_console();
    rebuild(modes);

    stack_t ss{};
    ss.ss_sp = reach.alt_stack.data();
    ss.ss_size = reach.alt_stack.size();
    sigaltstack(&ss, nullptr);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        install_if_default(sig, on_terminating, 0);
    // A crash may come from a stack overflow: handle it on a stack of its
    // own. A handler already there (a sanitizer's report, a crash
    // reporter) still runs, after the terminal is given back, so that its
    // report lands on the main screen in the user's settings.
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        if (sigaction(sig, nullptr, &reach.previous[sig]) != 0 ||
            reach.previous[sig].sa_handler == SIG_IGN)
            continue;
        struct sigaction sa {};
        sa.sa_sigaction = on_crash;
        sa.sa_mask = handler_mask();
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigaction(sig, &sa, nullptr);
    }
    install_if_default(SIGTSTP, on_suspend, SA_RESTART);
    install_if_default(SIGCONT, on_continue, SA_RESTART);
    install_if_default(SIGWINCH, on_resize, SA_RESTART);
    std::atexit(at_exit);
    if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(at_death);
    stderr_capture::prepare();

    retake();
    // Asked now and answered whenever the terminal gets to it: the first
    // frame does not wait. DA1 last, since every terminal answers it: a
    // kitty reply before it means the protocol is there.
    std::string probe(seq::ask_kitty_keyboard);
    // DECRQSS for the cursor style. The Linux console does not parse DCS
    // strings and would show the rest as text.
    if (!linux_console()) probe += seq::ask_cursor_style;
    // DECRQM for synchronized output: only a terminal that says it knows
    // the mode gets its marks.
    if (!linux_console()) probe += seq::ask_synchronized;
    probe += seq::ask_attributes;
    reach.answers_due = 1;
    write_raw(probe.data(), probe.size());
}

bool taken_once() { return for_exit.ever_taken; }

bool write_all(const Owner& /*owner*/, std::string_view bytes) {
    return write_raw(bytes.data(), bytes.size());
}

Size size() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return {};
    return {ws.ws_row, ws.ws_col};
}

namespace {

// One read of what the keyboard has sent, up to 4 KB, appended to in and
// followed for the end of the start-up answers; read's result (0: end of
// input, -1 with errno: an error other than EINTR).
ssize_t read_keyboard(std::string& in) {
    char buf[read_size];
    ssize_t r;
    do {
        r = byte_seam::read(STDIN_FILENO, buf, sizeof buf);
    } while (r < 0 && errno == EINTR);
    if (r > 0) {
        in.append(buf, static_cast<std::size_t>(r));
        watch_answers(buf, static_cast<std::size_t>(r));
    }
    return r;
}

}  // namespace

namespace {

sigset_t asynchronous_signals() {
    sigset_t set;
    sigfillset(&set);
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
        sigdelset(&set, sig);
    return set;
}

}  // namespace

SignalsHeld::SignalsHeld() {
    const sigset_t held = asynchronous_signals();
    pthread_sigmask(SIG_BLOCK, &held, &before_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

void SignalsHeld::let_through() const {
    sigset_t held;
    pthread_sigmask(SIG_SETMASK, &before_, &held);
    pthread_sigmask(SIG_SETMASK, &held, nullptr);
}

Wait wait(const Reader& /*reader*/, int timeout_ms, std::string& in, const sigset_t* during) {
    // The flag says what happened, the pipe only wakes the poll: a byte
    // left from an event already handled is no new event.
    if (reach.events) {
        drain_events();
        return Wait::event;
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {reach.event_pipe[0], POLLIN, 0}};
    timespec limit{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000};
    // A handler that runs in the wait makes it return EINTR, never restarted
    // (poll and ppoll are not, whatever SA_RESTART says).
    const int n = ppoll(fds, 2, timeout_ms < 0 ? nullptr : &limit, during);
    if (n < 0) return errno == EINTR && reach.events ? Wait::event : Wait::timeout;
    if (n == 0) return Wait::timeout;
    if (fds[1].revents) {
        drain_events();
        if (reach.events) return Wait::event;
        if (!(fds[0].revents & POLLIN)) return Wait::timeout;
    }
    const ssize_t r = read_keyboard(in);
    if (r <= 0) {
        if (r < 0 && errno == EAGAIN) return Wait::timeout;
        // End of input or EIO: the terminal has hung up. Where SIGHUP is
        // ignored (nohup) no key can ever come: end all the same. The
        // signal is let through first, so that it ends the program as
        // SIGHUP does.
        if (during != nullptr) pthread_sigmask(SIG_SETMASK, during, nullptr);
        kill(getpid(), SIGHUP);
        std::exit(1);
    }
    return Wait::input;
}

bool read_available(const Owner& /*owner*/, std::string& in, int wait_ms) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    int n;
    do {
        n = poll(&fd, 1, wait_ms);
    } while (n < 0 && errno == EINTR);
    if (n <= 0 || !(fd.revents & POLLIN)) return false;
    return read_keyboard(in) > 0;
}

bool take_events() { return reach.events.exchange(0) != 0; }

bool await_answers(const Owner& /*owner*/, std::string& in) {
    if (!reach.taken || !reach.answers_due) return false;
    const int64_t end = monotonic_ms() + answers_wait_ms;
    while (reach.answers_due) {
        const int64_t left = end - monotonic_ms();
        if (left <= 0) break;
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        const int n = poll(&fd, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !(fd.revents & POLLIN) || read_keyboard(in) <= 0) break;
    }
    reach.answers_due = 0;  // answered, or never will be
    return true;
}

void give_back(const Owner& /*owner*/) {
    const SignalsHeld held;  // the terminal must not change hands halfway
    if (reach.held_back || !for_exit.ever_taken) return;
    reach.held_back = 1;
    release();
}

void take_back(const Owner& /*owner*/) {
    const SignalsHeld held;  // the terminal must not change hands halfway
    if (!reach.held_back) return;
    reach.held_back = 0;
    retake();
}

bool begin_background_write() {
    reach.background_thread = pthread_self();
    // Paired with release(): it clears `taken` (after `leaving`, on the way
    // out), then waits for this flag; here the flag is set, then both read.
    // All sequentially consistent, so at least one side sees the other.
    reach.background_writing = 1;
    if (reach.taken && !reach.leaving) return true;
    reach.background_writing = 0;
    return false;
}

void end_background_write() { reach.background_writing = 0; }

void use_kitty_keyboard(const Owner& proof, Modes& modes) {
    if (modes.kitty || modes.modify_other_keys) return;
    modes.kitty = true;
    rebuild(modes);
    write_all(proof, seq::kitty_keyboard_push);
}

void use_modify_other_keys(const Owner& proof, Modes& modes) {
    if (modes.kitty || modes.modify_other_keys) return;
    modes.modify_other_keys = true;
    rebuild(modes);
    write_all(proof, seq::modify_other_keys_on);
}

void report_mouse(const Owner& proof, Modes& modes, bool on) {
    if (on == modes.mouse) return;
    modes.mouse = on;
    rebuild(modes);
    write_all(proof, on ? seq::mouse_on : seq::mouse_off);
}

void user_cursor_style(const Owner& /*proof*/, Modes& modes, int style) {
    if (style < 0 || style > 6) return;
    modes.user_style = style;
    rebuild(modes);
}

bool forked_child() { return owning_process::is_forked_child(); }

void type_back_at_exit(void (*unread)(const Owner& exit, std::string& out, char erase)) {
    for_exit.unread_keys = unread;
}

bool keys_signal() { return (reach.saved.c_lflag & ISIG) != 0; }

int signal_for(unsigned char c) {
    if (!keys_signal() || c == _POSIX_VDISABLE) return 0;
    if (c == reach.saved.c_cc[VINTR]) return SIGINT;
    if (c == reach.saved.c_cc[VQUIT]) return SIGQUIT;
    if (c == reach.saved.c_cc[VSUSP]) return SIGTSTP;
    return 0;
}

void send_signal(int sig) {
    if (sig == SIGTSTP && !stoppable()) {
        write_raw("\a", 1);  // see on_suspend
        return;
    }
    // To the whole foreground job, as the terminal's driver does, so that a
    // wrapper script stops or ends with the program. Else to the process,
    // not to the calling thread as raise would: the presenter's thread
    // blocks the signal, which would stay pending there for good. Either
    // way the kernel hands it to a thread that takes it (the caller, when
    // that is the program's thread, before kill returns).
    if (tcgetpgrp(STDIN_FILENO) == getpgrp())
        kill(0, sig);
    else
        kill(getpid(), sig);
}

}  // namespace cellkit::console::terminal::tty
