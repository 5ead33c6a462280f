// The key decoder: terminal bytes to PC key reports, signals and terminal replies.
#include "terminal/input/keys.hpp"

#include <cellkit/constants.h>

#include <algorithm>
#include <array>
#include <cellkit/codepage.hpp>
#include <climits>

#include "terminal/input/key_tables.hpp"
#include "terminal/input/mouse_reports.hpp"

namespace cellkit::console::terminal {

// What the bytes at the head of the held input amount to (outside the
// anonymous namespace: KeyDecoder::take takes one).
struct ScanStep {
    struct Mods {
        bool shift = false, alt = false, ctrl = false;
        bool valid = true;
    };
    enum class Effect : uint8_t { none, paste_begin, paste_end, skip_control, skip_string };
    bool complete = true;
    std::size_t length = 0;
    std::optional<Input> input;
    Effect effect = Effect::none;
    // The key without a character that input is, with its modifiers: an
    // ESC before the whole sequence adds Alt to it.
    std::optional<keytab::Named> named;
    Mods mods;
};

namespace {

using Step = ScanStep;
using Mods = ScanStep::Mods;

using keytab::Named;
using Modes = KeyModes;

constexpr uint8_t esc = 0x1B;

// Longest sequence held whole. Replies and keys are far shorter; past this a
// sequence is garbage and the rest of it is skipped as it arrives, so the
// held bytes never grow without bound.
constexpr std::size_t max_sequence = 64;
constexpr std::size_t max_params = 4;

uint8_t byte(std::string_view s, std::size_t i) { return static_cast<uint8_t>(s[i]); }
bool is_param(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool is_intermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool is_final(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool is_param_or_intermediate(uint8_t b) { return is_param(b) || is_intermediate(b); }

Input key(uint8_t code, uint8_t second = 0) {
    Input in;
    in.key = {code, second};
    return in;
}

// A typed or pasted character: its glyph, never the control or key that
// shares its code.
Input text(uint8_t code) {
    Input in = key(code);
    in.key.origin = KeyOrigin::text;
    return in;
}

bool is_text(const std::optional<Input>& in) {
    return in && in->kind == Input::Kind::key && in->key.origin == KeyOrigin::text;
}

Input special(Input::Kind kind, uint8_t code, int value = 0) {
    Input in;
    in.kind = kind;
    in.key = {code, 0};
    in.value = value;
    return in;
}

Step incomplete() {
    Step s;
    s.complete = false;
    return s;
}

Step dropped(std::size_t n, Step::Effect effect = Step::Effect::none) {
    Step s;
    s.length = n;
    s.effect = effect;
    return s;
}

Step produced(std::size_t n, std::optional<Input> in) {
    Step s;
    s.length = n;
    s.input = in;
    return s;
}

// xterm and kitty both send 1 + the modifier bits (kitty has eight, so 256
// at most); kitty's lock bits (64, 128) and Super/Meta have no PC meaning
// and are ignored.
Mods mods_from(uint32_t param) {
    const uint32_t m = param > 0 ? param - 1 : 0;
    return {(m & keytab::shift) != 0, (m & keytab::alt) != 0, (m & keytab::ctrl) != 0,
            param <= 256};
}

// The PC keyboard looks at Alt first, then Ctrl, then Shift.
std::optional<Input> named(Named k, Mods m) {
    if (!m.valid) return std::nullopt;
    const keytab::Codes& c = keytab::named_codes[static_cast<std::size_t>(k)];
    return key(0, m.alt ? c.alt : m.ctrl ? c.ctrl : m.shift ? c.shift : c.plain);
}

Step produced_named(std::size_t n, Named k, Mods m) {
    Step s = produced(n, named(k, m));
    if (s.input) {
        s.named = k;
        s.mods = m;
    }
    return s;
}

// A byte below 0x80 typed on its own: a control key, or a printable
// character (text).
std::optional<Input> control_or_char(uint8_t b) {
    if (b >= 0x20 && b < 0x7F) return text(b);
    for (const auto& c : keytab::control_bytes)
        if (c.byte == b) return Input{c.kind, c.key, 0};
    return key(b);
}

// A character beyond ASCII leaves the scan as text with its code point in
// `value`: the decoder puts it in its code page (see in_codepage).
std::optional<Input> character(char32_t cp) {
    if (cp < 0x80) return cp == 0 ? std::nullopt : control_or_char(static_cast<uint8_t>(cp));
    if (cp >= 0xE000 && cp <= 0xF8FF) return std::nullopt;  // kitty's keys without a character
    Input in = text(0);
    in.value = static_cast<int>(cp);
    return in;
}

// Alt with the byte c after ESC: the PC's Alt code, else the key as without Alt.
Input alt_key(uint8_t c) {
    if (c < 0x80 && keytab::alt_codes[c] != 0) return key(0, keytab::alt_codes[c]);
    return *control_or_char(c);
}

// A key reported by code point and modifiers (kitty `CSI code;mods u`,
// xterm modifyOtherKeys `CSI 27;mods;code ~`).
std::optional<Input> protocol_key(char32_t cp, Mods m) {
    if (!m.valid) return std::nullopt;
    if (cp >= keytab::kitty_keypad_first &&
        cp < keytab::kitty_keypad_first + std::size(keytab::kitty_keypad)) {
        const auto& k = keytab::kitty_keypad[cp - keytab::kitty_keypad_first];
        if (k.ch == 0) return named(k.key, m);
        cp = static_cast<char32_t>(k.ch);
    }
    for (const auto& c : keytab::protocol_controls) {
        if (c.code_point != cp) continue;
        const keytab::PcKey& k = m.alt ? c.alt : m.ctrl ? c.ctrl : m.shift ? c.shift : c.plain;
        return key(k.code, k.second);
    }
    if (cp < 0x80) {
        if (m.alt && keytab::alt_codes[cp] != 0) return key(0, keytab::alt_codes[cp]);
        if (m.ctrl && keytab::ctrl_codes[cp] >= 0)
            return control_or_char(static_cast<uint8_t>(keytab::ctrl_codes[cp]));
        if (m.shift && cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
    }
    return character(cp);
}

// Numeric parameters of a sequence: at most max_params kept, each only its
// first sub-parameter (kitty's `:` alternates), saturated so garbage cannot
// overflow.
struct Params {
    std::array<uint32_t, max_params> v{};
    std::size_t n = 0;
    bool ok = true;
    bool plain = true;  // every parameter one or more digits, no sub-parameters
    uint32_t at(std::size_t i, uint32_t fallback = 0) const {
        return i < std::min(n, max_params) ? v[i] : fallback;
    }
};

// p is the parameter bytes after the private marker.
Params parse_params(std::string_view p) {
    Params r;
    if (p.empty()) return r;
    r.n = 1;
    bool sub = false, digit_seen = false;
    for (const char c : p) {
        if (c >= '0' && c <= '9') {
            if (!sub && r.n <= max_params) {
                uint32_t& x = r.v[r.n - 1];
                x = std::min<uint32_t>(x * 10 + static_cast<uint32_t>(c - '0'), 1'000'000);
            }
            digit_seen = true;
        } else if (c == ';') {
            if (r.n < SIZE_MAX) ++r.n;
            if (!digit_seen) r.plain = false;
            sub = digit_seen = false;
        } else if (c == ':') {
            sub = true;
            r.plain = false;
        } else {
            r.ok = false;
        }
    }
    if (!digit_seen) r.plain = false;
    return r;
}

// An SGR mouse report is exactly three numbers.
std::optional<Input> mouse(const Params& p, bool release) {
    if (p.n != 3 || !p.plain) return std::nullopt;
    const auto k = sgr_mouse_report(p.at(0), p.at(1), p.at(2), release);
    if (!k) return std::nullopt;
    Input in;
    in.key = *k;
    return in;
}

// ---- The one scanner of control sequences ----------------------------------

// A control sequence as scanned: CSI (or SS3), parameter bytes 0x30..0x3F,
// intermediate bytes 0x20..0x2F, one final byte 0x40..0x7E.
struct Sequence {
    enum class Status : uint8_t {
        whole,       // a final byte ends it; length is all of it
        incomplete,  // the bytes end before its final byte
        too_long,    // it grew past max_sequence; length is the bytes scanned
        cut,         // a byte that cannot belong to it; length is what came before
        malformed,   // a parameter byte after an intermediate; length is all of it
        x10_mouse,   // the older mouse report, CSI M and its three bytes; length is all of it
    };
    Status status = Status::whole;
    std::size_t length = 0;
    char marker = 0;          // the private marker (< = > ?), or [ for the Linux console's CSI [ X
    std::string_view params;  // after the marker
    std::string_view intermediates;
    char final = 0;
};

// What a scan accepts besides the regular grammar. Always a constant (see
// scan_sequence).
struct Grammar {
    bool intermediates;  // SS3 has none
    // The irregular forms of keys: the Linux console's CSI [ X (the second
    // [ looks like a final byte), and rxvt's CSI n $ (its `$` looks like an
    // intermediate). rxvt's ^ and @ finals are regular.
    bool key_forms;
};

constexpr Grammar csi_grammar{true, true}, pasted_csi_grammar{true, false},
    ss3_grammar{false, false};

// Advances i over the bytes `in` accepts; false once the sequence reaches
// max_sequence bytes.
bool span(std::string_view s, std::size_t& i, bool (*in)(uint8_t)) {
    while (i < s.size() && in(byte(s, i)))
        if (++i >= max_sequence) return false;
    return true;
}

bool all_digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Sequence ended(Sequence q, Sequence::Status status, std::size_t length) {
    q.status = status;
    q.length = length;
    return q;
}

constexpr std::size_t introducer_length = 2;  // CSI and SS3 alike

// The forms that the byte after CSI decides alone: the older mouse report
// and the Linux console's CSI [ X. s has that byte.
std::optional<Sequence> scan_irregular_start(std::string_view s, Grammar g, bool x10_mouse) {
    constexpr std::size_t from = introducer_length;
    if (x10_mouse && s[from] == 'M') {  // its three bytes go with it
        const auto n = legacy_mouse_report_length(s.substr(from + 1));
        return n ? ended({}, Sequence::Status::x10_mouse, from + 1 + *n)
                 : ended({}, Sequence::Status::incomplete, 0);
    }
    if (!g.key_forms || s[from] != '[') return std::nullopt;
    if (s.size() < from + 2) return ended({}, Sequence::Status::incomplete, 0);
    if (!is_final(byte(s, from + 1))) return ended({}, Sequence::Status::cut, from + 1);
    Sequence q;
    q.marker = '[';
    q.final = s[from + 1];
    return ended(q, Sequence::Status::whole, from + 2);
}

// s starts with the two bytes of CSI or SS3; x10_mouse: CSI M starts the
// older mouse report. (The grammar is a constant and x10_mouse apart from
// it: a struct built at run time from both is stored in parts and loaded
// whole, and each load waits for the stores, which cost a third of a key's
// decoding.)
Sequence scan_sequence(std::string_view s, Grammar g, bool x10_mouse) {
    constexpr std::size_t from = introducer_length;
    std::size_t i = from;
    if (i == s.size()) return ended({}, Sequence::Status::incomplete, 0);
    if (const auto q = scan_irregular_start(s, g, x10_mouse)) return *q;
    if (!span(s, i, is_param)) return ended({}, Sequence::Status::too_long, i);
    const std::size_t params_end = i;
    Sequence q;
    q.params = s.substr(from, params_end - from);
    // rxvt ends a shifted editing or function key with `$` (CSI 2$ is
    // Shift+Ins); a real `$` sequence from a terminal has a marker or a
    // second parameter before it.
    if (g.key_forms && i < s.size() && s[i] == '$' && !q.params.empty() && all_digits(q.params)) {
        q.final = '$';
        return ended(q, Sequence::Status::whole, i + 1);
    }
    std::size_t inter_end = i;
    if (g.intermediates) {
        if (!span(s, i, is_intermediate)) return ended({}, Sequence::Status::too_long, i);
        inter_end = i;
        // A parameter byte after an intermediate (the minus of a negative
        // number, say) makes the sequence malformed, not shorter: it is
        // scanned to its final byte, so that no part of it is typed.
        if (!span(s, i, is_param_or_intermediate)) return ended({}, Sequence::Status::too_long, i);
    }
    if (i == s.size()) return ended({}, Sequence::Status::incomplete, 0);
    if (!is_final(byte(s, i))) return ended({}, Sequence::Status::cut, i);
    if (!q.params.empty() && byte(q.params, 0) >= 0x3C) {
        q.marker = q.params[0];
        q.params.remove_prefix(1);
    }
    q.intermediates = s.substr(params_end, inter_end - params_end);
    q.final = s[i];
    return ended(q, i == inter_end ? Sequence::Status::whole : Sequence::Status::malformed, i + 1);
}

// What is left of a control sequence given up as too long: its parameter
// and intermediate bytes, then its final byte. Whether it has ended, and
// the bytes that belong to it.
struct Skipped {
    std::size_t consumed;
    bool finished;
};

Skipped skip_sequence_rest(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_param_or_intermediate(byte(s, i))) ++i;
    if (i == s.size()) return {i, false};
    return {is_final(byte(s, i)) ? i + 1 : i, true};
}

// ---- The one scanner of strings ---------------------------------------------

bool is_string_introducer(uint8_t c) {
    return std::find(std::begin(keytab::string_introducers), std::end(keytab::string_introducers),
                     static_cast<char>(c)) != std::end(keytab::string_introducers);
}

// Where a string's body (from `from` on) ends: at ST (ESC \) or, as xterm
// allows, BEL; CAN and SUB cancel the string; any other ESC cuts it off (a
// new sequence starts there). The scan stops at `limit`.
struct StringEnd {
    enum class Status : uint8_t { terminated, cancelled, cut, open };
    Status status;
    std::size_t body_end;  // where its body stops
    std::size_t length;    // through its end; when open, the bytes surely in it
};

StringEnd scan_string_end(std::string_view s, std::size_t from, std::size_t limit) {
    constexpr uint8_t bel = 0x07, can = 0x18, sub = 0x1A;
    std::size_t i = from;
    for (; i < s.size() && i < limit; ++i) {
        const uint8_t b = byte(s, i);
        if (b == bel) return {StringEnd::Status::terminated, i, i + 1};
        if (b == can || b == sub) return {StringEnd::Status::cancelled, i, i + 1};
        if (b == esc) {
            // A trailing ESC may be the first half of ST.
            if (i + 1 == s.size()) return {StringEnd::Status::open, i, i};
            if (s[i + 1] == '\\') return {StringEnd::Status::terminated, i, i + 2};
            return {StringEnd::Status::cut, i, i};
        }
    }
    return {StringEnd::Status::open, i, i};
}

Skipped skip_string_rest(std::string_view s) {
    const StringEnd e = scan_string_end(s, 0, s.size());
    switch (e.status) {
        case StringEnd::Status::terminated:
        case StringEnd::Status::cancelled:
            return {e.length, true};
        case StringEnd::Status::cut:
            return {e.body_end, true};
        case StringEnd::Status::open:
            break;
    }
    return {e.length, false};
}

// The body of a DCS string: only the cursor style report `1$r Ps SP q`.
std::optional<Input> dcs_reply(std::string_view body) {
    constexpr std::string_view head = "1$r", tail = " q";
    if (body.size() < head.size() + tail.size() || body.substr(0, head.size()) != head ||
        body.substr(body.size() - tail.size()) != tail)
        return std::nullopt;
    const std::string_view digits =
        body.substr(head.size(), body.size() - head.size() - tail.size());
    if (digits.size() > 3 || !all_digits(digits)) return std::nullopt;
    int v = 0;
    for (const char c : digits) v = v * 10 + (c - '0');
    return special(Input::Kind::cursor_style, 0, v);
}

// s starts with ESC and a string introducer.
Step scan_string(std::string_view s) {
    const StringEnd e = scan_string_end(s, 2, max_sequence);
    switch (e.status) {
        case StringEnd::Status::terminated:
            return produced(e.length, s[1] == keytab::dcs_introducer
                                          ? dcs_reply(s.substr(2, e.body_end - 2))
                                          : std::nullopt);
        case StringEnd::Status::cancelled:
            return dropped(e.length);
        case StringEnd::Status::cut:
            return dropped(e.body_end);
        case StringEnd::Status::open:
            break;
    }
    // Past max_sequence the rest is skipped as it comes (all but a trailing
    // ESC, which may start its ST).
    if (s.size() >= max_sequence) return dropped(e.length, Step::Effect::skip_string);
    return incomplete();
}

// ---- Keys from the rows of key_tables.hpp -----------------------------------

Mods mods_of(uint8_t bits) {
    return {(bits & keytab::shift) != 0, (bits & keytab::alt) != 0, (bits & keytab::ctrl) != 0};
}

std::optional<Step> fixed_key(keytab::Intro intro, char final, std::size_t len) {
    for (const auto& e : keytab::fixed_keys)
        if (e.intro == intro && e.final == final)
            return produced_named(len, e.key, mods_of(e.mods));
    return std::nullopt;
}

const keytab::CsiForm* csi_form(const Sequence& q) {
    const char inter = q.intermediates.size() == 1 ? q.intermediates[0] : 0;
    if (q.intermediates.size() > 1) return nullptr;
    for (const auto& f : keytab::csi_forms)
        if (f.marker == q.marker && f.intermediate == inter && f.final == q.final) return &f;
    return nullptr;
}

// `CSI n ~` and rxvt's `CSI n $`, `^`, `@`: tilde_keys by n, with the
// modifiers of the parameter (`~`) or of the final byte (rxvt).
Step numbered_key(std::size_t len, const Params& p, const keytab::CsiForm& f) {
    const uint32_t n = p.at(0);
    if (f.form == keytab::Form::numbered) {
        if (n == 200) return dropped(len, Step::Effect::paste_begin);
        if (n == 201) return dropped(len, Step::Effect::paste_end);
        if (n == 27 && p.n >= 3) return produced(len, protocol_key(p.at(2), mods_from(p.at(1))));
    }
    const auto* t = std::find_if(std::begin(keytab::tilde_keys), std::end(keytab::tilde_keys),
                                 [n](const keytab::Tilde& e) { return e.number == n; });
    if (t == std::end(keytab::tilde_keys)) return dropped(len);
    Mods m = f.form == keytab::Form::numbered ? mods_from(p.at(1, 1)) : mods_of(f.mods);
    if (t->shifted) m.shift = true;
    return produced_named(len, t->key, m);
}

// A CSI sequence read by its row in csi_forms.
Step csi_form_step(std::size_t len, const Params& p, const keytab::CsiForm& f) {
    using keytab::Form;
    switch (f.form) {
        case Form::kitty_flags:
            return produced(len, special(Input::Kind::kitty_flags, 0, int(p.at(0))));
        case Form::device_attrs:
            return produced(len, special(Input::Kind::device_attrs, 0, int(p.at(0))));
        case Form::mode_report:
            if (p.at(0) != 2026) return dropped(len);  // reports of other modes
            return produced(len, special(Input::Kind::synchronized_output, 0, int(p.at(1))));
        case Form::mouse_press:
        case Form::mouse_release:
            return produced(len, mouse(p, f.form == Form::mouse_release));
        case Form::numbered:
        case Form::numbered_rxvt:
            return numbered_key(len, p, f);
        case Form::code_point:
            return produced(
                len, p.at(0) == 0 ? std::nullopt : protocol_key(p.at(0), mods_from(p.at(1))));
        case Form::back_tab:
            return produced(len, key(0, SECOND_SHIFT_TAB));
    }
    return dropped(len);
}

// `CSI 1;mod X`, or the older `CSI mod X`, or plain `CSI X`.
Mods letter_mods(const Params& p) {
    if (p.n >= 2) return mods_from(p.at(1));
    if (p.n == 1) return mods_from(p.at(0));
    return {};
}

std::optional<Named> letter_key(char final) {
    for (const auto& e : keytab::letter_keys)
        if (e.final == final) return e.key;
    return std::nullopt;
}

// st's keys outside application keypad mode: `CSI P` is its Delete, unless
// the kitty keyboard protocol is on, which sends F1 so; `CSI M` its
// Ctrl+Delete where the older mouse encoding cannot come.
std::optional<Step> st_key(std::size_t len, const Params& p, char final, const Modes& modes) {
    if (p.n > 1 || (p.n == 1 && !p.plain) || (final == 'P' && modes.kitty)) return std::nullopt;
    const uint32_t n = p.at(0);
    for (const auto& e : keytab::st_keys)
        if (e.final == final && e.number == n)
            return produced_named(len, e.key, {false, false, e.ctrl});
    return std::nullopt;
}

// A whole CSI sequence (outside a paste) to what it means.
Step csi_step(const Sequence& q, const Modes& modes) {
    const std::size_t len = q.length;
    if (q.marker == '[') {
        if (const auto k = fixed_key(keytab::Intro::linux_csi, q.final, len)) return *k;
        return dropped(len);
    }
    const Params p = parse_params(q.params);
    if (!p.ok) return dropped(len);
    if (const auto* f = csi_form(q)) return csi_form_step(len, p, *f);
    if (q.marker != 0 || !q.intermediates.empty()) return dropped(len);  // DA2, mode reports
    if (const auto st = st_key(len, p, q.final, modes)) return *st;
    if (const auto k = fixed_key(keytab::Intro::csi, q.final, len)) return *k;
    const auto k = letter_key(q.final);
    if (!k) return dropped(len);
    // `CSI row;col R` answers a cursor position query: only row 1 looks
    // like Ctrl+F3 and friends, and the backend never asks for the position.
    // Keys send 1 as the first of two parameters; anything else is no key.
    if (p.n >= 2 && p.at(0) > 1) return dropped(len);
    return produced_named(len, *k, letter_mods(p));
}

// A scan that did not end in a whole sequence, outside a paste.
Step unfinished(const Sequence& q) {
    switch (q.status) {
        case Sequence::Status::incomplete:
            return incomplete();
        case Sequence::Status::too_long:
            return dropped(q.length, Step::Effect::skip_control);
        case Sequence::Status::cut:  // the odd byte starts afresh
        case Sequence::Status::malformed:
        case Sequence::Status::x10_mouse:
        case Sequence::Status::whole:
            break;
    }
    return dropped(q.length);
}

// s starts with ESC [.
Step scan_csi(std::string_view s, const Modes& modes) {
    const Sequence q = scan_sequence(s, csi_grammar, !modes.sgr_mouse_only);
    if (q.status != Sequence::Status::whole) return unfinished(q);
    return csi_step(q, modes);
}

// s starts with ESC O.
Step scan_ss3(std::string_view s) {
    const Sequence q = scan_sequence(s, ss3_grammar, false);
    if (q.status != Sequence::Status::whole) return unfinished(q);
    const Params p = parse_params(q.params);
    if (!p.ok || q.marker != 0) return dropped(q.length);
    if (const auto k = fixed_key(keytab::Intro::ss3, q.final, q.length)) return *k;
    for (const auto& e : keytab::ss3_keypad)
        if (e.final == q.final)
            return produced(q.length, control_or_char(static_cast<uint8_t>(e.ch)));
    const auto k = letter_key(q.final);
    if (!k) return dropped(q.length);
    return produced_named(q.length, *k, letter_mods(p));
}

Step scan_utf8(std::string_view s) {
    const auto d = codepage::decode_utf8(s);
    switch (d.status) {
        case codepage::Utf8::Status::cut:
            return incomplete();
        case codepage::Utf8::Status::invalid:
            return dropped(d.length);
        case codepage::Utf8::Status::character:
            break;
    }
    return produced(d.length, character(d.u));
}

// s starts with ESC ESC. rxvt-unicode sends Alt with a key that has a
// sequence as ESC and then the whole sequence: Alt with that key. Anything
// else is Esc, and the second ESC starts afresh.
Step scan_alt_prefix(std::string_view s, const Modes& modes) {
    if (s.size() == 2) return incomplete();
    if (s[2] != '[' && s[2] != 'O') return produced(1, key(27));
    Step inner = s[2] == '[' ? scan_csi(s.substr(1), modes) : scan_ss3(s.substr(1));
    if (!inner.complete) return inner;
    if (!inner.named) return produced(1, key(27));
    Mods m = inner.mods;
    m.alt = true;
    return produced_named(1 + inner.length, *inner.named, m);
}

Step scan_escape(std::string_view s, const Modes& modes) {
    if (s.size() == 1) return incomplete();
    const uint8_t c = byte(s, 1);
    if (c == '[') return scan_csi(s, modes);
    if (c == 'O') return scan_ss3(s);
    if (c == esc) return scan_alt_prefix(s, modes);
    if (is_string_introducer(c)) return scan_string(s);
    if (c >= 0x80) {  // Alt with a non-ASCII character: the character
        Step t = scan_utf8(s.substr(1));
        if (!t.complete) return t;
        t.length += 1;
        return t;
    }
    return produced(2, alt_key(c));
}

Step scan(std::string_view s, const Modes& modes) {
    const uint8_t b = byte(s, 0);
    if (b == esc) return scan_escape(s, modes);
    if (b >= 0x80) return scan_utf8(s);
    return produced(1, control_or_char(b));
}

// Inside a paste only CSI sequences are sequences, dropped whole: its end
// and a start (of the next paste, after an end that never came), and what
// a paste's text or a click may hold (a colour code, a mouse report in any
// encoding, the older one with its three bytes). Any
// other ESC is a control character of the pasted text, dropped alone: the
// bytes after it are text (pasting li ESC ne2 gives line2, not an Alt key
// and e2). No key comes inside a paste, so the irregular forms of keys are
// none there. s starts with ESC.
Step scan_pasted_escape(std::string_view s, const Modes& modes) {
    if (s.size() == 1) return incomplete();
    if (s[1] != '[') return dropped(1);
    const Sequence q = scan_sequence(s, pasted_csi_grammar, !modes.sgr_mouse_only);
    switch (q.status) {
        case Sequence::Status::incomplete:
            return incomplete();
        case Sequence::Status::too_long:  // no sequence: text
        case Sequence::Status::cut:
            return dropped(1);
        case Sequence::Status::malformed:
        case Sequence::Status::x10_mouse:
            return dropped(q.length);
        case Sequence::Status::whole:
            break;
    }
    if (q.final == '~' && q.marker == 0 && q.intermediates.empty() && q.params == "201")
        return dropped(q.length, Step::Effect::paste_end);
    return dropped(q.length);
}

// The next input in s, inside a paste or not.
Step scan_input(std::string_view s, bool in_paste, const Modes& modes) {
    if (in_paste && byte(s, 0) == esc) return scan_pasted_escape(s, modes);
    return scan(s, modes);
}

// The held bytes s are an incomplete sequence and no more came in time.
// What is surely a terminal's reply, not a key, has the rest of it skipped
// when it comes late: a string (DCS, OSC, APC, PM, SOS) with a byte of its
// body, or a CSI with a private marker (no key sends CSI ? , < , = or >).
// Its tail is never typed as text.
Step decide(std::string_view s, bool in_paste) {
    if (!in_paste && byte(s, 0) == esc) {
        if (s.size() == 1 || byte(s, 1) == esc) return produced(1, key(27));
        if (s.size() == 2 && byte(s, 1) < 0x80) return produced(2, alt_key(byte(s, 1)));
        if (is_string_introducer(byte(s, 1))) return dropped(s.size(), Step::Effect::skip_string);
        if (s[1] == '[' && byte(s, 2) >= 0x3C && byte(s, 2) <= 0x3F)
            return dropped(s.size(), Step::Effect::skip_control);
    }
    return dropped(s.size());
}

Skipped skip_over(std::string_view s, bool string) {
    return string ? skip_string_rest(s) : skip_sequence_rest(s);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, int64_t now_ms) {
    if (bytes.empty()) return;
    if (head_ > 0) {
        pending_.erase(0, head_);
        head_ = 0;
    }
    pending_.append(bytes);
    last_feed_ms_ = now_ms;
    held_since_ms_.reset();  // the held bytes may be complete now; if not, they wait afresh
}

bool KeyDecoder::holds(std::string_view rest) const {
    if (skip_ != Skip::none) return !skip_over(rest, skip_ == Skip::string).finished;
    if (rest.empty()) return false;
    return !scan_input(rest, in_paste_, modes_).complete;
}

KeyDecoder::Next KeyDecoder::next(int64_t now_ms, Held held) {
    // The one object every step answers in, so that it is built where the
    // caller gets it (see take_printable).
    Next out;
    while (!step(now_ms, held, out)) {
    }
    return out;
}

bool KeyDecoder::step(int64_t now_ms, Held held, Next& out) {
    const std::string_view rest = std::string_view(pending_).substr(head_);
    if (held == Held::decide && paste_lost(rest, now_ms)) {
        end_lost_paste();
        return false;
    }
    if (skip_ != Skip::none) {  // skipped as it arrives, so that it is never held whole
        if (skip_rest(rest, now_ms, held)) return false;
        out.wait_ms = wait_ms(now_ms, true);
        return true;
    }
    if (rest.empty()) {
        pending_.clear();
        head_ = 0;
        out.wait_ms = wait_ms(now_ms, false);
        return true;
    }
    if (const uint8_t b = byte(rest, 0); b >= 0x20 && b < 0x7F) {
        take_printable(b, out);
        return true;
    }
    return scan_step(rest, now_ms, held, out);
}

// Printable ASCII, most of what is typed and pasted, is its own text key
// inside a paste or not, and is written here directly into the caller's
// answer: since a Key carries a mouse event, an Input no longer fits in
// registers, and building one field by field and then copying it whole
// stalls each copy on the stores just made (the copy's wide loads cannot be
// forwarded from them), which cost more than decoding the byte.
void KeyDecoder::take_printable(uint8_t b, Next& out) {
    held_since_ms_.reset();
    ++head_;
    Key& k = out.input.emplace().key;
    k.code = b;
    k.origin = KeyOrigin::text;
    k.pasted = in_paste_;
}

bool KeyDecoder::scan_step(std::string_view rest, int64_t now_ms, Held held, Next& out) {
    Step st = scan_input(rest, in_paste_, modes_);
    if (st.complete) {
        held_since_ms_.reset();
    } else {
        if (!waited(now_ms, held)) {
            out.wait_ms = wait_ms(now_ms, true);
            return true;
        }
        // Decided by time; what it leaves (the second ESC of ESC ESC) has
        // waited as long and is decided next without a new wait.
        st = decide(rest, in_paste_);
        if (st.length == rest.size()) held_since_ms_.reset();
    }
    if (!take(st)) return false;
    out.input = st.input;
    return true;
}

// Whether held bytes have waited their time since decoding first reached
// them (the wait starts then, not at their read: a slow consumer must not
// turn a sequence cut at a read's end into a lone Esc and text). Inside a
// paste only the paste's pause decides.
bool KeyDecoder::waited(int64_t now_ms, Held held) {
    if (held == Held::keep) return false;
    if (!held_since_ms_) held_since_ms_ = now_ms;
    return held == Held::decide && !in_paste_ && now_ms - *held_since_ms_ >= esc_delay_ms_;
}

bool KeyDecoder::paste_lost(std::string_view rest, int64_t now_ms) const {
    return in_paste_ && now_ms - last_feed_ms_ >= paste_pause_ms && (rest.empty() || holds(rest));
}

// The paste's end never came: what is held of it is dropped, and what comes
// next is typed again.
void KeyDecoder::end_lost_paste() {
    in_paste_ = false;
    skip_ = Skip::none;
    head_ = pending_.size();
    held_since_ms_.reset();
}

bool KeyDecoder::skip_rest(std::string_view rest, int64_t now_ms, Held held) {
    const Skipped r = skip_over(rest, skip_ == Skip::string);
    head_ += r.consumed;
    if (!r.finished) {
        if (!waited(now_ms, held)) return false;
        head_ = pending_.size();  // the rest never came: give the sequence up
    }
    held_since_ms_.reset();
    skip_ = Skip::none;
    return true;
}

bool KeyDecoder::take(ScanStep& st) {
    head_ += st.length;
    switch (st.effect) {
        case Step::Effect::paste_begin:
            in_paste_ = true;
            rang_in_paste_ = false;
            break;
        case Step::Effect::paste_end:
            in_paste_ = false;
            break;
        case Step::Effect::skip_control:
            skip_ = Skip::control;
            break;
        case Step::Effect::skip_string:
            skip_ = Skip::string;
            break;
        case Step::Effect::none:
            break;
    }
    if (is_text(st.input) && st.input->value != 0) st.input = in_codepage(*st.input);
    if (!st.input) return false;
    if (in_paste_) {
        // A paste is text alone, and the one bell for what its code page lacks.
        if (!is_text(st.input) && st.input->kind != Input::Kind::unmappable) return false;
        st.input->key.pasted = true;
    }
    return !same_notch(*st.input);
}

int KeyDecoder::wait_ms(int64_t now_ms, bool holding) const {
    int64_t until = 0;
    if (in_paste_) {
        until = last_feed_ms_ + paste_pause_ms;
    } else if (holding) {
        until = held_since_ms_.value_or(now_ms) + esc_delay_ms_;
    } else {
        return -1;
    }
    const int64_t left = until - now_ms;
    return left <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left, INT_MAX));
}

bool KeyDecoder::same_notch(const Input& in) {
    const Mouse& m = in.key.mouse;
    if (in.key.origin != KeyOrigin::mouse ||
        (m.button != MouseButton::wheel_up && m.button != MouseButton::wheel_down))
        return false;
    if (notch_ && notch_->button == m.button && last_feed_ms_ - notch_->fed_ms <= wheel_notch_ms)
        return true;
    notch_ = Notch{m.button, last_feed_ms_};
    return false;
}

std::optional<Input> KeyDecoder::in_codepage(Input in) {
    const auto u = static_cast<char32_t>(in.value);
    if (const auto code = codepage::from_unicode(codepage_, u)) return text(*code);
    if (in_paste_ && rang_in_paste_) return std::nullopt;
    rang_in_paste_ = in_paste_;
    return special(Input::Kind::unmappable, 0, in.value);
}

}  // namespace cellkit::console::terminal
