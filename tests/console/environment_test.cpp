// The toolkit's environment variables as the one parser reads them: the
// words each takes in any case, the switches' usual spellings, and the
// line that reports a value none of them spells.
#include "terminal/backend/environment.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace cellkit::console::terminal::environment {
namespace {

struct Case {
    const char* variable;
    std::span<const Word> words, also;
    const char* text;
    std::optional<int> expected;
};

// clang-format off
const Case cases[] = {
    // CELLKIT_MOUSE: a switch, as users spell one.
    {"CELLKIT_MOUSE", on_off, {}, "off", 0},
    {"CELLKIT_MOUSE", on_off, {}, "OFF", 0},
    {"CELLKIT_MOUSE", on_off, {}, "0", 0},
    {"CELLKIT_MOUSE", on_off, {}, "no", 0},
    {"CELLKIT_MOUSE", on_off, {}, "False", 0},
    {"CELLKIT_MOUSE", on_off, {}, "on", 1},
    {"CELLKIT_MOUSE", on_off, {}, "Yes", 1},
    {"CELLKIT_MOUSE", on_off, {}, "1", 1},
    {"CELLKIT_MOUSE", on_off, {}, "TRUE", 1},
    {"CELLKIT_MOUSE", on_off, {}, "", std::nullopt},
    {"CELLKIT_MOUSE", on_off, {}, "of", std::nullopt},
    {"CELLKIT_MOUSE", on_off, {}, "offf", std::nullopt},
    {"CELLKIT_MOUSE", on_off, {}, " on", std::nullopt},
    // CELLKIT_COLOURS: 16 or 24 bits, in the words terminals are known by.
    {"CELLKIT_COLOURS", colour_words, {}, "16", 16},
    {"CELLKIT_COLOURS", colour_words, {}, "256", 16},
    {"CELLKIT_COLOURS", colour_words, {}, "24bit", 24},
    {"CELLKIT_COLOURS", colour_words, {}, "24BIT", 24},
    {"CELLKIT_COLOURS", colour_words, {}, "truecolor", 24},
    {"CELLKIT_COLOURS", colour_words, {}, "TrueColor", 24},
    {"CELLKIT_COLOURS", colour_words, {}, "88", std::nullopt},
    // CELLKIT_NORMAL_TEXT: its words or a switch.
    {"CELLKIT_NORMAL_TEXT", normal_text_words, on_off, "terminal", 1},
    {"CELLKIT_NORMAL_TEXT", normal_text_words, on_off, "Terminal", 1},
    {"CELLKIT_NORMAL_TEXT", normal_text_words, on_off, "exact", 0},
    {"CELLKIT_NORMAL_TEXT", normal_text_words, on_off, "on", 1},
    {"CELLKIT_NORMAL_TEXT", normal_text_words, on_off, "no", 0},
    {"CELLKIT_NORMAL_TEXT", normal_text_words, on_off, "theme", std::nullopt},
};
// clang-format on

TEST(Environment, EachVariableTakesItsWordsInAnyCase) {
    for (const Case& c : cases)
        EXPECT_EQ(spelled(c.text, c.words, c.also), c.expected) << c.variable << "=" << c.text;
}

TEST(Environment, TheKnownWordsAreListedForTheReport) {
    EXPECT_EQ(one_of(on_off), "one of on, off, yes, no, true, false, 1, 0");
    EXPECT_EQ(one_of(normal_text_words, on_off),
              "one of terminal, exact, on, off, yes, no, true, false, 1, 0");
}

TEST(Environment, AnUnknownValueIsOneLineThatCannotActOnTheTerminal) {
    const struct {
        const char* value;
        const char* shown;
    } values[] = {
        {"maybe", "maybe"},
        {"\x1b[?1049h\a", "?[?1049h?"},
        {"caf\xc3\xa9", "caf??"},
        {"0123456789012345678901234567890123456789X",
         "0123456789012345678901234567890123456789..."},
        {"line\nbreak", "line?break"},
    };
    for (const auto& v : values)
        EXPECT_EQ(unknown_value_line("CELLKIT_MOUSE", v.value, one_of(on_off), "the default"),
                  std::string("cellkit: CELLKIT_MOUSE=") + v.shown +
                      " is not one of on, off, yes, no, true, false, 1, 0; using the default\n")
            << v.shown;
}

}  // namespace
}  // namespace cellkit::console::terminal::environment
