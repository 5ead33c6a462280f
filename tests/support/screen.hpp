// Test helpers for the layers above the console: the console's pictures,
// and a fixture that puts every layer back to its start state.
#pragma once

#include <cellkit/window.h>

#include "support/console_screen.hpp"

namespace cellkit::test {

// Every layer back to its start state through its own reset (the data-entry
// library, the window manager, the console), and a fresh headless backend.
class ScreenTest : public ConsoleTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace cellkit::test
