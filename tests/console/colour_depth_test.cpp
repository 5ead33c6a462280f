// The colours chosen for a terminal from its environment.
#include "terminal/output/colour_depth.hpp"

#include <gtest/gtest.h>

namespace cellkit::console::terminal {
namespace {

struct Case {
    const char* name;
    const char* colorterm;
    std::optional<Colours> cellkit_colours;  // what CELLKIT_COLOURS names
    bool screen, linux_console;
    Colours expected;
};

constexpr auto ansi16 = Colours::ansi16, rgb = Colours::rgb;

// clang-format off
const Case cases[] = {
    {"nothing said", nullptr, std::nullopt, false, false, ansi16},
    {"COLORTERM truecolor", "truecolor", std::nullopt, false, false, rgb},
    {"COLORTERM 24bit", "24bit", std::nullopt, false, false, rgb},
    {"another COLORTERM", "yes", std::nullopt, false, false, ansi16},
    {"truecolor inherited inside GNU screen", "truecolor", std::nullopt, true, false, ansi16},
    {"truecolor inherited on the Linux console", "24bit", std::nullopt, false, true, ansi16},
    {"the user asks for 24-bit inside screen", "truecolor", rgb, true, false, rgb},
    {"the user asks for 24-bit on the Linux console", nullptr, rgb, false, true, rgb},
    {"the user asks for 16 under truecolor", "truecolor", ansi16, false, false, ansi16},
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
