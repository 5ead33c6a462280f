// The terminal value made, and its frames: the backend's calls that show
// the console, ring the bell and tell the terminal's size.
#include "terminal/backend/terminal.hpp"

#include <cellkit/backend.hpp>

#include "terminal/record/recorder.hpp"
#include "terminal/tty/clock.hpp"

namespace cellkit::console::terminal {

Terminal::Terminal(const Settings& settings)
    : decoder_(settings.esc_delay_ms, settings.key_modes),
      options_(settings.options),
      mouse_(settings.mouse_allowed),
      presenter_([this](const Turn& turn) { presenter_turn(turn); }) {
    tty::require_terminal();
    refuse_unknown_codepage();
    record_from_environment();
    // Every first frame sets the cursor's shape: the user's goes back at the exit.
    modes_.shape_changed = options_.cursor_shape;
    tty::take(modes_);
    the_backend = this;
    tty::type_back_at_exit([](const Owner& exit, std::string& out, char erase) {
        the_backend->unread(exit, out, erase);
    });
    ask_size();  // from here on asked again only after a resize or resume
    presenter_.start();
}

void Terminal::present(const Frame& frame) {
    if (tty::forked_child()) return;
    const tty::SignalsHeld held;
    const TerminalLock lock(presenter_);
    presenter_.computing(lock.owner());
    show(lock.owner(), frame);
}

Key Terminal::await_key(const Frame& frame) {
    if (tty::forked_child()) child_key();
    const tty::SignalsHeld held;
    if (const auto key = key_waiting(held)) return handed(*key);
    const ReadTurn turn(presenter_);
    show(turn.reader(), frame);
    return handed(wait_key(turn.reader(), held));
}

Key Terminal::read_key() {
    if (tty::forked_child()) child_key();
    const tty::SignalsHeld held;
    {
        const TerminalLock lock(presenter_);
        presenter_.computing(lock.owner());
        mouse_.before_read(lock.owner(), modes_);
        if (const auto key = queued_(lock.owner()).pop()) return handed(*key);
    }
    const ReadTurn turn(presenter_);
    return handed(wait_key(turn.reader(), held));
}

void Terminal::bell() {
    if (tty::forked_child()) return;
    const tty::SignalsHeld held;
    const TerminalLock lock(presenter_);
    presenter_.computing(lock.owner());
    tty::write_all(lock.owner(), "\a");
}

Size Terminal::terminal_size() {
    if (tty::forked_child()) return size_;
    const tty::SignalsHeld held;
    const TerminalLock lock(presenter_);
    take_events(lock.owner());
    return size_;
}

void Terminal::change_screen(const std::function<void()>& change) {
    if (tty::forked_child()) return change();
    const tty::SignalsHeld held;
    const TerminalLock lock(presenter_);
    change();
}

void Terminal::show(const Owner& owner, const Frame& frame) {
    last_ = frame;
    take_events(owner);
    out_.clear();
    render(shown_(owner), view_(owner).of(frame, size_), size_, options_, out_);
    // A frame cut short leaves the terminal showing part of it: what it
    // shows is unknown, and the whole frame goes again (see read_key).
    unshown_ = !out_.empty() && !tty::write_all(owner, out_);
    if (unshown_) shown_(owner).invalidate();
}

Key Terminal::handed(const Key& k) {
    mouse_.handed();
    return k;
}

bool Terminal::take_events(const Owner& owner) {
    if (!tty::take_events()) return false;
    shown_(owner).invalidate();
    const Size was = size_;
    ask_size();
    resized_ = resized_ || size_ != was;
    return true;
}

void Terminal::ask_size() {
    size_ = tty::size();
    recorder::size_now(size_);
}

std::optional<Key> Terminal::resize_report() {
    if (!resize_wanted_ || !resized_) return std::nullopt;
    resized_ = false;
    Key k;
    k.origin = KeyOrigin::resize;
    return k;
}

}  // namespace cellkit::console::terminal
