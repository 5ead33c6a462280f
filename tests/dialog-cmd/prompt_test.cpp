// A prompt's line breaks, blanks and colour codes as the box gets them.
#include "prompt.hpp"

#include <gtest/gtest.h>

namespace cellkit::dialog_cmd {
namespace {

// Runs prompt_text() over a table of raw prompts and compares what the box would show. In the
// table a doubled backslash is a single one in the prompt.
TEST(Prompt, LineBreaksBlanksAndColourCodes) {
    struct Case {
        const char* text;
        // cr_wrap keeps a newline as a break, where otherwise it becomes a blank. colors drops the
        // codes it knows, such as \Z1, and leaves \Zx as text.
        bool cr_wrap, colors;
        const char* shown;
    } cases[] = {
        {"one\\ntwo", false, false, "one\ntwo"},
        {"wrapped\nin the script", false, false, "wrapped in the script"},
        {"kept\nbreak", true, false, "kept\nbreak"},
        {"a\tb", false, false, "a b"},
        {"ends in a backslash\\", false, false, "ends in a backslash\\"},
        {"\\Z1red\\Zn and \\Zbbold\\ZB", true, true, "red and bold"},
        {"\\Z1red\\Zn", false, false, "\\Z1red\\Zn"},
        {"\\Zx stays, \\Z at the end\\Z", false, true, "\\Zx stays, \\Z at the end\\Z"},
        {"", false, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prompt_text(c.text, c.cr_wrap, c.colors), c.shown) << c.text;
}

}  // namespace
}  // namespace cellkit::dialog_cmd
