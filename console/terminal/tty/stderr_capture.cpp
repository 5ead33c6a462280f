// Standard error kept aside in a file in memory while the program holds the
// terminal, and written out after the terminal is given back.
#include "terminal/tty/stderr_capture.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>

#include "terminal/tty/owner.hpp"
#include "terminal/tty/replay_modes.hpp"
#include "terminal/tty/stderr_follower.hpp"

namespace cellkit::console::terminal::stderr_capture {
namespace {

// Everything end reads is set up by prepare: end runs in signal handlers.
int store = -1;     // the file in memory, written in append mode
int terminal = -1;  // standard error as the program had it: the terminal
dev_t terminal_device = 0;
dev_t store_dev = 0;
ino_t store_ino = 0;
bool followable = false;  // the store's file system reports changes (see start_follower)
int follower = -1;        // the follower's control socket while one runs
std::atomic<int> capturing = 0;
static_assert(std::atomic<int>::is_always_lock_free);
// How far trim has freed the store: [head, freed_to) reads as zeros.
std::atomic<off_t> freed_to = 0;

std::array<char, 4096> buffer;  // for end, which may not allocate
tty::ReplayModes modes;         // what the bytes end writes switch on

bool is_terminal_fd(int fd, dev_t& device) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    device = st.st_rdev;
    return true;
}

bool is_store(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && st.st_dev == store_dev && st.st_ino == store_ino;
}

// Writes [from, to) of the store with out; false once out has failed.
bool copy(off_t from, off_t to, bool (*out)(const char*, std::size_t)) {
    while (from < to) {
        const auto want = static_cast<std::size_t>(
            to - from < static_cast<off_t>(buffer.size()) ? to - from : buffer.size());
        const ssize_t r = pread(store, buffer.data(), want, from);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return true;  // shorter than it said: nothing more to write
        modes.feed(buffer.data(), static_cast<std::size_t>(r));
        if (!out(buffer.data(), static_cast<std::size_t>(r))) return false;
        from += r;
    }
    return true;
}

// "\n[cellkit: N bytes of standard error left out]\n", built without the
// heap or stdio.
bool note_left_out(off_t n, bool (*out)(const char*, std::size_t)) {
    std::array<char, 96> line{};
    std::size_t at = 0;
    auto add = [&](std::string_view s) {
        for (const char c : s)
            if (at < line.size()) line[at++] = c;
    };
    add("\n[cellkit: ");
    std::array<char, 24> digits{};
    std::size_t nd = 0;
    for (auto v = static_cast<unsigned long long>(n); nd == 0 || v > 0; v /= 10)
        digits[nd++] = static_cast<char>('0' + v % 10);
    while (nd > 0) add(std::string_view(&digits[--nd], 1));
    add(" bytes of standard error left out]\n");
    return out(line.data(), at);
}

}  // namespace

void prepare() {
    if (store >= 0) return;
    dev_t err = 0, out = 0;
    if (!is_terminal_fd(STDERR_FILENO, err) || !is_terminal_fd(STDOUT_FILENO, out) || err != out)
        return;
    // In memory: a file without a name in /dev/shm, whose changes a
    // follower can wait for; else a memfd, which reports none; else a file
    // without a name in the temporary folder.
    int fd = open("/dev/shm", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    followable = fd >= 0;
    if (fd < 0) fd = memfd_create("cellkit-stderr", MFD_CLOEXEC);
    if (fd < 0) {
        fd = open(P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        followable = fd >= 0;
    }
    if (fd < 0) return;
    struct stat st {};
    const int copy_of_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (copy_of_stderr < 0 || fcntl(fd, F_SETFL, O_APPEND) != 0 || fstat(fd, &st) != 0) {
        if (copy_of_stderr >= 0) close(copy_of_stderr);
        close(fd);
        return;
    }
    store = fd;
    terminal = copy_of_stderr;
    terminal_device = err;
    store_dev = st.st_dev;
    store_ino = st.st_ino;
}

void begin() {
    if (store < 0 || capturing || !owning_process::is_this_one()) return;
    // Pointed elsewhere by the program while the terminal was given back: its choice.
    dev_t now = 0;
    if (!is_terminal_fd(STDERR_FILENO, now) || now != terminal_device) return;
    // What the program's children wrote meanwhile has gone out; what they
    // write from now on is kept with the program's.
    stop_follower(follower);
    int r;
    do {
        r = ftruncate(store, 0);
    } while (r < 0 && errno == EINTR);
    freed_to = 0;
    do {
        r = dup2(store, STDERR_FILENO);
    } while (r < 0 && errno == EINTR);
    if (r >= 0) capturing = 1;
}

void crashing() { followable = false; }

void end(bool (*out)(const char*, std::size_t)) {
    if (!capturing || !owning_process::is_this_one()) return;
    capturing = 0;
    if (is_store(STDERR_FILENO)) {
        int r;
        do {
            r = dup2(terminal, STDERR_FILENO);
        } while (r < 0 && errno == EINTR);
    }
    struct stat st {};
    if (fstat(store, &st) == 0 && st.st_size > 0) {
        const off_t size = st.st_size;
        const auto kept = static_cast<off_t>(head + tail);
        modes = tty::ReplayModes{};
        bool whole = false;
        if (size <= kept) {
            whole = copy(0, size, out);
        } else if (copy(0, static_cast<off_t>(head), out) && note_left_out(size - kept, out)) {
            whole = copy(size - static_cast<off_t>(tail), size, out);
        }
        // The text is the program's; the modes it switched on are not left
        // to the shell.
        std::size_t n = 0;
        const char* undo = modes.undo(&n);
        if (whole && n > 0) out(undo, n);
    }
    int r;
    do {
        r = ftruncate(store, 0);
    } while (r < 0 && errno == EINTR);
    freed_to = 0;
    // A child started meanwhile still writes into the store: from now on
    // that goes to the terminal, also after the program's exit.
    if (followable && follower < 0) follower = start_follower(store, terminal);
}

void trim() {
    if (!capturing) return;
    struct stat st {};
    if (fstat(store, &st) != 0) return;
    const off_t from = std::max(freed_to.load(), static_cast<off_t>(head));
    const off_t to = st.st_size - static_cast<off_t>(tail);
    // In steps of at least 64 KB, so that a busy writer costs one call now and then.
    if (to - from < 64 * 1024) return;
    if (fallocate(store, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, from, to - from) == 0)
        freed_to = to;
}

}  // namespace cellkit::console::terminal::stderr_capture
