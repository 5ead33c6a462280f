// The console's recording calls.
#include <cellkit/console.h>
#include <errno.h>

#include "terminal/record/recorder.hpp"
#include "terminal/tty/tty.hpp"

using namespace cellkit::console::terminal;

int console_record(const char* path, int flags) {
    if (path == nullptr || *path == '\0' || (flags & ~CONSOLE_RECORD_REPLACE) != 0) {
        errno = EINVAL;
        return 0;
    }
    if (tty::taken_once()) {
        errno = EBUSY;
        return 0;
    }
    if (const int error = recorder::start(path, (flags & CONSOLE_RECORD_REPLACE) != 0)) {
        errno = error;
        return 0;
    }
    return 1;
}

int console_record_input(int on) { return recorder::record_input(on != 0) ? 1 : 0; }
