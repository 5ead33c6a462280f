// Who owns the terminal: the process that took it, and, inside it, the
// proofs that the tty's reads and writes and the backend's view of the
// terminal ask for, so that a thread that does not own the terminal for
// now cannot reach them.
#pragma once

#include <utility>

namespace cellkit::console::terminal {

// The process that took the terminal owns it. A child made by fork after
// that shares the terminal, its settings and its modes with the owner
// (they belong to the terminal, not to a process) and must leave them
// alone however it ends: the fork handler marks the child, and the process
// id is compared too, for the children no fork handler sees (vfork, clone).
// Global because the signal handlers ask it; all three are
// async-signal-safe.
namespace owning_process {
// The calling process takes the terminal (once, as it is first taken).
void claim();
// Whether the calling process is the one that claimed it.
bool is_this_one();
// In a child made by fork: marks it as no owner (from the fork handler).
void forked();
// Whether this process is a child made by fork after the claim.
bool is_forked_child();
}  // namespace owning_process

class Presenter;
class TerminalLock;
class ReadTurn;
namespace tty {
class Exit;
}

// The terminal is the calling thread's for now: nothing else writes to it,
// reads from it, or changes what is known of what it shows and of the keys
// it has sent. Three owners make one, each for its own scope: the
// presenter's lock (TerminalLock, backend/presenter.hpp: the presenter's
// turn, or the program's thread between key reads), the key reader's turn
// (ReadTurn, a Reader) and the exit (tty.cpp, once no turn can run).
// Passed by reference; it cannot be copied, so it cannot outlive the scope
// that made it.
class Owner {
public:
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() = default;

private:
    Owner() = default;
    friend class TerminalLock;
    friend class Reader;
    friend class Turn;
    friend class tty::Exit;
};

// The key reader's turn: an owner that may also block on the keyboard,
// which no holder of the presenter's lock may do (the presenter would wait
// for as long).
class Reader : public Owner {
public:
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() = default;

private:
    Reader() = default;
    friend class ReadTurn;
};

// The presenter's turn, on its thread under its lock: an owner that may
// also read video memory while the program writes it (copy_video), which
// no other owner does.
class Turn : public Owner {
public:
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn() = default;

private:
    Turn() = default;
    friend class Presenter;
};

// State that only an owner of the kind Proof may touch, reached with the
// proof.
template <class T, class Proof = Owner>
class Owned {
public:
    template <class... Args>
    explicit Owned(Args&&... args) : value_(std::forward<Args>(args)...) {}

    T& operator()(const Proof& /*proof*/) { return value_; }

private:
    T value_;
};

}  // namespace cellkit::console::terminal
