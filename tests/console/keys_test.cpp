// The key decoder: every terminal's key bytes, split anywhere, to PC key reports.
#include "terminal/input/keys.hpp"

#include <cellkit/constants.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cellkit::console::terminal {

// Reaches the decoder's held bytes, to check that they stay bounded.
struct KeyDecoderProbe {
    static std::size_t held(const KeyDecoder& d) { return d.pending_.size() - d.head_; }
};

namespace {

#define ESC "\x1b"
#define CSI "\x1b["
#define SS3 "\x1bO"
#define ST "\x1b\\"

Input K(int code) { return Input{Input::Kind::key, Key{static_cast<uint8_t>(code), 0}, 0}; }
Input T(int code) {
    return Input{Input::Kind::key, Key{static_cast<uint8_t>(code), 0, KeyOrigin::text}, 0};
}
// A character typed inside a bracketed paste.
Input P(int code) {
    Input in = T(code);
    in.key.pasted = true;
    return in;
}
Input S(int second) { return Input{Input::Kind::key, Key{0, static_cast<uint8_t>(second)}, 0}; }
Input Sig(Input::Kind kind, int code) { return Input{kind, Key{static_cast<uint8_t>(code), 0}, 0}; }
Input Reply(Input::Kind kind, int value) { return Input{kind, Key{}, value}; }
// A character the code page has no code for: the caller rings the bell.
Input U(int code_point) { return Reply(Input::Kind::unmappable, code_point); }
Input M(MouseButton b, bool release, int col, int row) {
    Input in;
    in.key.origin = KeyOrigin::mouse;
    in.key.mouse = {b, release, static_cast<uint8_t>(col), static_cast<uint8_t>(row), 0};
    return in;
}
constexpr auto left = MouseButton::left, middle = MouseButton::middle, right = MouseButton::right,
               wheel_up = MouseButton::wheel_up, wheel_down = MouseButton::wheel_down;
constexpr bool press = false, release = true;
const Input interrupt = Sig(Input::Kind::interrupt, 3);
const Input suspend = Sig(Input::Kind::suspend, 26);
const Input quit = Sig(Input::Kind::quit, 28);

std::string show(const std::vector<Input>& v) {
    std::string s;
    for (const Input& in : v) {
        // Piece by piece: g++ 12 warns falsely (-Wrestrict) on a chain of + at -O3.
        s += '{';
        s += std::to_string(static_cast<int>(in.kind));
        s += ':';
        s += std::to_string(in.key.code);
        s += ',';
        s += std::to_string(in.key.second);
        if (in.key.origin == KeyOrigin::text) s += 't';
        if (in.key.pasted) s += 'p';
        s += ',';
        s += std::to_string(in.value);
        if (in.key.origin == KeyOrigin::mouse) {
            s += ",mouse ";
            s += std::to_string(static_cast<int>(in.key.mouse.button));
            s += in.key.mouse.release ? " up " : " down ";
            s += std::to_string(in.key.mouse.col);
            s += ',';
            s += std::to_string(in.key.mouse.row);
        }
        s += "} ";
    }
    return s.empty() ? "(nothing)" : s;
}

using Held = KeyDecoder::Held;

// The key reader's call at t: held bytes whose wait has run out are decided.
std::optional<Input> read_at(KeyDecoder& d, int64_t t) { return d.next(t, Held::decide).input; }
// The presenter's call at t: only inputs whose bytes have all arrived.
std::optional<Input> complete_at(KeyDecoder& d, int64_t t) { return d.next(t, Held::keep).input; }
// How long the decoder would wait at t, asked as the presenter asks, which
// starts no wait and decides nothing; with nothing complete waiting.
int wait_at(KeyDecoder& d, int64_t t) {
    const KeyDecoder::Next n = d.next(t, Held::keep);
    EXPECT_EQ(n.input, std::nullopt) << "an input was ready";
    return n.wait_ms;
}
// Whether a key read at t would decide held bytes by time.
bool due_at(KeyDecoder& d, int64_t t) { return wait_at(d, t) == 0; }

struct Case {
    const char* name;
    std::vector<std::string> chunks;  // fed gap_ms apart; decoding is drained after each
    std::vector<Input> expected;
    int gap_ms = 1;
    int settle_ms = 100;  // after the last chunk, before the last drain
    KeyModes modes{};     // what the terminal is known to send
};

constexpr int64_t start_ms = 1'000'000;

// Feeds the chunks gap_ms apart and, like the backend, decodes after every
// read and whenever the decoder's wait runs out before the next read. With
// early, the complete inputs are also taken right after each feed, as the
// presenter takes them while the program computes.
std::vector<Input> run(const Case& c, const std::vector<std::string>& chunks, int gap_ms,
                       bool early = false) {
    KeyDecoder d(50, c.modes);
    const int settle_ms = c.settle_ms;
    std::vector<Input> out;
    int64_t t = start_ms;
    const auto until = [&](int64_t when) {
        for (;;) {
            KeyDecoder::Next n;
            while ((n = d.next(t, Held::decide)).input) out.push_back(*n.input);
            if (n.wait_ms < 0 || t + n.wait_ms > when) break;
            t += n.wait_ms;
        }
        t = when;
    };
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (i > 0) until(t + gap_ms);
        d.feed(chunks[i], t);
        if (early)
            while (auto in = complete_at(d, t)) out.push_back(*in);
    }
    until(t + settle_ms);
    if (settle_ms >= d.esc_delay_ms()) {
        EXPECT_EQ(wait_at(d, t), -1) << "bytes still held after the delay";
    }
    return out;
}

void check(const Case& c) {
    const std::string want = show(c.expected);
    EXPECT_EQ(show(run(c, c.chunks, c.gap_ms)), want) << c.name;
    EXPECT_EQ(show(run(c, c.chunks, c.gap_ms, true)), want)
        << c.name << ", complete inputs taken early";
    if (c.gap_ms >= KeyDecoder().esc_delay_ms()) return;  // the gaps are the point: keep the chunks
    // Within the delay the result must not depend on how reads split the
    // bytes: every cut in two, and byte by byte. Only the first failing cut
    // is reported.
    std::string all;
    for (const auto& chunk : c.chunks) all += chunk;
    for (std::size_t cut = 1; cut < all.size(); ++cut) {
        const std::string got = show(run(c, {all.substr(0, cut), all.substr(cut)}, 1));
        if (got != want) {
            ADD_FAILURE() << c.name << ", split at " << cut << ": got " << got << " want " << want;
            break;
        }
    }
    std::vector<std::string> bytes;
    for (const char b : all) bytes.emplace_back(1, b);
    EXPECT_EQ(show(run(c, bytes, 1)), want) << c.name << ", byte by byte";
    EXPECT_EQ(show(run(c, bytes, 1, true)), want)
        << c.name << ", byte by byte, complete inputs taken early";
}

// Second codes under short names, for reading the tables.
enum : int {
    F1 = SECOND_F1,
    F2 = SECOND_F2,
    F3 = SECOND_F3,
    F4 = SECOND_F4,
    F5 = SECOND_F5,
    F6 = SECOND_F6,
    F7 = SECOND_F7,
    F8 = SECOND_F8,
    F9 = SECOND_F9,
    F10 = SECOND_F10,
    Home = SECOND_HOME,
    Up = SECOND_UP,
    PgUp = SECOND_PGUP,
    Left = SECOND_LEFT,
    Center = SECOND_CENTER,
    Right = SECOND_RIGHT,
    End = SECOND_END,
    Down = SECOND_DOWN,
    PgDn = SECOND_PGDN,
    Ins = SECOND_INS,
    Del = SECOND_DEL,
    F11 = SECOND_F11,
    F12 = SECOND_F12,
    CtrlLeft = SECOND_CTRL_LEFT,
    CtrlRight = SECOND_CTRL_RIGHT,
    CtrlEnd = SECOND_CTRL_END,
    CtrlPgDn = SECOND_CTRL_PGDN,
    CtrlHome = SECOND_CTRL_HOME,
    CtrlPgUp = SECOND_CTRL_PGUP,
    CtrlUp = SECOND_CTRL_UP,
    CtrlDown = SECOND_CTRL_DOWN,
    ShiftTab = SECOND_SHIFT_TAB,
    CtrlIns = SECOND_CTRL_INS,
    AltHome = SECOND_ALT_HOME,
    AltUp = SECOND_ALT_UP,
    AltPgUp = SECOND_ALT_PGUP,
    AltLeft = SECOND_ALT_LEFT,
    AltRight = SECOND_ALT_RIGHT,
    AltEnd = SECOND_ALT_END,
    AltDel = SECOND_ALT_DEL,
    AltF1 = SECOND_ALT_F1,
    AltF5 = SECOND_ALT_F1 + 4,
};

// The tables are data, kept one case to a line where it fits.
// clang-format off
const std::vector<Case> xterm_cases = {
    {"cursor keys, normal mode", {CSI "A" CSI "B" CSI "C" CSI "D"}, {S(Up), S(Down), S(Right), S(Left)}},
    {"cursor keys, application mode", {SS3 "A" SS3 "B" SS3 "C" SS3 "D"}, {S(Up), S(Down), S(Right), S(Left)}},
    {"Home and End, both modes", {CSI "H" CSI "F" SS3 "H" SS3 "F"}, {S(Home), S(End), S(Home), S(End)}},
    {"editing keys", {CSI "2~" CSI "3~" CSI "5~" CSI "6~"}, {S(Ins), S(Del), S(PgUp), S(PgDn)}},
    {"F1..F4 as SS3", {SS3 "P" SS3 "Q" SS3 "R" SS3 "S"}, {S(F1), S(F2), S(F3), S(F4)}},
    {"F1..F4, VT220 style", {CSI "11~" CSI "12~" CSI "13~" CSI "14~"}, {S(F1), S(F2), S(F3), S(F4)}},
    {"F5..F12", {CSI "15~" CSI "17~" CSI "18~" CSI "19~" CSI "20~" CSI "21~" CSI "23~" CSI "24~"},
     {S(F5), S(F6), S(F7), S(F8), S(F9), S(F10), S(F11), S(F12)}},
    {"keypad 5", {CSI "E" SS3 "E"}, {S(Center), S(Center)}},
    {"Ctrl with arrows, Home, End, PgUp, PgDn",
     {CSI "1;5D" CSI "1;5C" CSI "1;5A" CSI "1;5B" CSI "1;5H" CSI "1;5F" CSI "5;5~" CSI "6;5~"},
     {S(CtrlLeft), S(CtrlRight), S(CtrlUp), S(CtrlDown), S(CtrlHome), S(CtrlEnd), S(CtrlPgUp), S(CtrlPgDn)}},
    {"older xterm puts the modifier first", {CSI "5D" CSI "5C" CSI "2A"}, {S(CtrlLeft), S(CtrlRight), S(Up)}},
    {"modified F1..F4 use CSI", {CSI "1;5P" CSI "1;2Q" CSI "1;3S" SS3 "5P"}, {S(94), S(85), S(107), S(94)}},
    {"Ctrl+F3 is not a cursor report", {CSI "1;5R"}, {S(96)}},
    {"a real cursor report is dropped", {CSI "12;40R" "x"}, {T('x')}},
    {"Shift, Ctrl, Alt with F-keys", {CSI "15;2~" CSI "21;5~" CSI "17;3~" CSI "23;2~" CSI "24;5~" CSI "24;3~"},
     {S(88), S(103), S(109), S(135), S(138), S(140)}},
    {"Alt with editing keys; Alt before Ctrl before Shift",
     {CSI "1;3A" CSI "1;7A" CSI "1;6D" CSI "1;2D" CSI "2;3~" CSI "3;5~" CSI "1;3H"},
     {S(152), S(152), S(CtrlLeft), S(Left), S(162), S(147), S(151)}},
    {"an empty first parameter", {CSI ";5C"}, {S(CtrlRight)}},
    {"Shift+Tab", {CSI "Z"}, {S(ShiftTab)}},
};

const std::vector<Case> other_terminal_cases = {
    {"tmux and screen Home and End", {CSI "1~" CSI "4~"}, {S(Home), S(End)}},
    {"rxvt Home and End", {CSI "7~" CSI "8~"}, {S(Home), S(End)}},
    {"rxvt Ctrl keys end in ^", {CSI "7^" CSI "8^" CSI "5^" CSI "6^" CSI "11^" CSI "3^"},
     {S(CtrlHome), S(CtrlEnd), S(CtrlPgUp), S(CtrlPgDn), S(94), S(147)}},
    {"rxvt Shift keys end in $", {CSI "2$" CSI "3$" CSI "23$" "a"}, {S(Ins), S(Del), S(135), T('a')}},
    {"rxvt Ctrl+Shift keys end in @", {CSI "7@" CSI "13@"}, {S(CtrlHome), S(96)}},
    {"rxvt Ctrl arrows as SS3 a..d", {SS3 "a" SS3 "b" SS3 "c" SS3 "d"},
     {S(CtrlUp), S(CtrlDown), S(CtrlRight), S(CtrlLeft)}},
    {"rxvt Shift arrows", {CSI "a" CSI "b" CSI "c" CSI "d"}, {S(Up), S(Down), S(Right), S(Left)}},
    {"VT220 F13..F20 are Shift+F3..F10", {CSI "25~" CSI "26~" CSI "28~" CSI "34~"}, {S(86), S(87), S(88), S(93)}},
    {"Linux console F1..F5", {CSI "[A" CSI "[B" CSI "[C" CSI "[D" CSI "[E"}, {S(F1), S(F2), S(F3), S(F4), S(F5)}},
    {"Linux console Shift+Tab", {ESC "\t"}, {S(ShiftTab)}},
    {"keypad 5 with NumLock off, PuTTY and the Linux console", {CSI "G" "5"}, {S(Center), T('5')}},
    {"keypad in application mode types its characters, and its Enter is Enter",
     {SS3 "p" SS3 "q" SS3 "r" SS3 "s" SS3 "t" SS3 "u" SS3 "v" SS3 "w" SS3 "x" SS3 "y"
      SS3 "j" SS3 "k" SS3 "l" SS3 "m" SS3 "n" SS3 "o" SS3 "X" SS3 "M"},
     {T('0'), T('1'), T('2'), T('3'), T('4'), T('5'), T('6'), T('7'), T('8'), T('9'),
      T('*'), T('+'), T(','), T('-'), T('.'), T('/'), T('='), K(13)}},
    {"st outside application keypad and cursor modes",
     {CSI "P" CSI "4h" CSI "J" CSI "L" CSI "K" CSI "2J" CSI "2K" CSI "H"},
     {S(Del), S(Ins), S(CtrlEnd), S(CtrlIns), S(End), S(Home), S(Del), S(Home)}},
    {"st in application keypad and cursor modes",
     {CSI "3~" CSI "2~" CSI "1;5F" CSI "1~" CSI "4~" CSI "1;2H" CSI "3;5~" SS3 "D"},
     {S(Del), S(Ins), S(CtrlEnd), S(Home), S(End), S(Home), S(147), S(Left)}},
    {"st's Ctrl+Delete where no older mouse report can come", {CSI "M" "abc"}, {S(147), T('a'), T('b'), T('c')},
     1, 100, {false, true}},
    {"st's forms with other parameters are no keys", {CSI "3J" CSI "1;2J" CSI "3h" CSI "4;2h" "x"}, {T('x')}},
    {"rxvt-unicode's Alt: ESC, then the whole sequence of the key",
     {ESC CSI "D" ESC CSI "C" ESC SS3 "D" ESC SS3 "A" ESC CSI "7~" ESC CSI "8~" ESC CSI "11~" ESC CSI "15~"
      ESC CSI "3~" ESC CSI "5~" ESC SS3 "d" ESC CSI "7^"},
     {S(AltLeft), S(AltRight), S(AltLeft), S(AltUp), S(AltHome), S(AltEnd), S(AltF1), S(AltF5),
      S(AltDel), S(AltPgUp), S(AltLeft), S(AltHome)}},
    {"ESC before a sequence that is no such key is Esc, and the sequence counts alone",
     {ESC CSI "<0;10;5M" ESC CSI "?1u" ESC CSI "Z" ESC CSI "99~" ESC ESC "a" ESC CSI "200~" "b" CSI "201~"},
     {K(27), M(left, press, 10, 5), K(27), Reply(Input::Kind::kitty_flags, 1), K(27), S(ShiftTab), K(27),
      K(27), S(30), K(27), P('b')}},
    {"Esc, then a key's sequence after the delay", {ESC, CSI "D"}, {K(27), S(Left)}, 60},
    {"Esc Esc, then the rest of a sequence after the delay", {ESC ESC "[", "D"}, {K(27), S(26), T('D')}, 60},
};

const std::vector<Case> protocol_cases = {
    {"kitty Esc needs no wait", {CSI "27u"}, {K(27)}, 1, 0},
    {"kitty Ctrl+Enter is 10", {CSI "13;5u"}, {K(10)}},
    {"kitty Ctrl+letters are control codes", {CSI "97;5u" CSI "100;5u" CSI "104;5u" CSI "91;5u"},
     {K(1), K(4), K(8), K(27)}},
    {"kitty Ctrl+C, Ctrl+Z, Ctrl+\\ are signals", {CSI "99;5u" CSI "122;5u" CSI "92;5u"}, {interrupt, suspend, quit}},
    {"kitty alternate keys after a colon", {CSI "99:67;5u"}, {interrupt}},
    {"kitty lock bits are ignored", {CSI "97;69u" CSI "97;133u"}, {K(1), K(1)}},
    {"kitty Alt+letter, Alt+digit", {CSI "97;3u" CSI "49;3u"}, {S(30), S(120)}},
    {"kitty Ctrl+Space and Ctrl+2 are 0 then 3", {CSI "32;5u" CSI "50;5u"}, {S(3), S(3)}},
    {"kitty Ctrl with keys a terminal maps to controls, and without", {CSI "54;5u" CSI "45;5u" CSI "49;5u"},
     {K(30), K(31), T('1')}},
    {"kitty Tab, Enter, Backspace, Esc with modifiers",
     {CSI "9;2u" CSI "9;5u" CSI "9;3u" CSI "13;3u" CSI "127;3u" CSI "127;5u" CSI "27;3u" CSI "13u"},
     {S(ShiftTab), S(148), S(165), S(28), S(14), K(127), S(1), K(13)}},
    {"kitty keypad code points", {CSI "57399u" CSI "57408u" CSI "57409u" CSI "57414u" CSI "57414;5u"},
     {T('0'), T('9'), T('.'), K(13), K(10)}},
    {"kitty keypad navigation", {CSI "57417u" CSI "57423;5u" CSI "57426u" CSI "57427u"},
     {S(Left), S(CtrlHome), S(Del), S(Center)}},
    {"kitty unmodified F1 without parameters", {CSI "P" CSI "1;5P"}, {S(F1), S(94)}, 1, 100, {true, false}},
    {"kitty Unicode keys", {CSI "233u" CSI "8364u"}, {T(0x82), U(0x20AC)}},
    {"kitty keys without a PC code are dropped", {CSI "57358u" CSI "57376u" CSI "0u" "z"}, {T('z')}},
    {"kitty Shift+letter", {CSI "97;2u"}, {T('A')}},
    {"a modifier parameter out of range", {CSI "97;300u" CSI "1;99999999999999999C" "x"}, {T('x')}},
    {"modifyOtherKeys", {CSI "27;5;13~" CSI "27;2;9~" CSI "27;3;120~" CSI "27;6;65~" CSI "27;5;99~"},
     {K(10), S(ShiftTab), S(45), K(1), interrupt}},
};

const std::vector<Case> byte_cases = {
    {"Backspace as 0x7F and 0x08", {"\x7f\x08"}, {K(8), K(8)}},
    {"Enter, Ctrl+J, Tab, Ctrl+D", {"\r\n\t\x04"}, {K(13), K(10), K(9), K(4)}},
    {"NUL is Ctrl+@", {std::string(1, '\0')}, {S(3)}},
    {"Ctrl+C, Ctrl+Z, Ctrl+\\ are signals", {"\x03\x1a\x1c"}, {interrupt, suspend, quit}},
    {"printable ASCII", {"aZ~ 0"}, {T('a'), T('Z'), T('~'), T(' '), T('0')}},
};

const std::vector<Case> escape_cases = {
    {"a lone Esc after the delay", {ESC}, {K(27)}},
    {"a lone Esc is held within the delay", {ESC}, {}, 1, 49},
    {"an Esc that arrives with more", {"a" ESC}, {T('a')}, 1, 10},
    {"Esc Esc", {ESC ESC}, {K(27), K(27)}},
    {"Esc then a key's whole sequence is Alt with the key", {ESC CSI "A"}, {S(AltUp)}},
    {"Esc Esc then Alt+a", {ESC ESC "a"}, {K(27), S(30)}},
    {"Esc then more after the delay is not a sequence", {ESC, "[A"}, {K(27), T('['), T('A')}, 60},
    {"a sequence completed within the delay", {CSI "1;", "5C"}, {S(CtrlRight)}, 40},
    {"a sequence cut short by the delay is dropped", {CSI "1;", "5C"}, {T('5'), T('C')}, 60},
    {"Alt+letters in either case", {ESC "a" ESC "A" ESC "q" ESC "m"}, {S(30), S(30), S(16), S(50)}},
    {"Alt+digits and punctuation", {ESC "1" ESC "0" ESC "-" ESC "=" ESC ";" ESC "/"},
     {S(120), S(129), S(130), S(131), S(39), S(53)}},
    {"Alt+Enter, Alt+Backspace", {ESC "\r" ESC "\x7f" ESC "\x08"}, {S(28), S(14), S(14)}},
    {"Alt with no PC code gives the key", {ESC "!" ESC "\x04" ESC "\x03"}, {T('!'), K(4), interrupt}},
    {"Alt with a non-ASCII character", {ESC "\xc3\xa9"}, {T(0x82)}},
    {"Alt+[ after the delay", {ESC "["}, {S(26)}},
    {"Alt+O after the delay", {SS3}, {S(24)}},
    {"Alt+P and Alt+] start strings, decided after the delay", {ESC "P", ESC "]"}, {S(25), S(27)}, 60},
};

const std::vector<Case> text_cases = {
    {"UTF-8 to code page 437", {"\xc3\xa9\xe2\x94\x80\xe2\x98\xba\xce\xb2\xc2\xa0"},
     {T(0x82), T(0xC4), T(1), T(0xE1), T(0xFF)}},
    {"UTF-8 split across reads", {"\xe2", "\x94", "\x80"}, {T(0xC4)}, 20},
    {"characters outside code page 437 are unmappable", {"\xe2\x82\xac" "a" "\xf0\x9f\x98\x80" "b"}, {U(0x20AC), T('a'), U(0x1F600), T('b')}},
    {"invalid bytes are dropped", {"\xff" "a" "\x80" "b" "\xc0\xaf" "c" "\xc3" "d"}, {T('a'), T('b'), T('c'), T('d')}},
    {"overlong and surrogate forms are dropped", {"\xe0\x80\x80" "\xed\xa0\x80" "\xf4\x90\x80\x80" "x"}, {T('x')}},
    {"a partial character is held, then dropped", {"\xc3"}, {}},
    {"a partial character cut by the delay", {"\xc3", "\xa9"}, {}, 60},
};

const std::string long_digits(200, '1');

const std::vector<Case> malformed_cases = {
    {"unknown sequences are dropped whole", {CSI "99~" CSI "1;5Y" SS3 "z" CSI "[Z" "x"}, {T('x')}},
    {"modes, DA2 and focus reports are dropped",
     {CSI "?1049h" CSI ">1;2c" CSI "I" CSI "2;1$y" "x"}, {T('x')}},
    {"a byte that cannot belong to a sequence ends it", {CSI "1\r"}, {K(13)}},
    {"a new sequence cuts an unfinished one", {CSI "1;" CSI "A"}, {S(Up)}},
    {"an overlong sequence is skipped to its end", {CSI + long_digits + "A" + "x"}, {T('x')}},
    {"an overlong sequence over many reads", {CSI + long_digits, long_digits, long_digits + "~y"}, {T('y')}},
    {"an overlong SS3", {SS3 + long_digits + "P" + "q"}, {T('q')}},
    {"OSC, APC, PM, SOS strings are dropped",
     {ESC "]11;rgb:0000/0000/0000" ST ESC "_Gi=1;OK" ST ESC "^x" ST ESC "Xy\x07" "z"}, {T('z')}},
    {"an OSC ended by BEL", {ESC "]0;title\x07" "k"}, {T('k')}},
    {"a long string is skipped to its end", {ESC "]" + std::string(500, 'a') + "\x07" "x"}, {T('x')}},
    {"a long string ended by ST over reads", {ESC "P" + std::string(100, 'a') + ESC, std::string("\\") + "x"}, {T('x')}},
    {"a string cancelled by CAN", {ESC "]0;ab\x18" "c"}, {T('c')}},
    {"a string cut off by a new sequence", {ESC "]0;ab" CSI "B"}, {S(Down)}},
    {"parameters that would overflow", {CSI "99999999999999999999;5C" CSI "99999999999999999999~" "x"}, {T('x')}},
    {"too many parameters", {CSI "1;5;1;1;1;1;1;1;1;1C"}, {S(CtrlRight)}},
    {"a marker inside the parameters", {CSI "1;?5C" CSI "1>A" "x"}, {T('x')}},
    {"a parameter after an intermediate", {CSI "1;-5C" CSI " 1A" CSI "!2;3~" "x"}, {T('x')}},
};

const std::vector<Case> reply_cases = {
    {"kitty flags", {CSI "?1u" CSI "?0u"}, {Reply(Input::Kind::kitty_flags, 1), Reply(Input::Kind::kitty_flags, 0)}},
    {"device attributes", {CSI "?62;22c" CSI "?1;2c"},
     {Reply(Input::Kind::device_attrs, 62), Reply(Input::Kind::device_attrs, 1)}},
    {"cursor style", {ESC "P1$r2 q" ST}, {Reply(Input::Kind::cursor_style, 2)}},
    {"cursor style split across reads", {ESC "P1$", "r6 q" ESC, "\\"}, {Reply(Input::Kind::cursor_style, 6)}, 5},
    {"an unanswered DECRQSS and other DCS are dropped", {ESC "P0$r" ST ESC "P1$r2 m" ST ESC "P1$rx q" ST "a"}, {T('a')}},
    {"synchronized output known, or not, and other modes dropped",
     {CSI "?2026;2$y" CSI "?2026;0$y" CSI "?2004;1$y" "a"},
     {Reply(Input::Kind::synchronized_output, 2), Reply(Input::Kind::synchronized_output, 0), T('a')}},
    {"a reply cut by the delay is not typed", {CSI "?62;", "22c" "x"}, {T('x')}, 60},
    {"a reply string cut by the delay is not typed", {ESC "P1$r", "2 q" ST "x"}, {T('x')}, 60},
    {"the tail of a cut reply that never comes takes nothing", {ESC "]11;rgb:00", "", "y"}, {T('y')}, 60},
    {"replies mixed with keys", {"a" CSI "?1u" CSI "A" CSI "?62c" "b"},
     {T('a'), Reply(Input::Kind::kitty_flags, 1), S(Up), Reply(Input::Kind::device_attrs, 62), T('b')}},
};

const std::vector<Case> mouse_cases = {
    {"SGR press and release of each button",
     {CSI "<0;10;5M" CSI "<0;10;5m" CSI "<1;2;3M" CSI "<1;2;3m" CSI "<2;79;24M" CSI "<2;79;24m"},
     {M(left, press, 10, 5), M(left, release, 10, 5), M(middle, press, 2, 3), M(middle, release, 2, 3),
      M(right, press, 79, 24), M(right, release, 79, 24)}},
    {"the wheel", {CSI "<64;40;12M" CSI "<65;40;12M"}, {M(wheel_up, press, 40, 12), M(wheel_down, press, 40, 12)}},
    {"the screen's corners", {CSI "<0;1;1M" CSI "<0;80;25M"}, {M(left, press, 1, 1), M(left, press, 80, 25)}},
    {"Shift, Alt and Ctrl are ignored", {CSI "<4;3;4M" CSI "<8;3;4M" CSI "<16;3;4m" CSI "<28;3;4M" CSI "<81;3;4M"},
     {M(left, press, 3, 4), M(left, press, 3, 4), M(left, release, 3, 4), M(left, press, 3, 4),
      M(wheel_down, press, 3, 4)}},
    {"reports off the largest screen are dropped (the view drops those off the screen)",
     {CSI "<0;256;5M" CSI "<0;10;256m" CSI "<64;300;60M" CSI "<0;0;5M" CSI "<0;5;0M" CSI "<0;99999999999999;5M" "x"},
     {T('x')}},
    {"reports anywhere on the largest screen",
     {CSI "<0;81;5M" CSI "<0;255;255m"},
     {M(left, press, 81, 5), M(left, release, 255, 255)}},
    {"motion, sideways wheel, other buttons and a released wheel are dropped",
     {CSI "<32;10;5M" CSI "<35;10;5M" CSI "<66;10;5M" CSI "<67;10;5M" CSI "<128;10;5M" CSI "<64;10;5m" "x"},
     {T('x')}},
    {"malformed SGR reports are dropped",
     {CSI "<0;10M" CSI "<0;10;5;1M" CSI "<;10;5M" CSI "<0;;5M" CSI "<0:1;10;5M" CSI "<0;10;5 M" CSI "<0;10;5N"
      CSI "<M" "x"},
     {T('x')}},
    {"a report between keys", {"a" CSI "<0;10;5M" CSI "A" "b"}, {T('a'), M(left, press, 10, 5), S(Up), T('b')}},
    {"the older encoding with its three bytes is dropped", {CSI "M" " *%" CSI "M" "#*%" "x"}, {T('x')}},
    {"the older encoding past column 95, a press and release together",
     {CSI "M" " \xff\xff" CSI "M" " \xc2\x80" CSI "M" "#\xc2\x80" "y"}, {T('y')}},
    {"the older encoding past column 161 takes no key after it", {CSI "M" " \xc2\x80" "\r" CSI "M" "#\xdf\xbf" CSI "A"},
     {K(13), S(Up)}},
    {"the older encoding past column 223: a 0 and wrapped bytes", {CSI "M" " " + std::string(1, '\0') + "\x80" CSI "M" "#\x01\x02" "z"},
     {T('z')}},
    {"an older report cut by an ESC leaves what follows whole", {CSI "M" " \xc2" CSI "A" CSI "M" ESC "b"}, {S(Up), S(48)}},
    {"a malformed SGR report is dropped whole", {CSI "<0;-5;10M" CSI "<0;-5;10m" CSI "<0;10;5-M" "x"}, {T('x')}},
    {"rxvt's decimal encoding is dropped", {CSI "32;10;5M" CSI "35;10;5M" "z"}, {T('z')}},
    {"a report cut short by the delay is dropped, its tail too", {CSI "<0;10", ";5M" "x"}, {T('x')}, 60},
};

const std::vector<Case> paste_cases = {
    {"pasted text is typed characters", {CSI "200~" "ab\xc3\xa9" CSI "201~"}, {P('a'), P('b'), P(0x82)}},
    {"controls inside a paste are dropped",
     {CSI "200~" "a\rb\n\t\x7f\x03\x1a\x1c\x08" "c" CSI "201~" "\r"}, {P('a'), P('b'), P('c'), K(13)}},
    {"an ESC inside a paste is dropped alone",
     {CSI "200~" "li" ESC "ne2" ESC ESC "Ox" ESC "\xc3\xa9" ESC "[\x01" "y" CSI "201~" "\r"},
     {P('l'), P('i'), P('n'), P('e'), P('2'), P('O'), P('x'), P(0x82), P('['), P('y'), K(13)}},
    {"CSI sequences inside a paste are dropped whole",
     {CSI "200~" "a" CSI "<0;10;5M" CSI "31m" CSI "A" CSI "27u" CSI "200~" "b" CSI "201~" "\r"},
     {P('a'), P('b'), K(13)}},
    {"pasted characters that share a control's code are text",
     {CSI "200~" "\xe2\x99\xa5\xe2\x86\x92\xe2\x86\x90\xe2\x99\xaa\xe2\x94\x80" CSI "201~"},
     {P(3), P(26), P(27), P(13), P(0xC4)}},
    {"a paste end split across reads", {CSI "200~" "a" CSI "20", "1~" "\r"}, {P('a'), K(13)}, 10},
    {"a paste start split across reads", {CSI "2", "00~" "\r" CSI "201~"}, {}, 10},
    {"a paste end split across slow reads", {CSI "200~" "a" ESC "[20", "1~" "\r"}, {P('a'), K(13)}, 60},
    {"a character split across slow reads in a paste", {CSI "200~" "\xc3", "\xa9" CSI "201~"}, {P(0x82)}, 60},
    {"a paste end without a start is dropped", {CSI "201~" "a"}, {T('a')}},
    {"a paste start inside a paste", {CSI "200~" "a" CSI "200~" "b" CSI "201~" "\r"}, {P('a'), P('b'), K(13)}},
    {"inside a paste from st CSI M is a sequence alone", {CSI "200~" "a" CSI "M" "bc" CSI "201~"}, {P('a'), P('b'), P('c')},
     1, 100, {false, true}},
    {"mouse reports in every encoding inside a paste are dropped with their bytes",
     {CSI "200~" "abc" CSI "M" " >$" CSI "M" "#>$" "d" CSI "32;10;5M" CSI "35;10;5M" "e" CSI "<0;-5;10M"
      CSI "M" " \xc2\x80" CSI "M" "#\xc2\x80" "f" CSI "201~" "\r"},
     {P('a'), P('b'), P('c'), P('d'), P('e'), P('f'), K(13)}},
};
// clang-format on

class Table : public testing::TestWithParam<const std::vector<Case>*> {};

TEST_P(Table, EverySplitDecodesAlike) {
    for (const Case& c : *GetParam()) check(c);
}

std::string table_name(const testing::TestParamInfo<const std::vector<Case>*>& info) {
    constexpr const char* names[] = {"Xterm", "OtherTerminals", "Protocols", "Bytes", "Escape",
                                     "Text",  "Malformed",      "Replies",   "Paste", "Mouse"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Keys, Table,
                         testing::Values(&xterm_cases, &other_terminal_cases, &protocol_cases,
                                         &byte_cases, &escape_cases, &text_cases, &malformed_cases,
                                         &reply_cases, &paste_cases, &mouse_cases),
                         table_name);

TEST(KeyDecoderWait, NothingHeldMeansWaitForever) {
    KeyDecoder d;
    EXPECT_EQ(wait_at(d, 0), -1);
    d.feed("a", 0);
    const KeyDecoder::Next ready = d.next(0, Held::wait);
    EXPECT_EQ(ready.input, T('a')) << "a decodable key is ready now";
    EXPECT_EQ(ready.wait_ms, 0) << "and more may be";
    EXPECT_EQ(wait_at(d, 0), -1);
    d.feed(CSI "1;5C", 0);
    EXPECT_EQ(read_at(d, 0), S(CtrlRight));
    EXPECT_EQ(wait_at(d, 0), -1);
}

TEST(KeyDecoderWait, AnIncompletePrefixWaitsTheDelayFromWhenDecodingReachesIt) {
    KeyDecoder d;
    d.feed(ESC, 1000);
    EXPECT_EQ(wait_at(d, 1000), 50);
    EXPECT_EQ(read_at(d, 1000), std::nullopt);
    EXPECT_EQ(wait_at(d, 1020), 30);
    d.feed("[", 1040);  // more bytes restart the wait
    EXPECT_EQ(wait_at(d, 1040), 50);
    EXPECT_EQ(read_at(d, 1040), std::nullopt);
    EXPECT_FALSE(due_at(d, 1089));
    EXPECT_EQ(read_at(d, 1089), std::nullopt);
    EXPECT_EQ(wait_at(d, 1089), 1);
    EXPECT_EQ(wait_at(d, 2000), 0);
    EXPECT_TRUE(due_at(d, 1090));
    EXPECT_EQ(read_at(d, 1090), S(26));
    EXPECT_EQ(wait_at(d, 1090), -1);
    EXPECT_FALSE(due_at(d, 5000));
}

// A key read looks at the terminal before it lets time decide: a call with
// Held::wait starts the wait and says when it is due, deciding nothing.
TEST(KeyDecoderWait, AWaitingCallStartsTheWaitAndDecidesNothing) {
    constexpr int pause = KeyDecoder::paste_pause_ms;
    KeyDecoder d;
    d.feed("a" ESC, 100);
    EXPECT_EQ(d.next(100, Held::wait).input, T('a'));
    const KeyDecoder::Next started = d.next(100, Held::wait);
    EXPECT_EQ(started.input, std::nullopt);
    EXPECT_EQ(started.wait_ms, 50);
    const KeyDecoder::Next due = d.next(150, Held::wait);
    EXPECT_EQ(due.input, std::nullopt) << "due, but not decided";
    EXPECT_EQ(due.wait_ms, 0);
    EXPECT_EQ(read_at(d, 150), K(27)) << "the wait counted from the first call";
    d.feed(CSI "200~x", 200);
    EXPECT_EQ(d.next(200, Held::wait).input, P('x'));
    const KeyDecoder::Next paused = d.next(200 + pause, Held::wait);
    EXPECT_EQ(paused.input, std::nullopt);
    EXPECT_EQ(paused.wait_ms, 0) << "the paste's pause is over";
    d.feed("y", 200 + pause);
    EXPECT_EQ(read_at(d, 200 + pause), P('y')) << "but only a deciding call ends the paste";
}

// A read that ends inside a sequence, taken key by key by a program slow
// to ask for the next (its frames go to a slow terminal): the sequence is
// still whole once the rest is read, however long ago the first part came.
TEST(KeyDecoderWait, ASlowConsumerDoesNotCutASequence) {
    for (const std::string& tail : {std::string(CSI "C"), std::string(ESC "P1$r2 q" ST)}) {
        KeyDecoder d;
        d.feed("ab" + tail.substr(0, 1), 0);
        EXPECT_EQ(read_at(d, 0), T('a'));
        EXPECT_EQ(read_at(d, 400), T('b'));
        EXPECT_EQ(read_at(d, 800), std::nullopt) << "the wait starts here, not at the read";
        EXPECT_FALSE(due_at(d, 800));
        EXPECT_EQ(wait_at(d, 800), 50);
        d.feed(tail.substr(1), 810);
        const auto in = read_at(d, 810);
        ASSERT_TRUE(in.has_value());
        EXPECT_EQ(in->kind, tail[1] == '[' ? Input::Kind::key : Input::Kind::cursor_style);
        EXPECT_EQ(read_at(d, 810), std::nullopt) << "nothing of the sequence is typed as text";
    }
}

TEST(KeyDecoderWait, TheDelayIsTheConstructorsAndNothingIsDecidedEarly) {
    KeyDecoder d(25);
    EXPECT_EQ(d.esc_delay_ms(), 25);
    d.feed("x" ESC, 0);
    EXPECT_EQ(read_at(d, 0), T('x'));
    EXPECT_EQ(wait_at(d, 0), 25);
    EXPECT_EQ(read_at(d, 0), std::nullopt);
    EXPECT_EQ(read_at(d, 24), std::nullopt);
    EXPECT_EQ(read_at(d, 25), K(27));
    KeyDecoder none(0);  // no delay: an incomplete prefix is decided at once
    none.feed(ESC, 5);
    EXPECT_EQ(wait_at(none, 5), 0);
    EXPECT_EQ(read_at(none, 5), K(27));
}

TEST(KeyDecoderWait, AnOverlongStringIsGivenUpAfterTheDelay) {
    KeyDecoder d;
    d.feed(ESC "]" + std::string(300, 'a'), 0);
    EXPECT_EQ(read_at(d, 0), std::nullopt);
    EXPECT_LE(KeyDecoderProbe::held(d), 64u);
    EXPECT_EQ(wait_at(d, 10), 40) << "the string's end is still awaited";
    EXPECT_EQ(read_at(d, 50), std::nullopt);
    EXPECT_EQ(wait_at(d, 50), -1);
    d.feed("q", 60);  // keys after a lost string are not swallowed
    EXPECT_EQ(read_at(d, 60), T('q'));
}

TEST(KeyDecoderWait, APasteWaitsForItsEndUpToAPause) {
    constexpr int pause = KeyDecoder::paste_pause_ms;
    KeyDecoder d;
    d.feed(CSI "200~ab", 0);
    EXPECT_EQ(read_at(d, 0), P('a'));
    EXPECT_EQ(read_at(d, 0), P('b'));
    EXPECT_EQ(read_at(d, 0), std::nullopt);
    EXPECT_EQ(wait_at(d, 0), pause);
    d.feed("c" ESC "[2", 900);  // a paste may come in slow reads (ssh)
    EXPECT_EQ(read_at(d, 900), P('c'));
    EXPECT_EQ(read_at(d, 900 + 200), std::nullopt) << "a paste's end waits past the Esc delay";
    EXPECT_EQ(wait_at(d, 900 + 200), pause - 200);
    d.feed("01~\r", 900 + pause - 1);
    EXPECT_EQ(read_at(d, 900 + pause - 1), K(13)) << "the paste ended: Enter is a key again";
    EXPECT_EQ(read_at(d, 900 + pause - 1), std::nullopt);
}

TEST(KeyDecoderWait, APasteWithoutItsEndEndsAfterThePause) {
    constexpr int pause = KeyDecoder::paste_pause_ms;
    for (const std::string& held : {std::string(), std::string(ESC "[20"), std::string("\xe2")}) {
        KeyDecoder d;
        d.feed(CSI "200~a" + held, 0);
        EXPECT_EQ(read_at(d, 0), P('a'));
        EXPECT_EQ(read_at(d, pause - 1), std::nullopt);
        EXPECT_FALSE(due_at(d, pause - 1));
        EXPECT_TRUE(due_at(d, pause));
        EXPECT_EQ(read_at(d, pause), std::nullopt);
        EXPECT_EQ(wait_at(d, pause), -1) << "nothing held, no paste";
        d.feed("\x03" ESC, pause + 5000);
        EXPECT_EQ(read_at(d, pause + 5000), interrupt) << "keys act again";
        EXPECT_EQ(read_at(d, pause + 5000), std::nullopt) << "a lone Esc waits its delay";
        EXPECT_EQ(read_at(d, pause + 5000 + 50), K(27));
    }
}

// What the presenter takes while the program computes: only inputs whose
// bytes are all there. A lone Esc, a sequence cut at a read's end and a
// paste without its end are left to a key read, whose wait starts when it first
// reaches them, as if nothing had been taken early.
TEST(KeyDecoderComplete, DecidesNothingByTime) {
    KeyDecoder d;
    d.feed("a" ESC, 0);
    EXPECT_EQ(complete_at(d, 0), T('a'));
    EXPECT_EQ(complete_at(d, 0), std::nullopt);
    EXPECT_FALSE(due_at(d, 5000)) << "the Esc's wait has not started";
    EXPECT_EQ(read_at(d, 5000), std::nullopt);
    EXPECT_EQ(read_at(d, 5049), std::nullopt);
    EXPECT_EQ(read_at(d, 5050), K(27));

    d.feed(ESC "[1;", 6000);  // the rest comes long after: still one key
    EXPECT_EQ(complete_at(d, 6000), std::nullopt);
    d.feed("5C\x03", 9000);
    EXPECT_EQ(complete_at(d, 9000), S(CtrlRight));
    EXPECT_EQ(complete_at(d, 9000), interrupt);

    constexpr int pause = KeyDecoder::paste_pause_ms;
    d.feed(CSI "200~b", 10000);
    EXPECT_EQ(complete_at(d, 10000), P('b'));
    // No end within the pause: the paste goes on, and Ctrl+C inside it is
    // dropped.
    d.feed(std::string("\x03") + "c", 10000 + 5 * pause);
    EXPECT_EQ(complete_at(d, 10000 + 5 * pause), P('c'));
    EXPECT_EQ(read_at(d, 10000 + 7 * pause), std::nullopt) << "a key read ends it after the pause";
    d.feed("e", 10000 + 7 * pause);
    EXPECT_EQ(complete_at(d, 10000 + 7 * pause), T('e'));
}

TEST(KeyDecoderBounds, GarbageNeverGrowsTheHeldBytes) {
    KeyDecoder d;
    const std::string prefixes[] = {CSI, SS3, ESC "P", ESC "]", CSI "?", CSI "[", "\xf0\x9f"};
    int64_t t = 0;
    for (int round = 0; round < 50; ++round) {
        for (const auto& p : prefixes) {
            d.feed(p + std::string(37, char('0' + round % 10)), t++);
            while (read_at(d, t)) {
            }
            EXPECT_LE(KeyDecoderProbe::held(d), 64u) << "round " << round << " prefix " << p.size();
        }
    }
}

TEST(KeyDecoderBounds, ALongPasteInOneReadArrivesWhole) {
    KeyDecoder d;
    std::string text(10000, 'x');
    for (std::size_t i = 0; i < text.size(); i += 7) text[i] = '\r';
    d.feed(CSI "200~" + text +
               CSI
               "201~"
               "\r",
           0);
    int xs = 0, others = 0;
    while (auto in = read_at(d, 0)) (*in == P('x') ? xs : others)++;
    EXPECT_EQ(xs, 10000 - (10000 + 6) / 7);
    EXPECT_EQ(others, 1) << "only the Enter after the paste";
    EXPECT_EQ(KeyDecoderProbe::held(d), 0u);
}

// A notch of the wheel: the reports fed at (ms after the start) what they
// are fed with, and the steps that come out.
struct NotchCase {
    const char* name;
    std::vector<std::pair<int, std::string>> feeds;
    std::vector<Input> expected;
};

#define WHEEL_DOWN CSI "<65;40;12M"
#define WHEEL_UP CSI "<64;40;12M"

constexpr int notch = KeyDecoder::wheel_notch_ms;

// clang-format off
const std::vector<NotchCase> notch_cases = {
    {"xterm: a report a notch, notches a hand apart", {{0, WHEEL_DOWN}, {12, WHEEL_DOWN}, {40, WHEEL_DOWN}},
     {M(wheel_down, press, 40, 12), M(wheel_down, press, 40, 12), M(wheel_down, press, 40, 12)}},
    {"alacritty: two reports a notch, in one write", {{0, WHEEL_DOWN WHEEL_DOWN}, {30, WHEEL_DOWN WHEEL_DOWN}},
     {M(wheel_down, press, 40, 12), M(wheel_down, press, 40, 12)}},
    {"a notch's reports split across reads", {{0, WHEEL_UP CSI "<64;40"}, {1, ";12M" WHEEL_UP}, {notch, WHEEL_UP}},
     {M(wheel_up, press, 40, 12)}},
    {"a notch is measured from its first report", {{0, WHEEL_UP}, {notch - 1, WHEEL_UP}, {notch + 1, WHEEL_UP}},
     {M(wheel_up, press, 40, 12), M(wheel_up, press, 40, 12)}},
    {"the other direction is a notch of its own", {{0, WHEEL_UP WHEEL_DOWN WHEEL_UP}},
     {M(wheel_up, press, 40, 12), M(wheel_down, press, 40, 12), M(wheel_up, press, 40, 12)}},
    {"clicks and keys between are kept", {{0, WHEEL_DOWN CSI "<0;3;4M" WHEEL_DOWN "a"}},
     {M(wheel_down, press, 40, 12), M(left, press, 3, 4), T('a')}},
};
// clang-format on

TEST(KeyDecoderWheel, ReportsFedTogetherAreOneNotch) {
    for (const NotchCase& c : notch_cases) {
        KeyDecoder d;
        std::vector<Input> got;
        for (const auto& [ms, bytes] : c.feeds) {
            d.feed(bytes, start_ms + ms);
            while (auto in = read_at(d, start_ms + ms)) got.push_back(*in);
        }
        EXPECT_EQ(show(got), show(c.expected)) << c.name;
    }
}

}  // namespace
}  // namespace cellkit::console::terminal
