// The one walk over a mask's input positions, at its bounds: where each
// reach ends, what the buffer's zero byte does, and the cursor's moves over
// literals.
#include "mask_walk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cellkit::entry::MaskWalk;
using cellkit::entry::Place;
using cellkit::entry::Reach;

const char phone[] = "(___) ___-____ ext.____";

FIELD field(const char* m, char* b) { return {2, 2, 1, b, const_cast<char*>(m), nullptr, 0}; }

// The mask positions (x) that forward() visits from the first input
// position, that first one included, up to the place past the end.
std::vector<int> stops(const MaskWalk& walk) {
    std::vector<int> xs;
    Place p = walk.first_input();
    for (int guard = 0; guard < 200; ++guard) {
        xs.push_back(p.x);
        if (walk.past_end(p)) break;
        walk.forward(p);
    }
    return xs;
}

struct Bounds {
    const char* name;
    std::string mask;
    std::string buffer;
    Reach reach;
    int positions;  // positions()
    int end_x;      // x of the place past the end
};

const std::string u85(85, '_'), x85(85, 'x');

// clang-format off
const Bounds bounds[] = {
    {"PhoneLine", phone, "12345678901234", Reach::line, 14, 24},
    {"PhoneWhole", phone, "12345678901234", Reach::whole, 14, 24},
    {"LineStopsAtSeventyNine", u85, x85, Reach::line, FIELD_LINE_MAX, FIELD_LINE_MAX + 1},
    {"WholeGoesToTheMasksEnd", u85, x85, Reach::whole, 85, 86},
    {"LineStopsAtTheBuffersZero", "_____", "ab", Reach::line, 2, 3},
    {"WholeIgnoresTheBuffersZero", "_____", std::string("ab\0zz", 5), Reach::whole, 5, 6},
    {"LiteralsAfterTheLastPosition", "__--", "ab", Reach::line, 2, 5},
    {"LiteralsOnly", "(-)", "", Reach::line, 0, 4},
    {"EmptyMask", "", "abc", Reach::line, 0, 1},
};
// clang-format on

void PrintTo(const Bounds& b, std::ostream* os) { *os << b.name; }

class WalkBounds : public ::testing::TestWithParam<Bounds> {};

TEST_P(WalkBounds, EndsWhereItsReachSays) {
    const Bounds& c = GetParam();
    std::string m = c.mask, b = c.buffer;
    const FIELD f = field(m.c_str(), b.data());
    const MaskWalk walk(&f, c.reach);
    EXPECT_EQ(walk.positions(), c.positions);
    if (c.reach == Reach::whole) {
        Place p = walk.start();
        while (!walk.past_mask(p)) walk.next(p);
        EXPECT_EQ(p.x, c.end_x);
        EXPECT_EQ(walk.offset(p), c.positions) << "one buffer character per underscore";
        return;
    }
    const std::vector<int> xs = stops(walk);
    EXPECT_EQ(xs.back(), c.end_x);
    EXPECT_EQ(static_cast<int>(xs.size()) - 1, c.positions) << "one stop per input position";
    // Past the end nothing moves, and the buffer character is never past
    // the buffer's zero byte.
    Place p = walk.first_input();
    for (int i = 0; i < 100; ++i) walk.forward(p);
    EXPECT_EQ(p.x, c.end_x);
    EXPECT_LE(walk.offset(p), static_cast<int>(std::char_traits<char>::length(b.c_str())));
}

INSTANTIATE_TEST_SUITE_P(Reaches, WalkBounds, ::testing::ValuesIn(bounds),
                         [](const auto& p) { return std::string(p.param.name); });

// On a wider screen a field's line is a row of that screen less one.
TEST(MaskWalk, AWiderScreenTakesLongerLines) {
    const std::string m(300, '_'), b(300, 'x');
    for (const int cols : {132, 255, 80}) {
        ASSERT_EQ(console_set_size(cols, 25), 1);
        const FIELD f = field(m.c_str(), const_cast<char*>(b.data()));
        EXPECT_EQ(MaskWalk(&f, Reach::line).positions(), cols - 1) << cols;
        EXPECT_EQ(MaskWalk(&f, Reach::whole).positions(), 300) << cols;
    }
}

TEST(MaskWalk, ForwardJumpsOverLiteralsAndBackComesBack) {
    char b[] = "12345678901234";
    const FIELD f = field(phone, b);
    const MaskWalk walk(&f, Reach::line);
    const std::vector<int> expected = {2, 3, 4, 7, 8, 9, 11, 12, 13, 14, 20, 21, 22, 23, 24};
    EXPECT_EQ(stops(walk), expected);
    Place p = walk.first_input();
    for (int i = 0; i < 3; ++i) walk.forward(p);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.m, phone + 6);
    EXPECT_EQ(p.b, b + 3);
    EXPECT_TRUE(walk.back(p));
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.b, b + 2);
    EXPECT_TRUE(walk.back(p));
    EXPECT_TRUE(walk.back(p));
    EXPECT_EQ(p.x, 2);
    EXPECT_FALSE(walk.back(p)) << "nothing before the first position";
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.b, b);
}

TEST(MaskWalk, PositionsFromTheCursorToTheEnd) {
    char b[] = "abcde";
    const FIELD f = field("_-____", b);
    const MaskWalk walk(&f, Reach::line);
    Place p = walk.first_input();
    EXPECT_EQ(walk.positions_from(p), 5);
    walk.forward(p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(walk.positions_from(p), 4);
}

TEST(MaskWalk, ANullMaskOrBufferIsEmpty) {
    char b[] = "abc";
    const FIELD no_mask = field(nullptr, b);
    EXPECT_EQ(MaskWalk(&no_mask, Reach::line).positions(), 0);
    EXPECT_TRUE(
        MaskWalk(&no_mask, Reach::line).past_end(MaskWalk(&no_mask, Reach::line).first_input()));
    const FIELD no_buffer = field("___", nullptr);
    const MaskWalk walk(&no_buffer, Reach::line);
    EXPECT_EQ(walk.positions(), 0);
    EXPECT_TRUE(walk.past_end(walk.first_input()));
}

TEST(MaskWalk, TheWholeMaskWithoutABufferCountsItsUnderscores) {
    const MaskWalk walk(phone);
    EXPECT_EQ(walk.positions(), 14);
    Place p = walk.start();
    while (!walk.past_mask(p)) walk.next(p);
    EXPECT_EQ(p.b, nullptr) << "no buffer character bound";
    EXPECT_EQ(MaskWalk(u85.c_str()).positions(), 85);
}

}  // namespace
