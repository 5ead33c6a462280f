// The byte seam: taps wrapped round the terminal's sink and source see every
// byte on its way and pass it on unchanged, in the order they were wrapped.
#include "terminal/tty/byte_seam.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

namespace seam = cellkit::console::terminal::byte_seam;

// A tap that keeps what passes, takes at most `limit` bytes a call (as a
// terminal that takes part of a write), and hands the rest to what it wraps.
struct Tap {
    std::string seen;
    std::size_t limit = 1 << 20;
    const seam::Sink* inner_sink = nullptr;
    const seam::Source* inner_source = nullptr;
};

seam::Sink sink_of(Tap& t) {
    return {[](const seam::Sink& self, int fd, const char* p, std::size_t n) -> ssize_t {
                auto& tap = *static_cast<Tap*>(self.context);
                const ssize_t w =
                    tap.inner_sink->write(*tap.inner_sink, fd, p, n < tap.limit ? n : tap.limit);
                if (w > 0) tap.seen.append(p, static_cast<std::size_t>(w));
                return w;
            },
            &t};
}

seam::Source source_of(Tap& t) {
    return {[](const seam::Source& self, int fd, char* p, std::size_t n) -> ssize_t {
                auto& tap = *static_cast<Tap*>(self.context);
                const ssize_t r = tap.inner_source->read(*tap.inner_source, fd, p, n);
                if (r > 0) tap.seen.append(p, static_cast<std::size_t>(r));
                return r;
            },
            &t};
}

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fd), 0); }
    ~Pipe() {
        close(fd[0]);
        close(fd[1]);
    }
    std::string drain() {
        char buf[256];
        const ssize_t r = ::read(fd[0], buf, sizeof buf);
        return r > 0 ? std::string(buf, static_cast<std::size_t>(r)) : std::string();
    }
};

TEST(ByteSeam, TapsRoundTheSinkSeeWhatTheTerminalTookInTheirOrder) {
    // Taps live for the rest of the program, as a handler may be in them.
    static Tap outer, inner;
    static const seam::Sink inner_sink = sink_of(inner), outer_sink = sink_of(outer);
    inner.inner_sink = &seam::wrap_sink(inner_sink);
    outer.inner_sink = &seam::wrap_sink(outer_sink);
    inner.limit = 3;  // the terminal takes three bytes a write

    Pipe terminal;
    EXPECT_EQ(seam::write(terminal.fd[1], "\x1b[H\xe2\x94\x80", 6), 3);
    EXPECT_EQ(terminal.drain(), "\x1b[H");
    EXPECT_EQ(inner.seen, "\x1b[H");
    EXPECT_EQ(outer.seen, "\x1b[H");  // only what got through, not what was offered

    EXPECT_EQ(&seam::wrap_sink(*inner.inner_sink), &outer_sink);
    EXPECT_EQ(&seam::wrap_sink(seam::direct_sink), &seam::direct_sink);
    EXPECT_EQ(seam::write(terminal.fd[1], "ab", 2), 2);
    EXPECT_EQ(terminal.drain(), "ab");
    EXPECT_EQ(outer.seen, "\x1b[H");  // unwrapped: no longer passed
}

TEST(ByteSeam, ATapRoundTheSourceSeesEveryByteRead) {
    static Tap tap;
    static const seam::Source source = source_of(tap);
    tap.inner_source = &seam::wrap_source(source);

    Pipe keyboard;
    ASSERT_EQ(::write(keyboard.fd[1], "\x1b[A", 3), 3);
    char buf[8];
    EXPECT_EQ(seam::read(keyboard.fd[0], buf, sizeof buf), 3);
    EXPECT_EQ(std::string(buf, 3), "\x1b[A");
    EXPECT_EQ(tap.seen, "\x1b[A");
    EXPECT_EQ(&seam::wrap_source(*tap.inner_source), &source);
}

}  // namespace
