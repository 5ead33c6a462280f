// cellkit-dialog beside dialog and whiptail, each run in a pseudo-terminal
// of 80x25 in the same run, on the same menu: the time from the start of
// the program to its first frame (the menu's text on the terminal), the
// bytes it sends for a whole session (drawn, the bar moved down three
// items and back up one, Enter, given back), and the Esc delay (from a
// lone Esc typed to the program's end, the menu left with Esc).
//
// Usage: dialog_peers [ROUNDS [NAME=PROGRAM...]]: ROUNDS defaults to 9;
// each NAME=PROGRAM adds a program taking dialog's options to the run
// (another build of cellkit-dialog, say). A peer that is not installed is
// said so and left out. Prints, for each program, the median and the range
// over the rounds.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

double now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

constexpr const char* marker = "Pick a fruit";
const std::vector<std::string> menu_args = {
    "--title", "Fruit",  "--menu", marker,   "0",      "0",      "0",     "apple",     "Apple",
    "banana",  "Banana", "cherry", "Cherry", "damson", "Damson", "elder", "Elderberry"};

struct Program {
    std::string name, path;
};

// One run of a program in a pseudo-terminal: its output so far, with the
// keys sent as the terminal would send them.
class Run {
public:
    explicit Run(const Program& p) {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        started_ = now_ms();
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ < 0) {
            std::perror("forkpty");
            std::exit(1);
        }
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(p.path.c_str()));
            for (const std::string& a : menu_args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(p.path.c_str(), argv.data());
            std::fprintf(stderr, "cannot run %s: %s\n", p.path.c_str(), std::strerror(errno));
            _exit(127);
        }
    }
    ~Run() {
        if (!ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    double started() const { return started_; }
    const std::string& output() const { return out_; }

    // Reads until pred holds or timeout_ms passes; the time it held, or a
    // negative number.
    template <class Pred>
    double read_until(Pred pred, int timeout_ms) {
        const double deadline = now_ms() + timeout_ms;
        while (!pred()) {
            const double left = deadline - now_ms();
            if (left <= 0) return -1;
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left) + 1) <= 0) continue;
            char buf[8192];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) {
                if (!ended() && left > 0) continue;
                return pred() ? now_ms() : -1;
            }
            out_.append(buf, static_cast<std::size_t>(n));
        }
        return now_ms();
    }
    double wait_for_text(std::string_view text, int timeout_ms = 5000) {
        return read_until([&] { return out_.find(text) != std::string::npos; }, timeout_ms);
    }
    // Until no output has come for quiet_ms.
    void settle(int quiet_ms = 150) {
        for (;;) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, quiet_ms) <= 0) return;
            char buf[8192];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) return;
            out_.append(buf, static_cast<std::size_t>(n));
        }
    }
    void send(std::string_view bytes) {
        if (write(master_, bytes.data(), bytes.size()) < 0) std::perror("write");
    }
    // The arrows as the terminal sends them: SS3 once the program has put
    // the cursor keys in application mode (CSI ? 1 h), else CSI.
    void arrow(char letter) {
        const bool application = out_.rfind("\x1b[?1h") != std::string::npos &&
                                 (out_.rfind("\x1b[?1l") == std::string::npos ||
                                  out_.rfind("\x1b[?1l") < out_.rfind("\x1b[?1h"));
        send(std::string(application ? "\x1bO" : "\x1b[") + letter);
    }
    bool ended() {
        if (ended_) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
        return ended_;
    }
    // Reads the rest of the output until the program ends; the time it
    // ended, or a negative number after timeout_ms.
    double end(int timeout_ms = 5000) {
        const double deadline = now_ms() + timeout_ms;
        while (!ended()) {
            if (now_ms() > deadline) return -1;
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 5) > 0) {
                char buf[8192];
                const ssize_t n = read(master_, buf, sizeof buf);
                if (n > 0) out_.append(buf, static_cast<std::size_t>(n));
            }
        }
        const double at = now_ms();
        settle(20);
        return at;
    }

private:
    pid_t pid_ = -1;
    int master_ = -1;
    bool ended_ = false;
    double started_ = 0;
    std::string out_;
};

struct Round {
    double first_frame_ms = -1, bytes = -1, esc_ms = -1;
};

Round one_round(const Program& p) {
    Round r;
    {
        Run run(p);
        const double shown = run.wait_for_text(marker);
        if (shown < 0) return r;
        r.first_frame_ms = shown - run.started();
        run.settle();
        for (const char k : {'B', 'B', 'B', 'A'}) {
            run.arrow(k);
            run.settle(60);
        }
        run.send("\r");
        if (run.end() < 0) return r;
        r.bytes = static_cast<double>(run.output().size());
    }
    {
        Run run(p);
        if (run.wait_for_text(marker) < 0) return r;
        run.settle();
        const double sent = now_ms();
        run.send("\x1b");
        const double ended = run.end(10000);
        if (ended >= 0) r.esc_ms = ended - sent;
    }
    return r;
}

struct Spread {
    double median = -1, low = -1, high = -1;
};

Spread spread(std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 9;
    std::vector<Program> programs = {{"cellkit-dialog", CELLKIT_DIALOG_COMMAND},
                                     {"dialog", "/usr/bin/dialog"},
                                     {"whiptail", "/usr/bin/whiptail"}};
    if (argc > 1) {
        rounds = std::atoi(argv[1]);
        if (rounds < 1) {
            std::fprintf(stderr, "usage: dialog_peers [ROUNDS [NAME=PROGRAM...]]\n");
            return 2;
        }
    }
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const auto eq = a.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "usage: dialog_peers [ROUNDS [NAME=PROGRAM...]]\n");
            return 2;
        }
        programs.push_back({a.substr(0, eq), a.substr(eq + 1)});
    }
    std::printf("a menu of 5 items at 80x25; %d rounds, median (lowest to highest)\n", rounds);
    for (const Program& p : programs) {
        if (access(p.path.c_str(), X_OK) != 0) {
            std::printf("%-16s not installed (%s)\n", p.name.c_str(), p.path.c_str());
            continue;
        }
        std::vector<double> first, bytes, esc;
        for (int i = 0; i < rounds; ++i) {
            const Round r = one_round(p);
            first.push_back(r.first_frame_ms);
            bytes.push_back(r.bytes);
            esc.push_back(r.esc_ms);
        }
        const Spread f = spread(first), b = spread(bytes), e = spread(esc);
        std::printf(
            "%-16s start to first frame %.1f ms (%.1f to %.1f) | bytes for the session %.0f "
            "(%.0f to %.0f) | Esc delay %.0f ms (%.0f to %.0f)\n",
            p.name.c_str(), f.median, f.low, f.high, b.median, b.low, b.high, e.median, e.low,
            e.high);
    }
    return 0;
}
