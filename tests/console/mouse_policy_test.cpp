// Whether the mouse is reported, from the environment.
#include "terminal/input/mouse_policy.hpp"

#include <gtest/gtest.h>

namespace cellkit::console::terminal {
namespace {

struct Case {
    const char* name;
    const char* cellkit_mouse;
    bool screen;
    bool expected;
};

// clang-format off
const Case cases[] = {
    {"nothing said", nullptr, false, true},
    {"nothing said, inside GNU screen", nullptr, true, false},
    {"the user says off", "off", false, false},
    {"the user says off inside screen", "off", true, false},
    {"the user says on inside screen", "on", true, true},
    {"the user says on elsewhere", "on", false, true},
    {"an unknown word is no word", "yes", false, true},
    {"an unknown word inside screen", "yes", true, false},
};
// clang-format on

TEST(MousePolicy, FromTheEnvironment) {
    for (const Case& c : cases)
        EXPECT_EQ(mouse_allowed(c.cellkit_mouse, c.screen), c.expected) << c.name;
}

}  // namespace
}  // namespace cellkit::console::terminal
