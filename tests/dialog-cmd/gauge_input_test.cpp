// The gauge's input: percentages, XXX blocks, lines cut across reads.
#include "gauge_input.hpp"

#include <gtest/gtest.h>

namespace cellkit::dialog_cmd {
namespace {

// Feeds text to a GaugeInput and compares the updates it returns, each written by show() as one
// pair of brackets: the percentage if there is one, then a bar and the text if there is one. So
// [70] is a percentage alone and [|x] a text alone.
std::string show(const std::vector<GaugeUpdate>& updates) {
    std::string s;
    for (const GaugeUpdate& u : updates) {
        s += "[";
        if (u.percent) s += std::to_string(*u.percent);
        if (u.text) s += "|" + *u.text;
        s += "]";
    }
    return s;
}

TEST(GaugeInput, WholeInputs) {
    struct Case {
        const char* input;
        const char* updates;
    } cases[] = {
        {"10\n20\n", "[10][20]"},
        {" 30 \r\n", "[30]"},
        {"150\n-4\n99999999999999999999\n", "[100][0][100]"},
        {"ten\n\n5x\n", ""},
        {"XXX\n40\nline one\nline two\nXXX\n", "[40|line one\nline two]"},
        {"XXX\nno percentage\nXXX\n", "[|no percentage]"},
        {"XXX\n70\nXXX\n", "[70]"},
        {"XXX\n\nafter a blank\nXXX\n", "[|\nafter a blank]"},
        {"XXX\n50\nopen at the end", "[50|open at the end]"},
        {"80", "[80]"},
    };
    for (const Case& c : cases) {
        GaugeInput in;
        auto got = in.feed(c.input);
        // A last line without a newline, or a block without its closing XXX, comes out only here:
        // feed() returns nothing for 80, and finish() gives [80].
        const auto rest = in.finish();
        got.insert(got.end(), rest.begin(), rest.end());
        EXPECT_EQ(show(got), c.updates) << c.input;
    }
}

TEST(GaugeInput, LinesCutAcrossReads) {
    GaugeInput in;
    EXPECT_EQ(show(in.feed("1")), "");
    EXPECT_EQ(show(in.feed("2\n3")), "[12]");
    EXPECT_EQ(show(in.feed("4\nXX")), "[34]");
    // Completes the XX held from the last read, which opens a block.
    EXPECT_EQ(show(in.feed("X\n60\nhal")), "");
    EXPECT_EQ(show(in.feed("f\nXXX\n")), "[60|half]");
    EXPECT_EQ(show(in.finish()), "");
}

}  // namespace
}  // namespace cellkit::dialog_cmd
