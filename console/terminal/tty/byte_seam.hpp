// The one way bytes go to the terminal and come from it: every write to the
// terminal (frames from either thread, mode switches, the bell, the restore
// on every way out, the replay of kept standard error) passes the sink, and
// every read of its keyboard passes the source, so that a recording, a
// mirror or a test's tap wraps one of them and touches nothing else.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace cellkit::console::terminal::byte_seam {

// Where the terminal's bytes go: write as write(2) does on fd (the count
// the terminal took, 0..n, or -1 with errno set), passed the sink itself,
// so that a wrapper finds its own state through `context`.
//
// The restore on a terminating signal or a crash goes through the sink from
// inside the signal handler, so every sink must be async-signal-safe: no
// lock, no heap, no stdio, only calls that POSIX lets a handler make, and
// errno as write(2) leaves it. A sink may also be called from the
// presenter's thread and the program's thread in turn (never at once: the
// presenter's lock serializes them), and from a handler that interrupts
// either in the middle of a call.
struct Sink {
    ssize_t (*write)(const Sink& self, int fd, const char* bytes, std::size_t n);
    void* context = nullptr;
    // A descriptor of its own that the sink writes to besides the terminal
    // (a recording's file), or -1: a process that goes on writing through
    // the sink after closing what it does not need keeps it open.
    int own_fd = -1;
};

// Where the keyboard's bytes come from: read as read(2) does on fd, once
// poll has said that fd is readable (the count read, 0 at end of input, or
// -1 with errno set). The same rules as for a sink: the restore on the
// way out reads the terminal's last answers through it in a handler.
struct Source {
    ssize_t (*read)(const Source& self, int fd, char* bytes, std::size_t n);
    void* context = nullptr;
};

// The terminal itself: write(2) and read(2), nothing else.
extern const Sink direct_sink;
extern const Source direct_source;

// Puts s in place of the sink in use and returns the one it replaces, for s
// to pass its bytes on to. s must live for the rest of the program (a
// handler may be inside it at any time) and so must what its context
// points to. Not async-signal-safe; the switch itself is atomic, so a
// handler sees either the old sink or the new one.
const Sink& wrap_sink(const Sink& s);
const Source& wrap_source(const Source& s);

// The own_fd of the sink in place. Async-signal-safe.
int sink_descriptor();

// Through the sink or the source in place. Async-signal-safe.
ssize_t write(int fd, const char* bytes, std::size_t n);
ssize_t read(int fd, char* bytes, std::size_t n);

}  // namespace cellkit::console::terminal::byte_seam
