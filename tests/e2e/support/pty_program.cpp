// The pseudo-terminal harness: a keeper process in the terminal's session
// runs the program as a shell runs a job and reports what it sees.
#include "pty_program.hpp"

#include <errno.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

namespace cellkit::e2e {
namespace {

// A report from the keeper.
struct Record {
    char kind;      // 'B' settings before, 'P' program's pid, 'S' stopped, 'X' ended
    int32_t value;  // pid, stop signal, wait status
    termios settings;
    int32_t unread;  // bytes in the terminal's input that nobody has read
    // At the end: what the shell reads of that input (at most a few lines).
    int32_t input_size;
    char input[512];
};

int64_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::vector<std::string> environment(const std::vector<std::string>& changes) {
    std::map<std::string, std::string> env = {
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"HOME", "/tmp"},
        {"LANG", "C.UTF-8"},
        {"TERM", "xterm-256color"},
    };
    // Sanitizer settings pass through, so that a sanitized program reports
    // the way the test run asks.
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
        if (const char* v = std::getenv(keep)) env[keep] = v;
    for (const auto& c : changes) {
        const auto eq = c.find('=');
        if (eq == std::string::npos)
            env.erase(c);
        else
            env[c.substr(0, eq)] = c.substr(eq + 1);
    }
    std::vector<std::string> out;
    for (const auto& [k, v] : env) out.push_back(k + "=" + v);
    return out;
}

// As a kernel that refuses TIOCSTI (Linux 6.2 and later with
// dev.tty.legacy_tiocsti = 0, for a process without CAP_SYS_ADMIN): the
// ioctl fails with EIO, for this process and what it runs.
void refuse_tiocsti() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_ioctl, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, TIOCSTI, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        _exit(123);
}

[[noreturn]] void exec_program(const std::string& path, const std::vector<std::string>& args,
                               const std::vector<std::string>& env) {
    std::vector<char*> argv, envp;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    execve(path.c_str(), argv.data(), envp.data());
    std::fprintf(stderr, "cannot run %s: %s\n", path.c_str(), std::strerror(errno));
    _exit(127);
}

void send_record(int fd, char kind, int value) {
    Record r{};
    r.kind = kind;
    r.value = value;
    tcgetattr(STDIN_FILENO, &r.settings);
    int unread = 0;
    ioctl(STDIN_FILENO, FIONREAD, &unread);
    r.unread = unread;
    // As the shell after the program: reads what is there, a line at a
    // time in its settings, without waiting.
    if (kind == 'X') {
        std::size_t got = 0;
        pollfd in{STDIN_FILENO, POLLIN, 0};
        while (got < sizeof r.input && poll(&in, 1, 0) > 0 && (in.revents & POLLIN)) {
            const ssize_t n = read(STDIN_FILENO, r.input + got, sizeof r.input - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        r.input_size = static_cast<int32_t>(got);
    }
    [[maybe_unused]] const ssize_t w = write(fd, &r, sizeof r);
}

// Runs in the child of forkpty, the session leader of the terminal: starts
// the program as a foreground job, takes the terminal back when it stops or
// ends, reports. Never returns.
[[noreturn]] void keeper(const std::string& path, const std::vector<std::string>& args,
                         const std::vector<std::string>& env, int status_fd, int control_fd,
                         bool job_control, bool nonblocking,
                         const std::function<void(termios&)>& stty, bool no_tiocsti) {
    signal(SIGTTOU, SIG_IGN);  // tcsetpgrp from what is then a background group
    signal(SIGINT, SIG_IGN);   // the job's Ctrl+C is not the keeper's
    signal(SIGQUIT, SIG_IGN);
    signal(SIGTSTP, SIG_IGN);
    signal(SIGHUP, SIG_IGN);  // outlives a hang-up to report how the program ended
    if (stty) {
        termios t{};
        tcgetattr(STDIN_FILENO, &t);
        stty(t);
        tcsetattr(STDIN_FILENO, TCSANOW, &t);
    }
    send_record(status_fd, 'B', 0);
    int go[2];
    if (pipe(go) != 0) _exit(126);
    const pid_t child = fork();
    if (child == 0) {
        if (job_control) setpgid(0, 0);
        close(go[1]);
        char c;
        // Runs only once it is the terminal's foreground job.
        [[maybe_unused]] const ssize_t r = read(go[0], &c, 1);
        close(go[0]);
        close(status_fd);
        close(control_fd);
        for (const int sig : {SIGTTOU, SIGINT, SIGQUIT, SIGTSTP, SIGHUP}) signal(sig, SIG_DFL);
        const rlimit no_core{0, 0};  // crash tests leave no core files behind
        setrlimit(RLIMIT_CORE, &no_core);
        if (nonblocking) fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
        if (no_tiocsti) refuse_tiocsti();
        exec_program(path, args, env);
    }
    if (job_control) {
        setpgid(child, child);
        tcsetpgrp(STDIN_FILENO, child);
    }
    close(go[0]);
    close(go[1]);
    send_record(status_fd, 'P', child);
    for (;;) {
        int st = 0;
        if (waitpid(child, &st, WUNTRACED) < 0) {
            if (errno == EINTR) continue;
            _exit(125);
        }
        tcsetpgrp(STDIN_FILENO, getpgrp());
        if (WIFSTOPPED(st)) {
            send_record(status_fd, 'S', WSTOPSIG(st));
            char c = 0;
            if (read(control_fd, &c, 1) != 1) _exit(124);
            tcsetpgrp(STDIN_FILENO, child);
            kill(-child, SIGCONT);
            continue;
        }
        send_record(status_fd, 'X', st);
        _exit(0);
    }
}

ExitStatus decode(int st) {
    ExitStatus s;
    if (WIFEXITED(st)) {
        s.exited = true;
        s.code = WEXITSTATUS(st);
    } else if (WIFSIGNALED(st)) {
        s.signaled = true;
        s.signal = WTERMSIG(st);
    }
    return s;
}

}  // namespace

std::string describe(const ExitStatus& s) {
    std::ostringstream o;
    if (s.timed_out) o << "timed out (killed); ";
    if (s.exited) o << "exit status " << s.code;
    if (s.signaled) o << "killed by signal " << s.signal << " (" << strsignal(s.signal) << ")";
    if (!s.exited && !s.signaled) o << "not ended";
    return o.str();
}

std::string describe(const termios& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%x:%x:%x:%x", t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag);
    std::string s = buf;
    for (int i = 0; i < NCCS; ++i) {
        std::snprintf(buf, sizeof buf, ":%x", t.c_cc[i]);
        s += buf;
    }
    std::snprintf(buf, sizeof buf, " speed %u/%u", cfgetispeed(&t), cfgetospeed(&t));
    return s + buf;
}

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

PtyProgram::PtyProgram(const std::string& path, const PtyOptions& options)
    : screen_(options.rows, options.cols) {
    start(path, options);
}

PtyProgram::PtyProgram(const std::string& path, int rows, int cols, std::vector<std::string> env)
    : screen_(rows, cols) {
    PtyOptions o;
    o.rows = rows;
    o.cols = cols;
    o.env = std::move(env);
    start(path, o);
}

void PtyProgram::start(const std::string& path, const PtyOptions& options) {
    screen_.set_kitty(options.kitty);
    answers_ = options.answers;
    int status[2], control[2];
    if (pipe2(status, O_CLOEXEC) != 0 || pipe2(control, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const auto env = environment(options.env);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(options.rows);
    ws.ws_col = static_cast<unsigned short>(options.cols);
    keeper_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (keeper_ < 0) throw std::runtime_error("forkpty failed");
    if (keeper_ == 0) {
        close(status[0]);
        close(control[1]);
        keeper(path, options.args, env, status[1], control[0], options.job_control,
               options.nonblocking, options.stty, options.refuse_tiocsti);
    }
    close(status[1]);
    close(control[0]);
    status_fd_ = status[0];
    control_fd_ = control[1];
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    // The settings before and the program's pid come at once.
    const int64_t end = now_ms() + 5000;
    while ((pid_ < 0) && now_ms() < end) read_status(static_cast<int>(end - now_ms()));
    if (pid_ < 0) {
        kill_all();
        throw std::runtime_error("the program under test did not start");
    }
}

PtyProgram::~PtyProgram() {
    kill_all();
    if (master_ >= 0) close(master_);
    if (status_fd_ >= 0) close(status_fd_);
    if (control_fd_ >= 0) close(control_fd_);
}

void PtyProgram::kill_all() {
    if (!ended_ && pid_ > 0) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
    }
    if (keeper_ > 0 && !reaped_) {
        kill(keeper_, SIGKILL);
        int st;
        waitpid(keeper_, &st, 0);
        reaped_ = true;
    }
}

// One record from the keeper if it comes within timeout_ms.
bool PtyProgram::read_status(int timeout_ms) {
    pollfd p{status_fd_, POLLIN, 0};
    if (poll(&p, 1, std::max(timeout_ms, 0)) <= 0) return false;
    Record r{};
    std::size_t got = 0;
    while (got < sizeof r) {
        const ssize_t n = read(status_fd_, reinterpret_cast<char*>(&r) + got, sizeof r - got);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    switch (r.kind) {
        case 'B':
            before_ = r.settings;
            break;
        case 'P':
            pid_ = r.value;
            break;
        case 'S':
            stopped_ = r.settings;
            unread_ = r.unread;
            stopped_flag_ = true;
            break;
        case 'X':
            after_ = r.settings;
            unread_ = r.unread;
            left_for_shell_.assign(r.input, static_cast<std::size_t>(r.input_size));
            wait_status_ = r.value;
            ended_ = true;
            break;
        default:
            break;
    }
    return true;
}

bool PtyProgram::click(int col, int row, int button) {
    std::string report = screen_.mouse(col, row, button, true);
    if (button < 4) report += screen_.mouse(col, row, button, false);
    if (report.empty()) return false;
    send(report);
    return true;
}

void PtyProgram::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pump(5);  // the program is not reading: let its output drain
                continue;
            }
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void PtyProgram::stall_output() {
    const char* slave = ptsname(master_);
    if (slave == nullptr) throw std::runtime_error("no terminal name");
    const int fd = open(slave, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open the terminal");
    // The kernel moves bytes on to the reading side a little later, which
    // makes room again, and keeps small buffers in reserve for short
    // writes: full means refused several times in a row, down to a byte.
    const std::string zeros(4096, '\0');
    for (std::size_t chunk = zeros.size(); chunk >= 1; chunk /= 4) {
        for (int refused = 0, i = 0; refused < 3 && i < 65536; ++i) {
            if (write(fd, zeros.data(), chunk) > 0) {
                refused = 0;
            } else {
                ++refused;
                usleep(5'000);
            }
        }
    }
    close(fd);
}

void PtyProgram::resize(int rows, int cols) {
    pump(0);
    screen_.resize(rows, cols);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyProgram::signal(int sig) { kill(pid_, sig); }

void PtyProgram::hang_up() {
    pump(0);
    if (master_ >= 0) close(master_);
    master_ = -1;  // poll skips it from now on
}

void PtyProgram::pump(int ms) {
    const int64_t end = now_ms() + ms;
    for (;;) {
        pollfd p[2] = {{master_, POLLIN, 0}, {status_fd_, POLLIN, 0}};
        const int left = static_cast<int>(std::max<int64_t>(end - now_ms(), 0));
        const int n = poll(p, 2, left);
        if (n <= 0) return;
        bool progressed = false;
        if (p[0].revents & POLLIN) {
            char buf[8192];
            const ssize_t r = read(master_, buf, sizeof buf);
            if (r > 0) {
                output_.append(buf, static_cast<std::size_t>(r));
                screen_.feed(std::string_view(buf, static_cast<std::size_t>(r)));
                const std::string replies = screen_.take_replies();
                if (answers_ && !replies.empty()) send(replies);
                progressed = true;
            }
        }
        if (p[1].revents & POLLIN) progressed = read_status(0) || progressed;
        if (!progressed) {
            // Hung up (the terminal's last user left) or nothing readable:
            // wait out the rest without spinning.
            if (left == 0) return;
            pollfd s{status_fd_, POLLIN, 0};
            if (poll(&s, 1, std::min(left, 10)) > 0) read_status(0);
        }
        if (now_ms() >= end) return;
    }
}

bool PtyProgram::wait_for(const std::function<bool()>& pred, int timeout_ms) {
    const int64_t end = now_ms() + timeout_ms;
    while (!pred()) {
        if (now_ms() >= end) return false;
        pump(static_cast<int>(std::min<int64_t>(20, end - now_ms())));
    }
    return true;
}

bool PtyProgram::wait_for_text(int row, std::string_view text, int timeout_ms) {
    return wait_for(
        [&] { return row < screen_.rows() && row_text(row).find(text) != std::string::npos; },
        timeout_ms);
}

bool PtyProgram::wait_for_text_anywhere(std::string_view text, int timeout_ms) {
    return wait_for(
        [&] {
            for (int r = 0; r < screen_.rows(); ++r)
                if (row_text(r).find(text) != std::string::npos) return true;
            return false;
        },
        timeout_ms);
}

void PtyProgram::settle(int quiet_ms, int timeout_ms) {
    const int64_t end = now_ms() + timeout_ms;
    while (now_ms() < end) {
        const std::size_t before = output_.size();
        pump(quiet_ms);
        if (output_.size() == before) return;
    }
}

std::string PtyProgram::screen_text() const {
    std::string s;
    for (int r = 0; r < screen_.rows(); ++r) s += row_text(r) + "\n";
    return s;
}

bool PtyProgram::wait_stopped(int timeout_ms) {
    stopped_flag_ = false;
    return wait_for([&] { return stopped_flag_; }, timeout_ms);
}

void PtyProgram::resume() {
    stopped_flag_ = false;
    const char c = 'c';
    [[maybe_unused]] const ssize_t w = write(control_fd_, &c, 1);
}

termios PtyProgram::settings_now() const {
    termios t{};
    tcgetattr(master_, &t);  // a pseudo-terminal's master reads its settings
    return t;
}

bool PtyProgram::ended_within(int timeout_ms) {
    const int64_t end = now_ms() + timeout_ms;
    while (!ended_ && now_ms() < end) read_status(static_cast<int>(end - now_ms()));
    return ended_;
}

ExitStatus PtyProgram::exit_status(int timeout_ms) {
    const bool ended = wait_for([&] { return ended_; }, timeout_ms);
    ExitStatus s;
    if (!ended) {
        kill_all();
        s.timed_out = true;
        return s;
    }
    pump(20);  // whatever output was still in the terminal
    if (!reaped_) {
        int st;
        waitpid(keeper_, &st, 0);
        reaped_ = true;
    }
    s = decode(wait_status_);
    return s;
}

PipedRun run_without_terminal(const std::string& path, std::vector<std::string> env,
                              bool stdin_terminal, int timeout_ms) {
    PipedRun run;
    int out[2], err[2], in[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    int pty_master = -1, pty_slave = -1;
    if (stdin_terminal && openpty(&pty_master, &pty_slave, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    const auto environ_ = environment(env);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(stdin_terminal ? pty_slave : in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        exec_program(path, {}, environ_);
    }
    close(out[1]);
    close(err[1]);
    close(in[0]);
    if (pty_slave >= 0) close(pty_slave);
    const int64_t end = now_ms() + timeout_ms;
    bool out_open = true, err_open = true;
    while ((out_open || err_open) && now_ms() < end) {
        pollfd p[2] = {{out[0], static_cast<short>(out_open ? POLLIN : 0), 0},
                       {err[0], static_cast<short>(err_open ? POLLIN : 0), 0}};
        if (poll(p, 2, static_cast<int>(end - now_ms())) <= 0) break;
        char buf[4096];
        for (int i = 0; i < 2; ++i) {
            if (!p[i].revents) continue;
            const ssize_t r = read(i == 0 ? out[0] : err[0], buf, sizeof buf);
            if (r <= 0)
                (i == 0 ? out_open : err_open) = false;
            else
                (i == 0 ? run.out : run.err).append(buf, static_cast<std::size_t>(r));
        }
    }
    int st = 0;
    pid_t done = 0;
    while (now_ms() < end && (done = waitpid(pid, &st, WNOHANG)) == 0) usleep(5000);
    if (done != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
        run.status.timed_out = true;
    } else {
        run.status = decode(st);
    }
    close(out[0]);
    close(err[0]);
    close(in[1]);
    if (pty_master >= 0) close(pty_master);
    return run;
}

}  // namespace cellkit::e2e
