// The queue of keys decoded before the program asks: first in, first out,
// also while keys go in and out together for long.
#include "terminal/input/key_queue.hpp"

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

Key pasted(int n) {
    Key k = numbered(n);
    k.pasted = true;
    return k;
}

// Two keys in for each one out, then the rest out: every key once, in the
// order it went in, across the drops of the taken ones at the front (a
// long paste read as the program handles it).
TEST(KeyQueue, KeepsTheOrderWhileKeysGoInAndOut) {
    KeyQueue q;
    constexpr int total = 10 * static_cast<int>(KeyQueue::compact_after);
    int in = 0, out = 0;
    while (in < total) {
        q.push(pasted(in++));
        q.push(pasted(in++));
        ASSERT_EQ(q.pop(), pasted(out)) << out;
        ++out;
        ASSERT_EQ(q.size(), static_cast<std::size_t>(in - out));
    }
    while (const auto k = q.pop()) {
        ASSERT_EQ(*k, pasted(out)) << out;
        ++out;
    }
    EXPECT_EQ(out, total);
}

// However much is typed or pasted while the program computes, the queue
// holds at most max_keys keys and max_pasted pasted characters: a push
// beyond either is refused (the caller drops the key), the other kind still
// goes in, and a key taken out makes room for one more of its kind.
TEST(KeyQueue, HoldsAScreenOfKeysAndAPastesWorthOfTextAtMost) {
    KeyQueue q;
    int n = 0;
    for (std::size_t i = 0; i < KeyQueue::max_keys; ++i) ASSERT_TRUE(q.push(numbered(n++))) << i;
    EXPECT_FALSE(q.push(numbered(n)));
    Key click = numbered(n);
    click.origin = KeyOrigin::mouse;
    EXPECT_FALSE(q.push(click)) << "a click counts as a key";
    for (std::size_t i = 0; i < KeyQueue::max_pasted; ++i) ASSERT_TRUE(q.push(pasted(n++))) << i;
    EXPECT_FALSE(q.push(pasted(n)));
    EXPECT_EQ(q.size(), KeyQueue::max_keys + KeyQueue::max_pasted);

    // The oldest key out: room for one more key, none for text.
    EXPECT_EQ(q.pop(), numbered(0));
    EXPECT_FALSE(q.push(pasted(n)));
    EXPECT_TRUE(q.push(numbered(n)));
    EXPECT_FALSE(q.push(numbered(n + 1)));
    // Everything that went in comes out, in order.
    int out = 1;
    while (const auto k = q.pop()) {
        const Key expected = out < static_cast<int>(KeyQueue::max_keys) ? numbered(out)
                             : out < n                                  ? pasted(out)
                                                                        : numbered(n);
        ASSERT_EQ(*k, expected) << out;
        ++out;
    }
    EXPECT_EQ(out, n + 1);
}

}  // namespace
