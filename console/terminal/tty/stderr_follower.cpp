// The follower of standard error after the hand-back: started with two raw
// clones (no fork handler runs, the follower is nobody's child), it waits
// on inotify for the store to grow or to be closed, and a write lease
// tells when it was closed for good.
#include "terminal/tty/stderr_follower.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstddef>

#include "terminal/tty/byte_seam.hpp"

namespace cellkit::console::terminal::stderr_capture {
namespace {

// The copies make system calls only, each straight to the kernel: the C
// library's wrappers may be a sanitizer's, whose locks another thread of
// the program may have held when the copy was made.
template <class... Args>
long sys(long number, Args... args) {
    return syscall(number, static_cast<long>(args)...);
}

template <class... Args>
long sys_ptr(long number, Args... args) {
    return syscall(number, args...);
}

[[noreturn]] void leave() {
    sys(SYS_exit_group, 0);
    __builtin_unreachable();
}

// A copy of the process, as fork makes one, without the fork handlers
// (the program's, which need not be async-signal-safe).
pid_t raw_fork() { return static_cast<pid_t>(sys(SYS_clone, SIGCHLD, 0, 0, 0, 0)); }

// "/proc/self/fd/N" without the heap or stdio.
void fd_path(int fd, std::array<char, 32>& path) {
    constexpr char prefix[] = "/proc/self/fd/";
    std::size_t at = 0;
    for (const char c : prefix)
        if (c != '\0') path[at++] = c;
    char digits[12];
    std::size_t nd = 0;
    for (auto v = static_cast<unsigned>(fd); nd == 0 || v > 0; v /= 10)
        digits[nd++] = static_cast<char>('0' + v % 10);
    while (nd > 0) path[at++] = digits[--nd];
    path[at] = '\0';
}

// Through the byte seam, as everything the toolkit writes to the terminal
// (a recording of the session goes on holding what the children write).
bool write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = byte_seam::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Copies [at, end of the store) to the terminal and frees it; false once
// the terminal is gone.
bool copy_new(int own, int terminal, off_t& at) {
    static std::array<char, 16 * 1024> buffer;
    for (;;) {
        const long r = sys_ptr(SYS_pread64, own, buffer.data(), buffer.size(), at);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        if (!write_all(terminal, buffer.data(), static_cast<std::size_t>(r))) return false;
        at += r;
    }
    if (at > 0) sys(SYS_fallocate, own, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, at);
    return true;
}

// Closes [from, to]: close_range where the kernel has it (5.9), else one
// by one up to the descriptor limit.
void close_from_to(int from, unsigned to) {
    if (sys(SYS_close_range, from, to, 0) == 0) return;
    rlimit limit{};
    const rlim_t most =
        sys_ptr(SYS_prlimit64, 0, RLIMIT_NOFILE, nullptr, &limit) == 0 && limit.rlim_cur < 65536
            ? limit.rlim_cur
            : 65536;
    for (auto fd = static_cast<unsigned>(from); fd <= to && fd < most; ++fd) sys(SYS_close, fd);
}

// Keeps fds (sorted) open and closes every other descriptor: the store as
// the program opened it among them, or its end would never be seen.
void close_all_but(const int (&keep)[5]) {
    int from = 0;
    for (const int fd : keep) {
        if (fd > from) close_from_to(from, static_cast<unsigned>(fd - 1));
        from = fd + 1;
    }
    close_from_to(from, ~0U);
}

[[noreturn]] void follow(int store, int terminal, int control) {
    sys(SYS_setsid);
    std::array<char, 32> path{};
    fd_path(store, path);
    // A description of its own: the store's end is when the program's
    // (which its children share) is closed for the last time.
    const auto own =
        static_cast<int>(sys_ptr(SYS_openat, AT_FDCWD, path.data(), O_RDWR | O_CLOEXEC));
    const auto changes = static_cast<int>(sys(SYS_inotify_init1, IN_CLOEXEC));
    if (own < 0 || changes < 0) leave();
    fd_path(own, path);
    if (sys_ptr(SYS_inotify_add_watch, changes, path.data(), IN_MODIFY | IN_CLOSE) < 0) leave();
    // A recording of the session goes on holding what it copies.
    int keep[5] = {own, changes, terminal, control, byte_seam::sink_descriptor()};
    for (int i = 1; i < 5; ++i)  // sorted (a -1 first, closing nothing), for close_all_but
        for (int j = i; j > 0 && keep[j - 1] > keep[j]; --j) {
            const int t = keep[j];
            keep[j] = keep[j - 1];
            keep[j - 1] = t;
        }
    close_all_but(keep);
    off_t at = 0;
    bool asked = true;  // the program still holds its end of the socket
    for (;;) {
        pollfd fds[2] = {{changes, POLLIN, 0}, {asked ? control : -1, POLLIN, 0}};
        if (sys_ptr(SYS_ppoll, fds, 2, nullptr, nullptr, 0) < 0 && errno != EINTR) leave();
        bool last = false;
        if (fds[0].revents & POLLIN) {
            alignas(inotify_event) std::array<char, 4096> events;
            const long n = sys_ptr(SYS_read, changes, events.data(), events.size());
            for (long i = 0; i + static_cast<long>(sizeof(inotify_event)) <= n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events.data() + i);
                if (e->mask & IN_CLOSE) last = true;
                i += static_cast<long>(sizeof(inotify_event) + e->len);
            }
        }
        bool stop = false;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char c = 0;
            const long r = sys_ptr(SYS_read, control, &c, 1);
            if (r == 1) stop = true;    // the program takes the terminal again
            if (r == 0) asked = false;  // the program has ended: follow on
        }
        if (!copy_new(own, terminal, at)) leave();
        if (stop) {
            // Closed before the answer: the close of a description that
            // may write is what a follower started later would take for
            // the end of the store, and by then it has been.
            sys(SYS_close, own);
            const char done = 'k';
            sys_ptr(SYS_sendto, control, &done, 1, MSG_NOSIGNAL, nullptr, 0);
            leave();
        }
        // A description of the store was closed: the end when it was the
        // last but this one's, which a write lease tells (it is refused
        // while any other is open: the program's, a child's, one a child
        // opened through /dev/stderr, another follower's).
        if (last && sys(SYS_fcntl, own, F_SETLEASE, F_WRLCK) == 0) {
            // The last writer may have written just before it closed.
            copy_new(own, terminal, at);
            leave();
        }
    }
}

}  // namespace

int start_follower(int store, int terminal) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
    // No handler of the program's or ours runs in the copies.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    const pid_t first = raw_fork();
    if (first == 0) {
        // The follower is the child of this copy, which ends at once: so it
        // is not the program's child, and no wait of the program's sees it.
        if (raw_fork() == 0) follow(store, terminal, ends[1]);
        leave();
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    ::close(ends[1]);
    if (first < 0) {
        ::close(ends[0]);
        return -1;
    }
    while (waitpid(first, nullptr, 0) < 0 && errno == EINTR) {
    }
    return ends[0];
}

void stop_follower(int& control) {
    if (control < 0) return;
    const char stop = 's';
    // A follower that has ended already (its store closed, its terminal
    // gone) is no reason for a SIGPIPE.
    if (::send(control, &stop, 1, MSG_NOSIGNAL) == 1) {
        pollfd fd{control, POLLIN, 0};
        char done = 0;
        if (poll(&fd, 1, 100) > 0) {
            [[maybe_unused]] const ssize_t r = ::read(control, &done, 1);
        }
    }
    ::close(control);
    control = -1;
}

}  // namespace cellkit::console::terminal::stderr_capture
