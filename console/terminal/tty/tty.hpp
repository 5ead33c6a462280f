// The terminal itself: raw mode, the alternate screen and the keyboard
// protocols, given back on every way out of the program, and the signals
// that suspend, resume and resize. The only file that touches termios,
// ioctl and signals. Every read of the keyboard and every write to the
// terminal outside the lifecycle's own (taking it, giving it back) asks for
// the proof that the caller owns the terminal now (owner.hpp).
#pragma once

#include <signal.h>

#include <cellkit/backend.hpp>
#include <string>
#include <string_view>

#include "terminal/tty/modes.hpp"
#include "terminal/tty/owner.hpp"

namespace cellkit::console::terminal::tty {

// Unless standard input and output are terminals and TERM names a terminal
// that can address its cursor, prints one line naming what is missing to
// standard error and exits with status 1 (nothing reaches standard output).
void require_terminal();
// Whether require_terminal would let the program go on; no message.
bool is_terminal();

// Takes the terminal (once; later calls do nothing): saves its settings,
// raw mode, alternate screen, bracketed paste, the keypad in application
// mode inside tmux (there only: see tty.cpp), and asks (without waiting
// for the answers) for the kitty keyboard flags, the user's cursor shape,
// whether synchronized output is known (DECRQM) and the device attributes. From here on every way
// out of the program (exit, a terminating or fatal signal) gives the terminal back first; Ctrl+Z
// (SIGTSTP) gives it back and SIGCONT takes it again. Terminating signals that the program already
// handles or ignores are left alone; a crash handler already installed runs after the terminal is
// given back. The modes are the caller's (the terminal value's): take
// fills in the keypad and whether this is the Linux console, and the
// sequences that take and give back the terminal are built from them (a
// cursor shape to give back at the exit is said in them beforehand).
void take(Modes& modes);
// Whether take has been called in this program.
bool taken_once();

// Writes all of bytes to the terminal (one write unless the kernel takes
// less). Returns false when part of them was lost: the terminal is gone,
// or it was left non-blocking (by another program sharing it) and took
// nothing for a second. On the way out (exit, a terminating signal) it
// never blocks: all the exit's writes together wait at most about a second
// for a terminal that takes nothing (each byte it takes gives it a second
// again, ten seconds in all).
bool write_all(const Owner& owner, std::string_view bytes);

// The terminal's size (one TIOCGWINSZ); 25x80 when it cannot be asked.
// It changes only with a resize, which take_events reports.
Size size();

// Holds the asynchronous signals back from the calling thread for its
// scope, so that none of the program's handlers runs while the toolkit is
// halfway through its work (a lock held, a frame half rendered): whatever
// a handler does (exit, longjmp out, a screen call) it does between the
// toolkit's steps. The faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGTRAP, SIGSYS) stay open, so that a crash still reaches its handler.
// The held signals come through at the end of the scope, in a wait (see
// wait) and where let_through says. Two system calls.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

    // The thread's signal mask before the scope: the one a wait waits with.
    const sigset_t& program_mask() const { return before_; }
    // Lets a signal sent meanwhile reach its handler now (it runs here).
    void let_through() const;

private:
    sigset_t before_{};
};

// The most one read of the keyboard takes (wait, read_available): a read
// that returns this much may have left more behind.
inline constexpr std::size_t read_size = 4096;

enum class Wait { input, event, timeout };

// The key reader only: waits at most timeout_ms (-1: no limit) for bytes from the keyboard
// (appended to in) or for an event (a resize or a resume, see take_events).
// With `during`, the thread's signal mask is that one for the wait only
// (ppoll): signals held back around it reach their handlers there, and only
// there, and then the wait returns (timeout or event) with nothing read.
// When the terminal has gone away (end of input, a read error) it behaves
// as if the terminal had hung up: SIGHUP, or exit status 1 where SIGHUP is
// ignored.
Wait wait(const Reader& reader, int timeout_ms, std::string& in, const sigset_t* during = nullptr);

// Appends to in what the keyboard has sent and the program has not read
// yet (one read, up to 4 KB), waiting at most wait_ms for it (0: not at
// all). False when there is nothing, and when the terminal has gone away:
// unlike wait it never ends the program, so that it may be called under a
// lock and from the presenter's thread (the next wait finds the terminal
// gone).
bool read_available(const Owner& owner, std::string& in, int wait_ms = 0);

// Resizes and resumes since the last call; either means the terminal's
// contents are no longer known.
bool take_events();

// Waits, at most a quarter of a second, for the terminal's answers to the
// start-up queries that are still on their way, appending what the
// keyboard sends meanwhile to in (keys typed ahead included): before the
// terminal is given back for a while, so that the answers reach the
// program, not the next program to read the terminal. False, at once,
// when no answer is due. A terminal that has not answered by the end of
// the wait is taken for one that never will: no later call waits.
bool await_answers(const Owner& owner, std::string& in);

// Gives the terminal back as the exit does (settings, main screen, cursor,
// every mode off, standard error written out) without ending anything,
// until take_back. Meanwhile no signal takes it again: a SIGCONT takes
// nothing, and Ctrl+Z stops the program (with whatever it runs) as it
// would stop any other. A second call does nothing. Called on the
// program's thread with the presenter paused and its lock held.
void give_back(const Owner& owner);
// Takes the terminal again after give_back, reading the user's settings
// anew; the caller repaints the whole screen. Without give_back, nothing.
void take_back(const Owner& owner);

// For the one writer on a thread of its own (the presenter): brackets a
// write to the terminal. False, and nothing may be written, while the
// terminal is not the program's (on the way out, suspended, being given
// back). Giving the terminal back (exit, suspend, a terminating or fatal
// signal) waits for a bracketed write to end, at most 200 ms, so that its
// bytes never land inside the frame.
bool begin_background_write();
void end_background_write();

// Changes of the modes (modes.hpp), by the terminal's owner, with the
// modes that take was given: each is written at once when it changes
// anything, and the sequences of the way out are built anew from them.
//
// The keyboard protocol the terminal turned out to have, switched on now
// and switched off on the way out: the kitty protocol's first level, or
// xterm's modifyOtherKeys (level 2). The first one wins.
void use_kitty_keyboard(const Owner& owner, Modes& modes);
void use_modify_other_keys(const Owner& owner, Modes& modes);

// Mouse reporting (press, release and wheel, in the SGR encoding) on or
// off; off on every way out and while stopped, on again after a resume
// when it was on.
void report_mouse(const Owner& owner, Modes& modes, bool on);

// The user's cursor shape (DECSCUSR number 0..6) as the terminal reported
// it, given back on the way out when the toolkit changed the shape (CSI 0
// SP q, the terminal's default, when the terminal never said).
void user_cursor_style(const Owner& owner, Modes& modes, int style);

// The signal a typed control character stands for under the user's own
// settings (VINTR, VQUIT, VSUSP with ISIG on): SIGINT, SIGQUIT, SIGTSTP,
// or 0 when the character is an ordinary key.
int signal_for(unsigned char c);
// Whether the user's settings let keys raise signals at all (ISIG).
bool keys_signal();
// Sends sig to the foreground job as the terminal's driver would. Called on
// the program's thread, with its signals held (SignalsHeld), the signal
// reaches its handler at the caller's let_through (or at the end of the
// hold), where the program goes on after a resume, or when it ignores or
// handles the signal; called on the presenter's thread, at once, the
// program's thread taking the signal meanwhile: its handlers run there as
// for any signal from outside.
// SIGTSTP where nothing could continue the program (its process group is
// orphaned: no job-control shell above it) only rings the bell, and the
// terminal stays as it is; a SIGTSTP from outside is treated the same. On
// the presenter's thread, only inside its background-write bracket.
void send_signal(int sig);

// Whether this process is a child made by fork after the terminal was
// taken. It is not the terminal's owner: it never gives the terminal back
// (its exit, its signals and its Ctrl+Z leave the parent's terminal as it
// is), and its own signals act as if the toolkit had never been there.
bool forked_child();

// At the program's exit (a return from main, exit(), also once the
// terminal was given back with give_back; not a signal, which ends it as
// the terminal's driver would, dropping what was typed) the keys it never
// read go back into the terminal's input queue, for whatever reads the
// terminal next (the shell), in front of what was typed after the
// terminal was given back and still waits there, so that the shell reads
// everything in the order typed: `unread` appends them to out as a terminal
// sends them (erase: the user's erase character). give_back itself keeps
// them for the program. It runs on the exiting thread, after the terminal
// is given back, once the presenter's turn has ended. Where the kernel
// refuses (TIOCSTI, see tty.cpp) they are lost.
void type_back_at_exit(void (*unread)(const Owner& exit, std::string& out, char erase));

// Whether TERM says this is the Linux console (no DECSCUSR there).
bool linux_console();

}  // namespace cellkit::console::terminal::tty
