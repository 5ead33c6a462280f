// Selections over ranges of strings: which line was chosen or that none
// was, told apart from the key a handler finished with.
#include <gtest/gtest.h>

#include <array>
#include <list>
#include <string>
#include <vector>

#include "cpp_fixture.hpp"

namespace {

using cellkit::Colour;
using cellkit::Key;
using cellkit::KeyCode;
using cellkit::List;
using cellkit::Reply;
using cellkit::Selected;
using cellkit::Window;
using cellkit::test::text;

// Runs selections in a window of four interior rows, screen rows 6 to 9, with the keys queued
// before select is called. The bar starts at the line given to select, moving keys shift it, and
// Enter, Esc or a handler's Reply::finish ends the loop. The result keeps three things apart:
// chosen is set by Enter on a line, key by a handler that finished, and line tells where the bar
// stood in either case.
class ListTest : public cellkit::test::CppTest {
protected:
    void SetUp() override {
        CppTest::SetUp();
        w.emplace(cellkit::Rect{10, 5, 40, 10}, Colour::white, Colour::blue);  // four rows
    }
    // Optional because the window is opened in SetUp, after the base fixture's own, and not when
    // the test object is built.
    std::optional<Window> w;
};

// An array of C strings and a std::list of std::string both serve, so neither random access nor
// one string type is needed. Each é fills one cell although it is two bytes, and show(1) puts the
// second name in the top row.
TEST_F(ListTest, AnyRangeOfStringsInUtf8) {
    const std::array<const char*, 3> words = {"één", "twee", "drie"};
    List from_array(words);
    EXPECT_EQ(from_array.size(), 3U);
    from_array.show();
    EXPECT_EQ(text(6, 11, 15), "één  ");
    const std::list<std::string> names = {"Ann", "Bob"};
    List from_list(names);
    from_list.show(1);
    EXPECT_EQ(text(6, 11, 14), "Bob ");
}

TEST_F(ListTest, ChosenLineOrNone) {
    List list(std::vector<std::string>{"a", "b", "c", "d", "e", "f"});
    list.show();
    down();
    down();
    enter();
    const Selected s = list.select();
    ASSERT_TRUE(s.chosen);
    EXPECT_EQ(*s.chosen, 2U);
    EXPECT_EQ(s.line, 2U);
    EXPECT_FALSE(s.key);
    down();
    esc();
    // Down moves from 4 to 5 before Esc, so line says 5 although nothing was chosen.
    const Selected none = list.select(4);
    EXPECT_FALSE(none.chosen);
    EXPECT_FALSE(none.key);
    EXPECT_EQ(none.line, 5U);
}

TEST_F(ListTest, AHandlersKeyIsNeverTakenForALine) {
    List list(std::vector<std::string>{"zero", "one", "two", "three"});
    list.show();
    std::vector<std::size_t> lines_seen;
    const auto on_key = [&](const Key& k, std::size_t line) {
        lines_seen.push_back(line);
        if (k.is(KeyCode::f2)) return Reply::finish;
        if (k.is_text()) return Reply::bell;
        return Reply::go_on;
    };
    down();
    term->type("q");
    f(3);
    f(2);
    const Selected s = list.select(0, Colour::black, Colour::light_grey, on_key);
    EXPECT_FALSE(s.chosen) << "F2 on line 1 is not line 1 chosen";
    ASSERT_TRUE(s.key);
    EXPECT_TRUE(s.key->is(KeyCode::f2));
    EXPECT_EQ(s.line, 1U);
    EXPECT_EQ(lines_seen, (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_EQ(term->bells(), 1);
    // The bar is still where it was.
    EXPECT_EQ(cellkit::test::attr(11, 7), 0x70);
    EXPECT_EQ(cellkit::test::attr(11, 6), 0x1F);
}

TEST_F(ListTest, SelectionsNestInsideAHandler) {
    List outer(std::vector<std::string>{"1", "2", "3"});
    outer.show();
    std::optional<std::size_t> inner_choice;
    const auto on_key = [&](const Key& k, std::size_t) {
        if (!k.is(KeyCode::ins)) return Reply::go_on;
        // pop lives in the handler's scope, so its window is closed before the outer selection
        // goes on, and curr_wnd is 1 at the end.
        Window pop({50, 5, 70, 10}, Colour::black, Colour::cyan);
        List inner(std::vector<std::string>{"x", "y"});
        inner.show();
        inner_choice = inner
                           .select(0, Colour::white, Colour::black,
                                   [](const Key&, std::size_t) { return Reply::bell; })
                           .chosen;
        return Reply::go_on;
    };
    down();
    term->extended(82);  // Ins
    down();
    term->type("?");  // the inner handler rings
    enter();          // inner: y
    enter();          // outer: line 1
    const Selected s = outer.select(0, Colour::black, Colour::light_grey, on_key);
    EXPECT_EQ(inner_choice, 1U);
    EXPECT_EQ(s.chosen, 1U);
    EXPECT_EQ(curr_wnd, 1);
}

// b was built but never shown; the window shows a, so select throws instead of moving a bar over
// another list's lines.
TEST_F(ListTest, SelectingAListTheWindowDoesNotShowIsRefused) {
    List a(std::vector<std::string>{"a"}), b(std::vector<std::string>{"b"});
    a.show();
    EXPECT_THROW(b.select(), cellkit::Error);
}

TEST_F(ListTest, AnEmptyListHandsEveryKeyButEscToTheHandler) {
    List empty;
    empty.show();
    std::vector<int> keys;
    // With no line to choose, Enter arrives here as 13, then Ins as 82 + 128 = 210. The line
    // passed is 0 although no such line exists.
    const auto on_key = [&](const Key& k, std::size_t line) {
        EXPECT_EQ(line, 0U);
        keys.push_back(k.code);
        return k.is(KeyCode::ins) ? Reply::finish : Reply::go_on;
    };
    enter();
    term->extended(82);  // Ins
    const Selected s = empty.select(0, Colour::black, Colour::light_grey, on_key);
    EXPECT_FALSE(s.chosen) << "Enter chose nothing";
    ASSERT_TRUE(s.key);
    EXPECT_TRUE(s.key->is(KeyCode::ins));
    EXPECT_EQ(keys, (std::vector<int>{13, 210}));
    term->type("x");
    esc();
    EXPECT_FALSE(empty.select().chosen);
    // Without a handler x has no effect and Esc ends the selection; nothing pending means both
    // were read.
    EXPECT_EQ(term->pending(), 0U);
}

// A list far longer than 16 bits count: its last line on Ctrl+End, a line
// in the middle and the mouse there, with the line numbers right.
TEST_F(ListTest, AHundredThousandLinesToTheLastAndInTheMiddle) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < 100000; ++i) lines.push_back("Line " + std::to_string(i));
    List list(lines);
    list.show();
    term->extended(117);  // Ctrl+End
    enter();
    EXPECT_EQ(list.select().chosen, 99999U);
    EXPECT_EQ(text(9, 11, 21), "Line 99999 ") << "the last line in the bottom row";
    EXPECT_EQ(list.top(), 99996U);

    down();
    enter();
    EXPECT_EQ(list.select(50000).chosen, 50001U);
    EXPECT_EQ(text(6, 11, 21), "Line 50000 ");
    EXPECT_EQ(list.top(), 50000U);

    term->click(15, 8);  // the third interior row
    enter();
    const Selected s = list.select(70000);
    EXPECT_EQ(s.chosen, 70002U);
    EXPECT_EQ(s.line, 70002U);
}

// Down then Enter choose index 1. The call's own window is gone on return: curr_wnd counts just
// the fixture's, and video memory equals the copy taken before.
TEST_F(ListTest, TheFreeSelectOpensItsWindowAndClosesIt) {
    const auto before = cellkit::test::vram();
    down();
    enter();
    EXPECT_EQ(cellkit::select({50, 2, 70, 8}, " Pick ", std::vector<std::string>{"x", "y", "z"}),
              1U);
    EXPECT_EQ(curr_wnd, 1);
    EXPECT_EQ(cellkit::test::vram(), before);
}

}  // namespace
