// Standard error while the program holds the terminal: kept aside instead of
// landing on the alternate screen, which throws it away, and written out in
// the order written once the terminal is given back.
#pragma once

#include <cstddef>

namespace cellkit::console::terminal::stderr_capture {

// How much of what standard error receives in one hold is written out:
// all of it up to head + tail bytes; past that its first `head` bytes, a
// line saying how many bytes were left out, and its last `tail` bytes.
inline constexpr std::size_t head = 64 * 1024;
inline constexpr std::size_t tail = 192 * 1024;

// When the terminal is first taken: whether standard error is that
// terminal (the device of standard output). Only then is it kept aside,
// in a file in memory that a write never blocks on; a standard error
// redirected elsewhere (a file, a pipe, another terminal) is left alone
// for good. Not async-signal-safe.
void prepare();

// The terminal has been taken: standard error goes to the store from now
// on, unless the program has pointed it away from the terminal meanwhile.
// Async-signal-safe. Only in the process that owns the terminal
// (owner.hpp): a child made by fork shares the store and leaves it to its
// parent.
void begin();

// The terminal has been given back: standard error goes to the terminal
// again (unless the program pointed it elsewhere itself), then what the
// store holds is written with `out`, then what switches off the terminal
// modes it left on (alternate screen, hidden cursor, mouse, paste,
// keypad, keyboards, character set, colours: see ReplayModes), and the
// store is emptied. What a child of the program started meanwhile writes
// into the store from then on goes to the terminal as it comes, until
// begin, and after the program's exit for as long as such a child lives
// (see stderr_follower.hpp). Does nothing when begin did not capture.
// Async-signal-safe.
void end(bool (*out)(const char* bytes, std::size_t n));

// From now on end starts no follower: the program is crashing, and a copy
// of it made now would run on the handler's stack in a broken process.
// Async-signal-safe.
void crashing();

// Frees the memory of what end would leave out, so that a program that
// writes without end to standard error holds at most about head + tail
// bytes of it. Cheap when there is nothing to free (one fstat). Called by
// the presenter's turn; never concurrently with end.
void trim();

}  // namespace cellkit::console::terminal::stderr_capture
