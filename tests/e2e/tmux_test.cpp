// Smoke test in a real terminal multiplexer: the console program in a tmux
// pane, keys sent as tmux sends them, the pane given back at the end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string program = CELLKIT_E2E_CONSOLE_PROGRAM;

// Runs tmux on a server of its own; every call is bounded.
class Tmux {
public:
    Tmux() : socket_("cellkit-e2e-" + std::to_string(getpid())) {}
    ~Tmux() { run({"kill-server"}); }

    // Standard output of `tmux -L socket args...`; *ok false when it failed
    // or took longer than 10 s.
    std::string run(const std::vector<std::string>& args, bool* ok = nullptr) const {
        std::string cmd = "timeout 10 tmux -L " + socket_ + " -f /dev/null";
        for (const auto& a : args) cmd += " '" + a + "'";
        cmd += " 2>/dev/null";
        std::string out;
        FILE* f = popen(cmd.c_str(), "r");
        if (f == nullptr) {
            if (ok) *ok = false;
            return out;
        }
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        const int st = pclose(f);
        if (ok) *ok = WIFEXITED(st) && WEXITSTATUS(st) == 0;
        return out;
    }

    std::string pane() const { return run({"capture-pane", "-p", "-t", "t"}); }
    std::string display(const std::string& format) const {
        return run({"display", "-p", "-t", "t", format});
    }

    // Polls until the pane holds text; bounded.
    bool wait_for(const std::string& text, int timeout_ms = 5000) const {
        for (int waited = 0; waited < timeout_ms; waited += 20) {
            if (pane().find(text) != std::string::npos) return true;
            usleep(20000);
        }
        return false;
    }
    bool wait_display(const std::string& format, const std::string& want,
                      int timeout_ms = 5000) const {
        for (int waited = 0; waited < timeout_ms; waited += 20) {
            if (display(format) == want + "\n") return true;
            usleep(20000);
        }
        return false;
    }

private:
    std::string socket_;
};

TEST(Tmux, ShowsTheScreenReadsTmuxKeysAndGivesThePaneBack) {
    if (system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux not installed";
    Tmux tmux;
    bool ok = false;
    tmux.run({"new-session", "-d", "-x", "80", "-y", "25", "-s", "t", "-e", "TERM=tmux-256color",
              "sh", "-c",
              "before=$(stty -g); " + program +
                  "; status=$?; [ \"$before\" = \"$(stty -g)\" ] && echo SAME || echo CHANGED;"
                  " echo EXIT=$status; sleep 30"},
             &ok);
    ASSERT_TRUE(ok) << "tmux did not start";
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
        tmux.run({"send-keys", "-t", "t", c.key});
        EXPECT_TRUE(tmux.wait_for(c.shown)) << c.key << "\n" << tmux.pane();
    }

    tmux.run({"send-keys", "-t", "t", "-l", "q"});
    ASSERT_TRUE(tmux.wait_for("EXIT=0")) << tmux.pane();
    EXPECT_TRUE(tmux.wait_display("#{alternate_on} #{cursor_flag}", "0 1"));
    EXPECT_NE(tmux.pane().find("SAME"), std::string::npos) << "stty -g before and after differ";
}

}  // namespace
