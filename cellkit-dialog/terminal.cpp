// Standard input and output moved onto the controlling terminal, with the
// script's own kept aside for the gauge and the answer.
#include "terminal.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace cellkit::dialog_cmd {
namespace {

bool same_terminal(int fd, const struct stat& tty) {
    struct stat st {};
    return isatty(fd) && fstat(fd, &st) == 0 && st.st_rdev == tty.st_rdev;
}

}  // namespace

bool take_terminal(int output_fd, Descriptors& kept, std::string& error) {
    const int flags = fcntl(output_fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        error = "the output descriptor " + std::to_string(output_fd) + " is not open for writing";
        return false;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
        error = "TERM is unset or dumb: no terminal to draw the box on";
        return false;
    }
    int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty >= 0 && tty <= STDERR_FILENO) {
        // A standard descriptor the script closed: the terminal is to take
        // its place below, so it must not be that descriptor itself.
        const int moved = fcntl(tty, F_DUPFD_CLOEXEC, 10);
        ::close(tty);
        tty = moved;
    }
    struct stat tty_stat {};
    termios settings{};
    // Whatever keeps the toolkit from the terminal is said here, with the
    // error status: the toolkit itself would end with 1, which a script
    // takes for Cancel.
    if (tty < 0 || fstat(tty, &tty_stat) != 0 || tcgetattr(tty, &settings) != 0) {
        error =
            std::string("no terminal to draw the box on (/dev/tty: ") + std::strerror(errno) + ")";
        if (tty >= 0) ::close(tty);
        return false;
    }
    // Above the descriptors a script commonly names with --output-fd.
    kept.output = fcntl(output_fd, F_DUPFD_CLOEXEC, 10);
    kept.input = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 10);
    if (kept.output < 0) {
        error = std::string("cannot keep the output descriptor: ") + std::strerror(errno);
        ::close(tty);
        return false;
    }
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO})
        if (!same_terminal(fd, tty_stat)) dup2(tty, fd);
    ::close(tty);
    return true;
}

bool write_answer(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t n = text.size();
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace cellkit::dialog_cmd
