// The C++ face's program-wide state, in one place with its reset: which
// object holds each window of the stack, the form running, the exception
// kept while the C loops end, and the terminal lent.
#pragma once

#include <cellkit/constants.h>

#include <array>
#include <cellkit/cellkit.hpp>
#include <exception>

namespace cellkit::detail {

struct State {
    std::array<Window*, WINDOWS_MAX> owners{};  // by place in the stack; null: the C calls'
    Form* form = nullptr;                       // in data_entry
    std::exception_ptr kept;
    int lent = 0;  // Suspend guards alive
};

State& state();

// Back to the start state, for the tests: a kept exception is dropped and
// the key reads no longer cancelled. Objects alive keep what they hold.
void reset();

}  // namespace cellkit::detail
