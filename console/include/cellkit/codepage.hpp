// The code pages the screen can show: the glyph of every character code, as
// Unicode, and back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The shared libraries export what is declared here and nothing else.
#pragma GCC visibility push(default)

namespace cellkit::codepage {

// 437 (the PC's own, and the default), 850 (Western Europe), 852 (Central
// Europe), 866 (Cyrillic). They share codes 0x00..0x7F: ASCII, 0 shown as a
// blank, 0x01..0x1F and 0x7F as the PC's glyphs (☺ ☻ ♥ … ⌂). They differ
// from 0x80 on, where each has its letters, and box drawing where it kept it.
inline constexpr std::array<int, 4> supported = {437, 850, 852, 866};

// Whether the screen can show code page `page`.
bool is_supported(int page);

// The code page that s names: its number in decimal ("852"), nothing else.
// Nothing for a null or empty s, another number, or anything else.
std::optional<int> parse(const char* s);

// The Unicode code point shown for each code of `page` (437's for a page
// not supported). No code maps to a control character.
const std::array<char32_t, 256>& to_unicode(int page);

// The code of `page` whose glyph is u, or nothing when the page has none.
// Where a code page has a character twice (850's § is 0xF5 and, as the PC
// glyph, 0x15), the code from 0x80 on wins: it is the one text in that code
// page uses. A few look-alikes count as the glyph they look like (Greek
// beta for ß, micro and mu for µ, ohm for Ω where the page has them; ▶ ◀
// for ► ◄). Blank for U+0020, never 0 (0 ends a C string).
std::optional<uint8_t> from_unicode(int page, char32_t u);

// Text in code page `page` (437's for a page not supported) from UTF-8, and
// back, written as console_from_utf8 and console_to_utf8 write (console.h):
// into out at most size - 1 bytes and a 0 (nothing when size is 0),
// returning the length of the whole result. A '?' stands for each
// character the page lacks and each invalid sequence; `unconverted`, when
// not null, gets their number. The views may hold any bytes: a 0 is ASCII
// and stays 0.
std::size_t from_utf8(int page, std::string_view utf8, char* out, std::size_t size,
                      std::size_t* unconverted = nullptr);
std::size_t to_utf8(int page, std::string_view text, char* out, std::size_t size);

// The UTF-8 of code point u (at most U+10FFFF, no surrogate) appended to out.
void append_utf8(std::string& out, char32_t u);

// One character of UTF-8 at the front of s (not empty), as Unicode's
// practice for replacing invalid sequences reads it.
struct Utf8 {
    enum class Status : uint8_t {
        character,  // `u` the code point, `length` its bytes
        invalid,    // `length` the bytes to drop: the longest start that could have
                    // been valid (at least one byte: a stray byte, an overlong form, a
                    // surrogate, a character cut by a byte that cannot go on)
        cut,        // s ends inside a character that is valid so far
    };
    Status status;
    std::size_t length;
    char32_t u;
};
Utf8 decode_utf8(std::string_view s);

}  // namespace cellkit::codepage

#pragma GCC visibility pop
