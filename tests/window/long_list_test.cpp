// Lists longer than the window record's 16-bit fields count, attached by
// their length: selected over the whole list with every key and the mouse,
// line numbers right beyond 32767, nothing read past the count.
#include <cellkit/constants.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "list_window.hpp"
#include "support/screen.hpp"

namespace {

using cellkit::console::Key;
using cellkit::console::MouseButton;
using cellkit::test::vram;
using namespace cellkit::test::list_window;

constexpr Key up{0, SECOND_UP}, down{0, SECOND_DOWN}, home{0, SECOND_HOME}, end{0, SECOND_END},
    pgup{0, SECOND_PGUP}, pgdn{0, SECOND_PGDN}, ctrl_home{0, SECOND_CTRL_HOME},
    ctrl_end{0, SECOND_CTRL_END}, enter{13, 0}, esc{27, 0};

constexpr int million = 1000000;

// "Line 1" to "Line n" in one buffer, and an array of exactly n pointers to
// them, with no null pointer after the last: a read past the count is out
// of bounds (the sanitizer build reports it).
class CountedList {
public:
    explicit CountedList(int n) : ptrs_(std::make_unique<char*[]>(static_cast<size_t>(n))) {
        std::vector<size_t> starts;
        for (int i = 1; i <= n; ++i) {
            starts.push_back(text_.size());
            text_ += "Line " + std::to_string(i);
            text_ += '\0';
        }
        for (int i = 0; i < n; ++i)
            ptrs_[static_cast<size_t>(i)] = text_.data() + starts[static_cast<size_t>(i)];
    }
    char** get() { return ptrs_.get(); }

private:
    std::string text_;
    std::unique_ptr<char*[]> ptrs_;
};

// One list of a million lines for every test here: building it is the slow
// part.
CountedList& a_million() {
    static CountedList list(million);
    return list;
}

class LongListTest : public ListWindowTest {
protected:
    void attach_million(int ln = 1) {
        ASSERT_EQ(text_window_lines(a_million().get(), million, ln), 0);
    }
    // The selection over the million lines from ln, after the keys.
    int select(int ln, std::initializer_list<Key> keys) {
        term->keys(keys);
        return select_window(ln, 0, 7, nullptr);
    }
};

TEST_F(LongListTest, CtrlEndShowsTheLastLineOfAMillion) {
    attach_million();
    EXPECT_EQ(shown(1), 1);
    EXPECT_EQ(select(1, {ctrl_end, enter}), million);
    EXPECT_EQ(shown(10), million) << "the last line in the bottom row";
    EXPECT_EQ(shown(1), million - 9);
    EXPECT_EQ(bar_rows(), std::vector<int>{10});
    EXPECT_EQ(text_window_top(), million - 9);
    // The record holds what its 16-bit fields can.
    EXPECT_EQ(wkw.wtop, 32767);
    EXPECT_EQ(wkw.wlines, 32767);
    EXPECT_EQ(wkw.wy, 10);
    EXPECT_EQ(wkw.wtext, a_million().get());
}

// Every key of the loop, far beyond what 16 bits count: where the bar
// ends, which line Enter chooses and which line stands in the first row.
struct Moves {
    const char* name;
    int start;
    std::vector<Key> keys;
    int chosen, first_shown;
};

class LongListKeys : public LongListTest, public ::testing::WithParamInterface<Moves> {};

TEST_P(LongListKeys, EnterChoosesTheLineTheKeysReached) {
    const Moves& m = GetParam();
    attach_million();
    for (const Key& k : m.keys) term->keys({k});
    EXPECT_EQ(select(m.start, {enter}), m.chosen);
    EXPECT_EQ(shown(1), m.first_shown);
    EXPECT_EQ(text_window_top(), m.first_shown);
    EXPECT_EQ(bar_rows(), std::vector<int>{m.chosen - m.first_shown + 1});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LongListKeys,
    ::testing::Values(
        Moves{"StartPast32767", 40000, {}, 40000, 40000},
        Moves{"DownTwice", 40000, {down, down}, 40002, 40000},
        Moves{"DownPastTheBottomScrolls", 40000, std::vector<Key>(10, down), 40010, 40001},
        Moves{"UpThenDownAtTheTop", 40000, {pgdn, up, down, down}, 40011, 40009},
        Moves{"UpAtTheTopScrolls", 40000, {up}, 39999, 39999},
        Moves{"PageDown", 40000, {pgdn}, 40010, 40010},
        Moves{"PageUp", 40000, {pgup, pgup}, 39980, 39980},
        Moves{"PageDownStopsAtTheLastPage", million - 12, {pgdn, pgdn}, million - 9, million - 9},
        Moves{"CtrlHomeFromFarDown", 900000, {down, ctrl_home}, 1, 1},
        Moves{"CtrlEndThenUp", 1, {ctrl_end, up}, million - 1, million - 9},
        // Home and End do nothing in a list that does not fit the window.
        Moves{"HomeAndEndStay", 50000, {down, home, end}, 50001, 50000},
        // Neither end wraps round in a list longer than the window.
        Moves{"DownAtTheLastLineStays", million, {down}, million, million},
        Moves{"StartPastTheEndIsTheLast", million + 5, {}, million, million},
        Moves{"AcrossThe16BitEdge", 32765, {pgdn, down}, 32776, 32775}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LongListTest, SelectListReturnsALinePast32767) {
    attach_million();
    term->keys({pgdn, down, enter});
    selection how{};
    EXPECT_EQ(select_list(70000, 0, 7, nullptr, nullptr, &how), SELECT_CHOSEN);
    EXPECT_EQ(how.line, 70011);
    EXPECT_EQ(how.key, KEY_ENTER);
}

// The routine sees the line selected, beyond 32767 too, and a value it
// ends the loop with is not taken for a line.
TEST_F(LongListTest, TheRoutineGetsTheWholeLineNumber) {
    attach_million();
    std::vector<int> lines;
    const auto routine = [](int key, int line, void* user) {
        static_cast<std::vector<int>*>(user)->push_back(line);
        return key == KEY_F2 ? 2 : 0;
    };
    term->keys({{'x', 0}, down, {0, SECOND_F2}});
    selection how{};
    EXPECT_EQ(select_list(123456, 0, 7, routine, &lines, &how), SELECT_ROUTINE);
    EXPECT_EQ(lines, (std::vector<int>{123456, 123457}));
    EXPECT_EQ(how.line, 123457);
    EXPECT_EQ(how.value, 2);
}

// A program that writes wtop moves the view, as in a short list; one that
// leaves it alone keeps the view beyond what wtop can hold.
TEST_F(LongListTest, ARoutineThatWritesWtopMovesTheView) {
    attach_million();
    const auto routine = [](int key, int, void*) {
        if (key == 'j') wkw.wtop = 100;
        return 0;
    };
    term->keys({down, {'k', 0}, {'j', 0}, enter});
    selection how{};
    select_list(600000, 0, 7, routine, nullptr, &how);
    EXPECT_EQ(how.line, 101) << "the bar keeps its row";
    EXPECT_EQ(text_window_top(), 100);
    EXPECT_EQ(wkw.wtop, 100);
}

// The mouse far down the list: clicks choose the line under them, the
// wheel moves three lines a step and stops at the last line.
TEST_F(LongListTest, ClicksAndTheWheelFarDown) {
    attach_million();
    term->click(lf + 5, tp + 4, 1000);  // interior row 4
    term->keys({enter});
    EXPECT_EQ(select(500000, {}), 500003);

    term->click(lf + 3, tp + 7, 2000);  // a double click on row 7
    term->click(lf + 3, tp + 7, 2100);
    EXPECT_EQ(select(500000, {}), 500006);

    term->wheel(MouseButton::wheel_up, lf + 5, tp + 1);
    EXPECT_EQ(select(600000, {enter}), 599997);
    EXPECT_EQ(shown(1), 599997) << "scrolled a row a line";

    term->wheel(MouseButton::wheel_down, lf + 5, tp + 1);
    term->wheel(MouseButton::wheel_down, lf + 5, tp + 1);
    EXPECT_EQ(select(million - 4, {enter}), million);
    EXPECT_EQ(term->pending(), 0U);
}

// A selection in a window over the long list, itself over a long list,
// leaves the list beneath where it was, beyond 32767.
TEST_F(LongListTest, WindowsOverTheListKeepItsPlace) {
    attach_million();
    static CountedList other(40000);
    const auto routine = [](int key, int, void* chosen) {
        if (key != KEY_INS) return 0;
        establish_window(45, 2, 70, 8, 0, 3, 1);
        text_window_lines(other.get(), 40000, 1);
        *static_cast<int*>(chosen) = select_window(1, 15, 4, nullptr);
        delete_window();
        return 0;
    };
    int inner = 0;
    term->keys({down, {0, SECOND_INS}, ctrl_end, enter, down, enter});
    selection how{};
    select_list(800000, 0, 7, routine, &inner, &how);
    EXPECT_EQ(inner, 40000);
    EXPECT_EQ(how.line, 800002);
    EXPECT_EQ(text_window_top(), 800000);
}

// Another list attached over a long one takes its place: text_window's
// lines counted as ever, or an empty long list.
TEST_F(LongListTest, AnotherListTakesItsPlace) {
    attach_million(700000);
    List five(5);
    text_window(five.get(), 1);
    EXPECT_EQ(wkw.wlines, 5);
    EXPECT_EQ(select(1, {ctrl_end, enter}), 5);
    EXPECT_EQ(text_window_top(), 1);

    attach_million(700000);
    ASSERT_EQ(text_window_lines(a_million().get(), 0, 1), 0);
    EXPECT_EQ(wkw.wlines, 0);
    EXPECT_EQ(text_window_top(), 0);
    EXPECT_EQ(select(1, {}), 0) << "nothing to select, no key read";
    term->keys({enter, esc});
    EXPECT_EQ(select_list(1, 0, 7, nullptr, nullptr, nullptr), SELECT_ESCAPED);
    EXPECT_EQ(term->pending(), 0U);
}

TEST_F(LongListTest, ANullEntryIsAnEmptyLine) {
    std::string a = "first", c = "third";
    char* lines[] = {a.data(), nullptr, c.data()};
    ASSERT_EQ(text_window_lines(lines, 3, 1), 0);
    EXPECT_EQ(row_text(1), "first");
    EXPECT_EQ(row_text(2), "");
    EXPECT_EQ(row_text(3), "third");
    EXPECT_EQ(select(1, {down, enter}), 2);
}

TEST_F(LongListTest, WhatIsRefusedChangesNothing) {
    List three(3);
    text_window(three.get(), 2);
    const auto before = vram();
    struct Case {
        const char* name;
        char** txt;
        int count;
    };
    const Case cases[] = {
        {"a negative count", three.get(), -1},
        {"no lines for a count", nullptr, 5},
    };
    for (const Case& c : cases) {
        errno = 0;
        EXPECT_EQ(text_window_lines(c.txt, c.count, 1), -1) << c.name;
        EXPECT_EQ(errno, EINVAL) << c.name;
        EXPECT_EQ(vram(), before) << c.name;
        EXPECT_EQ(wkw.wtext, three.get()) << c.name;
        EXPECT_EQ(wkw.wlines, 3) << c.name;
        EXPECT_EQ(wkw.wtop, 2) << c.name;
    }
    ASSERT_EQ(text_window_lines(nullptr, 0, 1), 0) << "an empty list";
    EXPECT_EQ(wkw.wtext, nullptr);

    delete_window();
    errno = 0;
    EXPECT_EQ(text_window_lines(three.get(), 3, 1), -1) << "no window open";
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(text_window_top(), 0);
}

}  // namespace
