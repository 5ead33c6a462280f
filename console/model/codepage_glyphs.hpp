// The glyphs every code page shares (0x00..0x7F) and a code page's whole
// table from its upper half, at compile time.
#pragma once

#include <array>
#include <cstddef>

namespace cellkit::codepage::glyphs {

// 0x00..0x1F, alike in every code page: 0 a blank, then the PC's glyphs.
// 0x20..0x7E are ASCII, 0x7F is ⌂.
// clang-format off
inline constexpr std::array<char32_t, 32> low = {
    /* 00 */ 0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    /* 08 */ 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    /* 10 */ 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    /* 18 */ 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
// clang-format on
inline constexpr char32_t house = 0x2302;

// The 256 glyphs of the code page whose codes 0x80..0xFF show `high`.
constexpr std::array<char32_t, 256> of(const std::array<char32_t, 128>& high) {
    std::array<char32_t, 256> t{};
    for (std::size_t i = 0; i < low.size(); ++i) t[i] = low[i];
    for (std::size_t i = 0x20; i < 0x7F; ++i) t[i] = static_cast<char32_t>(i);
    t[0x7F] = house;
    for (std::size_t i = 0; i < high.size(); ++i) t[0x80 + i] = high[i];
    return t;
}

}  // namespace cellkit::codepage::glyphs
