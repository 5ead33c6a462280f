// The colours chosen for a terminal from its environment.
#include "terminal/output/colour_depth.hpp"

#include <gtest/gtest.h>

namespace cellkit::console::terminal {
namespace {

struct Case {
    const char* name;
    const char* colorterm;
    const char* cellkit_colours;
    bool screen, linux_console;
    Colours expected;
};

constexpr auto ansi16 = Colours::ansi16, rgb = Colours::rgb;

// clang-format off
const Case cases[] = {
    {"nothing said", nullptr, nullptr, false, false, ansi16},
    {"COLORTERM truecolor", "truecolor", nullptr, false, false, rgb},
    {"COLORTERM 24bit", "24bit", nullptr, false, false, rgb},
    {"another COLORTERM", "yes", nullptr, false, false, ansi16},
    {"truecolor inherited inside GNU screen", "truecolor", nullptr, true, false, ansi16},
    {"truecolor inherited on the Linux console", "24bit", nullptr, false, true, ansi16},
    {"the user asks for 24-bit inside screen", "truecolor", "24bit", true, false, rgb},
    {"the user asks for 24-bit on the Linux console", nullptr, "24bit", false, true, rgb},
    {"the user asks for 16 under truecolor", "truecolor", "16", false, false, ansi16},
    {"an unknown request is no request", "truecolor", "256", false, false, rgb},
    {"an unknown request inside screen", "truecolor", "256", true, false, ansi16},
};
// clang-format on

TEST(ColourDepth, FromTheEnvironment) {
    for (const Case& c : cases)
        EXPECT_EQ(colours_for(c.colorterm, c.cellkit_colours, c.screen, c.linux_console),
                  c.expected)
            << c.name;
}

}  // namespace
}  // namespace cellkit::console::terminal
