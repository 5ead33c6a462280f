// The C++ face's program-wide state, in one place with its reset: which
// object holds each window of the stack, the form and the selection whose
// callables the C hooks call, the help in force, the exception kept while
// the C loops end, and the terminal lent.
#pragma once

#include <cellkit/constants.h>

#include <array>
#include <cellkit/cellkit.hpp>
#include <exception>
#include <functional>
#include <optional>

namespace cellkit::detail {

// A selection running, whose key handler the C hook calls, and how it ended.
struct Selecting {
    const std::function<Reply(const Key&, std::size_t)>* on_key = nullptr;
    std::optional<Key> finished;
};

struct State {
    std::array<Window*, WINDOWS_MAX> owners{};  // by place in the stack; null: the C calls'
    Form* form = nullptr;                       // in data_entry
    Selecting* selecting = nullptr;             // the innermost select_window
    const Help* help = nullptr;                 // in force
    std::exception_ptr kept;
    int lent = 0;  // Suspend guards alive
};

State& state();

// Back to the start state, for the tests: a kept exception is dropped and
// the key reads no longer cancelled. Objects alive keep what they hold.
void reset();

}  // namespace cellkit::detail
