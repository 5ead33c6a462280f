// Field display: masks over buffers, concealed fields, shared masks,
// blanking a template, and templates outside the limits.
#include <array>
#include <cstring>
#include <string>

#include "entry_fixture.hpp"

namespace {

using namespace cellkit::test;
using cellkit::entry::data_value;
using cellkit::entry::disp_field;

char phone_mask[] = "(___) ___-____ ext.____";

class DisplayTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        // Window-relative coordinates equal absolute ones in this window.
        establish_window(1, 1, 80, 12, 15, 0, 0);
    }
    // Makes t (ended by a zero record) the current template without running it.
    template <std::size_t N>
    static void use_template(std::array<FIELD, N>& t) {
        cellkit::entry::fhead = t.data();
        cellkit::entry::ftail = t.data() + N - 1;
    }
};

TEST_F(DisplayTest, PhoneMaskOverBlanksShowsLiteralsAndBlankInputs) {
    char buf[15] = "              ";
    FIELD f{3, 5, 9, buf, phone_mask, nullptr, 0};
    data_value(&f);
    EXPECT_EQ(text(3, 5, 27), "(   )    -     ext.    ");
    EXPECT_EQ(f.fx, 1);
    EXPECT_EQ(cellkit::console::current_frame().cursor_col, 4);  // on the field's first cell
    EXPECT_EQ(cellkit::console::current_frame().cursor_row, 2);
}

TEST_F(DisplayTest, PhoneMaskOverDigitsShowsThemInTheUnderscores) {
    char buf[15] = "12345678901234";
    FIELD f{3, 5, 1, buf, phone_mask, nullptr, 0};
    data_value(&f);
    EXPECT_EQ(text(3, 5, 27), "(123) 456-7890 ext.1234");
    EXPECT_STREQ(buf, "12345678901234");
    EXPECT_EQ(attr(5, 3), 0x0F);  // the current attribute: the window's
}

TEST_F(DisplayTest, RedrawFromTheSeventhMaskPositionLeavesTheCellsBeforeIt) {
    char buf[15] = "12345678901234";
    FIELD f{3, 5, 7, buf, phone_mask, nullptr, 0};
    writeline(1, 3, "##############################");
    disp_field(&f, buf + 3, phone_mask + 6);
    EXPECT_EQ(text(3, 1, 30), "##########456-7890 ext.1234###");
}

TEST_F(DisplayTest, MaskOfSeventyNineIsDrawnWholeAndLongerOnesAreCutThere) {
    std::string m79(79, '_'), m90(90, '_');
    std::string b79(79, 'a'), b90(90, 'b');
    FIELD f{3, 1, 1, b79.data(), m79.data(), nullptr, 0};
    data_value(&f);
    EXPECT_EQ(text(3, 1, 80), std::string(79, 'a') + "│");
    FIELD g{4, 1, 1, b90.data(), m90.data(), nullptr, 0};
    data_value(&g);
    EXPECT_EQ(text(4, 1, 80), std::string(79, 'b') + "│");  // frame cell kept
    EXPECT_EQ(text(5, 1, 12), "│           ");              // nothing ran on
}

TEST_F(DisplayTest, ConcealedFieldShowsAsterisksForLettersAndBlanksForBlanks) {
    char m[] = "__________";
    char buf[11] = "secret    ";
    FIELD f{3, 10, 1, buf, m, nullptr, 1};
    data_value(&f);
    EXPECT_EQ(text(3, 10, 19), "******    ");
    EXPECT_STREQ(buf, "secret    ");
}

TEST_F(DisplayTest, FieldsSharingOneMaskStringKeepTheirOwnLengths) {
    char shared[] = "___________________________________";  // 35
    char a[36], b[21], c[11];
    std::memset(a, 'A', 35), a[35] = 0;
    std::memset(b, 'B', 20), b[20] = 0;
    std::memset(c, 'C', 10), c[10] = 0;
    std::array<FIELD, 4> t{{{3, 2, 1, a, shared, nullptr, 0},
                            {4, 2, 1, b, shared + 15, nullptr, 0},
                            {5, 2, 1, c, shared + 25, nullptr, 0},
                            {}}};
    use_template(t);
    field_tally();
    EXPECT_EQ(text(3, 2, 37), std::string(35, 'A') + " ");
    EXPECT_EQ(text(4, 2, 22), std::string(20, 'B') + " ");
    EXPECT_EQ(text(5, 2, 12), std::string(10, 'C') + " ");
    b[0] = 'x';
    data_value(&t[1]);
    EXPECT_EQ(text(3, 2, 37), std::string(35, 'A') + " ");
    EXPECT_EQ(text(4, 2, 3), "xB");
    EXPECT_STREQ(shared, std::string(35, '_').c_str());
    // The cursor ends on the first cell of the last field.
    data_value(&t[0]);
    field_tally();
    EXPECT_EQ(cellkit::console::current_frame().cursor_row, 4);
    EXPECT_EQ(cellkit::console::current_frame().cursor_col, 1);
}

TEST_F(DisplayTest, ClearTemplatePutsTheZeroByteRightAfterTheBlanks) {
    char m1[] = "___", m2[] = "(___) ___-____ ext.____";
    char b1[16] = "longer text", b2[32] = "a much longer earlier text here";
    std::array<FIELD, 3> t{{{3, 2, 4, b1, m1, nullptr, 0}, {4, 2, 4, b2, m2, nullptr, 0}, {}}};
    use_template(t);
    clear_template();
    EXPECT_EQ(std::string(b1, 5), std::string("   \0e", 5));
    EXPECT_EQ(std::string(b2, 16), std::string(14, ' ') + std::string("\0a", 2));
    EXPECT_EQ(text(3, 2, 4), "   ");
    EXPECT_EQ(text(4, 2, 24), "(   )    -     ext.    ");
    EXPECT_EQ(t[0].fx, 1);
    EXPECT_EQ(t[1].fx, 1);
}

TEST_F(DisplayTest, TallyAndClearBeforeAnyTemplateDoNothing) {
    fill_pattern();
    const auto before = vram();
    field_tally();
    clear_template();
    EXPECT_EQ(vram(), before);
}

// ---- Templates outside the limits ------------------------------------------

TEST_F(DisplayTest, FieldRunningPastTheWindowIsCutAtItsSide) {
    establish_window(10, 3, 30, 8, 15, 0, 0);
    fill_pattern();
    const auto before = vram();
    char m[] = "____________________";  // 20 positions from window column 15: 6 fit
    char buf[21] = "abcdefghijklmnopqrst";
    FIELD f{2, 16, 1, buf, m, nullptr, 0};
    data_value(&f);
    EXPECT_EQ(text(4, 25, 30), "abcdef");
    auto after = vram();
    for (int c = 25; c <= 30; ++c)
        after[static_cast<std::size_t>(3 * 80 + c - 1)] =
            before[static_cast<std::size_t>(3 * 80 + c - 1)];
    EXPECT_EQ(after, before);  // nothing but the six cells inside changed
}

TEST_F(DisplayTest, FieldLeftOfOrBelowTheWindowDrawsOnlyItsInsideCells) {
    establish_window(10, 3, 30, 8, 15, 0, 0);
    fill_pattern();
    const auto before = vram();
    char m[] = "(___)";
    char buf[4] = "xyz";
    FIELD left{2, -1, 1, buf, m, nullptr, 0};  // window columns -1..3: 3 inside
    data_value(&left);
    EXPECT_EQ(text(4, 10, 12), "yz)");
    FIELD below{7, 2, 1, buf, m, nullptr, 0};  // the window has rows 1..6
    FIELD above{-1, 2, 1, buf, m, nullptr, 0};
    data_value(&below);
    data_value(&above);
    auto after = vram();
    for (int c = 10; c <= 12; ++c)
        after[static_cast<std::size_t>(3 * 80 + c - 1)] =
            before[static_cast<std::size_t>(3 * 80 + c - 1)];
    EXPECT_EQ(after, before);
}

TEST_F(DisplayTest, NoWindowOpenDrawsNothing) {
    delete_window();
    fill_pattern();
    const auto before = vram();
    char m[] = "___";
    char buf[4] = "abc";
    FIELD f{2, 2, 1, buf, m, nullptr, 0};
    data_value(&f);
    EXPECT_EQ(vram(), before);
}

TEST_F(DisplayTest, BufferShorterThanItsMaskShowsBlanksBehindItsZeroByte) {
    char m[] = "[_____]";
    char storage[8] = {'a', 'b', '\0', '#', '#', '#', '#', '\0'};
    FIELD f{3, 2, 1, storage, m, nullptr, 1};
    data_value(&f);
    EXPECT_EQ(text(3, 2, 8), "[**   ]");
    FIELD g{4, 2, 1, nullptr, nullptr, nullptr, 0};  // null buffer and mask: nothing to show
    data_value(&g);
    EXPECT_EQ(text(4, 2, 8), "       ");
    FIELD h{5, 2, 1, nullptr, m, nullptr, 0};
    data_value(&h);
    EXPECT_EQ(text(5, 2, 8), "[     ]");
}

TEST_F(DisplayTest, ClearTemplateSkipsNullBuffersAndBlanksMasksWithoutInputs) {
    char m1[] = "abc", m2[] = "__";
    char b1[4] = "xyz", b2[3] = "qq";
    std::array<FIELD, 4> t{{{3, 2, 1, b1, m1, nullptr, 0},
                            {4, 2, 1, nullptr, m2, nullptr, 0},
                            {5, 2, 1, b2, m2, nullptr, 0},
                            {}}};
    use_template(t);
    clear_template();
    EXPECT_EQ(b1[0], '\0');  // no input position: an empty buffer
    EXPECT_STREQ(b2, "  ");
    EXPECT_EQ(text(3, 2, 4), "abc");
}

}  // namespace
