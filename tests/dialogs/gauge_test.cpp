// The boxes that stay open: the info box and the gauge, drawn without
// reading a key, updated while the program computes, closed in the stack's
// order.
#include <cellkit/constants.h>

#include <string>

#include "dialog_fixture.hpp"

namespace {

using cellkit::test::attr;
using cellkit::test::ch;
using cellkit::test::DialogTest;
using cellkit::test::text;
using cellkit::test::vram;

// Opens boxes that stay up after the call returns, so the checks read video memory as it stands
// between calls and need no queued keys. One such box can be open at a time; it takes updates, if
// it is a gauge, and then a close, both only while its window is on top. Rows are found by their
// text with row_now(), and other positions are measured from there.
class GaugeTest : public DialogTest {
protected:
    // The row of video memory now where s stands, or 0.
    static int row_now(const std::string& s) {
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            if (text(row).find(s) != std::string::npos) return row;
        return 0;
    }
};

TEST_F(GaugeTest, TheBarFillsAsThePercentageGrowsAndTheScreenComesBack) {
    cellkit::test::fill_pattern();
    const auto before = vram();
    DIALOG_OPTIONS o{};
    o.title = "Copying";
    ASSERT_EQ(dialog_gauge_open(&o, "Copying the orders", 0), DIALOG_OK);
    const int bar = row_now("0%");
    ASSERT_GT(bar, 0);
    EXPECT_EQ(row_now("Copying the orders"), bar - 2);
    // 60 columns centred: 11..70; the bar from 13 to 68, 56 cells.
    EXPECT_EQ(ch(11, bar), FRAME_VERTICAL);
    EXPECT_EQ(attr(13, bar), 0x70);
    EXPECT_EQ(text(bar, 13, 68).find("0%"), 27U);

    ASSERT_EQ(dialog_gauge_update(50, nullptr), DIALOG_OK);
    // Three characters in 56 cells leave 53, and half of that rounded down is 26. The two
    // characters of 0% left 54, hence 27 above.
    EXPECT_EQ(text(bar, 13, 68).find("50%"), 26U);
    EXPECT_EQ(attr(13, bar), 0x1F);
    // Half of 56 is 28 filled cells, columns 13 to 40, so column 41 is the first one still empty.
    EXPECT_EQ(attr(13 + 27, bar), 0x1F);  // the 28th of 56 cells
    EXPECT_EQ(attr(13 + 28, bar), 0x70);
    // A null text keeps the one shown; the next update passes a new one, which takes over the same
    // row.
    EXPECT_EQ(row_now("Copying the orders"), bar - 2);

    ASSERT_EQ(dialog_gauge_update(250, "Checking"), DIALOG_OK);  // clamped to 100
    EXPECT_NE(text(bar, 13, 68).find("100%"), std::string::npos);
    EXPECT_EQ(attr(68, bar), 0x1F);
    EXPECT_EQ(row_now("Copying the orders"), 0);
    EXPECT_EQ(row_now("Checking"), bar - 2);
    // The bar may go back as well as forward, and a percentage below zero draws it empty.
    ASSERT_EQ(dialog_gauge_update(-5, nullptr), DIALOG_OK);
    EXPECT_EQ(attr(13, bar), 0x70);
    EXPECT_EQ(term->pending(), 0U);

    ASSERT_EQ(dialog_close(), DIALOG_OK);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
    EXPECT_EQ(dialog_close(), DIALOG_ERROR);
    EXPECT_EQ(dialog_gauge_update(10, nullptr), DIALOG_ERROR);
}

TEST_F(GaugeTest, OneAtATimeAndOnlyWhileOnTop) {
    ASSERT_EQ(dialog_info(nullptr, "Loading..."), DIALOG_OK);
    EXPECT_GT(row_now("Loading..."), 0);
    EXPECT_EQ(dialog_gauge_open(nullptr, "x", 0), DIALOG_ERROR);
    EXPECT_EQ(dialog_info(nullptr, "y"), DIALOG_ERROR);
    EXPECT_EQ(dialog_gauge_update(10, nullptr), DIALOG_ERROR);  // not a gauge
    ASSERT_EQ(dialog_close(), DIALOG_OK);
    EXPECT_EQ(row_now("Loading..."), 0);

    ASSERT_EQ(dialog_gauge_open(nullptr, "", 10), DIALOG_OK);
    const auto under = vram();
    establish_window(1, 1, 20, 5, 15, 0, 1);  // the program's, over the gauge
    const auto over = vram();
    EXPECT_EQ(dialog_gauge_update(90, "z"), DIALOG_ERROR);
    EXPECT_EQ(dialog_close(), DIALOG_ERROR);
    // The refused calls must not draw: neither the z nor a bar at 90 may show.
    EXPECT_EQ(vram(), over);
    // The gauge has window 1 and the program's window is 2, so the refused close took neither
    // away.
    EXPECT_EQ(curr_wnd, 2);
    delete_window();
    EXPECT_EQ(vram(), under);
    EXPECT_EQ(dialog_gauge_update(90, nullptr), DIALOG_OK);
    EXPECT_EQ(dialog_close(), DIALOG_OK);
    EXPECT_EQ(curr_wnd, 0);
}

TEST_F(GaugeTest, RefusedWhenNoWindowCanOpen) {
    // Ten windows leave no room for another. The close fails as well, because no box was opened,
    // and the ten stay as they were.
    for (int i = 0; i < 10; ++i) establish_window(1, 1, 10, 5, 7, 0, 0);
    EXPECT_EQ(dialog_gauge_open(nullptr, "x", 0), DIALOG_ERROR);
    EXPECT_EQ(dialog_info(nullptr, "x"), DIALOG_ERROR);
    EXPECT_EQ(dialog_close(), DIALOG_ERROR);
    EXPECT_EQ(curr_wnd, 10);
}

TEST_F(GaugeTest, AnInfoBoxCutsATextLongerThanItsRows) {
    DIALOG_OPTIONS o{};
    // Four rows less the top and bottom of the frame.
    o.height = 4;  // two rows of text
    ASSERT_EQ(dialog_info(&o, "one\ntwo\nthree"), DIALOG_OK);
    EXPECT_GT(row_now("one"), 0);
    EXPECT_EQ(row_now("two"), row_now("one") + 1);
    EXPECT_EQ(row_now("three"), 0);
    EXPECT_EQ(row_now("└"), row_now("one") + 2);  // the bottom frame under the second row
}

}  // namespace
