// The monotonic clock the terminal's parts keep time with, in milliseconds
// and microseconds. Async-signal-safe.
#pragma once

#include <time.h>

#include <cstdint>

namespace cellkit::console::terminal {

inline int64_t monotonic_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

inline int64_t monotonic_ms() { return monotonic_us() / 1000; }

}  // namespace cellkit::console::terminal
