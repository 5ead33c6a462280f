// Per-field styles: a field's own colours while edited and after, its own
// insert mode (the program-wide one put back as it is left), and the enter
// and leave routines with their user pointer; fields without a style are
// shown and edited as before.
#include <cstring>
#include <string>
#include <vector>

#include "entry_fixture.hpp"

namespace {

using namespace cellkit::test;

// Two fields on rows 2 and 3 of a window at 11..60 x 4..12: absolute
// column 15, rows 5 and 6.
class StylesTest : public EntryTest {
protected:
    static constexpr int col = 15, row1 = 5, row2 = 6;
    void SetUp() override {
        EntryTest::SetUp();
        establish_window(11, 4, 60, 12, 15, 0, 0);
        std::strcpy(a_, "abcde");
        std::strcpy(b_, "vwxyz");
        t_ = {{{2, 5, 1, a_, mask_, nullptr, 0}, {3, 5, 1, b_, mask_, nullptr, 0}, {}}};
    }
    char a_[6]{}, b_[6]{};
    char mask_[6] = "_____";
    std::vector<FIELD> t_;
};

TEST_F(StylesTest, AFieldIsDrawnInItsOwnColoursWhileEditedAndAfter) {
    FIELD_STYLE s[] = {{&t_[0], 0x1E, 0x2F, FIELD_INSERT_GLOBAL, nullptr, nullptr, nullptr}, {}};
    ASSERT_EQ(field_styles(s), 0);
    press({KEY_TAB, KEY_TAB, KEY_F10});
    EXPECT_EQ(data_entry(t_.data(), 0, 1), KEY_F10);
    const auto& frames = term->frames();
    ASSERT_EQ(frames.size(), 3U);
    // Editing the first field, then the second, then the first again.
    EXPECT_EQ(attribute_row(frames[0], row1, col, col + 4), "1E1E1E1E1E");
    EXPECT_EQ(attr(frames[1], col, row1), 0x2F);
    EXPECT_EQ(attr(frames[1], col, row2), 0x70);  // no style: as before
    EXPECT_EQ(attr(frames[2], col, row1), 0x1E);
    EXPECT_EQ(attr(frames[2], col, row2), 0x0F);
    EXPECT_EQ(attr(col + 4, row1), 0x2F);  // left with F10
    EXPECT_EQ(_video.attribute, 0x2F);     // the after colour of the field edited last
}

TEST_F(StylesTest, ZeroColoursKeepTheHighlightAndTheNormalColours) {
    FIELD_STYLE s[] = {{&t_[0], 0, 0, FIELD_INSERT_GLOBAL, nullptr, nullptr, nullptr}, {}};
    ASSERT_EQ(field_styles(s), 0);
    press({KEY_F10});
    EXPECT_EQ(data_entry(t_.data(), 0, 1), KEY_F10);
    EXPECT_EQ(attr(term->frames().back(), col, row1), 0x70);
    EXPECT_EQ(attr(col, row1), 0x0F);
    EXPECT_EQ(_video.attribute, 0x0F);
}

struct ModeCase {
    const char* name;
    int16_t style_mode;
    int16_t global;
    std::vector<int> keys;  // in the first field, then F10
    const char* first;
    const char* second;  // typed 'Q' into the second field, at its start
};

class StyleModes : public StylesTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StyleModes, AFieldsModeHoldsInsideItAndTheProgramWideModeOutside) {
    const ModeCase& c = GetParam();
    FIELD_STYLE s[] = {{&t_[0], 0, 0, c.style_mode, nullptr, nullptr, nullptr}, {}};
    ASSERT_EQ(field_styles(s), 0);
    inserting = c.global;
    for (int k : c.keys) {
        if (k < 128 && k > ' ')
            term->typed(k);
        else
            press({k});
    }
    press({KEY_DOWN});
    term->typed('Q');
    press({KEY_F10});
    EXPECT_EQ(data_entry(t_.data(), 0, 1), KEY_F10);
    EXPECT_EQ(std::string(a_), c.first);
    EXPECT_EQ(std::string(b_), c.second);
    EXPECT_EQ(inserting, c.global);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StyleModes,
    ::testing::Values(
        ModeCase{"global_insert", FIELD_INSERT_GLOBAL, 1, {'X'}, "Xabcd", "Qvwxy"},
        ModeCase{"off_in_an_inserting_form", FIELD_INSERT_OFF, 1, {'X'}, "Xbcde", "Qvwxy"},
        ModeCase{"on_in_an_overwriting_form", FIELD_INSERT_ON, 0, {'X'}, "Xabcd", "Qwxyz"},
        ModeCase{"ins_flips_inside_then_put_back",
                 FIELD_INSERT_OFF,
                 1,
                 {KEY_INS, 'X'},
                 "Xabcd",
                 "Qvwxy"}),
    [](const auto& p) { return std::string(p.param.name); });

struct Log {
    std::vector<std::string> calls;
};

void on_enter(FIELD* f, void* user) {
    auto* log = static_cast<Log*>(user);
    log->calls.push_back(std::string("enter ") + f->fbuff + (fld == f ? " current" : ""));
    if (f->fbuff[0] == 'a') field_set(f, "new");
}
void on_leave(FIELD* f, void* user) {
    auto* log = static_cast<Log*>(user);
    log->calls.push_back(std::string("leave ") + f->fbuff);
    for (char* p = f->fbuff; *p != '\0'; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

TEST_F(StylesTest, EnterAndLeaveRoutinesRunWithTheirUserPointerAndMayChangeTheValue) {
    Log log;
    FIELD_STYLE s[] = {{&t_[0], 0, 0, FIELD_INSERT_GLOBAL, on_enter, on_leave, &log},
                       {&t_[1], 0, 0, FIELD_INSERT_GLOBAL, nullptr, on_leave, &log},
                       {}};
    ASSERT_EQ(field_styles(s), 0);
    press({KEY_DOWN, KEY_UP, KEY_F10});
    EXPECT_EQ(data_entry(t_.data(), 0, 1), KEY_F10);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"enter abcde current", "leave new  ", "leave vwxyz",
                                        "enter NEW   current", "leave NEW  "}));
    // The value the enter routine set is the one edited and shown.
    EXPECT_EQ(text(term->frames()[0], row1, col, col + 4), "new  ");
    EXPECT_EQ(text(row1, col, col + 4), "NEW  ");
    EXPECT_EQ(text(row2, col, col + 4), "VWXYZ");
}

TEST_F(StylesTest, ABadInsertModeIsRefusedAndTheStylesInForceStay) {
    FIELD_STYLE good[] = {{&t_[0], 0x1E, 0, FIELD_INSERT_GLOBAL, nullptr, nullptr, nullptr}, {}};
    FIELD_STYLE bad[] = {{&t_[1], 0, 0, 3, nullptr, nullptr, nullptr}, {}};
    ASSERT_EQ(field_styles(good), 0);
    EXPECT_EQ(field_styles(bad), -1);
    press({KEY_F10});
    EXPECT_EQ(data_entry(t_.data(), 0, 1), KEY_F10);
    EXPECT_EQ(attr(term->frames().back(), col, row1), 0x1E);
    EXPECT_EQ(field_styles(nullptr), 0);  // no styles: as before
    press({KEY_F10});
    EXPECT_EQ(data_entry(t_.data(), 0, 1), KEY_F10);
    EXPECT_EQ(attr(term->frames().back(), col, row1), 0x70);
}

}  // namespace
