// Mouse reports: the SGR form to mouse events, the older forms' lengths.
#include "terminal/mouse_reports.hpp"

#include <algorithm>
#include <cstdint>

#include "terminal/key_tables.hpp"

namespace cellkit::console::terminal {

std::optional<Key> sgr_mouse_report(uint32_t b, uint32_t x, uint32_t y, bool release) {
    if (x < 1 || x > cols || y < 1 || y > rows) return std::nullopt;
    const uint32_t code = b & ~keytab::mouse_modifier_bits;
    const auto* e = std::find_if(std::begin(keytab::mouse_buttons), std::end(keytab::mouse_buttons),
                                 [code](const keytab::MouseCode& m) { return m.code == code; });
    if (e == std::end(keytab::mouse_buttons)) return std::nullopt;  // motion, other buttons
    const bool wheel = e->button == MouseButton::wheel_up || e->button == MouseButton::wheel_down;
    if (wheel && release) return std::nullopt;
    Key k;
    k.origin = KeyOrigin::mouse;
    k.mouse.button = e->button;
    k.mouse.release = release;
    k.mouse.col = static_cast<uint8_t>(x);
    k.mouse.row = static_cast<uint8_t>(y);
    return k;
}

std::size_t legacy_mouse_report_length(std::string_view after) {
    std::size_t i = 0;
    for (int value = 0; value < 3; ++value) {
        if (i >= after.size()) return 0;
        const auto b = static_cast<uint8_t>(after[i]);
        if (b >= 0xC2 && b <= 0xDF) {  // perhaps the lead byte of a value in mode 1005
            if (i + 1 >= after.size()) return 0;
            const auto c = static_cast<uint8_t>(after[i + 1]);
            if (c >= 0x80 && c <= 0xBF) ++i;
        }
        ++i;
    }
    return i;
}

}  // namespace cellkit::console::terminal
