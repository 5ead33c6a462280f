// The personal-data form run headless: its window, labels and fields at
// their cells and colours, what typing leaves in the record, and a refused
// window.
#include "personal_data.h"

#include <cellkit/cp437.hpp>
#include <cstring>
#include <string>

#include "../entry/entry_fixture.hpp"

namespace {

using namespace cellkit::test;
using cellkit::console::Frame;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class PersonalData : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        std::memset(&cfg, 0, sizeof cfg);
        fill_pattern();
        before = vram();
    }
    std::vector<uint16_t> before;
};

TEST_F(PersonalData, ShowsTheFormAndPutsTheScreenBackOnEsc) {
    press({KEY_ESC});
    EXPECT_EQ(personal_data_main(), 0);
    ASSERT_EQ(term->frames().size(), 1u);
    const Frame& f = term->frames()[0];  // the screen while the first key is awaited
    const std::string bar = repeat("─", 49);
    EXPECT_EQ(text(f, 5, 15, 65),
              "┌" + repeat("─", 16) + " Personal Data " + repeat("─", 18) + "┐");
    EXPECT_EQ(text(f, 6, 15, 65), "│" + std::string(49, ' ') + "│");
    EXPECT_EQ(text(f, 7, 15, 65), "│ Name:      " + std::string(35, ' ') + "  │");
    EXPECT_EQ(text(f, 8, 15, 65),
              "│ Account #: " + std::string(20, ' ') + std::string(17, ' ') + "│");
    EXPECT_EQ(text(f, 9, 15, 65),
              "│ Password:  " + std::string(10, ' ') + std::string(27, ' ') + "│");
    EXPECT_EQ(text(f, 10, 15, 65),
              "│ Phone:     (   )    -     ext.    " + std::string(14, ' ') + "│");
    EXPECT_EQ(text(f, 11, 15, 65), "│" + std::string(49, ' ') + "│");
    EXPECT_EQ(text(f, 12, 15, 65), "└" + bar + "┘");
    EXPECT_EQ(text(f, 5, 32, 46), " Personal Data ");
    // Window colours white on black, the field being edited black on light grey.
    EXPECT_EQ(attribute_row(f, 5, 15, 65), repeat("0F", 51));
    EXPECT_EQ(attribute_row(f, 7, 15, 65), repeat("0F", 13) + repeat("70", 35) + repeat("0F", 3));
    for (int r = 8; r <= 10; ++r) EXPECT_EQ(attribute_row(f, r, 15, 65), repeat("0F", 51)) << r;
    EXPECT_EQ(f.cursor_col + 1, 28);
    EXPECT_EQ(f.cursor_row + 1, 7);
    EXPECT_EQ(f.cursor_shape, 0x0106);
    // Nothing outside the window changed while it was open, and all is back.
    auto outside = std::vector<uint16_t>(f.cells.begin(), f.cells.end());
    for (int r = 5; r <= 12; ++r)
        for (int c = 15; c <= 65; ++c) {
            const auto i = static_cast<std::size_t>((r - 1) * 80 + c - 1);
            outside[i] = before[i];
        }
    EXPECT_EQ(outside, before);
    EXPECT_EQ(vram(), before);
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(cellkit::console::live_allocations(), 0);
    // Neither the cursor's place nor its shape is restored: it stays on the
    // first cell of the field edited last, as the editor shaped it.
    const Frame& now = cellkit::console::current_frame();
    EXPECT_EQ(now.cursor_col + 1, 28);
    EXPECT_EQ(now.cursor_row + 1, 7);
    EXPECT_EQ(now.cursor_shape, 0x0106);
}

TEST_F(PersonalData, TypedFieldsPasswordAndPhone) {
    const std::string name(35, 'N');
    for (char c : name) press({c});  // filling the name moves on to the account number
    press({KEY_TAB});
    for (char c : std::string("sesame")) press({c});
    press({KEY_TAB});
    for (char c : std::string("55512345679876")) press({c});  // the 14th digit wraps to the name
    press({KEY_ESC});
    EXPECT_EQ(personal_data_main(), 0);
    const Frame& f = term->frames().back();
    EXPECT_EQ(text(f, 7, 28, 65), name + "  │");
    EXPECT_EQ(text(f, 9, 28, 37), "******    ");
    EXPECT_EQ(text(f, 10, 28, 50), "(555) 123-4567 ext.9876");
    EXPECT_STREQ(cfg.name, name.c_str());
    EXPECT_STREQ(cfg.acctno, std::string(20, ' ').c_str());
    EXPECT_STREQ(cfg.password, "sesame    ");
    EXPECT_STREQ(cfg.phone, "55512345679876");
    // The password as typed is on no frame the terminal was given.
    for (const auto& fr : term->frames())
        for (int r = 1; r <= 25; ++r)
            EXPECT_EQ(text(fr, r, 1, 80).find("sesame"), std::string::npos);
    EXPECT_EQ(vram(), before);
}

TEST_F(PersonalData, EveryKeyThatLeavesTheFormEndsTheProgramWithZero) {
    for (int key : {KEY_ESC, KEY_F1, KEY_LF, KEY_PGUP, KEY_PGDN, KEY_F10}) {
        press({'x', key});
        EXPECT_EQ(personal_data_main(), 0) << key;
        EXPECT_EQ(curr_wnd, 0);
        EXPECT_EQ(vram(), before) << key;
    }
    EXPECT_EQ(term->pending(), 0u);
}

TEST_F(PersonalData, RefusedWindowDrawsNothingAndFails) {
    cellkit::console::fail_next_allocation();
    ::testing::internal::CaptureStderr();
    const int status = personal_data_main();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("personal-data:"), std::string::npos);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_EQ(vram(), before);
    EXPECT_TRUE(term->frames().empty());  // no key was awaited
    EXPECT_EQ(curr_wnd, 0);
    EXPECT_EQ(fld, nullptr);
}

}  // namespace
