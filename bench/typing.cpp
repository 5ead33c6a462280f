// What a person typing costs: the demo and the same form on ncurses, each
// run in a pseudo-terminal in the same run, typed at 200 ms apart and
// pasted at once; whole-process CPU per key (the child's rusage, less a
// run that only presses Esc) and wake-ups per second while the program
// waits for a key: the times its threads went to sleep (voluntary context
// switches, from /proc), less the one wake-up that each key typed is.
// Waiting is measured twice: between keys typed 200 ms apart, and at rest
// for two seconds after the first screen. System calls per key typed: all
// the threads' calls counted by strace (-f -c) over a run with the keys
// typed 50 ms apart, less a traced run that only presses Esc (the counts
// only: a traced run's CPU is strace's); left out where strace is not
// installed.
//
// Usage: typing [ROUNDS [NAME=PROGRAM...]]: ROUNDS defaults to 5; each
// NAME=PROGRAM adds a program to the run (another build of the demo, say,
// to compare a change). Prints, for each program, the median and the range
// over the rounds.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* strace_path = "/usr/bin/strace";

int64_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The keys typed, as an xterm sends them with the keypad in application
// mode (both programs switch it on): a name with the cursor moved back and
// forth in it, an account number with a correction, a password and a
// phone number, then Up to the field before.
std::vector<std::string> typed_keys() {
    std::vector<std::string> k;
    const auto text = [&](const char* s) {
        for (; *s; ++s) k.emplace_back(1, *s);
    };
    text("Jane Doe");
    for (const char* s : {"\x1bOD", "\x1bOD", "\x1bOC", "\x1bOC", "\t"}) k.emplace_back(s);
    text("ACCT-0042");
    k.emplace_back("\x7f");
    text("2\t");
    text("secret\t");
    text("5551234567");
    k.emplace_back("\x1bOA");
    return k;
}

// The keys pasted: enough of them that their cost stands out from the
// start-up's spread, and none that fills a field (a full field may ring
// the bell): a name typed and rubbed out again, then Tab, 25 times.
std::vector<std::string> pasted_keys() {
    std::vector<std::string> k;
    for (int i = 0; i < 25; ++i) {
        for (const char c : std::string_view("Jane Doe")) k.emplace_back(1, c);
        for (int j = 0; j < 8; ++j) k.emplace_back("\x7f");
        k.emplace_back("\t");
    }
    return k;
}

// A program in a pseudo-terminal of 80x25, whose output is read (and its
// device-attributes query answered, as a terminal answers it).
class Child {
public:
    // With trace_to, the program runs under strace, which writes its count
    // of system calls to that file as the program ends.
    explicit Child(const std::string& path, const std::string& trace_to = "") {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ < 0) {
            std::perror("forkpty");
            std::exit(1);
        }
        if (pid_ == 0) {
            char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
            char* traced[] = {const_cast<char*>(strace_path),
                              const_cast<char*>("-f"),
                              const_cast<char*>("-c"),
                              const_cast<char*>("-o"),
                              const_cast<char*>(trace_to.c_str()),
                              const_cast<char*>("--"),
                              const_cast<char*>(path.c_str()),
                              nullptr};
            char* envp[] = {
                const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>("HOME=/tmp"),
                const_cast<char*>("LANG=C.UTF-8"),       const_cast<char*>("TERM=xterm-256color"),
                const_cast<char*>("ESCDELAY=50"),        nullptr};
            if (!trace_to.empty())
                execve(strace_path, traced, envp);
            else
                execve(path.c_str(), argv, envp);
            std::fprintf(stderr, "cannot run %s: %s\n", path.c_str(), std::strerror(errno));
            _exit(127);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Child() {
        if (!reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void send(const std::string& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t n = write(master_, bytes.data() + at, bytes.size() - at);
            if (n > 0)
                at += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return;
            else
                pump(1);
        }
    }

    // Reads output for ms milliseconds; false once the terminal has closed.
    bool pump(int ms) {
        const int64_t end = now_ms() + ms;
        for (;;) {
            const int64_t left = end - now_ms();
            pollfd fd{master_, POLLIN, 0};
            const int n = poll(&fd, 1, static_cast<int>(std::max<int64_t>(left, 0)));
            if (n > 0) {
                char buf[4096];
                const ssize_t r = read(master_, buf, sizeof buf);
                if (r <= 0 && errno != EAGAIN && errno != EINTR) return false;
                if (r > 0) {
                    out_.append(buf, static_cast<std::size_t>(r));
                    last_output_ = now_ms();
                    answer();
                }
            }
            if (left <= 0) return true;
        }
    }

    // Until the program has drawn its screen and then sent nothing for quiet_ms.
    void settle(int quiet_ms = 300) {
        const int64_t end = now_ms() + 10000;
        while (now_ms() < end && (out_.empty() || now_ms() - last_output_ < quiet_ms)) pump(20);
    }

    // Voluntary context switches of all the program's threads so far: each
    // is a thread going to sleep, to be woken again.
    long sleeps() const {
        long n = 0;
        const std::string dir = "/proc/" + std::to_string(pid_) + "/task";
        DIR* d = opendir(dir.c_str());
        if (d == nullptr) return 0;
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::ifstream status(dir + "/" + e->d_name + "/status");
            std::string line;
            while (std::getline(status, line))
                if (line.starts_with("voluntary_ctxt_switches:"))
                    n += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
        closedir(d);
        return n;
    }

    struct Usage {
        double cpu_us = 0;
    };

    // Esc, then waits (at most ten seconds) for the program to end.
    Usage finish() {
        send("\x1b");
        const int64_t end = now_ms() + 10000;
        int status = 0;
        rusage ru{};
        while (now_ms() < end) {
            pump(5);
            const pid_t done = wait4(pid_, &status, WNOHANG, &ru);
            if (done == pid_) {
                reaped_ = true;
                break;
            }
        }
        if (!reaped_) {
            std::fprintf(stderr, "typing: the program did not end; killed\n");
            std::exit(1);
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "typing: the program ended with status %d\n", status);
            std::exit(1);
        }
        const auto us = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
        };
        return {us(ru.ru_utime) + us(ru.ru_stime)};
    }

private:
    void answer() {
        for (;;) {
            const auto q = out_.find("\x1b[c", answered_);
            if (q == std::string::npos) break;
            answered_ = q + 3;
            send("\x1b[?62;22c");
        }
    }

    pid_t pid_ = -1;
    int master_ = -1;
    bool reaped_ = false;
    std::string out_;
    std::size_t answered_ = 0;
    int64_t last_output_ = 0;
};

// The total of the calls column in a count that strace -c wrote, or -1.
long counted_calls(const std::string& file) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.ends_with(" total")) continue;
        // "100.00  seconds  usecs/call  calls  [errors]  total"
        long fields[4] = {};
        std::size_t at = 0;
        for (long& f : fields) {
            at = line.find_first_not_of(' ', at);
            if (at == std::string::npos) return -1;
            f = std::strtol(line.c_str() + at, nullptr, 10);
            at = line.find(' ', at);
        }
        return fields[3];
    }
    return -1;
}

// The system calls of a traced run of path: started, the keys typed
// interval_ms apart (none: only Esc), Esc.
long traced_calls(const std::string& path, const std::vector<std::string>& keys, int interval_ms) {
    char name[] = "/tmp/typing-strace-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return -1;
    close(fd);
    {
        Child c(path, name);
        c.settle();
        for (const auto& k : keys) {
            c.send(k);
            c.pump(interval_ms);
        }
        c.finish();
    }
    const long calls = counted_calls(name);
    unlink(name);
    return calls;
}

// One round's figures: whole-process CPU of each run, and wake-ups.
struct Round {
    double base_us = 0;         // started, Esc
    double typing_us = 0;       // started, the keys 200 ms apart, Esc
    double paste_us = 0;        // started, the keys at once, Esc
    double typing_wakeups = 0;  // per second, waiting between keys typed 200 ms apart
    double idle_wakeups = 0;    // per second, waiting at rest
    double calls_per_key = -1;  // system calls per key typed; -1 without strace
};

Round round(const std::string& path, const std::vector<std::string>& keys,
            const std::vector<std::string>& pasted, int interval_ms) {
    Round r;
    const auto per_second = [](long sleeps, int64_t from) {
        return static_cast<double>(sleeps) * 1000.0 / static_cast<double>(now_ms() - from);
    };
    {
        Child c(path);
        c.settle();
        r.base_us = c.finish().cpu_us;
    }
    {
        Child c(path);
        c.settle();
        const long before = c.sleeps();
        const int64_t from = now_ms();
        c.pump(2000);
        r.idle_wakeups = per_second(c.sleeps() - before, from);
        c.finish();
    }
    {
        Child c(path);
        c.settle();
        const long before = c.sleeps();
        const int64_t from = now_ms();
        for (const auto& k : keys) {
            c.send(k);
            c.pump(interval_ms);
        }
        r.typing_wakeups = per_second(c.sleeps() - before - static_cast<long>(keys.size()), from);
        r.typing_us = c.finish().cpu_us;
    }
    {
        Child c(path);
        c.settle();
        std::string all;
        for (const auto& k : pasted) all += k;
        c.send(all);
        c.settle();
        r.paste_us = c.finish().cpu_us;
    }
    if (access(strace_path, X_OK) == 0) {
        const long base = traced_calls(path, {}, 0);
        const long typing = traced_calls(path, keys, 50);
        if (base >= 0 && typing >= 0)
            r.calls_per_key = static_cast<double>(typing - base) / static_cast<double>(keys.size());
    }
    return r;
}

struct Spread {
    double median, low, high;
};

Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

void print(const char* what, const Spread& s, int decimals) {
    std::printf(" | %s: %.*f (%.*f to %.*f)", what, decimals, s.median, decimals, s.low, decimals,
                s.high);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    struct Program {
        std::string name, path;
        std::vector<Round> rounds;
    };
    std::vector<Program> programs = {{"cellkit demo", CELLKIT_DEMO, {}}};
#ifdef CELLKIT_NCURSES_FORM
    programs.push_back({"ncurses form", CELLKIT_NCURSES_FORM, {}});
#else
    std::printf("(ncurses was not found: the demo alone)\n");
#endif
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const auto eq = a.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "usage: typing [ROUNDS [NAME=PROGRAM...]]\n");
            return 2;
        }
        programs.push_back({a.substr(0, eq), a.substr(eq + 1), {}});
    }
    const auto keys = typed_keys();
    const auto pasted = pasted_keys();
    // The programs take turns, so that all see the machine's load alike.
    for (int i = 0; i < rounds; ++i)
        for (auto& p : programs) p.rounds.push_back(round(p.path, keys, pasted, 200));
    std::printf("%zu keys typed, %zu pasted, %d rounds; median (lowest to highest)\n", keys.size(),
                pasted.size(), rounds);
    if (access(strace_path, X_OK) != 0)
        std::printf("(%s was not found: no system calls counted)\n", strace_path);
    for (const auto& p : programs) {
        // Each run less the median of the runs that only press Esc, whose
        // spread (start-up on a loaded machine) would otherwise be the keys'.
        std::vector<double> base;
        for (const auto& r : p.rounds) base.push_back(r.base_us);
        const double start_up = spread(base).median;
        const auto n = static_cast<double>(keys.size());
        std::vector<double> typing, paste, between, idle, calls;
        for (const auto& r : p.rounds) {
            typing.push_back((r.typing_us - start_up) / n);
            paste.push_back((r.paste_us - start_up) / static_cast<double>(pasted.size()));
            between.push_back(r.typing_wakeups);
            idle.push_back(r.idle_wakeups);
            if (r.calls_per_key >= 0) calls.push_back(r.calls_per_key);
        }
        std::printf("%s", p.name.c_str());
        print("CPU per key typed 200 ms apart, us", spread(typing), 0);
        print("pasted, us", spread(paste), 0);
        print("wake-ups per second waiting between keys", spread(between), 1);
        print("at rest", spread(idle), 1);
        if (calls.size() == p.rounds.size()) print("system calls per key typed", spread(calls), 1);
        print("start-up and Esc, us", spread(base), 0);
        std::printf("\n");
    }
}
