// Key reads: getch hands on the backend's key reports, two-code keys in two
// calls; next_key hands them on whole, mouse events and resizes included
// when asked for. A second code still owed keeps the origin of its key.
// While reads are cancelled, every read is an Esc that no backend was
// asked for.
#include "console_state.hpp"

using namespace cellkit::console;

namespace {

constexpr uint8_t esc = 27;  // the Esc key's code

// After a resize report: whether the screen, which follows the terminal,
// took another size. A program that does not follow it hears of no resize,
// nor of one that leaves the screen as it was (beyond the limits).
bool resized() {
    auto& s = detail::state();
    if (!s.fit_terminal) return false;
    const Size before = s.frame.size;
    const Size t = backend().terminal_size();
    if (t.rows > 0 && t.cols > 0) detail::fit_screen(t);
    return s.frame.size != before;
}

}  // namespace

namespace cellkit::console {

Key next_key(bool mouse) {
    auto& s = detail::state();
    if (s.cancelling) {
        s.last = Key{esc, 0, KeyOrigin::key};
        s.paste = 0;
        return s.last;
    }
    if (s.pending_second >= 0) {
        s.last = Key{static_cast<uint8_t>(s.pending_second), 0, s.last.origin};
        s.pending_second = -1;
        return s.last;
    }
    if (detail::suspended()) console_resume();
    for (;;) {
        backend().want_mouse(mouse);
        backend().want_resize(s.fit_terminal);
        const Key k = backend().await_key(s.frame);
        if (k.origin == KeyOrigin::mouse && !mouse) continue;
        if (k.origin == KeyOrigin::resize && !resized()) continue;
        s.last = k;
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
    Key k = next_key(false);
    while (k.origin == KeyOrigin::resize) k = next_key(false);  // getkey's to report
    if (k.code == 0) s.pending_second = k.second;
    return k.code;
}

unsigned cellkit::console::last_key_paste() { return detail::state().paste; }

const Key& cellkit::console::last_key() { return detail::state().last; }
