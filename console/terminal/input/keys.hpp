// The key decoder: bytes from the terminal, and the time they arrived, to PC
// key reports. Pure: no I/O, no clock of its own.
#pragma once

#include <cellkit/backend.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cellkit::console::terminal {

// One thing the decoder found in the input.
struct Input {
    enum class Kind : uint8_t {
        key,           // `key` holds the PC key report
        interrupt,     // Ctrl+C, as 0x03 or from a keyboard protocol: raise SIGINT
        quit,          // Ctrl+\ likewise: raise SIGQUIT
        suspend,       // Ctrl+Z likewise: raise SIGTSTP
        kitty_flags,   // reply to the kitty keyboard query (CSI ? flags u); `value` the flags
        device_attrs,  // reply to DA1 (CSI ? ... c)
        cursor_style,  // reply to DECRQSS for the cursor style; `value` the DECSCUSR number
        synchronized_output,  // reply to DECRQM for mode 2026 (CSI ? 2026 ; Ps $ y); `value` Ps
        unmappable,  // a typed or pasted character the code page lacks; `value` its code point
    };
    Kind kind = Kind::key;
    Key key{};
    int value = 0;
    friend bool operator==(const Input&, const Input&) = default;
};

// What the terminal is known to send, for the few sequences whose
// meaning depends on it.
struct KeyModes {
    // The kitty keyboard protocol is on: `CSI P` is F1, as that protocol
    // sends it, and not st's Delete.
    bool kitty = false;
    // The terminal reports the mouse in the SGR form only, never in the
    // older one (st): `CSI M` is st's Ctrl+Delete, not a report's start.
    bool sgr_mouse_only = false;
};
struct ScanStep;  // what the bytes at the head of the input amount to (keys.cpp)

// Decodes what xterm (normal and application cursor modes), VT220-style
// terminals, rxvt, the Linux console, tmux and screen send, with xterm's
// modifier parameters read generically, plus the kitty keyboard protocol
// (level 1) and xterm's modifyOtherKeys. The choices it makes:
//
// - Modifiers: Alt counts before Ctrl before Shift, as on the PC; a
//   combination the PC has no code for gives the key as with fewer (Shift+Up
//   is Up, Alt+Ctrl+Up is Alt+Up). Lock bits (kitty) are ignored.
// - Alt+key (ESC then the key) is the PC Alt code where there is one
//   (letters, digits, - = [ ] ; ' ` \ , . /, Enter {0,28}, Backspace {0,14});
//   otherwise the key as typed without Alt, so no typed character is lost.
//   ESC Tab is Shift+Tab, as the Linux console sends it. ESC followed by
//   the whole sequence of a key without a character (rxvt-unicode's Alt+Left
//   is ESC ESC [ D) is Alt with that key; ESC before anything else (a
//   reply, a mouse report, ESC ESC alone) is Esc, and the rest is decoded
//   afresh.
// - The keypad: in application mode its SS3 forms type their characters
//   (SS3 p..y the digits, SS3 j..o * + , - . /, SS3 X =) and SS3 M is
//   Enter, 13. st's keys outside that mode: CSI P Delete (F1 instead while
//   the kitty protocol is on, see KeyModes), CSI 4 h Insert, CSI L
//   Ctrl+Insert, CSI J Ctrl+End, CSI K End, CSI 2 J Home, CSI 2 K Delete,
//   and CSI M Ctrl+Delete where the older mouse encoding cannot come.
// - Ctrl+C, Ctrl+Z and Ctrl+\ give interrupt, suspend and quit whether they
//   come as the raw bytes 0x03, 0x1A, 0x1C (the backend turns ISIG off) or
//   from a keyboard protocol; `key` then holds the control code, for a
//   backend that would rather pass them on as keys. NUL (Ctrl+Space, Ctrl+@)
//   is {0,3}. 0x7F and 0x08 are Backspace, 8; Ctrl+Backspace by protocol is
//   127. CR is 13, LF (Ctrl+J) and Ctrl+Enter by protocol are 10.
// - A lone Esc: bytes are held only while they end inside an incomplete
//   sequence (ESC, ESC [ 1 ;, part of a UTF-8 character, a reply), for the
//   delay counted from when a key read first reaches them (not from their read:
//   a caller slow to ask must not cut a sequence that has all its bytes
//   waiting), and afresh after every feed. Then ESC alone is Esc, ESC [ /
//   ESC O / ESC P / ESC ] alone are Alt+[ / Alt+O / Alt+P / Alt+], anything
//   longer is dropped; of what can only be a terminal's reply (a string
//   with part of its body, a CSI with a private marker) the rest is skipped
//   as it comes, so that it is never typed as text. A caller reads in whatever the terminal already
//   has before it lets the delay decide (see Held::wait). ESC ESC is Esc, and the second ESC starts
//   afresh. Kitty's CSI 27 u is Esc with no wait.
// - A sequence ends at the first byte that cannot belong to it: what came
//   before is dropped and that byte is decoded afresh (so a real key is not
//   lost). Unknown sequences are dropped whole. A sequence longer than 64
//   bytes is garbage: the rest of it is skipped as it arrives, so the held
//   bytes never exceed 64; a string whose end does not come within the delay
//   is given up.
// - `CSI 25~`..`CSI 34~` (F13..F20) are Shift+F3..F10, as xterm's VT220
//   keyboard and rxvt mean them; the Linux console means Shift+F1..F8 by
//   them, which bytes alone cannot tell. `CSI 23~`/`24~` are F11/F12 (rxvt's
//   Shift+F1/F2 share them). `CSI 1;5R` is Ctrl+F3; `CSI r;c R` with r > 1 is
//   a cursor position report and dropped.
// - Text: UTF-8 is decoded across feeds; invalid bytes are dropped; a
//   character is its code in the code page (set_codepage; 437 unless set:
//   a typed U+263A is 1), or else unmappable, for the caller to ring the
//   bell: once for each such character typed, once for a whole paste.
//   Kitty's keys of the private use area (Caps Lock and the like) are no
//   characters and are dropped.
//   Printable ASCII and every character of 128 and above have the origin
//   KeyOrigin::text, so a typed ♥ (3) is never Ctrl+C nor ─ (196) F10;
//   control bytes (CR, Tab, Ctrl+letters) are keys.
// - Bracketed paste: between CSI 200~ and CSI 201~ every printable
//   character comes through as text marked pasted, in order; control bytes
//   are dropped.
//   Inside a paste only CSI sequences are sequences: CSI 201~ ends it,
//   every other one (CSI 200~, a colour code, a mouse report) is dropped
//   whole; any other ESC is dropped alone and what follows it is text.
//   A paste whose end does not come ends by itself once no byte has come
//   for paste_pause_ms (a terminal sends a paste in one burst; a lost end
//   marker must not swallow every later key); inside it a held partial
//   character or marker waits for that long.
// - Replies: kitty_flags carries the flags, device_attrs the first parameter
//   (the conformance class), cursor_style the DECSCUSR number,
//   synchronized_output the state DECRQM reports for mode 2026 (1 or 2: the
//   terminal knows it). OSC, APC, PM, SOS and other DCS strings, reports of
//   other modes and DA2 are dropped.
// - Mouse: an SGR report (CSI < b;x;y M or m) of a button or the wheel on a
//   cell of the 80x25 screen is a `key` whose Key has origin mouse (see
//   mouse_reports.hpp), except that the wheel's reports fed together (see
//   wheel_notch_ms) in the same direction are one step: one notch of the
//   wheel is one step in every terminal, and a step goes as far in each,
//   however many lines the terminal meant by it. Every other SGR report is
//   dropped, and so are the
//   older encodings, CSI M with its three bytes whatever they hold (those
//   bytes never arrive as typed characters, and nothing after them is
//   taken with them) and rxvt's CSI b;x;y M. Inside a paste a report is
//   dropped like any sequence, the older encoding with its three bytes.
//   A sequence with a parameter byte after an intermediate one (a minus
//   sign) is malformed and dropped whole, up to its final byte.
class KeyDecoder {
public:
    // How long an incomplete sequence waits for the rest of its bytes before
    // it is taken as what it is so far (a lone Esc, Alt+key, nothing), and
    // what the terminal is known to send.
    explicit KeyDecoder(int esc_delay_ms = 50, const KeyModes& modes = {})
        : esc_delay_ms_(esc_delay_ms), modes_(modes) {}

    // Bytes read from the terminal at time now_ms (any monotonic clock).
    void feed(std::string_view bytes, int64_t now_ms);

    // What next() may do with bytes that end inside an incomplete sequence
    // (and with a paste whose end has not come).
    enum class Held : uint8_t {
        // Nothing: they stay held and their wait is not started. What
        // comes out is what a later next() would have given in its place,
        // so a caller may take the complete inputs early (the presenter,
        // while the program computes) and leave the decisions to the
        // program's next read.
        keep,
        // Start their wait, decide nothing: the answer's wait_ms says when
        // they are due. A caller first reads in whatever the terminal
        // already has before it lets the wait decide (only a wait that
        // ended with no byte makes an Esc lone).
        wait,
        // As wait, and decide what has waited its time: a lone Esc, a cut
        // sequence, a paste without its end.
        decide,
    };

    // The next complete input, and else how long to wait.
    struct Next {
        std::optional<Input> input;
        // With no input: -1 when nothing is held (wait as long as you
        // like), else the milliseconds until the held bytes are due (0: now;
        // decided by a call with Held::decide). 0 with an input: ask again.
        int wait_ms = 0;
    };

    // The next input at time now_ms, the one way in for every caller. Held
    // bytes wait esc_delay from when a call other than Held::keep first
    // finds them, and afresh after every feed.
    Next next(int64_t now_ms, Held held);

    int esc_delay_ms() const { return esc_delay_ms_; }

    // What the terminal is known to send, from now on.
    void set_modes(const KeyModes& m) { modes_ = m; }
    const KeyModes& modes() const { return modes_; }

    // The code page that typed characters become codes of, from the next
    // decoded character on (437, 850, 852 or 866; any other number is 437).
    void set_codepage(int page) { codepage_ = page; }

    // How long a paste may go without a byte before it ends by itself.
    static constexpr int paste_pause_ms = 1000;

    // How far apart the wheel reports of one notch may be fed. alacritty
    // sends one report per line of its scrolling multiplier, two a notch by
    // default, in one write, though a busy machine can let the second come
    // a few milliseconds after the first; xterm, kitty, st and VTE one. A
    // notch turned by hand comes ten milliseconds or more after the last.
    static constexpr int wheel_notch_ms = 8;

private:
    friend struct KeyDecoderProbe;  // lets the fuzz target check that held bytes stay bounded

    // What the bytes after a sequence grown too long are skipped as.
    enum class Skip : uint8_t { none, control, string };

    // The steps of next(), each on the bytes not decoded yet. One step:
    // true when out is the answer (an input, or the wait when it stops),
    // false when it took bytes that give nothing and the next step follows.
    bool step(int64_t now_ms, Held held, Next& out);
    void take_printable(uint8_t b, Next& out);
    // A sequence, a control byte or a character beyond ASCII scanned, or
    // decided by time when its wait has run out.
    bool scan_step(std::string_view rest, int64_t now_ms, Held held, Next& out);
    // Whether the paste has gone paste_pause_ms without a byte and without
    // its end: then it ends, what is held of it dropped.
    bool paste_lost(std::string_view rest, int64_t now_ms) const;
    void end_lost_paste();
    // Skips what is left of a sequence given up (skip_); false while its
    // end has not come and its wait has not run out.
    bool skip_rest(std::string_view rest, int64_t now_ms, Held held);
    // Whether held bytes have waited their time; starts the wait unless keep.
    bool waited(int64_t now_ms, Held held);
    // A scanned or decided step taken: its bytes consumed, its effect on
    // the paste and the skip applied, its input made what the caller gets;
    // false when the caller gets nothing of it.
    bool take(ScanStep& st);
    // How long the caller may wait when next() stops without an input,
    // holding bytes or not (see Next::wait_ms).
    int wait_ms(int64_t now_ms, bool holding) const;

    // A character beyond ASCII as scanned (its code point in `value`) in
    // the code page: its code, or unmappable, or nothing (a paste's second
    // unmappable).
    std::optional<Input> in_codepage(Input in);

    // Whether rest (the undecoded bytes) ends inside something incomplete.
    bool holds(std::string_view rest) const;

    // Whether in is a step of the wheel in the direction of the last one
    // and fed within wheel_notch_ms of it: the same notch. Else, when it is
    // a step of the wheel, it starts a notch.
    bool same_notch(const Input& in);

    struct Notch {
        MouseButton button;
        int64_t fed_ms;
    };

    std::string pending_;   // bytes not decoded yet, from head_ on
    std::size_t head_ = 0;  // consumed bytes at the front of pending_, dropped at the next feed
    int64_t last_feed_ms_ = 0;
    std::optional<int64_t> held_since_ms_;  // when next() first started their wait
    int esc_delay_ms_;
    int codepage_ = 437;
    bool in_paste_ = false;
    KeyModes modes_;
    std::optional<Notch> notch_;  // the wheel's last notch
    bool rang_in_paste_ = false;  // this paste has given its unmappable already
    Skip skip_ = Skip::none;
};

}  // namespace cellkit::console::terminal
