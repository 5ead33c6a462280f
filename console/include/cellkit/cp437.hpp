// Code page 437 alone: the glyph of every character code, as Unicode, and
// back. codepage.hpp has the same for every code page the screen can show.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The shared libraries export what is declared here and nothing else.
#pragma GCC visibility push(default)

namespace cellkit::cp437 {

// Unicode code point shown for each code. 0 shows as a blank, 0x01..0x1F
// and 0x7F as their PC glyphs, 0xFF as NO-BREAK SPACE: no code maps to a
// control character.
extern const std::array<char32_t, 256> to_unicode;

// The code whose glyph is u (with a few aliases: U+03B2 for 0xE1, U+00B5
// and U+03BC for 0xE6, U+2126 for 0xEA, U+25B6 for 0x10, U+25C0 for 0x11).
// Blank for U+0020; nothing for a character the code page does not have.
std::optional<uint8_t> from_unicode(char32_t u);

// UTF-8 of the glyph of code c (1 to 3 bytes) appended to out.
void append_utf8(std::string& out, uint8_t c);

}  // namespace cellkit::cp437

#pragma GCC visibility pop
