// A tmux server of the test's own, with one session: start a command in a
// pane of a given size, send keys, read the pane. Every call is bounded and
// the server is killed when the object goes.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace cellkit::e2e {

class TmuxSession {
public:
    // `name` keeps the socket apart from other tests running at once.
    explicit TmuxSession(const std::string& name)
        : socket_("cellkit-" + name + "-" + std::to_string(getpid())) {}
    ~TmuxSession() { run({"kill-server"}); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    static bool available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

    // Standard output of `tmux -L socket -f /dev/null args...`; *ok false
    // when it failed or took longer than 10 s.
    std::string run(const std::vector<std::string>& args, bool* ok = nullptr) const {
        std::string cmd = "timeout 10 tmux -L " + socket_ + " -f /dev/null";
        for (const auto& a : args) {
            cmd += ' ';
            cmd += quoted(a);
        }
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

    // A shell command that runs program, then prints SAME or CHANGED (the
    // terminal's settings after it against those before) and EXIT=status,
    // and keeps the pane open for 30 s so that the test can read them.
    static std::string checked_run(const std::string& program) {
        return "before=$(stty -g); " + program +
               "; status=$?; [ \"$before\" = \"$(stty -g)\" ] && echo SAME || echo "
               "CHANGED; echo EXIT=$status; sleep 30";
    }

    // Starts session "t" running `shell_command` under sh in a pane of
    // cols x rows.
    bool start(const std::string& shell_command, int cols = 80, int rows = 25) const {
        bool ok = false;
        run({"new-session", "-d", "-x", std::to_string(cols), "-y", std::to_string(rows), "-s", "t",
             "-e", "TERM=tmux-256color", "sh", "-c", shell_command},
            &ok);
        return ok;
    }

    // The server's socket name (-L), for a client started elsewhere.
    const std::string& socket() const { return socket_; }

    void keys(const std::vector<std::string>& names) const {
        std::vector<std::string> args = {"send-keys", "-t", "t"};
        args.insert(args.end(), names.begin(), names.end());
        run(args);
    }
    void literal(const std::string& text) const { run({"send-keys", "-t", "t", "-l", text}); }

    std::string pane() const { return run({"capture-pane", "-p", "-t", "t"}); }
    // The pane with its colours as SGR sequences.
    std::string pane_with_colours() const { return run({"capture-pane", "-p", "-e", "-t", "t"}); }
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

    // One argument for sh: in single quotes, with its own quotes escaped.
    static std::string quoted(const std::string& s) {
        std::string q = "'";
        for (char c : s) {
            if (c == '\'')
                q += "'\\''";
            else
                q += c;
        }
        return q + "'";
    }

private:
    std::string socket_;
};

}  // namespace cellkit::e2e
