// Menus, check lists and radio lists: the picture, the keys that move and
// choose, type-to-search, scrolling, the mouse, and what they write back.
#include <cellkit/constants.h>

#include <string>
#include <vector>

#include "dialog_fixture.hpp"

namespace {

using cellkit::test::attr;
using cellkit::test::DialogTest;
using cellkit::test::text;
using cellkit::test::vram;

// The search cases rest on the tags' first letters: b starts items 1 and 2, c starts 3 and 4, a
// and d start one each, and no tag starts with x or l. Changing the order or spelling here moves
// the indexes expected below.
const DIALOG_ITEM fruit[] = {{"apple", "red", 0},      {"banana", "yellow", 0},
                             {"blueberry", "blue", 0}, {"cherry", "dark red", 0},
                             {"cranberry", "sour", 0}, {"date", "brown", 0}};
constexpr int fruit_count = 6;

using ListTest = DialogTest;

TEST_F(ListTest, AMenuShowsItsTextHeaderAndAlignedItemsAndGivesTheScreenBack) {
    // With a pattern on the screen beforehand, a cell that the menu does not give back shows up in
    // the comparison at the end; on a blank screen it might pass unseen.
    cellkit::test::fill_pattern();
    const auto before = vram();
    DIALOG_OPTIONS o{};
    o.title = "Fruit";
    o.column_header = "Name       Colour";
    int chosen = -1;
    press({KEY_ENTER});
    ASSERT_EQ(dialog_menu(&o, "Pick one:", fruit, fruit_count, &chosen), DIALOG_OK);
    EXPECT_EQ(chosen, 0);
    const int row = row_of("Pick one:");
    ASSERT_GT(row, 0);
    const int col = column_of("apple", row + 3);
    ASSERT_GT(col, 0);
    // The last frame presented still shows the menu after it has closed, so the picture is read
    // from it while vram() already holds the screen given back.
    const auto& f = term->frames().back();
    EXPECT_EQ(text(f, row + 2, col, col + 16), "Name       Colour");
    // The longest tags have nine characters and two blanks follow them, so each description starts
    // eleven columns after its tag, as Colour does in the header.
    const std::vector<std::string> items = {"apple      red",  "banana     yellow",
                                            "blueberry  blue", "cherry     dark red",
                                            "cranberry  sour", "date       brown"};
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(text(f, row + 3 + static_cast<int>(i), col,
                       col + static_cast<int>(items[i].size()) - 1),
                  items[i]);
    EXPECT_EQ(attr(f, col, row + 3), 0x1F);  // the bar on the first item
    EXPECT_EQ(attr(f, col, row + 4), 0x70);
    EXPECT_EQ(text(f, row + 1, col, col), "─");  // the list's frame
    EXPECT_GT(row_of("[ Cancel ]"), row + 9);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
}

struct MenuCase {
    const char* name;
    std::vector<int> keys;
    std::string typed;  // typed after the keys, then Enter
    int result, chosen;
    int bells;
};

class MenuKeys : public DialogTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuKeys, MoveSearchAndChoose) {
    const MenuCase& c = GetParam();
    for (int k : c.keys) press({k});
    term->type(c.typed);
    // Cases that end in Cancel or Esc bring their closing key in keys. An extra Enter would stay
    // in the queue there and fail the check of pending().
    if (c.result == DIALOG_OK) press({KEY_ENTER});
    int chosen = -1;
    EXPECT_EQ(dialog_menu(nullptr, "", fruit, fruit_count, &chosen), c.result);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(term->bells(), c.bells);
    EXPECT_EQ(term->pending(), 0U);
}

// The bar starts on item 0. With "ccc" the first c goes to cherry (3), the second to cranberry (4)
// and the third round to cherry. With "bd" the b goes to banana, no tag starts with bd, and the d
// begins a new search that finds date (5).
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuKeys,
    ::testing::Values(MenuCase{"down_down", {KEY_DOWN, KEY_DOWN}, "", DIALOG_OK, 2, 0},
                      MenuCase{"up_stops_at_the_first", {KEY_UP}, "", DIALOG_OK, 0, 0},
                      MenuCase{"end", {KEY_END}, "", DIALOG_OK, 5, 0},
                      MenuCase{"end_home", {KEY_END, KEY_HOME}, "", DIALOG_OK, 0, 0},
                      MenuCase{"pgdn_to_the_last", {KEY_PGDN, KEY_PGDN}, "", DIALOG_OK, 5, 0},
                      MenuCase{"letter_jumps", {}, "b", DIALOG_OK, 1, 0},
                      MenuCase{"letters_narrow", {}, "bl", DIALOG_OK, 2, 0},
                      MenuCase{"either_case", {}, "CR", DIALOG_OK, 4, 0},
                      MenuCase{"same_letter_goes_on", {}, "cc", DIALOG_OK, 4, 0},
                      MenuCase{"same_letter_round_to_the_first", {}, "ccc", DIALOG_OK, 3, 0},
                      MenuCase{"no_match_starts_again", {}, "bd", DIALOG_OK, 5, 0},
                      MenuCase{"nothing_starts_so_rings", {}, "x", DIALOG_OK, 0, 1},
                      MenuCase{"a_ring_keeps_the_bar", {}, "dx", DIALOG_OK, 5, 1},
                      MenuCase{"tab_cancel", {KEY_TAB, KEY_ENTER}, "", DIALOG_CANCEL, -1, 0},
                      MenuCase{"esc", {KEY_DOWN, KEY_ESC}, "", DIALOG_ESC, -1, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ListTest, AnotherKeyEndsTheSearch) {
    term->typed('b');
    press({KEY_DOWN});
    // The b went to item 1 and Down to item 2. Had the search gone on, "bl" would also stand on
    // blueberry, so the index alone proves nothing: the one bell shows that the l was looked up by
    // itself.
    term->typed('l');  // on its own: no tag starts with it
    press({KEY_ENTER});
    int chosen = -1;
    EXPECT_EQ(dialog_menu(nullptr, "", fruit, fruit_count, &chosen), DIALOG_OK);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(term->bells(), 1);
}

TEST_F(ListTest, DefaultItemNoCancelAndDefaultNo) {
    DIALOG_OPTIONS o{};
    o.default_item = "cherry";
    int chosen = -1;
    press({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(dialog_menu(&o, nullptr, fruit, fruit_count, &chosen), DIALOG_OK);
    EXPECT_EQ(chosen, 4);

    // The options add up from call to call: defaultno makes Cancel the button selected first here,
    // and it is still set in the next call, where no_cancel leaves OK alone to be selected.
    o.defaultno = 1;
    press({KEY_ENTER});
    EXPECT_EQ(dialog_menu(&o, nullptr, fruit, fruit_count, &chosen), DIALOG_CANCEL);

    o.no_cancel = 1;  // one button: Tab stays on OK
    press({KEY_TAB, KEY_ENTER});
    EXPECT_EQ(dialog_menu(&o, nullptr, fruit, fruit_count, &chosen), DIALOG_OK);
    EXPECT_EQ(row_of("Cancel"), 0);
}

TEST_F(ListTest, AShortListScrollsAndShowsArrowsWhereMoreItemsLie) {
    std::vector<std::string> names;
    std::vector<DIALOG_ITEM> items;
    // All names are stored before any c_str() is taken, since a growing vector moves its strings
    // and would leave the items with dangling pointers.
    for (int i = 0; i < 20; ++i) names.push_back("item" + std::to_string(i));
    for (const auto& n : names) items.push_back({n.c_str(), nullptr, 0});
    DIALOG_OPTIONS o{};
    o.list_height = 5;
    int chosen = -1;
    // Five rows show items 0 to 4. Four Downs reach the last of them, the fifth moves the list by
    // one, and End goes to item 19. That makes the first frame and one for each of six keys; Enter
    // ends the menu without another.
    press({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_END, KEY_ENTER});
    ASSERT_EQ(dialog_menu(&o, "", items.data(), 20, &chosen), DIALOG_OK);
    EXPECT_EQ(chosen, 19);
    const auto& frames = term->frames();
    ASSERT_EQ(frames.size(), 7U);
    const auto row_in = [](const cellkit::console::Frame& f, const std::string& s) {
        for (int r = 1; r <= 25; ++r)
            if (text(f, r).find(s) != std::string::npos) return r;
        return 0;
    };
    const int first = row_in(frames[0], "item0 ");
    ASSERT_GT(first, 0);
    EXPECT_EQ(row_in(frames[0], "item4"), first + 4);
    EXPECT_EQ(row_in(frames[0], "item5"), 0);
    EXPECT_EQ(text(frames[0], first - 1).find("↑"), std::string::npos);
    EXPECT_NE(text(frames[0], first + 5).find("↓"), std::string::npos);
    EXPECT_EQ(row_in(frames[5], "item5"), first + 4);  // scrolled by one
    // The blank after the number keeps item1 from matching item10 to item19.
    EXPECT_EQ(row_in(frames[5], "item1 "), first);
    EXPECT_NE(text(frames[5], first - 1).find("↑"), std::string::npos);
    EXPECT_EQ(row_in(frames[6], "item19"), first + 4);
    EXPECT_EQ(text(frames[6], first + 5).find("↓"), std::string::npos);
}

TEST_F(ListTest, ACheckListTurnsItemsOnAndOffAndWritesThemBackOnlyOnOk) {
    DIALOG_ITEM items[] = {{"a", "first", 1}, {"b", "second", 0}, {"c", "third", 0}};
    // Down and a blank turn b on, Up and a blank turn a off, then Cancel is chosen. The marks have
    // changed in the last frame, but the caller's array keeps its 1 and 0.
    press({KEY_DOWN});
    term->typed(' ');
    press({KEY_UP});
    term->typed(' ');
    press({KEY_TAB, KEY_ENTER});  // Cancel
    EXPECT_EQ(dialog_checklist(nullptr, "Toppings", items, 3), DIALOG_CANCEL);
    EXPECT_EQ(items[0].on, 1);
    EXPECT_EQ(items[1].on, 0);
    const int row = row_of("[X] b");
    ASSERT_GT(row, 0);  // on the screen all the same
    EXPECT_EQ(row_of("[ ] a"), row - 1);

    // The dialog starts over from the array and not from the marks cancelled before: a stays on, b
    // goes on, and c is turned on and off again.
    press({KEY_DOWN});
    term->typed(' ');
    press({KEY_DOWN});
    term->typed(' ');
    term->typed(' ');
    press({KEY_ENTER});
    EXPECT_EQ(dialog_checklist(nullptr, "Toppings", items, 3), DIALOG_OK);
    EXPECT_EQ(items[0].on, 1);
    EXPECT_EQ(items[1].on, 1);
    EXPECT_EQ(items[2].on, 0);
}

TEST_F(ListTest, ARadioListHasOneItemOnAtMost) {
    // Two items come in with a nonzero mark. The earlier one wins, and OK writes 0 over the 7 even
    // though no key changed anything.
    DIALOG_ITEM items[] = {{"s", "small", 0}, {"m", "medium", 1}, {"l", "large", 7}};
    press({KEY_ENTER});
    EXPECT_EQ(dialog_radiolist(nullptr, "Size", items, 3), DIALOG_OK);
    EXPECT_EQ(items[0].on, 0);
    EXPECT_EQ(items[1].on, 1);
    EXPECT_EQ(items[2].on, 0);  // only the first one on stays on
    EXPECT_GT(row_of("( ) l"), 0);

    press({KEY_END});
    term->typed(' ');
    press({KEY_HOME});
    term->typed(' ');
    press({KEY_DOWN, KEY_DOWN});
    term->typed(' ');
    press({KEY_ENTER});
    EXPECT_EQ(dialog_radiolist(nullptr, "Size", items, 3), DIALOG_OK);
    EXPECT_EQ(items[0].on, 0);
    EXPECT_EQ(items[1].on, 0);
    EXPECT_EQ(items[2].on, 1);
    EXPECT_GT(row_of("(*) l"), 0);
    EXPECT_GT(row_of("( ) s"), 0);
}

TEST_F(ListTest, ClicksSelectToggleAndADoubleClickChoosesInAMenu) {
    int chosen = -1;
    // This first run is closed at once and serves to find where cherry stands; the same arguments
    // put the next menu in the same place.
    press({KEY_ESC});
    ASSERT_EQ(dialog_menu(nullptr, "", fruit, fruit_count, &chosen), DIALOG_ESC);
    const int row = row_of("cherry"), col = column_of("cherry", row);
    term->click(col, row, 1000);
    term->click(col + 2, row, 1400);  // the second within 500 ms
    EXPECT_EQ(dialog_menu(nullptr, "", fruit, fruit_count, &chosen), DIALOG_OK);
    EXPECT_EQ(chosen, 3);
    // The menu returns on the second press, so that click's release is still queued. getkey()
    // passes over it to the Esc, which leaves the queue empty for the next menu.
    term->key(KEY_ESC);
    EXPECT_EQ(getkey(), KEY_ESC);  // the release left over

    term->click(col, row, 1000);
    term->click(col, row, 1600);  // too late: a second single click
    term->wheel(cellkit::console::MouseButton::wheel_down, col, row, 1700);
    term->key(KEY_ENTER);
    EXPECT_EQ(dialog_menu(nullptr, "", fruit, fruit_count, &chosen), DIALOG_OK);
    EXPECT_EQ(chosen, 5);  // three down from cherry stops at the last

    DIALOG_ITEM items[] = {{"a", "first", 0}, {"b", "second", 0}};
    press({KEY_ESC});
    ASSERT_EQ(dialog_checklist(nullptr, "", items, 2), DIALOG_ESC);
    const int brow = row_of("[ ] b");
    term->click(column_of("[ ] b", brow), brow);
    press({KEY_ENTER});
    EXPECT_EQ(dialog_checklist(nullptr, "", items, 2), DIALOG_OK);
    EXPECT_EQ(items[0].on, 0);
    EXPECT_EQ(items[1].on, 1);
}

TEST_F(ListTest, RefusesWhatItCannotShow) {
    // An index that none of these calls could choose, to show at the end that a refusal leaves the
    // caller's variable alone.
    int chosen = 7;
    DIALOG_ITEM items[] = {{"a", "x", 0}};
    EXPECT_EQ(dialog_menu(nullptr, "", fruit, 0, &chosen), DIALOG_ERROR);
    EXPECT_EQ(dialog_menu(nullptr, "", nullptr, 2, &chosen), DIALOG_ERROR);
    EXPECT_EQ(dialog_menu(nullptr, "", fruit, 2, nullptr), DIALOG_ERROR);
    EXPECT_EQ(dialog_checklist(nullptr, "", nullptr, 1), DIALOG_ERROR);
    EXPECT_EQ(dialog_radiolist(nullptr, "", items, -1), DIALOG_ERROR);
    const std::string tall(30, '\n');  // no row left for the list
    EXPECT_EQ(dialog_menu(nullptr, (tall + "x").c_str(), fruit, 2, &chosen), DIALOG_ERROR);
    EXPECT_EQ(chosen, 7);
    EXPECT_EQ(term->frames().size(), 0U);
}

}  // namespace
