// Colour tables of the PC text screen: the ANSI colour for each PC colour
// number, and the exact VGA palette for terminals with 24-bit colour.
#pragma once

#include <array>
#include <cstdint>

namespace cellkit::console::terminal::palette {

// The PC numbers colours blue-green-red (1 is blue), ANSI red-green-blue
// (1 is red): the ANSI index of each PC colour.
inline constexpr std::array<uint8_t, 16> ansi_index = {0, 4,  2,  6,  1, 5,  3,  7,
                                                       8, 12, 10, 14, 9, 13, 11, 15};

struct Rgb {
    uint8_t r, g, b;
};

// The VGA text-mode palette. Colour 6 is brown (its green halved), which no
// ANSI 16-colour palette reproduces.
inline constexpr std::array<Rgb, 16> vga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

}  // namespace cellkit::console::terminal::palette
