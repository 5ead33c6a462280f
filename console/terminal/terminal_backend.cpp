// The terminal backend: the console's frames rendered to the terminal, its
// keyboard decoded into PC keys, the terminal's lifecycle underneath.
#include "terminal/terminal_backend.hpp"

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal/keys.hpp"
#include "terminal/presenter.hpp"
#include "terminal/render.hpp"
#include "terminal/tty.hpp"

namespace cellkit::console {
namespace {

using namespace terminal;

int64_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int esc_delay_from_environment() {
    const char* s = std::getenv("ESCDELAY");
    if (s == nullptr || *s == '\0') return 50;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (*end != '\0' || v < 0) return 50;
    return static_cast<int>(std::min(v, 10000L));
}

bool env_is(const char* name, const char* value) {
    const char* s = std::getenv(name);
    return s != nullptr && std::strcmp(s, value) == 0;
}

RenderOptions options_from_environment() {
    RenderOptions o;
    o.colours = env_is("COLORTERM", "truecolor") || env_is("COLORTERM", "24bit") ? Colours::rgb
                                                                                 : Colours::ansi16;
    if (env_is("CELLKIT_COLOURS", "16")) o.colours = Colours::ansi16;
    if (env_is("CELLKIT_COLOURS", "24bit")) o.colours = Colours::rgb;
    o.normal_in_terminal_colours = env_is("CELLKIT_NORMAL_TEXT", "terminal");
    o.cursor_shape = !tty::linux_console();
    // GNU screen sets STY; it erases in the pen's background only with `bce
    // on`, which is off by default (tmux, which sets TMUX, always does).
    o.erase_in_background = std::getenv("STY") == nullptr || std::getenv("TMUX") != nullptr;
    return o;
}

class TerminalBackend final : public Backend {
public:
    TerminalBackend()
        : decoder_(esc_delay_from_environment()),
          options_(options_from_environment()),
          mouse_allowed_(!env_is("CELLKIT_MOUSE", "off")),
          presenter_([this] { draw_changes(); }) {
        tty::require_terminal();
        tty::take();
        size_ = tty::size();  // from here on asked again only after a resize or resume
        if (options_.cursor_shape) tty::cursor_shape_changed();  // every first frame sets it
        presenter_.start();
    }

    // No frame at exit: leaving the alternate screen throws it away (and the
    // Linux console, which has none, is cleared). The presenter ends first.
    ~TerminalBackend() override {
        presenter_.stop();
        tty::exiting();
    }

    void present(const Frame& frame) override {
        const std::lock_guard lock(presenter_.lock());
        show(frame);
    }

    // A key already there goes to the program at once, with no frame and no
    // hand-over: to the presenter the program is still computing, so a long
    // paste is shown as it goes, a frame a period.
    Key await_key(const Frame& frame) override {
        if (key_waiting()) return handed(take_pending());
        const ReadTurn turn(presenter_);
        tty::reclaim_keyboard();
        show(frame);
        return handed(wait_key());
    }

    Key read_key() override {
        if (pending_) return handed(take_pending());
        const ReadTurn turn(presenter_);
        tty::reclaim_keyboard();
        return handed(wait_key());
    }

    void bell() override {
        const std::lock_guard lock(presenter_.lock());
        tty::write_all("\a");
    }

    // The terminal reports the mouse only while the reads want it, so that
    // its own text selection works the rest of the time.
    void want_mouse(bool on) override {
        const std::lock_guard lock(presenter_.lock());
        tty::report_mouse(on && mouse_allowed_);
    }

private:
    // Renders the frame and writes it. Only by the terminal's owner: the key
    // reader in its turn, or a holder of the presenter's lock.
    void show(const Frame& frame) {
        last_ = frame;
        take_events();
        out_.clear();
        render(shown_, frame, size_, options_, out_);
        // A frame cut short leaves the terminal showing part of it: what it
        // shows is unknown, and the whole frame goes again (see read_key).
        unshown_ = !out_.empty() && !tty::write_all(out_);
        if (unshown_) shown_.invalidate();
    }

    // The presenter's turn, under its lock: what the program has drawn
    // since the last frame. When video memory is as the terminal shows it,
    // a copy and a comparison are all it costs.
    void draw_changes() {
        if (!tty::begin_background_write()) return;
        if (now_ms() - key_handed_ms_ >= lend_after_ms) tty::lend_keyboard();
        copy_video(snapshot_, current_frame());
        take_events();
        if (!shown_.known || snapshot_ != shown_.frame) show(snapshot_);
        tty::end_background_write();
    }

    // Whether a key is there for the program already: decoded, in the bytes
    // read and not yet decoded, or sent by the terminal and not yet read
    // (one look, no wait). The key found waits in pending_.
    bool key_waiting() {
        if (pending_) return true;
        // As in wait_key: held bytes are decided by time only after a look.
        const bool looked = decoder_.due(now_ms());
        if (looked) look_at_terminal();
        if (decode_pending()) return true;
        return !looked && look_at_terminal() && decode_pending();
    }

    // Feeds the decoder what the terminal has sent, without waiting; false
    // when it has sent nothing.
    bool look_at_terminal() {
        in_.clear();
        if (tty::wait(0, in_) != tty::Wait::input) return false;
        decoder_.feed(in_, now_ms());
        return true;
    }

    // The next key for the program from the bytes fed so far, into pending_.
    bool decode_pending() {
        while (const auto input = decoder_.next(now_ms())) {
            if ((pending_ = act_on(*input))) return true;
        }
        return false;
    }

    // The program has a key: it computes from now on.
    Key handed(const Key& k) {
        key_handed_ms_ = now_ms();
        return k;
    }

    Key take_pending() {
        const Key k = *pending_;
        pending_.reset();
        return k;
    }

    // Blocks until the next key; the key reader's turn.
    Key wait_key() {
        for (;;) {
            // Held bytes are decided by time only when the terminal has
            // nothing more for them: bytes that arrived while the program
            // was busy belong to the sequence they complete.
            if (decoder_.due(now_ms()) && tty::wait(0, in_) == tty::Wait::input) {
                decoder_.feed(in_, now_ms());
                in_.clear();
            }
            while (const auto input = decoder_.next(now_ms()))
                if (auto key = act_on(*input)) return *key;
            if (take_events()) show(last_);
            in_.clear();
            int wait = decoder_.wait_ms(now_ms());
            if (unshown_ && (wait < 0 || wait > retry_ms)) wait = retry_ms;
            switch (tty::wait(wait, in_)) {
                case tty::Wait::input:
                    decoder_.feed(in_, now_ms());
                    break;
                case tty::Wait::event:
                    shown_.invalidate();
                    show(last_);
                    break;
                case tty::Wait::timeout:
                    if (unshown_) show(last_);
                    break;
            }
        }
    }

    // A key for the program, or nothing when the input was for us.
    std::optional<Key> act_on(const Input& in) {
        switch (in.kind) {
            case Input::Kind::key:
                if (in.key.origin == KeyOrigin::mouse) {
                    if (!mouse_allowed_) return std::nullopt;
                    Key k = in.key;
                    k.mouse.ms = static_cast<uint32_t>(now_ms());
                    return k;
                }
                // A typed character is its glyph, whatever control shares its code.
                if (in.key.code != 0 && in.key.origin == KeyOrigin::key) {
                    if (const int sig = tty::signal_for(in.key.code)) {
                        tty::send_signal(sig);
                        return std::nullopt;
                    }
                }
                return in.key;
            case Input::Kind::interrupt:
                return signal_or_key(SIGINT, 3);
            case Input::Kind::quit:
                return signal_or_key(SIGQUIT, 0x1C);
            case Input::Kind::suspend:
                return signal_or_key(SIGTSTP, 0x1A);
            case Input::Kind::kitty_flags:
                if (!protocol_decided_) {
                    const std::lock_guard lock(presenter_.lock());
                    tty::use_kitty_keyboard();
                }
                protocol_decided_ = true;
                return std::nullopt;
            case Input::Kind::device_attrs:
                if (!protocol_decided_) {
                    const std::lock_guard lock(presenter_.lock());
                    tty::use_modify_other_keys();
                }
                protocol_decided_ = true;
                return std::nullopt;
            case Input::Kind::cursor_style:
                tty::user_cursor_style(in.value);
                return std::nullopt;
            case Input::Kind::synchronized_output: {
                const std::lock_guard lock(presenter_.lock());  // the presenter renders with it
                options_.synchronized = in.value == 1 || in.value == 2;
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // With the user's signal keys switched off (stty -isig), Ctrl+C and
    // friends are plain control characters.
    static std::optional<Key> signal_or_key(int sig, uint8_t code) {
        if (!tty::keys_signal()) return Key{code, 0};
        tty::send_signal(sig);
        return std::nullopt;
    }

    // A resize or a resume since the last call: the terminal's contents are
    // no longer known, and its size is asked again (only then).
    bool take_events() {
        if (!tty::take_events()) return false;
        shown_.invalidate();
        size_ = tty::size();
        return true;
    }

    KeyDecoder decoder_;
    RenderOptions options_;
    Size size_;
    Shown shown_;
    Frame last_;
    Frame snapshot_;              // the presenter's copy of video memory
    std::optional<Key> pending_;  // found by key_waiting, not yet handed out
    std::string out_, in_;
    bool protocol_decided_ = false;
    bool mouse_allowed_;    // CELLKIT_MOUSE=off: never reported, never acted on
    bool unshown_ = false;  // the last frame did not reach the terminal whole
    // How often a frame that did not go out is tried again while no key comes.
    static constexpr int retry_ms = 200;
    // How long the program computes without taking a key before the
    // keyboard is lent to the terminal's driver (see tty::lend_keyboard):
    // longer than a program takes to handle a key, so that a typist's
    // keys never switch modes, short enough that Ctrl+C is felt at once.
    static constexpr int64_t lend_after_ms = 250;
    // When the program last got a key (or started): the presenter reads it.
    std::atomic<int64_t> key_handed_ms_ = now_ms();
    Presenter presenter_;  // last: its thread uses the members above
};

}  // namespace

Backend& terminal_backend() {
    static TerminalBackend backend;
    return backend;
}

}  // namespace cellkit::console
