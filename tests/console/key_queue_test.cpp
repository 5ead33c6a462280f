// The queue of keys decoded before the program asks: first in, first out,
// also while keys go in and out together for long.
#include "terminal/key_queue.hpp"

#include <gtest/gtest.h>

namespace {

using cellkit::console::Key;
using cellkit::console::KeyOrigin;
using cellkit::console::terminal::KeyQueue;

Key numbered(int n) {
    Key k;
    k.code = static_cast<uint8_t>(n % 256);
    k.second = static_cast<uint8_t>(n / 256 % 256);
    k.origin = KeyOrigin::text;
    return k;
}

TEST(KeyQueue, EmptyGivesNothing) {
    KeyQueue q;
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(q.pop(), std::nullopt);
    q.push(numbered(1));
    EXPECT_EQ(q.size(), 1u);
    EXPECT_EQ(q.pop(), numbered(1));
    EXPECT_EQ(q.pop(), std::nullopt);
    EXPECT_TRUE(q.empty());
}

// Two keys in for each one out, then the rest out: every key once, in the
// order it went in, across the drops of the taken ones at the front.
TEST(KeyQueue, KeepsTheOrderWhileKeysGoInAndOut) {
    KeyQueue q;
    constexpr int total = 10 * static_cast<int>(KeyQueue::compact_after);
    int in = 0, out = 0;
    while (in < total) {
        q.push(numbered(in++));
        q.push(numbered(in++));
        ASSERT_EQ(q.pop(), numbered(out)) << out;
        ++out;
        ASSERT_EQ(q.size(), static_cast<std::size_t>(in - out));
    }
    while (const auto k = q.pop()) {
        ASSERT_EQ(*k, numbered(out)) << out;
        ++out;
    }
    EXPECT_EQ(out, total);
}

}  // namespace
