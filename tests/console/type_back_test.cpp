// Keys the program never read, back into the bytes a terminal sends for
// them, as a table: {key, code page, erase character, bytes}.
#include "terminal/input/type_back.hpp"

#include <cellkit/constants.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using cellkit::console::Key;
using cellkit::console::KeyOrigin;
using cellkit::console::terminal::append_typed;

Key typed(uint8_t code, bool pasted = false) {
    Key k{code, 0, KeyOrigin::text};
    k.pasted = pasted;
    return k;
}
Key control(uint8_t code) { return Key{code, 0, KeyOrigin::key}; }
Key extended(uint8_t second) { return Key{0, second, KeyOrigin::key}; }
Key click() {
    Key k{0, 0, KeyOrigin::mouse};
    k.mouse.col = 3;
    k.mouse.row = 4;
    return k;
}

struct Case {
    const char* name;
    Key key;
    int page;
    char erase;
    std::string bytes;
};

const Case cases[] = {
    {"letter", typed('l'), 437, 0x7F, "l"},
    {"blank", typed(' '), 437, 0x7F, " "},
    {"pasted_letter", typed('s', true), 437, 0x7F, "s"},
    {"enter", control(13), 437, 0x7F, "\r"},
    {"ctrl_j", control(10), 437, 0x7F, "\n"},
    {"tab", control(9), 437, 0x7F, "\t"},
    {"esc", control(27), 437, 0x7F, "\x1b"},
    {"ctrl_c_as_a_key", control(3), 437, 0x7F, "\x03"},
    {"ctrl_d", control(4), 437, 0x7F, "\x04"},
    {"backspace_as_the_users_erase", control(8), 437, 0x7F, "\x7f"},
    {"backspace_where_erase_is_ctrl_h", control(8), 437, 0x08, "\x08"},
    {"ctrl_backspace", control(0x7F), 437, 0x7F, "\x08"},
    {"e_acute_437", typed(0x82), 437, 0x7F, "\xc3\xa9"},
    {"heart_glyph_not_ctrl_c", typed(3), 437, 0x7F, "\xe2\x99\xa5"},
    {"house_glyph", typed(0x7F), 437, 0x7F, "\xe2\x8c\x82"},
    {"cyrillic_a_866", typed(0x80), 866, 0x7F, "\xd0\x90"},
    {"up", extended(SECOND_UP), 437, 0x7F, "\x1b[A"},
    {"down", extended(SECOND_DOWN), 437, 0x7F, "\x1b[B"},
    {"right", extended(SECOND_RIGHT), 437, 0x7F, "\x1b[C"},
    {"left", extended(SECOND_LEFT), 437, 0x7F, "\x1b[D"},
    {"home", extended(SECOND_HOME), 437, 0x7F, "\x1b[H"},
    {"end", extended(SECOND_END), 437, 0x7F, "\x1b[F"},
    {"ins", extended(SECOND_INS), 437, 0x7F, "\x1b[2~"},
    {"del", extended(SECOND_DEL), 437, 0x7F, "\x1b[3~"},
    {"page_up", extended(SECOND_PGUP), 437, 0x7F, "\x1b[5~"},
    {"page_down", extended(SECOND_PGDN), 437, 0x7F, "\x1b[6~"},
    {"f1_dropped", extended(SECOND_F1), 437, 0x7F, ""},
    {"alt_x_dropped", extended(45), 437, 0x7F, ""},
    {"ctrl_left_dropped", extended(SECOND_CTRL_LEFT), 437, 0x7F, ""},
    {"click_dropped", click(), 437, 0x7F, ""},
};

class TypeBack : public ::testing::TestWithParam<Case> {};

TEST_P(TypeBack, SendsWhatATerminalSendsForTheKey) {
    const Case& c = GetParam();
    std::string out = "before";
    append_typed(out, c.key, c.page, c.erase);
    EXPECT_EQ(out, "before" + c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Keys, TypeBack, ::testing::ValuesIn(cases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
