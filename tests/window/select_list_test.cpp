// The selection loop with a user pointer: how it ended told apart from the
// line chosen, the routine's own state reached through its pointer, and an
// empty list that still takes keys (Ins to add the first line).
#include <cellkit/constants.h>

#include <string>
#include <vector>

#include "list_window.hpp"
#include "support/screen.hpp"

namespace {

using cellkit::console::Key;
using cellkit::test::vram;
using namespace cellkit::test::list_window;

constexpr Key down{0, SECOND_DOWN}, up{0, SECOND_UP}, ins{0, SECOND_INS}, del{0, SECOND_DEL},
    f2{0, SECOND_F2}, enter{13, 0}, esc{27, 0};

// A program's table behind a list, reached only through the user pointer:
// Ins adds a line after the selected one (the first on an empty table), Del
// removes the selected one, F2 ends the loop with 2, every call is logged.
struct Table {
    std::vector<std::string> rows;
    std::vector<char*> ptrs;
    std::vector<std::pair<int, int>> calls;  // key, line

    // Shows the table from its first line with line ln selected.
    void attach(int ln) {
        ptrs.clear();
        for (auto& r : rows) ptrs.push_back(r.data());
        ptrs.push_back(nullptr);
        text_window(ptrs.data(), 1);
        wkw.wy = static_cast<int16_t>(ln);
    }
};

int table_routine(int key, int line, void* user) {
    Table& t = *static_cast<Table*>(user);
    t.calls.emplace_back(key, line);
    switch (key) {
        case KEY_INS:
            t.rows.insert(t.rows.begin() + line, "Row " + std::to_string(t.rows.size() + 1));
            t.attach(line + 1);
            return 0;
        case KEY_DEL:
            if (line > 0) t.rows.erase(t.rows.begin() + (line - 1));
            t.attach(line);
            return 0;
        case KEY_F2:
            return 2;
        case 'b':
            return -1;
        default:
            return 0;
    }
}

class SelectListTest : public ListWindowTest {
protected:
    int run(std::initializer_list<Key> keys, int ln = 1) {
        term->keys(keys);
        return select_list(ln, 0, 7, table_routine, &table, &result);
    }
    Table table;
    selection result{-1, -1, -1, -1};
};

TEST_F(SelectListTest, ARoutinesResultIsToldApartFromTheLineChosen) {
    table.rows = {"Row 1", "Row 2", "Row 3"};
    table.attach(1);
    // Enter on line 2 and F2 (the routine's 2) on line 3: same number, told apart.
    EXPECT_EQ(run({down, enter}), SELECT_CHOSEN);
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(result.key, KEY_ENTER);
    EXPECT_EQ(result.value, 0);
    EXPECT_EQ(run({down, down, f2}), SELECT_ROUTINE);
    EXPECT_EQ(result.value, 2);
    EXPECT_EQ(result.line, 3);
    EXPECT_EQ(result.key, KEY_F2);
    EXPECT_EQ(wkw.wy, 3) << "the selection stays where it was, not on row 2";
    EXPECT_EQ(run({up, esc}, 3), SELECT_ESCAPED);
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(result.key, KEY_ESC);
    ASSERT_EQ(table.calls.size(), 1u) << "moves, Enter and Esc never reach the routine";
    EXPECT_EQ(table.calls[0], std::make_pair(static_cast<int>(KEY_F2), 3));
}

TEST_F(SelectListTest, MinusOneRingsAndGoesOnAndANullResultIsAllowed) {
    table.rows = {"Row 1", "Row 2"};
    table.attach(1);
    term->keys({{'b', 0}, {'b', 0}, down, enter});
    EXPECT_EQ(select_list(1, 0, 7, table_routine, &table, nullptr), SELECT_CHOSEN);
    EXPECT_EQ(term->bells(), 2);
    EXPECT_EQ(wkw.wy, 2);
}

TEST_F(SelectListTest, InsOnAnEmptyListReachesTheRoutineAndTheLoopGoesOnOverTheNewLines) {
    table.attach(1);  // an empty table
    ASSERT_EQ(wkw.wlines, 0);
    EXPECT_EQ(run({enter, ins, ins, enter}), SELECT_CHOSEN);
    // Enter on the empty list went to the routine with line 0, as Ins did.
    const std::vector<std::pair<int, int>> calls = {{KEY_ENTER, 0}, {KEY_INS, 0}, {KEY_INS, 1}};
    EXPECT_EQ(table.calls, calls);
    EXPECT_EQ(table.rows, (std::vector<std::string>{"Row 1", "Row 2"}));
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(row_text(1), "Row 1");
    EXPECT_EQ(row_text(2), "Row 2");
    EXPECT_EQ(bar_rows(), std::vector<int>{2});
}

TEST_F(SelectListTest, DeletingTheLastLineGoesOnOverTheEmptyList) {
    table.rows = {"Row 1"};
    table.attach(1);
    EXPECT_EQ(run({del, {'x', 0}, esc}), SELECT_ESCAPED);
    EXPECT_EQ(wkw.wlines, 0);
    EXPECT_EQ(result.line, 0);
    const std::vector<std::pair<int, int>> calls = {{KEY_DEL, 1}, {'x', 0}};
    EXPECT_EQ(table.calls, calls);
}

TEST_F(SelectListTest, AnEmptyListDrawsNothingAndWithoutARoutineOnlyEscEndsIt) {
    text_window(nullptr, 1);  // no list at all counts as an empty one
    const auto before = vram();
    term->keys({enter, down, {'q', 0}, esc});
    EXPECT_EQ(select_list(1, 0, 7, nullptr, nullptr, &result), SELECT_ESCAPED);
    EXPECT_EQ(result.line, 0);
    EXPECT_EQ(vram(), before);
}

TEST_F(SelectListTest, NothingToSelectIsToldAtOnceWithoutAKey) {
    // No key queued: a read would fail the test.
    establish_window(50, 3, 70, 4, 7, 1, 1);  // no interior rows
    EXPECT_EQ(select_list(1, 0, 7, table_routine, &table, &result), SELECT_NONE);
    EXPECT_EQ(result.how, SELECT_NONE);
    EXPECT_EQ(result.line, 0);
    EXPECT_EQ(result.key, 0);
    delete_window();
    delete_window();
    ASSERT_EQ(curr_wnd, 0);
    EXPECT_EQ(select_list(1, 0, 7, table_routine, &table, nullptr), SELECT_NONE);
    EXPECT_TRUE(table.calls.empty());
}

int close_everything(int, int, void*) {
    while (curr_wnd > 0) delete_window();
    return 0;
}

TEST_F(SelectListTest, ARoutineThatClosesTheWindowEndsTheLoop) {
    table.attach(1);
    term->keys({{'x', 0}});
    EXPECT_EQ(select_list(1, 0, 7, close_everything, nullptr, &result), SELECT_NONE);
    EXPECT_EQ(result.key, 'x');
}

TEST_F(SelectListTest, TheSelectWindowOfTheSameEmptyListStillReturnsAtOnce) {
    table.attach(1);
    EXPECT_EQ(select_window(1, 0, 7, nullptr), 0);  // no key queued
}

}  // namespace
