// Standard error written by the program's children once the terminal is
// given back: a small process of its own copies it from the store to the
// terminal as it comes, for as long as anyone still holds the store.
#pragma once

namespace cellkit::console::terminal::stderr_capture {

// A child started while standard error went to the store (store, opened
// for appending) writes there still after the terminal is given back, and
// after the program's exit, when nobody reads the store any more. Starts a
// process, detached from the program (not its child, in a session of its
// own, no signal of the terminal's reaches it), that copies what comes
// into the store to terminal from offset 0 (the store was just emptied)
// and frees what it has copied, until the last description of the store
// is closed (the program and all its children have ended) or
// stop_follower. Only for a store on a file system that reports its
// changes and lends leases (tmpfs, not a memfd). Returns the follower's end of a
// control socket, or -1 when it could not start. Async-signal-safe.
int start_follower(int store, int terminal);

// The terminal is the program's again: the follower copies what has come
// so far and ends; waits for that at most about 100 ms. Sets control to
// -1. Async-signal-safe.
void stop_follower(int& control);

}  // namespace cellkit::console::terminal::stderr_capture
