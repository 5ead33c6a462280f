// Recording the session: every byte sent to the terminal (and, only when
// the program asks, every byte typed) written as it goes to an asciicast
// file, by wrapping the terminal's byte sink and source.
#pragma once

#include <cellkit/backend.hpp>

namespace cellkit::console::terminal::recorder {

// Starts recording into the file at path: creates it owner-only (0600),
// never through a symbolic link; an existing file is refused (EEXIST)
// unless `replace`, and then only a regular one, emptied and made 0600.
// Writes the header (size: the terminal's, or 80x25 when it cannot be
// asked; the time now; TERM). Returns 0, or the errno of what refused it
// (EBUSY: a recording runs already), with nothing changed.
int start(const char* path, bool replace);

// Why start refused, for a person: its error in words.
const char* why(int error);

// Whether a recording runs.
bool recording();

// Typed input goes into the recording too ("i" events) from now on while
// `on`; off at start. Returns the previous setting.
bool record_input(bool on);

// The terminal's size now: a resize event when it differs from the last
// one recorded. On the thread that owns the terminal.
void size_now(Size size);

}  // namespace cellkit::console::terminal::recorder
