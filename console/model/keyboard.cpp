// Key reads: getch hands on the backend's key reports, two-code keys in two
// calls; next_key hands them on whole, mouse events included when asked for.
// A second code still owed keeps the origin of its key. While reads are
// cancelled, every read is an Esc that no backend was asked for.
#include "console_state.hpp"

using namespace cellkit::console;

namespace {
constexpr uint8_t esc = 27;  // the Esc key's code
}

namespace cellkit::console {

Key next_key(bool mouse) {
    auto& s = detail::state();
    if (s.cancelling) {
        s.origin = KeyOrigin::key;
        s.paste = 0;
        return Key{esc, 0, KeyOrigin::key};
    }
    if (s.pending_second >= 0) {
        const Key k{static_cast<uint8_t>(s.pending_second), 0, s.origin};
        s.pending_second = -1;
        return k;
    }
    if (detail::suspended()) console_resume();
    for (;;) {
        backend().want_mouse(mouse);
        const Key k = backend().await_key(s.frame);
        if (k.origin == KeyOrigin::mouse && !mouse) continue;
        s.origin = k.origin;
        if (k.pasted && s.paste == 0 && ++s.pastes == 0) s.pastes = 1;  // 0 names no paste
        s.paste = k.pasted ? s.pastes : 0;
        return k;
    }
}

}  // namespace cellkit::console

bool cellkit::console::cancel_key_reads(bool on) {
    auto& s = detail::state();
    const bool was = s.cancelling;
    s.cancelling = on;
    return was;
}

extern "C" int getch(void) {
    auto& s = detail::state();
    if (s.pending_second >= 0 && !s.cancelling) {
        const int second = s.pending_second;
        s.pending_second = -1;
        return second;
    }
    const Key k = next_key(false);
    if (k.code == 0) s.pending_second = k.second;
    return k.code;
}

unsigned cellkit::console::last_key_paste() { return detail::state().paste; }
