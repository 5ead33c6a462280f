// The boundary between the C library's loops and the program's C++
// callables: an exception must not cross the C calls, so it is kept here
// while the loops it interrupted end, and thrown again once they have.
#pragma once

#include <exception>
#include <utility>

namespace cellkit::detail {

// Whether an exception thrown inside a C loop waits to be thrown again.
bool exception_kept() noexcept;

// Keeps the exception being handled and cancels the key reads, so that
// every loop of the library that is running ends (each ends on Esc).
void keep_exception() noexcept;

// Called after every C call that may have run the program's callables:
// throws again what one of them threw, the key reads no longer cancelled.
void rethrow_kept();

// Runs f, the program's callable, from inside a C loop. Returns false, with
// f not run or not finished, once an exception is kept (f's own or an
// earlier one): the caller then answers the loop as it would answer Esc.
template <class F>
bool call_program(F&& f) noexcept {
    if (exception_kept()) return false;
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        keep_exception();
        return false;
    }
}

}  // namespace cellkit::detail
