// Mouse reports in the terminal's input: the SGR form (mode 1006) decoded
// into mouse events on the 80x25 screen, the older forms measured so that
// they are dropped whole. Pure: no I/O, no clock.
#pragma once

#include <cellkit/backend.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cellkit::console::terminal {

// The SGR report `CSI < b ; x ; y M` (a press) or `... m` (a release), given
// its three numbers (the decoder drops a report with any other parameters).
// A mouse event for a press or release of the left, middle or right button
// or a step of the wheel, on a cell of the 80x25 screen; nothing for
// anything else: a report off that screen (a larger terminal's other
// cells), motion, other buttons, a released wheel. The modifier bits
// (Shift 4, Alt 8, Ctrl 16) are ignored. `ms` stays 0: the time is the
// reader's to stamp.
std::optional<Key> sgr_mouse_report(uint32_t b, uint32_t x, uint32_t y, bool release);

// The length of what follows `CSI M` in the older encoding (X10 and the
// normal mode): three bytes, each a value + 32, whatever their values (a
// terminal past 223 columns or rows sends 0 or wraps round, and past 161
// they look like UTF-8, which they are only in mode 1005, never asked for);
// fewer when an ESC comes among them, which no value is: the report was
// cut, and the ESC starts what follows. Nothing while they may be
// incomplete.
// These reports are never asked for; a terminal without the SGR form sends
// them anyway, and their bytes must not arrive as typed characters.
std::optional<std::size_t> legacy_mouse_report_length(std::string_view after);

}  // namespace cellkit::console::terminal
