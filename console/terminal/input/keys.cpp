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

namespace {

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

// What the bytes at the head of the held input amount to.
struct Mods {
    bool shift = false, alt = false, ctrl = false;
    bool valid = true;
};

struct Step {
    enum class Effect : uint8_t { none, paste_begin, paste_end, skip_control, skip_string };
    bool complete = true;
    std::size_t length = 0;
    std::optional<Input> input;
    Effect effect = Effect::none;
    // The key without a character that input is, with its modifiers: an
    // ESC before the whole sequence adds Alt to it.
    std::optional<Named> named;
    Mods mods;
};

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
    return {(m & 1) != 0, (m & 2) != 0, (m & 4) != 0, param <= 256};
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

Named function_key(int n) { return static_cast<Named>(static_cast<int>(Named::f1) + n); }

// A byte below 0x80 typed on its own: a control key, or a printable
// character (text).
std::optional<Input> control_or_char(uint8_t b) {
    if (b >= 0x20 && b < 0x7F) return text(b);
    switch (b) {
        case 0x00:
            return key(0, SECOND_CTRL_AT);  // Ctrl+@ and Ctrl+Space
        case 0x03:
            return special(Input::Kind::interrupt, 3);
        case 0x1A:
            return special(Input::Kind::suspend, 26);
        case 0x1C:
            return special(Input::Kind::quit, 28);
        case 0x08:
        case 0x7F:
            return key(
                8);  // Backspace: 0x7F nearly everywhere, 0x08 where xterm is set to (backarrowKey)
        default:
            return key(b);
    }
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
    switch (c) {
        case '\r':
            return key(0, SECOND_ALT_ENTER);
        case 0x7F:
        case 0x08:
            return key(0, SECOND_ALT_BACKSPACE);
        case '\t':
            return key(0, SECOND_SHIFT_TAB);  // the Linux console's Shift+Tab (terminfo kcbt=\E^I)
        default:
            return *control_or_char(c);
    }
}

std::optional<uint8_t> ctrl_code(char32_t cp) {
    if ((cp >= '@' && cp <= '_') || (cp >= 'a' && cp <= 'z'))
        return static_cast<uint8_t>(cp & 0x1F);
    if (cp == ' ' || cp == '2') return 0;
    if (cp == '6') return 30;
    if (cp == '-' || cp == '/') return 31;
    return std::nullopt;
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
    switch (cp) {
        case 27:
            return m.alt ? key(0, SECOND_ALT_ESC) : key(27);
        case 13:
            return m.alt ? key(0, SECOND_ALT_ENTER) : m.ctrl ? key(10) : key(13);
        case 9:
            return m.alt     ? key(0, SECOND_ALT_TAB)
                   : m.ctrl  ? key(0, SECOND_CTRL_TAB)
                   : m.shift ? key(0, SECOND_SHIFT_TAB)
                             : key(9);
        case 8:
        case 127:
            return m.alt ? key(0, SECOND_ALT_BACKSPACE) : m.ctrl ? key(127) : key(8);
        default:
            break;
    }
    if (cp < 0x80) {
        if (m.alt && keytab::alt_codes[cp] != 0) return key(0, keytab::alt_codes[cp]);
        if (m.ctrl) {
            if (const auto c = ctrl_code(cp)) return control_or_char(*c);
        }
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
    char marker = 0;  // private marker: < = > ?
    bool ok = true;
    bool plain = true;  // every parameter one or more digits, no sub-parameters
    uint32_t at(std::size_t i, uint32_t fallback = 0) const {
        return i < std::min(n, max_params) ? v[i] : fallback;
    }
};

Params parse_params(std::string_view p) {
    Params r;
    if (!p.empty() && byte(p, 0) >= 0x3C) {
        r.marker = p[0];
        p.remove_prefix(1);
    }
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

Step tilde_step(std::size_t len, const Params& p, char final) {
    const uint32_t n = p.at(0);
    if (final == '~') {
        if (n == 200) return dropped(len, Step::Effect::paste_begin);
        if (n == 201) return dropped(len, Step::Effect::paste_end);
        if (n == 27 && p.n >= 3) return produced(len, protocol_key(p.at(2), mods_from(p.at(1))));
    }
    const auto* t = std::find_if(std::begin(keytab::tilde_keys), std::end(keytab::tilde_keys),
                                 [n](const keytab::Tilde& e) { return e.number == n; });
    if (t == std::end(keytab::tilde_keys)) return dropped(len);
    // rxvt marks Shift with `$`, Ctrl with `^`, both with `@`.
    Mods m = final == '~' ? mods_from(p.at(1, 1))
                          : Mods{final == '$' || final == '@', false, final == '^' || final == '@'};
    if (t->shifted) m.shift = true;
    return produced_named(len, t->key, m);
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

Step csi_step(std::size_t len, std::string_view params, std::string_view inter, char final,
              const Modes& modes) {
    const Params p = parse_params(params);
    if (!p.ok) return dropped(len);
    if (p.marker == '?' && inter.empty()) {
        if (final == 'u') return produced(len, special(Input::Kind::kitty_flags, 0, int(p.at(0))));
        if (final == 'c') return produced(len, special(Input::Kind::device_attrs, 0, int(p.at(0))));
    }
    if (p.marker == '?' && inter == "$" && final == 'y' && p.at(0) == 2026)
        return produced(len, special(Input::Kind::synchronized_output, 0, int(p.at(1))));
    if (p.marker == '<' && inter.empty() && (final == 'M' || final == 'm'))
        return produced(len, mouse(p, final == 'm'));
    if (p.marker != 0 || !inter.empty()) return dropped(len);  // DA2, mode reports
    switch (final) {
        case '~':
        case '$':
        case '^':
        case '@':
            return tilde_step(len, p, final);
        case 'u':
            return produced(
                len, p.at(0) == 0 ? std::nullopt : protocol_key(p.at(0), mods_from(p.at(1))));
        case 'Z':
            return produced(len, key(0, SECOND_SHIFT_TAB));
        case 'a':
            return produced_named(len, Named::up, {true});  // rxvt Shift+arrows
        case 'b':
            return produced_named(len, Named::down, {true});
        case 'c':
            return produced_named(len, Named::right, {true});
        case 'd':
            return produced_named(len, Named::left, {true});
        default:
            break;
    }
    if (const auto st = st_key(len, p, final, modes)) return *st;
    const auto k = letter_key(final);
    if (!k) return dropped(len);
    // `CSI row;col R` answers a cursor position query: only row 1 looks
    // like Ctrl+F3 and friends, and the backend never asks for the position.
    // Keys send 1 as the first of two parameters; anything else is no key.
    if (p.n >= 2 && p.at(0) > 1) return dropped(len);
    return produced_named(len, *k, letter_mods(p));
}

// s starts with ESC [.
Step scan_csi(std::string_view s, const Modes& modes) {
    std::size_t i = 2;
    if (i == s.size()) return incomplete();
    if (s[2] == 'M' &&
        !modes.sgr_mouse_only) {  // a mouse report in an older encoding: its three bytes go with it
        const auto n = legacy_mouse_report_length(s.substr(3));
        return n ? dropped(3 + *n) : incomplete();
    }
    if (s[2] == '[') {  // the Linux console's F1..F5: CSI [ A .. CSI [ E
        if (s.size() < 4) return incomplete();
        const uint8_t c = byte(s, 3);
        if (c >= 'A' && c <= 'E') return produced_named(4, function_key(c - 'A'), {});
        return dropped(is_final(c) ? 4 : 3);
    }
    while (i < s.size() && is_param(byte(s, i)))
        if (++i >= max_sequence) return dropped(i, Step::Effect::skip_control);
    const std::size_t params_end = i;
    // rxvt ends a shifted editing or function key with `$` (CSI 2$ is
    // Shift+Ins); a real `$` sequence from a terminal has a marker or a
    // second parameter before it.
    if (i < s.size() && s[i] == '$' && i > 2 &&
        std::all_of(s.begin() + 2, s.begin() + static_cast<std::ptrdiff_t>(i),
                    [](char c) { return c >= '0' && c <= '9'; }))
        return csi_step(i + 1, s.substr(2, i - 2), {}, '$', modes);
    while (i < s.size() && is_intermediate(byte(s, i)))
        if (++i >= max_sequence) return dropped(i, Step::Effect::skip_control);
    const std::size_t inter_end = i;
    // A parameter byte after an intermediate (the minus of a negative
    // number, say) makes the sequence malformed, not shorter: it is
    // dropped to its final byte, so that no part of it is typed.
    while (i < s.size() && (is_param(byte(s, i)) || is_intermediate(byte(s, i))))
        if (++i >= max_sequence) return dropped(i, Step::Effect::skip_control);
    if (i == s.size()) return incomplete();
    if (!is_final(byte(s, i))) return dropped(i);  // the odd byte starts afresh
    if (i != inter_end) return dropped(i + 1);
    return csi_step(i + 1, s.substr(2, params_end - 2), s.substr(params_end, i - params_end), s[i],
                    modes);
}

// s starts with ESC O.
Step scan_ss3(std::string_view s) {
    std::size_t i = 2;
    while (i < s.size() && is_param(byte(s, i)))
        if (++i >= max_sequence) return dropped(i, Step::Effect::skip_control);
    if (i == s.size()) return incomplete();
    const char f = s[i];
    if (!is_final(byte(s, i))) return dropped(i);
    const std::size_t len = i + 1;
    const Params p = parse_params(s.substr(2, i - 2));
    if (!p.ok || p.marker != 0) return dropped(len);
    switch (f) {  // rxvt's Ctrl+arrows
        case 'a':
            return produced_named(len, Named::up, {false, false, true});
        case 'b':
            return produced_named(len, Named::down, {false, false, true});
        case 'c':
            return produced_named(len, Named::right, {false, false, true});
        case 'd':
            return produced_named(len, Named::left, {false, false, true});
        default:
            break;
    }
    for (const auto& e : keytab::ss3_keypad)
        if (e.final == f) return produced(len, control_or_char(static_cast<uint8_t>(e.ch)));
    const auto k = letter_key(f);
    if (!k) return dropped(len);
    return produced_named(len, *k, letter_mods(p));
}

// The body of a DCS string: only the cursor style report `1$r Ps SP q`.
std::optional<Input> dcs_reply(std::string_view body) {
    constexpr std::string_view head = "1$r", tail = " q";
    if (body.size() < head.size() + tail.size() || body.substr(0, head.size()) != head ||
        body.substr(body.size() - tail.size()) != tail)
        return std::nullopt;
    const std::string_view digits =
        body.substr(head.size(), body.size() - head.size() - tail.size());
    if (digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int v = 0;
    for (const char c : digits) v = v * 10 + (c - '0');
    return special(Input::Kind::cursor_style, 0, v);
}

// s starts with ESC and the introducer of a string: DCS P, OSC ], APC _,
// SOS X, PM ^. Ends with ST (ESC \) or, as xterm allows, BEL.
Step scan_string(std::string_view s) {
    const bool dcs = s[1] == 'P';
    for (std::size_t i = 2; i < s.size(); ++i) {
        const uint8_t b = byte(s, i);
        if (b == 0x07) return produced(i + 1, dcs ? dcs_reply(s.substr(2, i - 2)) : std::nullopt);
        if (b == 0x18 || b == 0x1A) return dropped(i + 1);  // CAN and SUB cancel a string
        if (b == esc) {
            if (i + 1 == s.size()) break;
            if (s[i + 1] == '\\')
                return produced(i + 2, dcs ? dcs_reply(s.substr(2, i - 2)) : std::nullopt);
            return dropped(i);  // cut off by a new sequence
        }
        if (i + 1 >= max_sequence) return dropped(i + 1, Step::Effect::skip_string);
    }
    // Only a trailing ESC can keep a string this long held: skip up to it.
    if (s.size() >= max_sequence) return dropped(s.size() - 1, Step::Effect::skip_string);
    return incomplete();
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
    switch (c) {
        case '[':
            return scan_csi(s, modes);
        case 'O':
            return scan_ss3(s);
        case 'P':
        case ']':
        case '_':
        case 'X':
        case '^':
            return scan_string(s);
        case esc:
            return scan_alt_prefix(s, modes);
        default:
            break;
    }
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
// and e2). s starts with ESC.
Step scan_pasted_escape(std::string_view s, const Modes& modes) {
    if (s.size() == 1) return incomplete();
    if (s[1] != '[') return dropped(1);
    if (s.size() == 2) return incomplete();
    if (s[2] == 'M' && !modes.sgr_mouse_only) {  // a click in the older encoding, its bytes with it
        const auto n = legacy_mouse_report_length(s.substr(3));
        return n ? dropped(3 + *n) : incomplete();
    }
    std::size_t i = 2;
    while (i < s.size() && i < max_sequence && is_param(byte(s, i))) ++i;
    const std::size_t params_end = i;
    while (i < s.size() && i < max_sequence &&
           (is_param(byte(s, i)) || is_intermediate(byte(s, i))))
        ++i;  // a parameter after an intermediate too: a malformed sequence is dropped whole
    if (i >= max_sequence) return dropped(1);  // no sequence: text
    if (i == s.size()) return incomplete();
    if (!is_final(byte(s, i))) return dropped(1);
    const std::string_view params = s.substr(2, params_end - 2);
    if (s[i] == '~' && params_end == i && params == "201")
        return dropped(i + 1, Step::Effect::paste_end);
    return dropped(i + 1);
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
        const char c = s[1];
        if (c == 'P' || c == ']' || c == '_' || c == 'X' || c == '^')
            return dropped(s.size(), Step::Effect::skip_string);
        if (c == '[' && byte(s, 2) >= 0x3C && byte(s, 2) <= 0x3F)
            return dropped(s.size(), Step::Effect::skip_control);
    }
    return dropped(s.size());
}

struct Skipped {
    std::size_t consumed;
    bool finished;
};

Skipped skip_over(std::string_view s, bool string) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const uint8_t b = byte(s, i);
        if (!string) {
            if (is_param(b) || is_intermediate(b)) continue;
            return {is_final(b) ? i + 1 : i, true};
        }
        if (b == 0x07 || b == 0x18 || b == 0x1A) return {i + 1, true};
        if (b == esc) {
            if (i + 1 == s.size()) return {i, false};
            return {s[i + 1] == '\\' ? i + 2 : i, true};
        }
    }
    return {s.size(), false};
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

bool KeyDecoder::held(std::string_view rest) const {
    if (skip_ != Skip::none) return !skip_over(rest, skip_ == Skip::string).finished;
    if (rest.empty()) return false;
    return !scan_input(rest, in_paste_, modes_).complete;
}

std::optional<Input> KeyDecoder::next(int64_t now_ms) { return decode(now_ms, true); }

std::optional<Input> KeyDecoder::next_complete() { return decode(0, false); }

std::optional<Input> KeyDecoder::decode(int64_t now_ms, bool by_time) {
    // Whether held bytes have waited their time since decoding first
    // reached them (the wait starts then, not at their read: a slow
    // consumer must not turn a sequence cut at a read's end into a lone Esc
    // and text). Inside a paste only the paste's pause decides.
    const auto waited = [&] {
        if (!by_time) return false;
        if (!held_since_ms_) held_since_ms_ = now_ms;
        return !in_paste_ && now_ms - *held_since_ms_ >= esc_delay_ms_;
    };
    for (;;) {
        std::string_view rest = std::string_view(pending_).substr(head_);
        if (by_time && in_paste_ && now_ms - last_feed_ms_ >= paste_pause_ms &&
            (rest.empty() || held(rest))) {
            // The paste's end never came: what is held of it is dropped,
            // and what comes next is typed again.
            in_paste_ = false;
            skip_ = Skip::none;
            head_ = pending_.size();
            held_since_ms_.reset();
            continue;
        }
        if (skip_ != Skip::none) {  // skipped as it arrives, so that it is never held whole
            const Skipped r = skip_over(rest, skip_ == Skip::string);
            head_ += r.consumed;
            if (!r.finished) {
                if (!waited()) return std::nullopt;
                head_ = pending_.size();  // the rest never came: give the sequence up
            }
            held_since_ms_.reset();
            skip_ = Skip::none;
            continue;
        }
        if (rest.empty()) {
            pending_.clear();
            head_ = 0;
            return std::nullopt;
        }
        // Printable ASCII, most of what is typed and pasted, is its own
        // text key inside a paste or not, and is handed out here directly:
        // since a Key carries a mouse event, an Input no longer fits in
        // registers, and building one in a Step field by field and then
        // copying it whole to the caller stalls each copy on the stores
        // just made (the copy's wide loads cannot be forwarded from them),
        // which cost more than decoding the byte.
        if (const uint8_t b = byte(rest, 0); b >= 0x20 && b < 0x7F) {
            held_since_ms_.reset();
            ++head_;
            Input in = text(b);
            in.key.pasted = in_paste_;
            return in;
        }
        Step st = scan_input(rest, in_paste_, modes_);
        if (st.complete) {
            held_since_ms_.reset();
        } else {
            // Decided by time; what it leaves (the second ESC of ESC ESC)
            // has waited as long and is decided next without a new wait.
            if (!waited()) return std::nullopt;
            st = decide(rest, in_paste_);
            if (st.length == rest.size()) held_since_ms_.reset();
        }
        head_ += st.length;
        switch (st.effect) {
            case Step::Effect::paste_begin:
                in_paste_ = true;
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
        if (st.effect == Step::Effect::paste_begin) rang_in_paste_ = false;
        if (is_text(st.input) && st.input->value != 0) st.input = in_codepage(*st.input);
        if (!st.input) continue;
        if (in_paste_) {
            // A paste is text alone, and the one bell for what its code page lacks.
            if (!is_text(st.input) && st.input->kind != Input::Kind::unmappable) continue;
            st.input->key.pasted = true;
        }
        if (same_notch(*st.input)) continue;
        return st.input;
    }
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

int KeyDecoder::wait_ms(int64_t now_ms) const {
    const std::string_view rest = std::string_view(pending_).substr(head_);
    const bool waiting = held(rest);
    if (!waiting && !rest.empty()) return 0;  // a complete input is ready
    int64_t until = 0;
    if (in_paste_) {
        until = last_feed_ms_ + paste_pause_ms;
    } else if (waiting) {
        until = held_since_ms_.value_or(now_ms) + esc_delay_ms_;
    } else {
        return -1;
    }
    const int64_t left = until - now_ms;
    return left <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left, INT_MAX));
}

bool KeyDecoder::due(int64_t now_ms) const {
    const std::string_view rest = std::string_view(pending_).substr(head_);
    return (held(rest) || in_paste_) && wait_ms(now_ms) == 0;
}

}  // namespace cellkit::console::terminal
