// The every-layer start-state fixture.
#include "support/screen.hpp"

#include "fields.hpp"
#include "window_state.hpp"

namespace cellkit::test {

void ScreenTest::SetUp() {
    entry::reset();
    window::reset();
    ConsoleTest::SetUp();
}

void ScreenTest::TearDown() {
    entry::reset();
    window::reset();  // releases the save buffers of windows a test left open
    ConsoleTest::TearDown();
}

}  // namespace cellkit::test
