// The modes replayed bytes leave on, and what switches them off again: the
// same however the bytes are split between calls.
#include "terminal/tty/replay_modes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cellkit::console::terminal::tty {
namespace {

// Feeds the bytes in chunks of piece, the last one shorter, and returns what would undo them.
// piece must be at least 1, or the loop would not advance.
std::string undo_after(const std::string& bytes, std::size_t piece) {
    ReplayModes modes;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        modes.feed(bytes.data() + at, std::min(piece, bytes.size() - at));
    std::size_t n = 0;
    const char* undo = modes.undo(&n);
    // The length comes from undo(), and the bytes are copied while modes still exists.
    return std::string(undo, n);
}

struct Case {
    const char* name;
    // undo is compared byte for byte, so the order of the sequences counts as well; empty means
    // that nothing was left on.
    std::string bytes, undo;
};

// clang-format off
const Case cases[] = {
    {"plain text", "error: no such file\n", ""},
    {"the alternate screen, by each number", "\x1b[?1049h\x1b[?47h", "\x1b[?1049l\x1b[?47l"},
    {"on and off again", "\x1b[?1049h\x1b[?1049l\x1b[?25l\x1b[?25h", ""},
    {"several modes in one sequence", "\x1b[?1000;1006;2004h", "\x1b[?1000l\x1b[?1006l\x1b[?2004l"},
    {"a mode switched off that was never on", "\x1b[?1000l", ""},
    {"the cursor hidden", "\x1b[?25l", "\x1b[?25h"},
    {"the keypad, then back", "\x1b=\x1b>", ""},
    {"the keypad", "\x1b=", "\x1b>"},
    {"kitty keyboard pushes, one popped", "\x1b[>1u\x1b[>3u\x1b[>1u\x1b[<u", "\x1b[<2u"},
    {"kitty flags set on the current entry", "\x1b[=5u", "\x1b[=0u"},
    {"modifyOtherKeys, then reset", "\x1b[>4;2m\x1b[>4m", ""},
    {"modifyOtherKeys", "\x1b[>4;1m", "\x1b[>4m"},
    {"line drawing, shifted out", "\x1b(0\x0e", "\x1b(B\x0f"},
    {"colour reset at the end", "\x1b[1;31mred\x1b[0m", ""},
    {"colour left on", "\x1b[0;32mgreen", "\x1b[0m"},
    {"a full reset forgets everything", "\x1b[?1049h\x1b[?25l\x1b" "c", ""},
    {"a sequence cut short is ended first", "\x1b[?1049h\x1b[?10", "\x18\x1b[?1049l"},
    {"CAN ends a sequence", "\x1b[?10\x18" "49h", ""},
    {"an intermediate byte makes another sequence", "\x1b[?1049$h", ""},
};
// clang-format on

TEST(ReplayModes, UndoesWhatIsLeftOnHoweverTheBytesAreSplit) {
    // Single bytes split each sequence everywhere, and 1000 exceeds the longest case, so it passes
    // in one call.
    for (const Case& c : cases)
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{1000}})
            EXPECT_EQ(undo_after(c.bytes, piece), c.undo) << c.name << ", pieces of " << piece;
}

TEST(ReplayModes, EverythingOnAtOnceFitsItsRoom) {
    // Leaves many modes on together and ends inside a sequence, which adds the byte that cancels
    // it to the undo.
    const std::string all =
        "\x1b[?1049;1047;47;25;1000;1002;1003;1005;1006;1015;1016;1004;2004;1;2026h"
        "\x1b[?25l\x1b=\x1b[>4;2m\x1b[=1u\x1b[>1u\x1b(0\x0e\x1b[31m\x1b[?1";
    const std::string undo = undo_after(all, 3);
    EXPECT_LT(undo.size(), ReplayModes::capacity);
    // The colour reset comes last, so finding it whole shows that the text was not cut off.
    EXPECT_EQ(undo.substr(undo.size() - 4), "\x1b[0m") << "the last of them";
}

}  // namespace
}  // namespace cellkit::console::terminal::tty
