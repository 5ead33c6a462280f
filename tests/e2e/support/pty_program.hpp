// A program under test in a pseudo-terminal, its output read by a terminal
// emulator (libvterm), with job control like a shell's: send keys, resize,
// wait for the screen, suspend and resume, and compare the terminal's
// settings before and after. Every wait is bounded; a program that hangs
// is killed by its process id.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/vterm_screen.hpp"

namespace cellkit::e2e {

struct ExitStatus {
    bool exited = false;  // returned from main or called exit: `code` holds the status
    int code = -1;
    bool signaled = false;  // ended by a signal: `signal` holds it
    int signal = 0;
    bool timed_out = false;  // did not end in time and was killed
    friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};
std::string describe(const ExitStatus& s);
inline void PrintTo(const ExitStatus& s, std::ostream* os) { *os << describe(s); }

// The settings as `stty -g` would print them, for failure messages.
std::string describe(const termios& t);
bool same_settings(const termios& a, const termios& b);

struct PtyOptions {
    int rows = 25;
    int cols = 80;
    // Environment of the program: a small fixed one (PATH, HOME, LANG,
    // TERM=xterm-256color) with these "NAME=value" entries added or
    // replaced; a bare "NAME" removes the variable.
    std::vector<std::string> env;
    std::vector<std::string> args;  // after argv[0]
    bool kitty = false;             // the emulator claims the kitty keyboard protocol
    // false: the emulator answers no query (a terminal, or a link, that
    // drops them): the program's start-up questions are never answered.
    bool answers = true;
    // false: the program runs in its starter's process group, which nothing
    // of the session can continue (orphaned, as under ssh -t host program
    // or as a pane's command), instead of as a shell's foreground job.
    bool job_control = true;
    // The terminal is non-blocking (O_NONBLOCK on the program's descriptor,
    // as another program sharing the terminal can leave it).
    bool nonblocking = false;
    // The user's own terminal settings (stty), changed before the program
    // starts: what the shell would leave after `stty intr undef`, say.
    std::function<void(termios&)> stty;
    // The kernel refuses TIOCSTI to the program (as with
    // dev.tty.legacy_tiocsti = 0): bytes cannot be put back into the input.
    bool refuse_tiocsti = false;
};

class PtyProgram {
public:
    PtyProgram(const std::string& path, const PtyOptions& options);
    PtyProgram(const std::string& path, int rows = 25, int cols = 80,
               std::vector<std::string> env = {});
    ~PtyProgram();  // kills the program and its keeper if they still run
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    // Bytes typed at the terminal (key sequences as the terminal sends them).
    void send(std::string_view bytes);
    // A click as the emulator reports it (press and release of button 1
    // left, 2 middle, 3 right; 4 and 5 are the wheel, a press only) on the
    // cell col, row (0-based), sent to the program. False, sending nothing,
    // while the program has the terminal report no mouse.
    bool click(int col, int row, int button = 1);
    // Resizes the terminal (the program gets SIGWINCH) and the emulator.
    void resize(int rows, int cols);
    // Sends a signal to the program.
    void signal(int sig);
    // Closes the terminal, as a terminal window closed or an ssh link lost:
    // the program gets SIGHUP and reads fail. The screen stays as it was.
    void hang_up();

    // Reads the program's output for up to ms milliseconds (answering its
    // queries as the emulator does).
    void pump(int ms);
    // Stalls the terminal's reader: fills its output buffer (with NUL
    // bytes, which the emulator ignores) so that the program's next writes
    // block, or fail on a non-blocking terminal, until pump() reads again.
    void stall_output();
    // Reads output until pred() holds; false when timeout_ms passes first.
    bool wait_for(const std::function<bool()>& pred, int timeout_ms = 5000);
    // Until the row (0-based) contains text (UTF-8).
    bool wait_for_text(int row, std::string_view text, int timeout_ms = 5000);
    // Until some row contains text.
    bool wait_for_text_anywhere(std::string_view text, int timeout_ms = 5000);
    // Until no output arrives for quiet_ms (bounded by timeout_ms).
    void settle(int quiet_ms = 100, int timeout_ms = 3000);

    Cell cell(int col, int row) const { return screen_.cell(col, row); }  // 0-based
    Cursor cursor() const { return screen_.cursor(); }
    std::string row_text(int row) const { return screen_.row_text(row); }
    std::string screen_text() const;  // every row, one line each, for failure messages
    const VtermScreen& screen() const { return screen_; }
    VtermScreen& screen() { return screen_; }
    const std::string& output() const { return output_; }  // every byte received so far

    pid_t pid() const { return pid_; }

    // Job control: true once the program has stopped (Ctrl+Z, SIGTSTP),
    // with the terminal's settings at that moment in termios_stopped().
    bool wait_stopped(int timeout_ms = 5000);
    // Continues a stopped program in the foreground, as `fg` does.
    void resume();

    // Waits for the program to end (bounded: on timeout it is killed and
    // timed_out set), reading the rest of its output.
    ExitStatus exit_status(int timeout_ms = 5000);
    // Waits up to timeout_ms for the program to end without reading the
    // terminal (a stalled reader stays stalled); exit_status() then tells
    // how it ended.
    bool ended_within(int timeout_ms);

    // The terminal's settings just before the program started, when it
    // last stopped, and once it had ended (after exit_status()).
    const termios& termios_before() const { return before_; }
    const termios& termios_stopped() const { return stopped_; }
    const termios& termios_after() const { return after_; }
    bool settings_restored() const { return same_settings(before_, after_); }
    // The terminal's settings as the program has them now.
    termios settings_now() const;
    // Bytes left in the terminal's input, for whoever reads it next (the
    // shell), when the program last stopped or once it had ended.
    int unread_input() const { return unread_; }
    // What the shell read of that input after the program ended, a line at
    // a time as its settings make the terminal give it (after exit_status()).
    const std::string& left_for_shell() const { return left_for_shell_; }

private:
    void start(const std::string& path, const PtyOptions& options);
    bool read_status(int timeout_ms);
    void kill_all();

    VtermScreen screen_;
    int master_ = -1;
    int status_fd_ = -1;   // records from the keeper
    int control_fd_ = -1;  // commands to the keeper
    pid_t keeper_ = -1;    // the session leader that runs the program as a shell would
    pid_t pid_ = -1;
    bool stopped_flag_ = false;
    bool ended_ = false;
    bool reaped_ = false;
    int wait_status_ = 0;
    int unread_ = 0;
    bool answers_ = true;
    termios before_{}, stopped_{}, after_{};
    std::string output_;
    std::string left_for_shell_;
};

// What an xterm sends for the keys of the PC keyboard (normal cursor mode),
// for send().
namespace keys {
inline constexpr const char* up = "\x1b[A";
inline constexpr const char* down = "\x1b[B";
inline constexpr const char* right = "\x1b[C";
inline constexpr const char* left = "\x1b[D";
inline constexpr const char* home = "\x1b[H";
inline constexpr const char* end = "\x1b[F";
inline constexpr const char* page_up = "\x1b[5~";
inline constexpr const char* page_down = "\x1b[6~";
inline constexpr const char* insert = "\x1b[2~";
inline constexpr const char* del = "\x1b[3~";
inline constexpr const char* ctrl_left = "\x1b[1;5D";
inline constexpr const char* ctrl_right = "\x1b[1;5C";
inline constexpr const char* ctrl_home = "\x1b[1;5H";
inline constexpr const char* ctrl_end = "\x1b[1;5F";
inline constexpr const char* ctrl_page_up = "\x1b[5;5~";
inline constexpr const char* ctrl_page_down = "\x1b[6;5~";
inline constexpr const char* shift_tab = "\x1b[Z";
inline constexpr const char* f[11] = {"",         "\x1bOP",   "\x1bOQ",   "\x1bOR",
                                      "\x1bOS",   "\x1b[15~", "\x1b[17~", "\x1b[18~",
                                      "\x1b[19~", "\x1b[20~", "\x1b[21~"};  // f[1] is F1
inline constexpr const char* esc = "\x1b";  // a lone Esc is decided after the Esc delay
inline constexpr const char* enter = "\r";
inline constexpr const char* ctrl_enter = "\n";
inline constexpr const char* backspace = "\x7f";
inline constexpr const char* tab = "\t";
inline constexpr const char* ctrl_d = "\x04";
}  // namespace keys

// Runs a program with standard output and standard error on pipes, and
// standard input on a pipe too or (stdin_terminal) on a pseudo-terminal,
// and waits for it, bounded. The environment is built as PtyOptions::env.
struct PipedRun {
    ExitStatus status;
    std::string out, err;
};
PipedRun run_without_terminal(const std::string& path, std::vector<std::string> env = {},
                              bool stdin_terminal = false, int timeout_ms = 5000);

}  // namespace cellkit::e2e
