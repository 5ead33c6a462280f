// Mouse reports: the SGR form to mouse events, the older forms' lengths.
#include "terminal/input/mouse_reports.hpp"

#include <algorithm>
#include <cstdint>

#include "terminal/input/key_tables.hpp"

namespace cellkit::console::terminal {

std::optional<Key> sgr_mouse_report(uint32_t b, uint32_t x, uint32_t y, bool release) {
    // Any cell a report can name: which screen cell it is, if any, is the
    // view's to say (see output/view.hpp).
    if (x < 1 || x > max_cols || y < 1 || y > max_rows) return std::nullopt;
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

std::optional<std::size_t> legacy_mouse_report_length(std::string_view after) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (i == after.size()) return std::nullopt;
        if (after[i] == '\x1b')
            return i;  // no value: the report is cut and ESC starts what follows
    }
    return 3;
}

}  // namespace cellkit::console::terminal
