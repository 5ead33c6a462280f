// Whether the mouse is reported, from the environment.
#include "terminal/input/mouse_policy.hpp"

#include <gtest/gtest.h>

namespace cellkit::console::terminal {
namespace {

struct Case {
    const char* name;
    std::optional<int> cellkit_mouse;  // the switch CELLKIT_MOUSE spells
    bool screen;
    bool expected;
};

// clang-format off
const Case cases[] = {
    {"nothing said", std::nullopt, false, true},
    {"nothing said, inside GNU screen", std::nullopt, true, false},
    {"the user says off", 0, false, false},
    {"the user says off inside screen", 0, true, false},
    {"the user says on inside screen", 1, true, true},
    {"the user says on elsewhere", 1, false, true},
};
// clang-format on

TEST(MousePolicy, FromTheEnvironment) {
    for (const Case& c : cases)
        EXPECT_EQ(mouse_allowed(c.cellkit_mouse, c.screen), c.expected) << c.name;
}

}  // namespace
}  // namespace cellkit::console::terminal
