// The lines of a recording: header and events as JSON, bytes that are no
// UTF-8 carried as lone surrogates, long writes split between characters.
#include "terminal/record/asciicast.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace asciicast = cellkit::console::terminal::asciicast;

// The event line for bytes, and how many of them it took.
std::string event(int64_t us, char kind, const std::string& bytes, std::size_t* used = nullptr) {
    std::vector<char> line(asciicast::line_room);
    std::size_t took = 0;
    const std::size_t n =
        asciicast::event(line.data(), us, kind, bytes.data(), bytes.size(), &took);
    if (used != nullptr) *used = took;
    return {line.data(), n};
}

struct Case {
    const char* name;
    std::string bytes;
    std::string text;  // between the quotes
};

const Case cases[] = {
    {"ascii", "hello", "hello"},
    {"controls", std::string("\x1b[2J\r\n\a\t\0", 9), "\\u001b[2J\\r\\n\\u0007\\u0009\\u0000"},
    {"quote_and_backslash", "say \"\\\"", "say \\\"\\\\\\\""},
    {"delete_stays", "\x7f", "\x7f"},
    {"two_three_four_bytes", "\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80",
     "\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80"},
    {"highest_code", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
    {"stray_continuation", "a\x80z", "a\\udc80z"},
    {"byte_ff", "\xff", "\\udcff"},
    {"overlong_two", "\xc0\xaf", "\\udcc0\\udcaf"},
    {"overlong_three", "\xe0\x80\xaf", "\\udce0\\udc80\\udcaf"},
    {"encoded_surrogate", "\xed\xa0\x80", "\\udced\\udca0\\udc80"},
    {"past_10ffff", "\xf4\x90\x80\x80", "\\udcf4\\udc90\\udc80\\udc80"},
    {"cut_short_at_the_end", "ok\xe2\x94", "ok\\udce2\\udc94"},
    {"cut_short_by_ascii", "\xe2(", "\\udce2("},
    {"empty", "", ""},
};

class AsciicastText : public ::testing::TestWithParam<Case> {};

TEST_P(AsciicastText, IsTheJsonStringOfTheBytes) {
    std::size_t used = 0;
    EXPECT_EQ(event(0, 'o', GetParam().bytes, &used),
              "[0.000000, \"o\", \"" + GetParam().text + "\"]\n");
    EXPECT_EQ(used, GetParam().bytes.size());
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Bytes, AsciicastText, ::testing::ValuesIn(cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Asciicast, TimesAreSecondsWithSixDecimals) {
    EXPECT_EQ(event(5, 'o', "x"), "[0.000005, \"o\", \"x\"]\n");
    EXPECT_EQ(event(1234567, 'i', "x"), "[1.234567, \"i\", \"x\"]\n");
    EXPECT_EQ(event(86400000000, 'r', "80x25"), "[86400.000000, \"r\", \"80x25\"]\n");
    EXPECT_EQ(event(-3, 'o', "x"), "[0.000000, \"o\", \"x\"]\n");
}

// A write longer than an event takes goes into several, cut before the
// character that would not fit whole, and nothing is lost or doubled.
TEST(Asciicast, LongBytesAreCutBetweenCharacters) {
    const std::string box = "\xe2\x94\x80";
    const std::string bytes = std::string(asciicast::max_text - 1, 'a') + box + "b";
    std::size_t used = 0;
    const std::string first = event(0, 'o', bytes, &used);
    EXPECT_EQ(used, asciicast::max_text - 1);
    EXPECT_EQ(first, "[0.000000, \"o\", \"" + std::string(asciicast::max_text - 1, 'a') + "\"]\n");
    EXPECT_EQ(event(0, 'o', bytes.substr(used), &used), "[0.000000, \"o\", \"" + box + "b\"]\n");
    EXPECT_EQ(used, 4u);

    // Bytes that are no UTF-8 take the most room (six a byte): a full
    // event of them still fits.
    const std::string bad(asciicast::max_text + 10, '\xff');
    const std::string line = event(0, 'o', bad, &used);
    EXPECT_EQ(used, asciicast::max_text);
    EXPECT_LE(line.size(), asciicast::line_room);
    EXPECT_EQ(line.size(), 17 + 6 * asciicast::max_text + 3);
}

TEST(Asciicast, TheHeaderHasTheSizeTheTimeAndTerm) {
    EXPECT_EQ(asciicast::header({25, 80}, 1798976227, "xterm-256color"),
              "{\"version\": 2, \"width\": 80, \"height\": 25, \"timestamp\": 1798976227, "
              "\"env\": {\"TERM\": \"xterm-256color\"}}\n");
    EXPECT_EQ(asciicast::header({50, 132}, 7, "odd\"\\\x01"),
              "{\"version\": 2, \"width\": 132, \"height\": 50, \"timestamp\": 7, "
              "\"env\": {\"TERM\": \"odd\\\"\\\\\\u0001\"}}\n");
    EXPECT_EQ(asciicast::header({25, 80}, 0, nullptr),
              "{\"version\": 2, \"width\": 80, \"height\": 25, \"timestamp\": 0}\n");
}

TEST(Asciicast, ASizeIsColumnsByRows) {
    char text[16];
    EXPECT_EQ(std::string(text, asciicast::size_text(text, {25, 80})), "80x25");
    EXPECT_EQ(std::string(text, asciicast::size_text(text, {1000, 32767})), "32767x1000");
}

}  // namespace
