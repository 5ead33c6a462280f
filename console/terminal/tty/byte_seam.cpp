// The sink and the source in place, and the terminal's own.
#include "terminal/tty/byte_seam.hpp"

#include <unistd.h>

#include <atomic>

namespace cellkit::console::terminal::byte_seam {

const Sink direct_sink{[](const Sink& /*self*/, int fd, const char* bytes, std::size_t n) {
                           return ::write(fd, bytes, n);
                       },
                       nullptr};

const Source direct_source{
    [](const Source& /*self*/, int fd, char* bytes, std::size_t n) { return ::read(fd, bytes, n); },
    nullptr};

namespace {

// Global because the signal handlers' restore must reach them without an
// argument; lock-free pointers, so that a handler may load them.
std::atomic<const Sink*> sink = &direct_sink;
std::atomic<const Source*> source = &direct_source;
static_assert(std::atomic<const Sink*>::is_always_lock_free);

}  // namespace

const Sink& wrap_sink(const Sink& s) { return *sink.exchange(&s); }

const Source& wrap_source(const Source& s) { return *source.exchange(&s); }

int sink_descriptor() { return sink.load()->own_fd; }

ssize_t write(int fd, const char* bytes, std::size_t n) {
    const Sink* s = sink.load();
    return s->write(*s, fd, bytes, n);
}

ssize_t read(int fd, char* bytes, std::size_t n) {
    const Source* s = source.load();
    return s->read(*s, fd, bytes, n);
}

}  // namespace cellkit::console::terminal::byte_seam
