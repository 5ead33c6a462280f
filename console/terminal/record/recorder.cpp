// The recording's file and the sink and source wrapped round the terminal's.
#include "terminal/record/recorder.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal/record/asciicast.hpp"
#include "terminal/tty/byte_seam.hpp"
#include "terminal/tty/clock.hpp"
#include "terminal/tty/tty.hpp"

namespace cellkit::console::terminal::recorder {
namespace {

// What the sink and the source read, set before they are wrapped and never
// changed after: the restore in a signal handler records through them.
int file = -1;
int64_t start_us = 0;
const byte_seam::Sink* next_sink = nullptr;
const byte_seam::Source* next_source = nullptr;
std::atomic<bool> input = false;
static_assert(std::atomic<bool>::is_always_lock_free);
Size last_size;  // the terminal's owner's

int64_t now_us() { return monotonic_us(); }  // async-signal-safe

// Async-signal-safe: each line goes in one write, so that the lines of a
// handler that interrupts a recording thread never land inside its line
// (the file is in append mode). A file that takes no more (a full disk)
// loses the rest of the recording, not the session.
void record(char kind, const char* p, std::size_t n) {
    const int e = errno;
    while (n > 0) {
        char line[asciicast::line_room];
        std::size_t used = 0;
        const std::size_t len = asciicast::event(line, now_us() - start_us, kind, p, n, &used);
        for (std::size_t at = 0; at < len;) {
            const ssize_t w = ::write(file, line + at, len - at);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            at += static_cast<std::size_t>(w);
        }
        p += used;
        n -= used;
    }
    errno = e;
}

// What the terminal took, as it took it: a write cut short is recorded as
// far as it went, and the rest when it is written again. Its own_fd is set
// as the recording starts, before the sink is put in place.
byte_seam::Sink sink{
    [](const byte_seam::Sink& /*self*/, int fd, const char* p, std::size_t n) -> ssize_t {
        const ssize_t w = next_sink->write(*next_sink, fd, p, n);
        if (w > 0) record('o', p, static_cast<std::size_t>(w));
        return w;
    },
    nullptr};

const byte_seam::Source source{
    [](const byte_seam::Source& /*self*/, int fd, char* p, std::size_t n) -> ssize_t {
        const ssize_t r = next_source->read(*next_source, fd, p, n);
        if (r > 0 && input) record('i', p, static_cast<std::size_t>(r));
        return r;
    },
    nullptr};

}  // namespace

const char* why(int error) {
    switch (error) {
        case EEXIST:
            return "the file exists, and a recording never writes over one";
        case ELOOP:
            return "it is a symbolic link, which a recording never follows";
        default:
            return std::strerror(error);
    }
}

int start(const char* path, bool replace) {
    if (file >= 0) return EBUSY;
    // Non-blocking, so that a named pipe without a reader refuses at once
    // instead of holding the program here.
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    const int fd = ::open(path, replace ? flags : flags | O_EXCL, 0600);
    if (fd < 0) return errno;
    struct stat st {};
    int error = 0;
    const bool stated = fstat(fd, &st) == 0;
    if (stated && !S_ISREG(st.st_mode))
        error = EINVAL;  // a device or a pipe is no recording
    else if (!stated || (replace && (ftruncate(fd, 0) != 0 || fchmod(fd, 0600) != 0)))
        error = errno;
    const std::string head =
        asciicast::header(tty::size(), std::time(nullptr), std::getenv("TERM"));
    if (error == 0 && ::write(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size()))
        error = errno != 0 ? errno : EIO;
    if (error != 0) {
        ::close(fd);
        return error;
    }
    fcntl(fd, F_SETFL, O_APPEND);
    file = fd;
    start_us = now_us();
    last_size = tty::size();
    sink.own_fd = fd;
    next_sink = &byte_seam::wrap_sink(sink);
    next_source = &byte_seam::wrap_source(source);
    return 0;
}

bool recording() { return file >= 0; }

bool record_input(bool on) { return input.exchange(on); }

void size_now(Size size) {
    if (file < 0 || size == last_size) return;
    last_size = size;
    char text[32];
    record('r', text, asciicast::size_text(text, size));
}

}  // namespace cellkit::console::terminal::recorder
