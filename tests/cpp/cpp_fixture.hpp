// The C++ API's tests: every layer and the face at their start state over a
// headless backend, and keys queued as the terminal reports them.
#pragma once

#include <cellkit/cellkit.hpp>

#include "state.hpp"
#include "support/screen.hpp"

namespace cellkit::test {

class CppTest : public ScreenTest {
protected:
    void SetUp() override {
        detail::reset();
        ScreenTest::SetUp();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        detail::reset();
    }
    // The extended keys by their second codes.
    void f(int n) { term->extended(58 + n); }  // F1..F10
    void esc() { term->key(27); }
    void enter() { term->key(13); }
    void down() { term->extended(80); }
    void tab() { term->key(9); }
};

}  // namespace cellkit::test
