// The terminal as one value: it takes the terminal as it is made (tty
// gives it back on every way out), owns what the terminal shows and has
// sent and the loop that reads it, and is the backend that shows the
// console there. Its jobs are parts of their own: the settings it reads
// (settings.hpp), the answers to its start-up questions (answers.hpp), when
// the mouse is reported (mouse_state.hpp), which keys are signals
// (signal_keys.hpp), the presenter (presenter.hpp); and, declared here,
// frames (terminal.cpp), reading and decoding (key_reading.cpp), the
// presenter's turn (presenter_turn.cpp), suspend and resume
// (suspend_resume.cpp).
#pragma once

#include <cellkit/backend.hpp>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "terminal/backend/answers.hpp"
#include "terminal/backend/mouse_state.hpp"
#include "terminal/backend/presenter.hpp"
#include "terminal/backend/settings.hpp"
#include "terminal/backend/signal_keys.hpp"
#include "terminal/input/key_queue.hpp"
#include "terminal/input/keys.hpp"
#include "terminal/output/render.hpp"
#include "terminal/output/view.hpp"
#include "terminal/tty/owner.hpp"
#include "terminal/tty/tty.hpp"

namespace cellkit::console::terminal {

class Terminal final : public Backend {
public:
    explicit Terminal(const Settings& settings);

    // A child made by fork draws nothing: the terminal shows its parent's
    // screen (see child_key for its key reads).
    void present(const Frame& frame) override;

    // A key already there goes to the program at once, with no frame and no
    // hand-over: to the presenter the program is still computing, so a long
    // paste is shown as it goes, a frame a period.
    Key await_key(const Frame& frame) override;

    Key read_key() override;

    void bell() override;

    // See MouseState.
    void want_mouse(bool on) override { mouse_.want(on); }

    // A program that follows the terminal's size hears of a resize as a
    // report from its key read (see resize_report); others never do.
    void want_resize(bool on) override { resize_wanted_ = on; }

    Size terminal_size() override;

    // The presenter copies video memory in its turn, under the lock.
    void change_screen(const std::function<void()>& change) override;

    // The presenter stops first, then the keys typed so far are taken in
    // (a signal key among them acts now, as in a key read), the answers
    // to the start-up queries still on their way included, so that none of
    // them reaches the program run meanwhile; then tty gives the terminal
    // back with the restore sequence of the exit.
    void suspend() override;

    // No presenter's thread is left behind a program's last screen call.
    void end() override;

    // The terminal may have been resized, cleared or scrolled meanwhile:
    // its size is asked again and the whole screen goes out.
    void resume(const Frame& frame) override;

private:
    // The one backend, for tty's exit handler, which takes no argument.
    static inline Terminal* the_backend = nullptr;

    // A key read in a child made by fork: the keyboard is its parent's, and
    // no key can ever come to the child, as after a hang-up. It ends with
    // status 1 (its exit handlers run; the terminal stays its parent's).
    [[noreturn]] static void child_key() { std::exit(1); }

    // ---- Frames and the terminal's size (terminal.cpp) ----

    // Renders the frame and writes it.
    void show(const Owner& owner, const Frame& frame);

    // The program has a key: it computes from now on.
    Key handed(const Key& k);

    // A resize or a resume since the last call: the terminal's contents are
    // no longer known, and its size is asked again (only then).
    bool take_events(const Owner& owner);

    // The terminal's size, asked now, and recorded when it changed.
    void ask_size();

    // The report of a resize since the last, for a program that wants them.
    // Under the lock or in the key reader's turn, as take_events.
    std::optional<Key> resize_report();

    // ---- Reading and decoding (key_reading.cpp) ----

    // The keys the program never read, as a terminal sends them, for the
    // shell after the exit: those queued, then those whose bytes are read
    // and not yet decoded (a key read takes the first key of what it read).
    // A signal key among the latter would have acted: it goes nowhere. At
    // the exit only: the decoder is used up.
    void unread(const Owner& exit, std::string& out, char erase);

    // Reads what the terminal has sent (with answers: and waits for the
    // answers it still owes, see tty::await_answers) into the decoder,
    // queueing every whole key for the program's next read. Returns the
    // first signal key found, for the caller to send, the bytes after it
    // waiting for the next call; or 0. Under the presenter's lock.
    int queue_typed_ahead(const Owner& owner, bool answers);

    // Keeps a key for the program's next read. Beyond the queue's bound it
    // is dropped, and the bell rings once for each run of dropped keys (not
    // a bell a byte for a flood), so that the user hears that the rest of
    // what was typed is lost.
    void queue(const Owner& owner, const Key& k);

    // A key there for the program already: queued, in the bytes read and
    // not yet decoded, or sent by the terminal and not yet read (one look,
    // no wait, made only where it can find a key the key reader's wait
    // would not: part of a sequence held, or the last read's buffer full). A signal key found on
    // the way acts first, as in a key read, outside the lock: its handler runs (let through) before
    // the next key is looked for, and whatever it does, the toolkit holds no lock.
    std::optional<Key> key_waiting(const tty::SignalsHeld& held);

    // Feeds the decoder what the terminal has sent, without waiting; false
    // when it has sent nothing. A terminal gone away is left to the key
    // reader's wait, which ends the program.
    bool look_at_terminal(const Owner& owner);
    // Feeds the decoder the bytes just read into in_. A read that filled
    // its buffer may have left more behind in the terminal (more_sent_).
    void feed(const Owner& owner);

    // The next key or signal in the bytes fed so far, or nothing when they
    // hold no more, and then in *wait how long the decoder may wait for
    // more (see KeyDecoder::next and Held).
    std::optional<Found> find(const Owner& owner, KeyDecoder::Held held, int* wait = nullptr);

    // A step of the wheel: the other reports of its notch, which alacritty
    // writes with it (one a line of its scrolling, two a notch), are read
    // in before it goes to the program, so that the decoder counts them to
    // this notch however long the program then takes with the step. Waits
    // at most the notch's span.
    void read_rest_of_notch(const Owner& owner, const Key& k);

    // Blocks until the next key; the key reader's turn, with the program's
    // signals held (see SignalsHeld): its handlers run only in the wait,
    // where nothing is halfway done, or let through after a signal key.
    // A handler that calls the toolkit there (a bell, a frame) takes the
    // terminal from the turn for that long, and one that jumps out leaves
    // the turn for the next call to end (Presenter::computing): so after a
    // wait the turn is taken again, and keys the presenter queued meanwhile
    // come first.
    Key wait_key(const Reader& reader, const tty::SignalsHeld& held);

    // What an input means; the signal is the caller's to send. The answers
    // write to the terminal and change the decoder and the options the
    // presenter renders with: only by the terminal's owner.
    Found act_on(const Owner& owner, const Input& in);

    // ---- The presenter's turn (presenter_turn.cpp) ----

    // The presenter's turn, under its lock, while the program computes
    // between key reads: first the keyboard, so that Ctrl+C, Ctrl+\ and
    // Ctrl+Z act within a period as they do in a key read, then what the
    // program has drawn since the last frame. When nothing was typed and
    // video memory is as the terminal shows it, a look, a copy and a
    // comparison are all it costs. Only while the terminal is the
    // program's: giving it back (a signal, the exit) waits for this turn.
    void presenter_turn(const Turn& turn);

    // Reads and decodes what the terminal has sent while the program
    // computes: every key waits in queued_ for the program's next read, in
    // order, and a signal key acts now. Nothing is decided by time (a lone
    // Esc, a paste without its end): that is left to the next read, so
    // that the keys it gets are the ones it would have got from the bytes
    // left unread. True when a signal went out: the terminal may be
    // changing hands, and the rest waits for the next turn.
    bool take_typed_ahead(const Owner& turn);

    // What the program has drawn since the last frame.
    void draw_changes(const Turn& turn);

    // What the terminal has sent and shows: only its owner reaches them
    // (tty/owner.hpp), under the presenter's lock or in the key reader's
    // turn, as every function that reads or writes the terminal.
    Owned<KeyDecoder> decoder_;
    Owned<bool> more_sent_{false};  // the last read filled its buffer: more may wait unread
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
    // The modes switched on in the terminal, from which tty builds the
    // sequences of the way out.
    tty::Modes modes_;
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

}  // namespace cellkit::console::terminal
