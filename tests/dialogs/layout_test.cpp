// The dialogs' geometry: sizes from the options and text wrapping.
#include "layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cellkit::dialogs::box_size;
using cellkit::dialogs::natural_width;
using cellkit::dialogs::wrap;
using Lines = std::vector<std::string>;

// A case's name becomes the suffix of its test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
struct WrapCase {
    const char* name;
    std::string text;
    int width;
    Lines lines;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksAtLineFeedsAndWrapsAtBlanks) {
    const auto& c = GetParam();
    EXPECT_EQ(wrap(c.text, c.width), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Wrapping,
    ::testing::Values(WrapCase{"empty", "", 10, {}}, WrapCase{"fits", "one two", 10, {"one two"}},
                      WrapCase{"exactly", "abcd efghi", 10, {"abcd efghi"}},
                      WrapCase{"at_a_blank", "one two three", 7, {"one two", "three"}},
                      WrapCase{"blanks_dropped_at_the_break", "one   two", 4, {"one", "two"}},
                      WrapCase{"long_word_broken", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
                      WrapCase{"line_feeds", "a\nb\n\nc", 10, {"a", "b", "", "c"}},
                      WrapCase{"final_line_feed_makes_no_line", "a\n", 10, {"a"}},
                      WrapCase{"indent_kept", "  a b", 10, {"  a b"}},
                      WrapCase{"controls_blank", "a\tb\rc\a", 10, {"a b c "}},
                      WrapCase{"no_width", "abc", 0, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Wrapping, A500CharacterTextFillsLinesOfTheWidthWithoutLosingAWord) {
    std::string text;
    // The first ten words bring the text to 60 characters and the following ones add seven each:
    // 494 after word71, 501 after word72. The cut to 500 takes off just the last blank, so no word
    // is broken.
    for (int i = 0; text.size() < 500; ++i) text += "word" + std::to_string(i) + " ";
    text.resize(500);
    const Lines lines = wrap(text, 56);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(l.size(), 56U) << l;
        EXPECT_NE(l.front(), ' ');
        EXPECT_NE(l.back(), ' ');
        // A line ends where the next word would not fit.
        if (&l != &lines.back()) {
            // The lines lie side by side in the vector, so the one after l is (&l)[1]; the check
            // above keeps this from reading past the last line.
            const std::string next = (&l)[1].substr(0, (&l)[1].find(' '));
            EXPECT_GT(l.size() + 1 + next.size(), 56U) << l << " | " << next;
        }
        joined += (joined.empty() ? "" : " ") + l;
    }
    std::string trimmed = text;
    while (trimmed.back() == ' ') trimmed.pop_back();
    EXPECT_EQ(joined, trimmed);
    // Eight lines of 56 hold 448 characters, and the blanks dropped at their seven breaks make
    // 455, so 500 need a ninth.
    EXPECT_GE(lines.size(), 9U);
}

TEST(Sizes, ZeroFitsNegativeTakesTheRoomLargerIsCut) {
    // The arguments act as the size asked for, the size the content needs, the least and the room.
    // Asking for 0 takes the content's 30, while a content of 90 is cut to 76.
    EXPECT_EQ(box_size(0, 30, 5, 76), 30);
    EXPECT_EQ(box_size(0, 90, 5, 76), 76);
    EXPECT_EQ(box_size(-1, 30, 5, 76), 76);
    EXPECT_EQ(box_size(40, 30, 5, 76), 40);
    EXPECT_EQ(box_size(200, 30, 5, 76), 76);
    EXPECT_EQ(box_size(2, 30, 5, 76), 5);  // never below the least
    EXPECT_EQ(box_size(0, 3, 80, 76), 0);  // the least does not fit
}

TEST(Sizes, NaturalWidthIsTheWidestLine) {
    EXPECT_EQ(natural_width(""), 0);
    EXPECT_EQ(natural_width("abc\nabcdef\nab"), 6);
    EXPECT_EQ(natural_width("abc\n"), 3);
}

}  // namespace
