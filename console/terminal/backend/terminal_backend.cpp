// The terminal backend: the console's frames rendered to the terminal, its
// keyboard decoded into PC keys, the terminal's lifecycle underneath.
#include "terminal/backend/terminal_backend.hpp"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal/backend/answers.hpp"
#include "terminal/backend/mouse_state.hpp"
#include "terminal/backend/presenter.hpp"
#include "terminal/backend/settings.hpp"
#include "terminal/backend/signal_keys.hpp"
#include "terminal/input/key_queue.hpp"
#include "terminal/input/keys.hpp"
#include "terminal/input/type_back.hpp"
#include "terminal/output/render.hpp"
#include "terminal/output/view.hpp"
#include "terminal/record/recorder.hpp"
#include "terminal/tty/clock.hpp"
#include "terminal/tty/stderr_capture.hpp"
#include "terminal/tty/tty.hpp"

namespace cellkit::console {
namespace {

using namespace terminal;

int64_t now_ms() { return monotonic_ms(); }

class TerminalBackend final : public Backend {
public:
    explicit TerminalBackend(const Settings& settings)
        : decoder_(settings.esc_delay_ms, settings.key_modes),
          options_(settings.options),
          mouse_(settings.mouse_allowed),
          presenter_([this](const Turn& turn) { presenter_turn(turn); }) {
        tty::require_terminal();
        refuse_unknown_codepage();
        record_from_environment();
        tty::take();
        the_backend = this;
        tty::type_back_at_exit([](const Owner& exit, std::string& out, char erase) {
            the_backend->unread(exit, out, erase);
        });
        ask_size();  // from here on asked again only after a resize or resume
        if (options_.cursor_shape) tty::cursor_shape_changed();  // every first frame sets it
        presenter_.start();
    }

    // A child made by fork draws nothing: the terminal shows its parent's
    // screen (see child_key for its key reads).
    void present(const Frame& frame) override {
        if (tty::forked_child()) return;
        const tty::SignalsHeld held;
        const TerminalLock lock(presenter_);
        presenter_.computing(lock.owner());
        show(lock.owner(), frame);
    }

    // A key already there goes to the program at once, with no frame and no
    // hand-over: to the presenter the program is still computing, so a long
    // paste is shown as it goes, a frame a period.
    Key await_key(const Frame& frame) override {
        if (tty::forked_child()) child_key();
        const tty::SignalsHeld held;
        if (const auto key = key_waiting(held)) return handed(*key);
        const ReadTurn turn(presenter_);
        show(turn.reader(), frame);
        return handed(wait_key(turn.reader(), held));
    }

    Key read_key() override {
        if (tty::forked_child()) child_key();
        const tty::SignalsHeld held;
        {
            const TerminalLock lock(presenter_);
            presenter_.computing(lock.owner());
            mouse_.before_read(lock.owner());
            if (const auto key = queued_(lock.owner()).pop()) return handed(*key);
        }
        const ReadTurn turn(presenter_);
        return handed(wait_key(turn.reader(), held));
    }

    void bell() override {
        if (tty::forked_child()) return;
        const tty::SignalsHeld held;
        const TerminalLock lock(presenter_);
        presenter_.computing(lock.owner());
        tty::write_all(lock.owner(), "\a");
    }

    // See MouseState.
    void want_mouse(bool on) override { mouse_.want(on); }

    // A program that follows the terminal's size hears of a resize as a
    // report from its key read (see resize_report); others never do.
    void want_resize(bool on) override { resize_wanted_ = on; }

    Size terminal_size() override {
        if (tty::forked_child()) return size_;
        const tty::SignalsHeld held;
        const TerminalLock lock(presenter_);
        take_events(lock.owner());
        return size_;
    }

    // The presenter copies video memory in its turn, under the lock.
    void change_screen(const std::function<void()>& change) override {
        if (tty::forked_child()) return change();
        const tty::SignalsHeld held;
        const TerminalLock lock(presenter_);
        change();
    }

    // The presenter stops first, then the keys typed so far are taken in
    // (a signal key among them acts now, as in a key read), the answers
    // to the start-up queries still on their way included, so that none of
    // them reaches the program run meanwhile; then tty gives the terminal
    // back with the restore sequence of the exit.
    void suspend() override {
        if (tty::forked_child()) return;  // the terminal is the parent's to give
        const tty::SignalsHeld held;
        presenter_.pause();
        for (;;) {
            int signal = 0;
            {
                const TerminalLock lock(presenter_);
                signal = queue_typed_ahead(lock.owner(), true);
                if (signal == 0) {
                    tty::give_back(lock.owner());
                    return;
                }
            }
            // Outside the lock, as in key_waiting: a handler may end the program.
            tty::send_signal(signal);
            held.let_through();
        }
    }

    // No presenter's thread is left behind a program's last screen call.
    void end() override {
        if (tty::forked_child()) return;
        const tty::SignalsHeld held;
        suspend();
        presenter_.stop();
    }

    // The terminal may have been resized, cleared or scrolled meanwhile:
    // its size is asked again and the whole screen goes out.
    void resume(const Frame& frame) override {
        if (tty::forked_child()) return;
        const tty::SignalsHeld held;
        {
            const TerminalLock lock(presenter_);
            const Owner& owner = lock.owner();
            tty::take_back(owner);
            take_events(owner);
            ask_size();
            shown_(owner).invalidate();
            show(owner, frame);
        }
        presenter_.start();  // after end
        presenter_.unpause();
    }

private:
    // The one backend, for tty's exit handler, which takes no argument.
    static inline TerminalBackend* the_backend = nullptr;

    // The keys the program never read, as a terminal sends them, for the
    // shell after the exit: those queued, then those whose bytes are read
    // and not yet decoded (a key read takes the first key of what it read).
    // A signal key among the latter would have acted: it goes nowhere. At
    // the exit only: the decoder is used up.
    void unread(const Owner& exit, std::string& out, char erase) {
        const int page = codepage_of(current_frame());
        queued_(exit).each([&](const Key& k) { append_typed(out, k, page, erase); });
        while (const auto input = decoder_(exit).next(now_ms(), KeyDecoder::Held::keep).input) {
            const auto kind = input->kind;
            if (kind != Input::Kind::key && kind != Input::Kind::interrupt &&
                kind != Input::Kind::quit && kind != Input::Kind::suspend)
                continue;  // an answer of the terminal
            const Found found = signal_or_key(input->key);
            if (found.key) append_typed(out, *found.key, page, erase);
        }
    }

    // A key read in a child made by fork: the keyboard is its parent's, and
    // no key can ever come to the child, as after a hang-up. It ends with
    // status 1 (its exit handlers run; the terminal stays its parent's).
    [[noreturn]] static void child_key() { std::exit(1); }

    // Renders the frame and writes it.
    void show(const Owner& owner, const Frame& frame) {
        last_ = frame;
        take_events(owner);
        out_.clear();
        render(shown_(owner), view_(owner).of(frame, size_), size_, options_, out_);
        // A frame cut short leaves the terminal showing part of it: what it
        // shows is unknown, and the whole frame goes again (see read_key).
        unshown_ = !out_.empty() && !tty::write_all(owner, out_);
        if (unshown_) shown_(owner).invalidate();
    }

    // The presenter's turn, under its lock, while the program computes
    // between key reads: first the keyboard, so that Ctrl+C, Ctrl+\ and
    // Ctrl+Z act within a period as they do in a key read, then what the
    // program has drawn since the last frame. When nothing was typed and
    // video memory is as the terminal shows it, a look, a copy and a
    // comparison are all it costs. Only while the terminal is the
    // program's: giving it back (a signal, the exit) waits for this turn.
    void presenter_turn(const Turn& turn) {
        if (!tty::begin_background_write()) return;
        stderr_capture::trim();
        if (!take_typed_ahead(turn)) {
            mouse_.at_rest(turn);
            draw_changes(turn);
        }
        tty::end_background_write();
    }

    // Reads and decodes what the terminal has sent while the program
    // computes: every key waits in queued_ for the program's next read, in
    // order, and a signal key acts now. Nothing is decided by time (a lone
    // Esc, a paste without its end): that is left to the next read, so
    // that the keys it gets are the ones it would have got from the bytes
    // left unread. True when a signal went out: the terminal may be
    // changing hands, and the rest waits for the next turn.
    bool take_typed_ahead(const Owner& turn) {
        const int signal = queue_typed_ahead(turn, false);
        if (signal != 0) tty::send_signal(signal);
        return signal != 0;
    }

    // Reads what the terminal has sent (with answers: and waits for the
    // answers it still owes, see tty::await_answers) into the decoder,
    // queueing every whole key for the program's next read. Returns the
    // first signal key found, for the caller to send, the bytes after it
    // waiting for the next call; or 0. Under the presenter's lock.
    int queue_typed_ahead(const Owner& owner, bool answers) {
        for (int reads = 0; reads < max_reads_a_turn && look_at_terminal(owner); ++reads) {
        }
        in_.clear();
        if (answers && tty::await_answers(owner, in_)) decoder_(owner).feed(in_, now_ms());
        while (const auto found = find(owner, KeyDecoder::Held::keep)) {
            if (!found->key) return found->signal;
            queue(owner, *found->key);
        }
        return 0;
    }

    // Keeps a key for the program's next read. Beyond the queue's bound it
    // is dropped, and the bell rings once for each run of dropped keys (not
    // a bell a byte for a flood), so that the user hears that the rest of
    // what was typed is lost.
    void queue(const Owner& owner, const Key& k) {
        if (queued_(owner).push(k)) {
            dropping_ = false;
            return;
        }
        if (!dropping_) tty::write_all(owner, "\a");
        dropping_ = true;
    }

    // What the program has drawn since the last frame.
    void draw_changes(const Turn& turn) {
        Frame& snapshot = snapshot_(turn);
        copy_video(turn, snapshot, current_frame());
        take_events(turn);
        const Shown& shown = shown_(turn);
        if (!shown.known || snapshot != shown.frame) show(turn, snapshot);
    }

    // A key there for the program already: queued, in the bytes read and
    // not yet decoded, or sent by the terminal and not yet read (one look,
    // no wait). A signal key found on the way acts first, as in a key read,
    // outside the lock: its handler runs (let through) before the next key
    // is looked for, and whatever it does, the toolkit holds no lock.
    std::optional<Key> key_waiting(const tty::SignalsHeld& held) {
        for (;;) {
            int signal = 0;
            {
                const TerminalLock lock(presenter_);
                const Owner& owner = lock.owner();
                presenter_.computing(owner);
                mouse_.before_read(owner);
                take_events(owner);
                if (auto key = resize_report()) return key;
                if (auto key = queued_(owner).pop()) return key;
                // As in wait_key: held bytes are decided by time only after
                // a look, and the terminal is looked at once.
                int wait = -1;
                auto found = find(owner, KeyDecoder::Held::wait, &wait);
                if (!found && (look_at_terminal(owner) || wait == 0))
                    found = find(owner, KeyDecoder::Held::decide);
                if (!found) return std::nullopt;
                if (found->key) return found->key;
                signal = found->signal;
            }
            tty::send_signal(signal);
            held.let_through();
        }
    }

    // Feeds the decoder what the terminal has sent, without waiting; false
    // when it has sent nothing. A terminal gone away is left to the key
    // reader's wait, which ends the program.
    bool look_at_terminal(const Owner& owner) {
        in_.clear();
        if (!tty::read_available(owner, in_)) return false;
        decoder_(owner).feed(in_, now_ms());
        return true;
    }

    // The next key or signal in the bytes fed so far, or nothing when they
    // hold no more, and then in *wait how long the decoder may wait for
    // more (see KeyDecoder::next and Held).
    std::optional<Found> find(const Owner& owner, KeyDecoder::Held held, int* wait = nullptr) {
        KeyDecoder& decoder = decoder_(owner);
        decoder.set_codepage(codepage_of(current_frame()));
        for (;;) {
            const KeyDecoder::Next next = decoder.next(now_ms(), held);
            if (wait != nullptr) *wait = next.wait_ms;
            if (!next.input) return std::nullopt;
            const Found found = act_on(owner, *next.input);
            if (found.key) read_rest_of_notch(owner, *found.key);
            if (found.key || found.signal != 0) return found;
        }
    }

    // A step of the wheel: the other reports of its notch, which alacritty
    // writes with it (one a line of its scrolling, two a notch), are read
    // in before it goes to the program, so that the decoder counts them to
    // this notch however long the program then takes with the step. Waits
    // at most the notch's span.
    void read_rest_of_notch(const Owner& owner, const Key& k) {
        if (k.origin != KeyOrigin::mouse ||
            (k.mouse.button != MouseButton::wheel_up && k.mouse.button != MouseButton::wheel_down))
            return;
        in_.clear();
        if (tty::read_available(owner, in_, KeyDecoder::wheel_notch_ms))
            decoder_(owner).feed(in_, now_ms());
    }

    // The program has a key: it computes from now on.
    Key handed(const Key& k) {
        mouse_.handed();
        return k;
    }

    // Blocks until the next key; the key reader's turn, with the program's
    // signals held (see SignalsHeld): its handlers run only in the wait,
    // where nothing is halfway done, or let through after a signal key.
    // A handler that calls the toolkit there (a bell, a frame) takes the
    // terminal from the turn for that long, and one that jumps out leaves
    // the turn for the next call to end (Presenter::computing): so after a
    // wait the turn is taken again, and keys the presenter queued meanwhile
    // come first.
    Key wait_key(const Reader& reader, const tty::SignalsHeld& held) {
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
                    decoder_(reader).feed(in_, now_ms());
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

    // What an input means; the signal is the caller's to send. The answers
    // write to the terminal and change the decoder and the options the
    // presenter renders with: only by the terminal's owner.
    Found act_on(const Owner& owner, const Input& in) {
        switch (in.kind) {
            case Input::Kind::key:
                if (in.key.origin == KeyOrigin::mouse) {
                    if (!mouse_.allowed()) return {};
                    Key k = in.key;
                    // The cell shown under the pointer; nothing beyond the screen.
                    if (!view_(owner).to_screen(k.mouse)) return {};
                    k.mouse.ms = static_cast<uint32_t>(now_ms());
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
                answers_.take(owner, in, decoder_(owner), options_);
                return {};
            case Input::Kind::unmappable:
                // Typed, but the code page has no code for it: the bell
                // says that nothing was typed.
                tty::write_all(owner, "\a");
                return {};
        }
        return {};
    }

    // A resize or a resume since the last call: the terminal's contents are
    // no longer known, and its size is asked again (only then).
    bool take_events(const Owner& owner) {
        if (!tty::take_events()) return false;
        shown_(owner).invalidate();
        const Size was = size_;
        ask_size();
        resized_ = resized_ || size_ != was;
        return true;
    }

    // The terminal's size, asked now, and recorded when it changed.
    void ask_size() {
        size_ = tty::size();
        recorder::size_now(size_);
    }

    // The report of a resize since the last, for a program that wants them.
    // Under the lock or in the key reader's turn, as take_events.
    std::optional<Key> resize_report() {
        if (!resize_wanted_ || !resized_) return std::nullopt;
        resized_ = false;
        Key k;
        k.origin = KeyOrigin::resize;
        return k;
    }

    // What the terminal has sent and shows: only its owner reaches them
    // (tty/owner.hpp), under the presenter's lock or in the key reader's
    // turn, as every function that reads or writes the terminal.
    Owned<KeyDecoder> decoder_;
    RenderOptions options_;
    Size size_;
    Owned<Shown> shown_;
    Owned<View> view_;  // the part of the screen a smaller terminal shows
    Frame last_;
    Owned<Frame, Turn> snapshot_;  // the presenter's copy of video memory
    // Keys decoded before the program asked for them.
    Owned<KeyQueue> queued_;
    bool dropping_ = false;  // keys were dropped, the queue full, and the bell rang
    std::string out_, in_;
    Answers answers_;  // to the start-up questions
    MouseState mouse_;
    bool resize_wanted_ = false;  // by the reads, as want_resize last said (program's thread)
    bool resized_ = false;        // the terminal's size changed since the last resize report
    bool unshown_ = false;        // the last frame did not reach the terminal whole
    // How often a frame that did not go out is tried again while no key comes.
    static constexpr int retry_ms = 200;
    // How many reads of the terminal a presenter's turn makes at most: a
    // long paste arriving while the program computes is taken in (and a
    // signal key behind it found) within a few turns, and a turn stays short.
    static constexpr int max_reads_a_turn = 16;
    Presenter presenter_;  // last: its thread uses the members above
};

}  // namespace

// Never destroyed. At exit the terminal is given back by tty's exit handler,
// which takes no lock (no frame goes out: leaving the alternate screen
// throws it away, and the Linux console, which has none, is cleared), and
// the presenter's turns do nothing from then on. Stopping the presenter
// there would take its lock, which the exiting thread may hold: a program's
// own handler may call exit() from inside a toolkit call.
Backend& terminal_backend() {
    static auto* const backend = new TerminalBackend(settings_from_environment());
    return *backend;
}

}  // namespace cellkit::console
