// The lines of an asciicast (version 2) file: the header, and one event a
// line, built into a caller's buffer without the heap so that a signal
// handler can record the restore it writes.
#pragma once

#include <cellkit/backend.hpp>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace cellkit::console::terminal::asciicast {

// The header line, newline included: version 2, the terminal's size, the
// start in Unix seconds and TERM (left out when null).
std::string header(Size size, std::time_t start, const char* term);

// Room an event line needs for the longest text it takes (see event).
inline constexpr std::size_t max_text = 4096;
inline constexpr std::size_t line_room = 6 * max_text + 64;

// One event line, `[seconds, "kind", "text"]` and a newline, into out
// (line_room bytes), for the bytes at p: at most max_text of them, cut
// where no UTF-8 character is cut. *used says how many of the n bytes went
// in (at least one when n > 0); the caller makes further lines for the
// rest. Returns the line's length.
// Seconds are the microseconds given, written with six decimals.
//
// Text in a JSON string is Unicode, and the bytes sent are not always
// UTF-8 (kept standard error may hold anything). Valid UTF-8 goes in as it
// is, the control characters, `"` and `\` escaped; each byte of an invalid
// sequence (a stray continuation byte, an overlong form, a surrogate, a
// code beyond U+10FFFF, a sequence cut short) goes in as the lone
// surrogate U+DC00 plus the byte (\udc80 ... \udcff), the usual way to
// carry undecodable bytes in Unicode text: a reader that maps those back
// (Python's "surrogateescape") gets the exact bytes. Async-signal-safe.
std::size_t event(char* out, int64_t microseconds, char kind, const char* p, std::size_t n,
                  std::size_t* used);

// A resize event's text, "COLSxROWS", into out (16 bytes); its length.
std::size_t size_text(char* out, Size size);

}  // namespace cellkit::console::terminal::asciicast
