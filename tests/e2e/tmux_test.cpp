// Smoke test in a real terminal multiplexer: the console program in a tmux
// pane, keys sent as tmux sends them, the pane given back at the end.
#include <gtest/gtest.h>

#include <string>

#include "tmux_session.hpp"

namespace {

const std::string program = CELLKIT_E2E_CONSOLE_PROGRAM;

TEST(Tmux, ShowsTheScreenReadsTmuxKeysAndGivesThePaneBack) {
    if (!cellkit::e2e::TmuxSession::available()) GTEST_SKIP() << "tmux not installed";
    const cellkit::e2e::TmuxSession tmux("console");
    ASSERT_TRUE(tmux.start(cellkit::e2e::TmuxSession::checked_run(program)))
        << "tmux did not start";
    ASSERT_TRUE(tmux.wait_for("CELLKIT E2E READY")) << tmux.pane();
    EXPECT_TRUE(tmux.wait_display("#{alternate_on}", "1"));
    const std::string screen = tmux.pane();
    EXPECT_NE(screen.find("BOTTOM ROW"), std::string::npos);
    EXPECT_NE(screen.find("░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"), std::string::npos);
    EXPECT_EQ(tmux.display("#{cursor_x},#{cursor_y} #{cursor_flag}"), "4,9 1\n");

    struct Case {
        const char* key;
        const char* shown;
    };
    const Case cases[] = {
        {"Up", "KEY 0 72 COUNT 1"},     {"Home", "KEY 0 71 COUNT 2"},
        {"End", "KEY 0 79 COUNT 3"},    {"NPage", "KEY 0 81 COUNT 4"},
        {"F1", "KEY 0 59 COUNT 5"},     {"C-Left", "KEY 0 115 COUNT 6"},
        {"BTab", "KEY 0 15 COUNT 7"},   {"BSpace", "KEY 8 0 COUNT 8"},
        {"Escape", "KEY 27 0 COUNT 9"}, {"Enter", "KEY 13 0 COUNT 10"},
    };
    for (const auto& c : cases) {
        tmux.keys({c.key});
        EXPECT_TRUE(tmux.wait_for(c.shown)) << c.key << "\n" << tmux.pane();
    }

    tmux.literal("q");
    ASSERT_TRUE(tmux.wait_for("EXIT=0")) << tmux.pane();
    EXPECT_TRUE(tmux.wait_display("#{alternate_on} #{cursor_flag}", "0 1"));
    EXPECT_NE(tmux.pane().find("SAME"), std::string::npos) << "stty -g before and after differ";
}

}  // namespace
