// Reading and decoding: the read loop, the keys typed ahead, and what each
// input from the terminal means.
#include <cellkit/codepage.hpp>

#include "terminal/backend/terminal.hpp"
#include "terminal/input/type_back.hpp"
#include "terminal/tty/clock.hpp"

namespace cellkit::console::terminal {

void Terminal::unread(const Owner& exit, std::string& out, char erase) {
    const int page = codepage_of(current_frame());
    queued_(exit).each([&](const Key& k) { append_typed(out, k, page, erase); });
    while (const auto input = decoder_(exit).next(monotonic_ms(), KeyDecoder::Held::keep).input) {
        const auto kind = input->kind;
        if (kind != Input::Kind::key && kind != Input::Kind::interrupt &&
            kind != Input::Kind::quit && kind != Input::Kind::suspend)
            continue;  // an answer of the terminal
        const Found found = signal_or_key(input->key);
        if (found.key) append_typed(out, *found.key, page, erase);
    }
}

int Terminal::queue_typed_ahead(const Owner& owner, bool answers) {
    for (int reads = 0; reads < max_reads_a_turn && look_at_terminal(owner); ++reads) {
    }
    in_.clear();
    if (answers && tty::await_answers(owner, in_)) feed(owner);
    while (const auto found = find(owner, KeyDecoder::Held::keep)) {
        if (!found->key) return found->signal;
        queue(owner, *found->key);
    }
    return 0;
}

void Terminal::queue(const Owner& owner, const Key& k) {
    if (queued_(owner).push(k)) {
        dropping_ = false;
        return;
    }
    if (!dropping_) tty::write_all(owner, "\a");
    dropping_ = true;
}

std::optional<Key> Terminal::key_waiting(const tty::SignalsHeld& held) {
    for (;;) {
        int signal = 0;
        {
            const TerminalLock lock(presenter_);
            const Owner& owner = lock.owner();
            presenter_.computing(owner);
            mouse_.before_read(owner, modes_);
            take_events(owner);
            if (auto key = resize_report()) return key;
            if (auto key = queued_(owner).pop()) return key;
            // As in wait_key: held bytes are decided by time only after
            // a look, and the terminal is looked at once. With nothing
            // held and the last read leaving nothing behind, the look is
            // left to the key reader's wait, which a key already there
            // ends at once: a person typing costs no look of its own.
            int wait = -1;
            auto found = find(owner, KeyDecoder::Held::wait, &wait);
            if (!found && (wait >= 0 || more_sent_(owner)) &&
                (look_at_terminal(owner) || wait == 0))
                found = find(owner, KeyDecoder::Held::decide);
            if (!found) return std::nullopt;
            if (found->key) return found->key;
            signal = found->signal;
        }
        tty::send_signal(signal);
        held.let_through();
    }
}

bool Terminal::look_at_terminal(const Owner& owner) {
    in_.clear();
    if (!tty::read_available(owner, in_)) {
        more_sent_(owner) = false;
        return false;
    }
    feed(owner);
    return true;
}

void Terminal::feed(const Owner& owner) {
    decoder_(owner).feed(in_, monotonic_ms());
    more_sent_(owner) = in_.size() >= tty::read_size;
}

std::optional<Found> Terminal::find(const Owner& owner, KeyDecoder::Held held, int* wait) {
    KeyDecoder& decoder = decoder_(owner);
    decoder.set_codepage(codepage_of(current_frame()));
    for (;;) {
        const KeyDecoder::Next next = decoder.next(monotonic_ms(), held);
        if (wait != nullptr) *wait = next.wait_ms;
        if (!next.input) return std::nullopt;
        const Found found = act_on(owner, *next.input);
        if (found.key) read_rest_of_notch(owner, *found.key);
        if (found.key || found.signal != 0) return found;
    }
}

void Terminal::read_rest_of_notch(const Owner& owner, const Key& k) {
    if (k.origin != KeyOrigin::mouse ||
        (k.mouse.button != MouseButton::wheel_up && k.mouse.button != MouseButton::wheel_down))
        return;
    in_.clear();
    if (tty::read_available(owner, in_, KeyDecoder::wheel_notch_ms)) feed(owner);
}

Key Terminal::wait_key(const Reader& reader, const tty::SignalsHeld& held) {
    // The last wait ran out with nothing from the terminal: that was
    // the look, and held bytes may be decided without another.
    bool looked = false;
    for (;;) {
        if (const auto key = resize_report()) return *key;
        // Queued by the presenter after key_waiting looked, before this
        // turn, or while a handler had the terminal.
        if (const auto key = queued_(reader).pop()) return *key;
        // Held bytes are decided by time only when the terminal has
        // nothing more for them: bytes that arrived while the program
        // was busy belong to the sequence they complete. So when they
        // are due, the terminal is looked at before they are decided.
        const KeyDecoder::Held deciding =
            looked ? KeyDecoder::Held::decide : KeyDecoder::Held::wait;
        looked = false;
        int wait = -1;
        while (const auto found = find(reader, deciding, &wait)) {
            if (found->key) return *found->key;
            tty::send_signal(found->signal);
            held.let_through();
        }
        if (deciding == KeyDecoder::Held::wait && wait == 0) {
            look_at_terminal(reader);
            looked = true;
            continue;
        }
        if (take_events(reader)) show(reader, last_);
        in_.clear();
        if (unshown_ && (wait < 0 || wait > retry_ms)) wait = retry_ms;
        const tty::Wait woke = tty::wait(reader, wait, in_, &held.program_mask());
        if (woke != tty::Wait::input) {
            // A handler may have run in the wait: the turn is taken
            // again, and what it drew (this thread's own video memory)
            // is shown, as the key the program waits for would be.
            presenter_.begin_read();
            const Frame& now = current_frame();
            const Shown& shown = shown_(reader);
            if (!shown.known || now != shown.frame) show(reader, now);
        }
        switch (woke) {
            case tty::Wait::input:
                feed(reader);
                break;
            case tty::Wait::event:
                shown_(reader).invalidate();
                show(reader, last_);
                break;
            case tty::Wait::timeout:
                if (unshown_)
                    show(reader, last_);
                else
                    looked = true;
                break;
        }
    }
}

Found Terminal::act_on(const Owner& owner, const Input& in) {
    switch (in.kind) {
        case Input::Kind::key:
            if (in.key.origin == KeyOrigin::mouse) {
                if (!mouse_.allowed()) return {};
                Key k = in.key;
                // The cell shown under the pointer; nothing beyond the screen.
                if (!view_(owner).to_screen(k.mouse)) return {};
                k.mouse.ms = static_cast<uint32_t>(monotonic_ms());
                return {k};
            }
            return signal_or_key(in.key);
        // Ctrl+C, Ctrl+\ and Ctrl+Z as the decoder knows them, whatever
        // form they came in: what they do is the user's stty settings'
        // to say, as for any other key.
        case Input::Kind::interrupt:
        case Input::Kind::quit:
        case Input::Kind::suspend:
            return signal_or_key(in.key);
        case Input::Kind::kitty_flags:
        case Input::Kind::device_attrs:
        case Input::Kind::cursor_style:
        case Input::Kind::synchronized_output:
            answers_.take(owner, in, decoder_(owner), options_, modes_);
            return {};
        case Input::Kind::unmappable:
            // Typed, but the code page has no code for it: the bell
            // says that nothing was typed.
            tty::write_all(owner, "\a");
            return {};
    }
    return {};
}

}  // namespace cellkit::console::terminal
