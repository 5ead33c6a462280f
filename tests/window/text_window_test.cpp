// Tests of text windows: drawing a list, scrolling, and the selection loop's
// keys, results and redraws.
#include <cellkit/constants.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "list_window.hpp"
#include "support/screen.hpp"

namespace {

using cellkit::console::Key;
using cellkit::test::attr;
using cellkit::test::ch;
using cellkit::test::ScreenTest;
using cellkit::test::text;
using cellkit::test::vram;
using namespace cellkit::test::list_window;

constexpr Key up{0, SECOND_UP}, down{0, SECOND_DOWN}, home{0, SECOND_HOME}, end{0, SECOND_END},
    pgup{0, SECOND_PGUP}, pgdn{0, SECOND_PGDN}, ctrl_home{0, SECOND_CTRL_HOME},
    ctrl_end{0, SECOND_CTRL_END}, enter{13, 0}, esc{27, 0}, probe_key{'q', 0};

// What a routine sees at the moment it is called.
struct Seen {
    int key, line, wtop, wy, first_shown;
    std::vector<int> bars;
    bool cursor_visible;
    int cursor_col, cursor_row;
};
std::vector<Seen> seen;
std::function<int(int, int)> routine_body;

int routine(int key, int line) {
    const auto& f = cellkit::console::current_frame();
    seen.push_back({key, line, wkw.wtop, wkw.wy, shown(1), bar_rows(), f.cursor_visible(),
                    f.cursor_col + 1, f.cursor_row + 1});
    return routine_body ? routine_body(key, line) : 0;
}

class TextWindowTest : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        seen.clear();
        routine_body = nullptr;
    }
    int select(int ln, std::initializer_list<Key> keys, int (*func)(int, int) = routine) {
        term->keys(keys);
        return select_window(ln, 0, 7, func);
    }
};

TEST_F(TextWindowTest, TextWindowShowsTheListFromTheGivenLine) {
    List list(25);
    text_window(list.get(), 4);
    EXPECT_EQ(wkw.wlines, 25);
    EXPECT_EQ(wkw.wtop, 4);
    EXPECT_EQ(wkw.wy, 1);
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(shown(r), r + 3);
    EXPECT_TRUE(bar_rows().empty());
    EXPECT_EQ(attr(rt - 1, tp + 1), normal);  // blank to the frame in the line's colours
    EXPECT_EQ(ch(rt, tp + 1), 179);
}

TEST_F(TextWindowTest, ShortListLeavesTheRowsBelowIt) {
    List list(5);
    text_window(list.get(), 1);
    EXPECT_EQ(wkw.wlines, 5);
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(shown(r), r);
    for (int r = 6; r <= 10; ++r) EXPECT_EQ(row_text(r), "");
}

struct Case {
    const char* name;
    int lines, editing, start;
    std::vector<Key> keys;
    int chosen;       // the result of Enter at the end
    int first_shown;  // the line in the first interior row afterwards
    int routine_calls;
};

class SelectionKeys : public TextWindowTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SelectionKeys, EnterAfterTheKeysChoosesTheExpectedLine) {
    const Case& c = GetParam();
    List list(c.lines);
    editing = c.editing;
    text_window(list.get(), 1);
    for (const Key& k : c.keys) term->keys({k});
    term->keys({enter});
    EXPECT_EQ(select_window(c.start, 0, 7, routine), c.chosen);
    EXPECT_EQ(shown(1), c.first_shown);
    EXPECT_EQ(static_cast<int>(seen.size()), c.routine_calls);
    ASSERT_EQ(bar_rows().size(), 1u);
    EXPECT_EQ(shown(bar_rows()[0]), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SelectionKeys,
    ::testing::Values(
        // Five lines in ten rows: the whole list fits, Up and Down wrap.
        Case{"FitsUpOnFirstWraps", 5, 0, 1, {up}, 5, 1, 0},
        Case{"FitsDownOnLastWraps", 5, 0, 5, {down}, 1, 1, 0},
        Case{"FitsHomeFirst", 5, 0, 3, {home}, 1, 1, 0},
        Case{"FitsEndLast", 5, 0, 3, {end}, 5, 1, 0},
        Case{"FitsDownWithinPage", 5, 0, 2, {down, down}, 4, 1, 0},
        Case{"EditingUpOnFirstWraps", 5, 1, 1, {up}, 5, 1, 0},
        Case{"EditingDownOnLastWraps", 5, 1, 5, {down}, 1, 1, 0},
        Case{"EditingHomeEndGoToRoutine", 5, 1, 3, {home, end}, 3, 1, 2},
        // Twenty-five lines in ten rows: no wrap, Home and End are the routine's.
        Case{"LongUpOnFirstStays", 25, 0, 1, {up}, 1, 1, 0},
        Case{"LongDownOnLastStays", 25, 0, 1, {ctrl_end, down}, 25, 16, 0},
        Case{"LongHomeEndGoToRoutine", 25, 0, 3, {home, end}, 3, 1, 2},
        Case{"LongCtrlEnd", 25, 0, 3, {ctrl_end}, 25, 16, 0},
        Case{"LongCtrlHome", 25, 0, 3, {ctrl_end, ctrl_home}, 1, 1, 0},
        Case{"LongDownPastBottomScrolls", 25, 0, 10, {down}, 11, 2, 0},
        Case{"LongUpPastTopScrolls", 25, 0, 11, {up}, 10, 10, 0},
        Case{"LongPgDnFromShortPage", 25, 0, 20, {pgdn}, 16, 16, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// A typed ♪, ←, ╚ or ╗ shares its code with Enter, Esc, Up or PgUp but is
// text: it goes to the routine and moves nothing.
TEST_F(TextWindowTest, TypedCharactersGoToTheRoutineAsTheyStand) {
    List l(30);
    text_window(l.get(), 1);
    term->keys({down});
    for (const int c : {13, 27, 200, 201, 209}) term->typed(c);
    term->keys({enter});
    EXPECT_EQ(select_window(1, 0, 7, routine), 2);
    ASSERT_EQ(seen.size(), 5u);
    const int want[] = {13, 27, 200, 201, 209};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].key, want[i]);
        EXPECT_EQ(seen[i].line, 2);
        EXPECT_EQ(seen[i].first_shown, 1);
    }
    term->typed(KEY_ENTER);
    term->keys({esc});
    EXPECT_EQ(select_window(2, 0, 7, nullptr), 0) << "without a routine typed text is ignored";
}

TEST_F(TextWindowTest, NoRoutineLeavesHomeAndEndWithoutEffect) {
    List list(5);
    editing = 1;
    text_window(list.get(), 1);
    EXPECT_EQ(select(3, {home, end, {'x', 0}, enter}, nullptr), 3);
    EXPECT_EQ(term->bells(), 0);
}

TEST_F(TextWindowTest, CtrlEndPutsTheLastLineInTheBottomRow) {
    List list(25);
    text_window(list.get(), 1);
    EXPECT_EQ(select(3, {ctrl_end, probe_key, esc}), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].line, 25);
    EXPECT_EQ(seen[0].wy, 10);
    EXPECT_EQ(seen[0].bars, std::vector<int>{10});
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(shown(r), r + 15);
}

TEST_F(TextWindowTest, PagesMoveTheSelectionWithThePage) {
    List list(25);
    text_window(list.get(), 1);
    select(3, {pgdn, probe_key, pgdn, probe_key, pgup, probe_key, pgup, probe_key, esc});
    ASSERT_EQ(seen.size(), 4u);
    const int lines[] = {13, 18, 8, 3}, tops[] = {11, 16, 6, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].line, lines[i]);
        EXPECT_EQ(seen[i].wtop, tops[i]);
        EXPECT_EQ(seen[i].first_shown, tops[i]);
        EXPECT_EQ(seen[i].bars, std::vector<int>{3});
    }
}

TEST_F(TextWindowTest, SelectingALineOffThePageRedrawsFromIt) {
    List list(25);
    text_window(list.get(), 1);
    select(20, {probe_key, esc});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].line, 20);
    EXPECT_EQ(seen[0].bars, std::vector<int>{1});
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(shown(r), r + 19);
    EXPECT_EQ(shown(7), 7);  // rows below the last line keep what they showed
}

TEST_F(TextWindowTest, SelectingALineOnThePageRedrawsNothing) {
    List list(25);
    text_window(list.get(), 1);
    const auto before = vram();
    select(7, {probe_key, esc});
    // Only the bar's row differs from the page as text_window drew it.
    const auto after = vram();
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            const auto i = static_cast<size_t>((r - 1) * 80 + c - 1);
            if (r != tp + 7) {
                EXPECT_EQ(after[i], before[i]) << c << "," << r;
            }
        }
    EXPECT_EQ(bar_rows(), std::vector<int>{7});
}

TEST_F(TextWindowTest, EnterAndEscLeaveTheBarOn) {
    List list(25);
    text_window(list.get(), 1);
    EXPECT_EQ(select(4, {down, enter}), 5);
    EXPECT_EQ(bar_rows(), std::vector<int>{5});
    EXPECT_EQ(_video.attribute, bar);  // the highlight colours stay in force
    EXPECT_EQ(select(8, {up, esc}), 0);
    // A new call does not take the old bar off.
    EXPECT_EQ(bar_rows(), (std::vector<int>{5, 7}));
}

struct RoutineCase {
    const char* name;
    int result;
    int expected_return, bells;
};

class RoutineResults : public TextWindowTest, public ::testing::WithParamInterface<RoutineCase> {};

TEST_P(RoutineResults, ResultDecidesWhetherTheLoopGoesOn) {
    const RoutineCase& c = GetParam();
    List list(25);
    text_window(list.get(), 1);
    routine_body = [&c](int key, int) { return key == 'r' ? c.result : 0; };
    // Enter only reaches the loop when the routine let it go on.
    term->keys({{'r', 0}, down, enter});
    EXPECT_EQ(select_window(6, 0, 7, routine), c.expected_return);
    EXPECT_EQ(term->bells(), c.bells);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].key, 'r');
    EXPECT_EQ(seen[0].line, 6);
    EXPECT_EQ(seen[0].bars, std::vector<int>{6});  // the bar is up while it runs
    if (c.result == 3) {
        EXPECT_EQ(wkw.wy, 3);
        EXPECT_EQ(term->pending(), 2u);
        EXPECT_EQ(bar_rows(), std::vector<int>{6});  // no redraw on the way out
    }
}

INSTANTIATE_TEST_SUITE_P(Results, RoutineResults,
                         ::testing::Values(RoutineCase{"MinusOneRings", -1, 7, 1},
                                           RoutineCase{"ZeroIsSilent", 0, 7, 0},
                                           RoutineCase{"ThreeEndsTheLoop", 3, 3, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TextWindowTest, CursorHiddenWithoutColumnAndOnTheRowWithOne) {
    List list(25);
    text_window(list.get(), 1);
    select(4, {probe_key, esc});
    wkw.wx = 5;
    select(4, {probe_key, down, probe_key, esc});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FALSE(seen[0].cursor_visible);
    EXPECT_TRUE(seen[1].cursor_visible);
    EXPECT_EQ(seen[1].cursor_col, lf + 4);
    EXPECT_EQ(seen[1].cursor_row, tp + 4);
    EXPECT_EQ(seen[2].cursor_row, tp + 5);
}

TEST_F(TextWindowTest, HighlightZeroZeroDrawsNoBar) {
    List list(25);
    text_window(list.get(), 1);
    wkw.wx = 2;
    textcolor(14);
    textbackground(4);
    term->keys({down, probe_key, enter});
    EXPECT_EQ(select_window(2, 0, 0, routine), 3);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].bars.empty());
    EXPECT_TRUE(seen[0].cursor_visible);
    EXPECT_EQ(seen[0].cursor_row, tp + 3);
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(attr(lf + 1, tp + r), normal);
}

TEST_F(TextWindowTest, FullWidthAndEmptyLines) {
    List list({std::string(29, 'W'), "", std::string(40, 'L'), "x"});
    // Junk in the interior shows whether the rows are blanked.
    for (int r = 1; r <= 4; ++r)
        for (int c = lf + 1; c < rt; ++c) *_VPTR(c, tp + r) = static_cast<uint16_t>('#' | 0x4E00);
    const auto beyond = *_VPTR(rt + 1, tp + 3);
    text_window(list.get(), 1);
    EXPECT_EQ(row_text(1), std::string(29, 'W'));
    EXPECT_EQ(text(tp + 2, lf + 1, rt - 1), std::string(29, ' '));
    for (int c = lf + 1; c < rt; ++c) EXPECT_EQ(attr(c, tp + 2), normal);
    // A line wider than the interior is cut at the frame.
    EXPECT_EQ(row_text(3), std::string(29, 'L'));
    EXPECT_EQ(ch(rt, tp + 3), 179);
    EXPECT_EQ(*_VPTR(rt + 1, tp + 3), beyond);
    EXPECT_EQ(text(tp + 4, lf + 1, rt - 1), "x" + std::string(28, ' '));
}

// Marks the last interior column of every row with a '#': a row that is
// drawn again loses its mark.
int mark_rows(int key, int) {
    if (key == 'm')
        for (int r = 1; r <= 10; ++r) *_VPTR(rt - 1, tp + r) = static_cast<uint16_t>('#' | 0x1700);
    return 0;
}

std::vector<int> marked_rows() {
    std::vector<int> rows;
    for (int r = 1; r <= 10; ++r)
        if (ch(rt - 1, tp + r) == '#') rows.push_back(r);
    return rows;
}

TEST_F(TextWindowTest, MoveWithinThePageRedrawsTwoLines) {
    List list(25);
    text_window(list.get(), 1);
    term->keys({{'m', 0}, down, esc});
    select_window(4, 0, 7, mark_rows);
    // Row 4 lost its mark in the pass that called the routine; the move
    // redrew rows 4 and 5 and nothing else.
    EXPECT_EQ(marked_rows(), (std::vector<int>{1, 2, 3, 6, 7, 8, 9, 10}));
    EXPECT_EQ(bar_rows(), std::vector<int>{5});
    EXPECT_EQ(attr(lf + 1, tp + 4), normal);
}

TEST_F(TextWindowTest, MovePastTheBottomScrollsAndRedrawsTwoLines) {
    List list(25);
    text_window(list.get(), 1);
    term->keys({{'m', 0}, down, esc});
    select_window(10, 0, 7, mark_rows);
    // Rows 2..10 moved up with their marks; the two lines were redrawn in
    // their new rows 9 and 10.
    EXPECT_EQ(marked_rows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(shown(r), r + 1);
    EXPECT_EQ(bar_rows(), std::vector<int>{10});
    EXPECT_EQ(ch(rt, tp + 5), 179);  // the frame did not move
    EXPECT_EQ(ch(lf + 1, bt), 196);
}

TEST_F(TextWindowTest, JumpThatMovesThePageRedrawsItAll) {
    List list(25);
    text_window(list.get(), 1);
    term->keys({{'m', 0}, pgdn, esc});
    select_window(4, 0, 7, mark_rows);
    EXPECT_TRUE(marked_rows().empty());
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(shown(r), r + 10);
}

TEST_F(TextWindowTest, JumpThatKeepsThePageRedrawsOneLine) {
    List list(25);
    text_window(list.get(), 1);
    term->keys({{'m', 0}, pgup, esc});
    select_window(4, 0, 7, mark_rows);
    EXPECT_EQ(marked_rows(), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10}));
}

TEST_F(TextWindowTest, WrapOnAListShownFromALaterLineRedrawsThePage) {
    List list(5);
    text_window(list.get(), 3);  // lines 3..5 in rows 1..3
    EXPECT_EQ(select(5, {down, probe_key, up, probe_key, esc}), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].line, 1);
    EXPECT_EQ(seen[0].first_shown, 1);
    EXPECT_EQ(seen[0].bars, std::vector<int>{1});
    EXPECT_EQ(seen[1].line, 5);
    EXPECT_EQ(seen[1].bars, std::vector<int>{5});
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(shown(r), r);
}

struct ScrollCase {
    const char* name;
    int snow, d;
    int kept_row;  // the interior row whose old content fills the freed row, 0: blanked
    int freed_row;
};

class ScrollPaths : public TextWindowTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollPaths, FreedRowKeepsItsContentOrIsBlanked) {
    const ScrollCase& c = GetParam();
    List list(25);
    text_window(list.get(), 1);
    _video.snow = static_cast<unsigned char>(c.snow);
    textcolor(15);
    textbackground(2);
    const std::string freed_before = row_text(c.freed_row);
    const auto outside = vram();
    scroll_window(c.d);
    const bool moves_up = c.d != 0;
    // Every other row moved by one.
    for (int r = 1; r <= 10; ++r) {
        if (r == c.freed_row) continue;
        EXPECT_EQ(shown(r), moves_up ? r + 1 : r - 1) << "row " << r;
    }
    if (c.kept_row != 0) {
        EXPECT_EQ(row_text(c.freed_row), freed_before);
        EXPECT_EQ(attr(lf + 1, tp + c.freed_row), normal);
    } else {
        EXPECT_EQ(text(tp + c.freed_row, lf + 1, rt - 1), std::string(29, ' '));
        EXPECT_EQ(attr(lf + 1, tp + c.freed_row), 0x2F);
    }
    // Nothing outside the interior changed.
    const auto after = vram();
    for (int r = 1; r <= 25; ++r)
        for (int col = 1; col <= 80; ++col) {
            if (col > lf && col < rt && r > tp && r < bt) continue;
            const auto i = static_cast<size_t>((r - 1) * 80 + col - 1);
            EXPECT_EQ(after[i], outside[i]) << col << "," << r;
        }
}

INSTANTIATE_TEST_SUITE_P(Paths, ScrollPaths,
                         ::testing::Values(ScrollCase{"MoveUp", 0, 1, 10, 10},
                                           ScrollCase{"MoveDown", 0, 0, 1, 1},
                                           ScrollCase{"ServiceUp", 1, 1, 0, 10},
                                           ScrollCase{"ServiceDown", 1, 0, 0, 1},
                                           ScrollCase{"OtherDIsUp", 0, 5, 10, 10},
                                           ScrollCase{"ServiceOtherDIsUp", 1, -2, 0, 10}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TextWindowTest, LineNumbersOutsideTheListAreClamped) {
    List list(25);
    text_window(list.get(), 99);
    EXPECT_EQ(wkw.wtop, 25);
    EXPECT_EQ(shown(1), 25);
    text_window(list.get(), -3);
    EXPECT_EQ(wkw.wtop, 1);
    EXPECT_EQ(select(0, {enter}), 1);
    EXPECT_EQ(select(1000, {enter}), 25);
    EXPECT_EQ(shown(1), 25);
}

TEST_F(TextWindowTest, NothingToSelectReturnsAtOnce) {
    // No key is queued: reading one would fail the test.
    const auto before = vram();
    EXPECT_EQ(select_window(1, 0, 7, routine), 0);  // no list attached yet
    List empty(0);
    text_window(empty.get(), 1);
    EXPECT_EQ(wkw.wlines, 0);
    EXPECT_EQ(wkw.wtop, 1);
    EXPECT_EQ(select_window(1, 0, 7, routine), 0);
    text_window(nullptr, 1);
    EXPECT_EQ(select_window(1, 0, 7, routine), 0);
    EXPECT_EQ(vram(), before);
    EXPECT_TRUE(seen.empty());
}

TEST_F(TextWindowTest, WindowsWithoutInteriorShowNothing) {
    List list(25);
    establish_window(50, 3, 70, 4, 7, 1, 1);  // no interior rows
    const auto before = vram();
    text_window(list.get(), 1);
    EXPECT_EQ(wkw.wlines, 25);
    scroll_window(1);
    _video.snow = 1;
    scroll_window(0);
    EXPECT_EQ(select_window(1, 0, 7, routine), 0);
    EXPECT_EQ(vram(), before);
    delete_window();
    for (const int width : {1, 2}) {  // no interior columns
        _video.snow = 0;
        establish_window(1, 3, static_cast<int16_t>(width), 10, 7, 1, 1);
        const auto framed = vram();
        text_window(list.get(), 1);
        scroll_window(1);
        _video.snow = 1;
        scroll_window(1);
        EXPECT_EQ(vram(), framed) << "width " << width;
        delete_window();
    }
}

TEST_F(TextWindowTest, NoWindowOpenChangesNothing) {
    delete_window();
    List list(25);
    const auto before = vram();
    text_window(list.get(), 1);
    scroll_window(1);
    EXPECT_EQ(select_window(1, 0, 7, routine), 0);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(wkw.wtext, nullptr);
}

TEST_F(TextWindowTest, AListOf32767LinesShowsItsLastLineOnCtrlEnd) {
    std::string line = "same", last = "the last";
    std::vector<char*> ptrs(32766, line.data());
    ptrs.push_back(last.data());
    ptrs.push_back(nullptr);
    text_window(ptrs.data(), 1);
    EXPECT_EQ(wkw.wlines, 32767);
    term->keys({ctrl_end, enter});
    EXPECT_EQ(select_window(1, 0, 7, nullptr), 32767);
    EXPECT_EQ(wkw.wtop, 32767 - 9);
    EXPECT_EQ(row_text(10), "the last");
}

// A list longer than 32767 lines is refused, never shown in part: of
// 32768, or of a million (the window says so, and there is nothing to
// select).
TEST_F(TextWindowTest, ALongerListIsRefusedClearly) {
    std::string line = "same";
    for (const std::size_t n : {std::size_t{32768}, std::size_t{1000000}}) {
        std::vector<char*> ptrs(n, line.data());
        ptrs.push_back(nullptr);
        errno = 0;
        text_window(ptrs.data(), 1);
        EXPECT_EQ(errno, EOVERFLOW) << n;
        EXPECT_EQ(wkw.wtext, nullptr);
        EXPECT_EQ(wkw.wlines, 0);
        EXPECT_EQ(row_text(1), "Too many lines: over 32767") << n;
        EXPECT_EQ(select_window(1, 0, 7, nullptr), 0) << "nothing to select, no key read";
    }
}

TEST_F(TextWindowTest, CountingStopsOnePastTheLongestList) {
    // No null entry at all: an entry past the 32768th would be read out of
    // bounds (the sanitizer build reports it).
    std::string line = "same";
    const auto ptrs = std::make_unique<char*[]>(32768);
    for (int i = 0; i < 32768; ++i) ptrs[static_cast<size_t>(i)] = line.data();
    text_window(ptrs.get(), 32767);
    EXPECT_EQ(wkw.wlines, 0);
    EXPECT_EQ(row_text(1), "Too many lines: over 32767");
}

// A routine that runs a selection of its own in a window over the list.
int nested_selection(int key, int) {
    if (key != 'n') return 0;
    static List inner(3);
    establish_window(45, 2, 60, 8, 0, 3, 1);
    text_window(inner.get(), 1);
    const int r = select_window(1, 15, 4, nullptr);
    delete_window();
    return r == 2 ? 0 : -1;
}

TEST_F(TextWindowTest, RoutineMayRunASelectionInAWindowOverTheList) {
    List list(25);
    text_window(list.get(), 1);
    const auto before = vram();
    // 'n' opens the inner selection, which takes Down and Enter (its line
    // 2); the outer loop then takes Down and Enter.
    term->keys({{'n', 0}, down, enter, down, enter});
    EXPECT_EQ(select_window(6, 0, 7, nested_selection), 7);
    EXPECT_EQ(term->bells(), 0);
    EXPECT_EQ(curr_wnd, 1);
    EXPECT_EQ(wkw.wtext, list.get());
    EXPECT_EQ(bar_rows(), std::vector<int>{7});
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(shown(r), r);
    const auto after = vram();
    for (int r = 2; r <= 8; ++r)
        for (int c = 45; c <= 60; ++c) {
            const auto at = static_cast<size_t>((r - 1) * 80 + c - 1);
            EXPECT_EQ(after[at], before[at]) << c << "," << r;
        }
}

// A help routine that runs a selection of its own in a window over the
// list: the inner loop takes Down and Enter (its line 2).
void nested_help() {
    static List inner(3);
    establish_window(45, 2, 60, 8, 0, 3, 1);
    text_window(inner.get(), 1);
    select_window(1, 15, 4, nullptr);
    delete_window();
}

struct HelpCase {
    const char* name;
    int start;
    Key key;
    int chosen;
};

class HelpDuringSelection : public TextWindowTest,
                            public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpDuringSelection, KeyAfterTheHelpRoutineMovesFromTheOuterSelection) {
    const HelpCase& c = GetParam();
    List list(5);  // fits in the ten rows: Up and Down wrap
    text_window(list.get(), 1);
    helpkey = KEY_F1;
    helpfunc = nested_help;
    term->keys({{0, SECOND_F1}, down, enter, c.key, enter});
    EXPECT_EQ(select_window(c.start, 0, 7, nullptr), c.chosen);
    EXPECT_EQ(bar_rows(), std::vector<int>{c.chosen});
    EXPECT_EQ(term->pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, HelpDuringSelection,
                         ::testing::Values(HelpCase{"UpOnFirstWraps", 1, up, 5},
                                           HelpCase{"DownOnLastWraps", 5, down, 1},
                                           HelpCase{"DownWithinThePage", 3, down, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

namespace {

using namespace cellkit::test::list_window;
using cellkit::test::attr;

// A help routine that opens a window and closes it again while the
// selection waits with its cursor at wx: closing makes the list's window
// current, which parks the cursor and puts the window's colours in force.
// The frame shown while the key after the help is awaited has the cursor
// back on the selected row, and the highlight colours are in force again.
class HelpWithCursor : public ListWindowTest {};

TEST_F(HelpWithCursor, CursorIsBackOnTheSelectedRowWhileTheKeyAfterTheHelpIsAwaited) {
    List list(25);
    text_window(list.get(), 1);
    wkw.wx = 5;
    helpkey = KEY_F1;
    helpfunc = [] {
        establish_window(45, 15, 60, 20, 14, 4, 1);
        getkey();  // the help stays up until a key
        delete_window();
    };
    term->keys({{0, SECOND_F1}, {' ', 0}, {27, 0}});
    EXPECT_EQ(select_window(4, 0, 7, nullptr), 0);
    // A frame before each read: of F1, of the help's key and of Esc.
    const auto& frames = term->frames();
    ASSERT_EQ(frames.size(), 3u);
    const auto& after_help = frames[2];
    EXPECT_TRUE(after_help.cursor_visible());
    EXPECT_EQ(after_help.cursor_col + 1, lf + 4) << "window column 5";
    EXPECT_EQ(after_help.cursor_row + 1, tp + 4) << "line 4's row";
    EXPECT_EQ(_video.attribute, bar) << "the highlight colours in force when the loop ends";
    EXPECT_EQ(attr(lf + 1, tp + 4), bar);
}

// The same without wx: the cursor stays hidden after the help, as during
// the whole selection.
TEST_F(HelpWithCursor, CursorStaysHiddenWithoutAColumn) {
    List list(25);
    text_window(list.get(), 1);
    helpkey = KEY_F1;
    helpfunc = [] {
        establish_window(45, 15, 60, 20, 14, 4, 1);
        gotoxy(3, 3);
        getkey();
        delete_window();
        gotoxy(2, 2);  // the routine leaves a cursor of its own
    };
    term->keys({{0, SECOND_F1}, {' ', 0}, {27, 0}});
    EXPECT_EQ(select_window(4, 0, 7, nullptr), 0);
    const auto& frames = term->frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FALSE(frames[2].cursor_visible());
}

}  // namespace
