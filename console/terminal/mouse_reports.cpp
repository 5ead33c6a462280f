// Mouse reports: the SGR form to mouse events, the older forms' lengths.
#include "terminal/mouse_reports.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "terminal/key_tables.hpp"

namespace cellkit::console::terminal {

namespace {

// Exactly `n` numbers separated by `;`, digits only, each saturated far
// above any screen size; nothing when the bytes are anything else.
template <std::size_t n>
std::optional<std::array<uint32_t, n>> numbers(std::string_view s) {
    std::array<uint32_t, n> v{};
    std::size_t k = 0;
    bool digit_seen = false;
    for (const char c : s) {
        if (c >= '0' && c <= '9') {
            v[k] = std::min<uint32_t>(v[k] * 10 + static_cast<uint32_t>(c - '0'), 100'000);
            digit_seen = true;
        } else if (c == ';' && digit_seen && k + 1 < n) {
            ++k;
            digit_seen = false;
        } else {
            return std::nullopt;
        }
    }
    if (k + 1 != n || !digit_seen) return std::nullopt;
    return v;
}

}  // namespace

std::optional<Key> sgr_mouse_report(std::string_view params, bool release) {
    if (params.empty() || params[0] != '<') return std::nullopt;
    const auto v = numbers<3>(params.substr(1));
    if (!v) return std::nullopt;
    const auto [b, x, y] = *v;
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
