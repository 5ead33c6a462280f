// A small console program for the end-to-end tests: shows a known screen,
// reads keys (each one logged on row 12, in order), and leaves by whichever
// way the key it reads asks for.
#include <cellkit/console.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cellkit/backend.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void show(int row, const char* s) {
    gotoxy(1, row);
    cputs(s);
}

// Recurses until the stack runs out: the crash handler must still run.
int overflow(int depth) {
    volatile char pad[4096];
    pad[0] = static_cast<char>(depth);
    if (depth == -1) return 0;  // never: only keeps the compiler from calling it endless
    return overflow(depth + 1) + pad[0];
}

volatile sig_atomic_t usr1_count = 0;
void count_usr1(int) { usr1_count = usr1_count + 1; }

// Every key read so far, oldest first, on row 12 ("LOG 97/0 0/72 ..."; a
// mouse event as mD12,7 or mU12,7): what arrived and in what order. Only the
// latest entries that fit are shown.
char key_log[256] = "LOG";

void log_key(const char* entry) {
    std::size_t len = std::strlen(key_log), add = std::strlen(entry) + 1;
    if (len + add >= sizeof key_log) return;
    key_log[len] = ' ';
    std::memcpy(key_log + len + 1, entry, add);
    len += add;
    show(12, key_log + (len > 79 ? len - 79 : 0));
}

int64_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Computes without reading a key, sleeping a millisecond at a time as a
// program waiting for a disk does, until three SIGUSR1 have come: row 5
// shows how many so far, written through a pointer into video memory, and
// nothing else on the screen changes meanwhile. With
// CELLKIT_E2E_OWN_SIGINT set, the program handles SIGINT itself, and each
// one counts as a SIGUSR1 does.
void compute_until_signalled() {
    show(5, "WAITING 0");
    gotoxy(5, 10);
    uint16_t* const digit = _VPTR(9, 5);
    usr1_count = 0;
    for (int seen = 0; seen < 3;) {
        if (usr1_count != seen) {
            seen = usr1_count;
            *digit = static_cast<uint16_t>((*digit & 0xFF00) | ('0' + seen));
        }
        const timespec one_ms{0, 1000000};
        nanosleep(&one_ms, nullptr);
    }
}

// Rewrites the first cell of row 6 as fast as it can for a second, then
// says FINISHED on row 7.
void tight_loop() {
    volatile uint16_t* const cell = _VPTR(1, 6);
    const int64_t end = now_ms() + 1000;
    for (unsigned n = 0; now_ms() < end;)
        for (int i = 0; i < 1000; ++i, ++n) *cell = static_cast<uint16_t>(0x0700 | ('A' + n % 26));
    show(7, "FINISHED");
}

// Rewrites every cell of rows 3 to 25 as fast as it can for a second, a
// letter and colours (both of them, other ones in the next cell) that
// change each round, so that each frame the presenter sends is some
// sixteen kilobytes long.
void redraw_loop() {
    const int64_t end = now_ms() + 1000;
    for (unsigned n = 0; now_ms() < end; ++n)
        for (int row = 3; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) {
                const unsigned k = n + static_cast<unsigned>(row + col);
                const unsigned attr = (k % 7 + 1) | ((k + 3) % 7 + 1) << 4;
                *_VPTR(col, row) = static_cast<uint16_t>(attr << 8 | ('A' + k % 26));
            }
}

// A crash reporter of the program's own, installed before the console
// takes the terminal, as programs (and sanitizers) have them.
void report_crash(int) {
    const char msg[] = "CRASH REPORT\n";
    [[maybe_unused]] const ssize_t w = write(STDERR_FILENO, msg, sizeof msg - 1);
    _exit(42);
}

// Gives the terminal back (twice, as a careless program might), runs the
// shell command CELLKIT_E2E_SHELL, and takes the terminal again (twice).
void run_shell_command() {
    const char* command = std::getenv("CELLKIT_E2E_SHELL");
    console_suspend();
    console_suspend();
    [[maybe_unused]] const int status =
        std::system(command != nullptr ? command : "echo SHELL RAN");
    console_resume();
    console_resume();
}

int stderr_lines = 0;

// Writes 4 MiB of numbered lines of 16 bytes ("LINE 00 0000000") to
// standard error in 64 KiB pieces, 5 ms apart, as a program logging while
// it computes, then "LAST LINE".
void flood_stderr() {
    static char piece[64 * 1024];
    for (int n = 0; n < 64; ++n) {
        for (std::size_t at = 0; at < sizeof piece; at += 16) {
            char line[17];  // 16 bytes and the snprintf's terminator
            std::snprintf(line, sizeof line, "LINE %02d %07zu\n", n, at / 16);
            std::memcpy(piece + at, line, 16);
        }
        std::fwrite(piece, 1, sizeof piece, stderr);
        const timespec five_ms{0, 5000000};
        nanosleep(&five_ms, nullptr);
    }
    std::fputs("LAST LINE\n", stderr);
}

// A child that outlives the program: half a second later it writes "CHILD
// LATE LINE", then 2 MiB of numbered 32-byte lines ("CHILD LINE 0000042 ...")
// in 32 KiB pieces, then "CHILD LAST LINE <its pid>", all to the standard
// error it was started with, and ends a second after that.
void start_late_writer() {
    if (fork() != 0) return;
    const timespec half{0, 500000000};
    nanosleep(&half, nullptr);
    const auto say = [](const char* s, std::size_t n) {
        for (std::size_t at = 0; at < n;) {
            const ssize_t w = write(STDERR_FILENO, s + at, n - at);
            if (w <= 0) return;
            at += static_cast<std::size_t>(w);
        }
    };
    say("CHILD LATE LINE\n", 16);
    static char piece[32 * 1024];
    for (int n = 0, line = 0; n < 64; ++n) {
        for (std::size_t at = 0; at < sizeof piece; at += 32, ++line) {
            char text[33];
            std::snprintf(text, sizeof text, "CHILD LINE %07d ............\n", line);
            std::memcpy(piece + at, text, 32);
        }
        say(piece, sizeof piece);
    }
    char last[48];
    const int n =
        std::snprintf(last, sizeof last, "CHILD LAST LINE %d\n", static_cast<int>(getpid()));
    say(last, static_cast<std::size_t>(n));
    const timespec second{1, 0};
    nanosleep(&second, nullptr);
    _exit(0);
}

// With CELLKIT_E2E_SUSPEND_KEYS set, the keys of the suspend and standard
// error tests (capitals, which other tests type as text): true when k was one.
bool suspend_or_stderr_key(int k) {
    switch (k) {
        case 'S':  // a shell command on the terminal given back
            run_shell_command();
            return true;
        case 'W': {  // screen calls while the terminal is given back
            console_suspend();
            show(20, "DRAWN WHILE SUSPENDED");
            putch(7);
            const timespec a_while{0, 300000000};  // many of the presenter's periods
            nanosleep(&a_while, nullptr);
            std::fputs("WHILE SUSPENDED\n", stdout);
            std::fflush(stdout);
            nanosleep(&a_while, nullptr);
            console_resume();
            return true;
        }
        case 'E':  // a line on standard error while the screen is up
            std::fprintf(stderr, "STDERR LINE %d\n", ++stderr_lines);
            return true;
        case 'V':  // standard error as CELLKIT_E2E_STDERR_TEXT says (escape sequences and all)
            if (const char* text = std::getenv("CELLKIT_E2E_STDERR_TEXT")) std::fputs(text, stderr);
            return true;
        case 'Y':  // a child left running that writes to standard error later
            start_late_writer();
            return true;
        case 'G':  // a great deal on standard error
            flood_stderr();
            return true;
        case 'P':  // a failure reported as programs do, while the screen is up
            errno = ENOENT;
            std::perror("cellkit-e2e");
            std::exit(1);
        case 'A':  // an abort with its message
            std::fputs("ABORTING NOW\n", stderr);
            std::abort();
        case 'Q':  // the last screen call, then a message on the main screen
            console_end();
            std::fputs("AFTER THE END\n", stdout);
            std::fflush(stdout);
            errno = ENOENT;
            std::perror("cellkit-e2e");
            std::exit(1);
        case 'H': {  // a fault that only a sanitizer reports
            char* volatile bytes = static_cast<char*>(std::malloc(8));
            bytes[8] = 1;
            std::free(bytes);
            return true;
        }
        default:
            return false;
    }
}

// Forks a child that ends as CELLKIT_E2E_CHILD says (return: from main,
// as the caller does when this returns true in the child; exit; _exit;
// term: killed by SIGTERM; exec: runs /bin/true; exec_fails: a program that
// is not there, then exit(127) as a shell does; draw: writes on its screen
// and reads a key), waits for it and says on row 8 how it ended.
bool fork_child() {
    const char* how = std::getenv("CELLKIT_E2E_CHILD");
    const std::string_view mode = how != nullptr ? how : "exit";
    const pid_t child = fork();
    if (child == 0) {
        if (mode == "return") return true;
        if (mode == "_exit") _exit(4);
        if (mode == "term") {
            for (;;) pause();
        }
        if (mode == "exec") execl("/bin/true", "true", static_cast<char*>(nullptr));
        if (mode == "exec_fails") {
            execl("/nonexistent/program", "program", static_cast<char*>(nullptr));
            std::exit(127);
        }
        if (mode == "draw") {
            show(9, "CHILD DREW");
            putch(7);
            getch();
        }
        std::exit(4);
    }
    if (mode == "term") kill(child, SIGTERM);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    char line[64];
    if (WIFEXITED(status))
        std::snprintf(line, sizeof line, "CHILD ENDED e%d ", WEXITSTATUS(status));
    else
        std::snprintf(line, sizeof line, "CHILD ENDED s%d ", WTERMSIG(status));
    show(8, line);
    gotoxy(5, 10);
    return false;
}

// Draws for a second (one cell changed every millisecond, so that the
// presenter writes a frame each period), then forks a child that ends at
// once and writes how long fork() took, in milliseconds, to the file that
// CELLKIT_E2E_REPORT names.
void timed_fork() {
    volatile uint16_t* const cell = _VPTR(1, 6);
    const timespec one_ms{0, 1000000};
    for (int n = 0; n < 1000; ++n) {
        *cell = static_cast<uint16_t>(0x0700 | ('A' + n % 26));
        nanosleep(&one_ms, nullptr);
    }
    const int64_t start = now_ms();
    const pid_t child = fork();
    if (child == 0) _exit(0);
    const int64_t took = now_ms() - start;
    waitpid(child, nullptr, 0);
    if (const char* path = std::getenv("CELLKIT_E2E_REPORT")) {
        if (FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "%lld\n", static_cast<long long>(took));
            std::fclose(f);
        }
    }
}

// The program's own SIGTERM handler, which does what CELLKIT_E2E_HANDLER
// says: exit (exit(5)), _exit (_exit(6)), longjmp (back into the key loop),
// screen (writes on the screen and rings the bell, then lets the loop end),
// key (reads a key and says which on row 8, then lets the loop end).
sigjmp_buf back_to_keys;
volatile sig_atomic_t writing = 0;

void own_sigterm(int) {
    const char* how = std::getenv("CELLKIT_E2E_HANDLER");
    const std::string_view mode = how != nullptr ? how : "exit";
    if (mode == "exit") std::exit(5);
    if (mode == "_exit") _exit(6);
    if (mode == "longjmp") siglongjmp(back_to_keys, 1);
    if (mode == "key") {
        show(8, "IN HANDLER");
        char line[32];
        std::snprintf(line, sizeof line, "HANDLER GOT %d  ", getch());
        show(8, line);
        writing = 0;
        return;
    }
    show(8, "HANDLED");
    putch(7);
    writing = 0;
}

// Rings the bell (a frame and a write each time) until SIGTERM's handler
// ends it one way or another, then says on row 8 how it came back.
void write_until_sigterm() {
    if (sigsetjmp(back_to_keys, 1) != 0) {
        show(8, "JUMPED");
        gotoxy(5, 10);
        return;
    }
    struct sigaction term {};
    term.sa_handler = own_sigterm;
    sigaction(SIGTERM, &term, nullptr);
    show(7, "WRITING");
    writing = 1;
    while (writing) putch(7);
    gotoxy(5, 10);
}

}  // namespace

int main() {
    // As under `program 2>file`: standard error is not the terminal.
    if (const char* file = std::getenv("CELLKIT_E2E_STDERR_FILE")) {
        if (std::freopen(file, "w", stderr) == nullptr) return 2;
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    }
    struct sigaction usr1 {};
    usr1.sa_handler = count_usr1;
    sigaction(SIGUSR1, &usr1, nullptr);
    if (std::getenv("CELLKIT_E2E_OWN_SIGINT") != nullptr) sigaction(SIGINT, &usr1, nullptr);
    if (std::getenv("CELLKIT_E2E_CRASH_REPORTER") != nullptr) {
        signal(SIGSEGV, report_crash);
        signal(SIGABRT, report_crash);
    }
    // CELLKIT_E2E_RECORD=FILE records the session (with input too when
    // CELLKIT_E2E_RECORD_INPUT is set, over an existing FILE when
    // CELLKIT_E2E_RECORD_REPLACE is); row 11 says whether it does.
    char recording[64] = "";
    if (const char* file = std::getenv("CELLKIT_E2E_RECORD")) {
        const int replace =
            std::getenv("CELLKIT_E2E_RECORD_REPLACE") != nullptr ? CONSOLE_RECORD_REPLACE : 0;
        const int ok = console_record(file, replace);
        std::snprintf(recording, sizeof recording, "RECORDING %d %s", ok,
                      ok ? "" : std::strerror(errno));
        if (std::getenv("CELLKIT_E2E_RECORD_INPUT") != nullptr) console_record_input(1);
    }
    // Given back before anything took the terminal: the screen below is
    // drawn into video memory only, and the first key read takes it.
    if (std::getenv("CELLKIT_E2E_SUSPEND_FIRST") != nullptr) {
        console_suspend();
        [[maybe_unused]] const int status = std::system("echo BEFORE ANY SCREEN CALL");
    }
    textcolor(15);
    textbackground(1);
    show(1, "CELLKIT E2E READY");
    for (int c = 0; c < 16; ++c) {
        textcolor(c);
        textbackground(c == 0 ? 7 : 0);
        gotoxy(1 + c, 3);
        putch('#');
    }
    textcolor(7);
    textbackground(0);
    gotoxy(1, 4);
    for (int c = 0xB0; c <= 0xDF; ++c) putch(c);
    show(25, "BOTTOM ROW");
    show(11, recording);
    gotoxy(5, 10);

    const bool suspend_keys = std::getenv("CELLKIT_E2E_SUSPEND_KEYS") != nullptr;
    int keys = 0;
    bool mouse = false;  // 'm': keys read with mouse events from then on
    char line[64];
    for (;;) {
        int k = 0, second = 0;
        if (mouse) {
            const cellkit::console::Key key = cellkit::console::next_key(true);
            if (key.origin == cellkit::console::KeyOrigin::mouse) {
                std::snprintf(line, sizeof line, "MOUSE %d %s %d %d   ",
                              static_cast<int>(key.mouse.button), key.mouse.release ? "UP" : "DOWN",
                              key.mouse.col, key.mouse.row);
                show(6, line);
                std::snprintf(line, sizeof line, "m%s%d,%d", key.mouse.release ? "U" : "D",
                              key.mouse.col, key.mouse.row);
                log_key(line);
                gotoxy(5, 10);
                continue;
            }
            k = key.code;
            second = key.second;
        } else {
            k = getch();
            second = k == 0 ? getch() : 0;
        }
        ++keys;
        std::snprintf(line, sizeof line, "KEY %d %d COUNT %d   ", k, second, keys);
        show(2, line);
        std::snprintf(line, sizeof line, "%d/%d", k, second);
        log_key(line);
        gotoxy(5, 10);
        if (suspend_keys && suspend_or_stderr_key(k)) continue;
        switch (k) {
            case 'q':
                return 0;
            case 'x':
                std::exit(3);
            case 's': {
                // A page that may not be touched: a real fault, which the
                // undefined-behaviour sanitizer (unlike a null pointer)
                // lets happen.
                void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                *static_cast<volatile int*>(page) = 1;
                break;
            }
            case 'o':
                return overflow(0);
            case 'a':
                std::abort();
            case 'f':
                raise(SIGFPE);
                break;
            case 'b':
                raise(SIGBUS);
                break;
            case 'i':
                raise(SIGILL);
                break;
            case 'n':  // as under nohup: a hang-up no longer ends the program
                signal(SIGHUP, SIG_IGN);
                break;
            case 'm':
                mouse = true;
                break;
            case 'e':  // the bell, then back to reading
                putch(7);
                break;
            case 'c':  // compute as 'w' does, then end without reading another key
                compute_until_signalled();
                return 0;
            case 'C':  // the same, the toolkit's hold ended first (console_end)
                compute_until_signalled();
                console_end();
                return 0;
            case 'L':  // the same, the hold ended or suspended, and a while before the end
            case 'U': {
                compute_until_signalled();
                if (k == 'L')
                    console_end();
                else
                    console_suspend();
                std::fputs("HANDED BACK\n", stdout);
                std::fflush(stdout);
                usr1_count = 0;
                const timespec one_ms{0, 1000000};
                while (usr1_count == 0) nanosleep(&one_ms, nullptr);
                return 0;
            }
            case 'w':  // compute, showing each SIGUSR1, then read keys again
                compute_until_signalled();
                break;
            case 't':  // write in a tight loop for a second
                tight_loop();
                break;
            case 'D':  // redraw much of the screen in a loop for a second
                redraw_loop();
                break;
            case 'R':  // ring the bell until the program is ended from outside
                for (;;) putch(7);
            case 'T':  // write until SIGTERM, which the program handles itself
                write_until_sigterm();
                break;
            case 'H': {  // the handler of 'T' from now on, while keys are read
                if (sigsetjmp(back_to_keys, 1) != 0) {  // where its longjmp lands
                    show(8, "JUMPED");
                    gotoxy(5, 10);
                    break;
                }
                struct sigaction term {};
                term.sa_handler = own_sigterm;
                sigaction(SIGTERM, &term, nullptr);
                break;
            }
            case 'K':  // fork while the presenter draws
                timed_fork();
                break;
            case 'F':  // a forked child, which must leave the terminal as it is
                if (fork_child()) return 0;
                break;
            case 'p':  // park the cursor below the screen
            {
                union REGS r {};
                r.h.ah = 2;
                r.h.dh = 25;
                int86(0x10, &r, &r);
                break;
            }
            default:
                break;
        }
    }
}
