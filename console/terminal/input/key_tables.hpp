// What terminals send for keys and replies, as rows: the decoder's forms and
// the PC codes they stand for. A new form is a new row.
#pragma once

#include <cellkit/constants.h>

#include <array>
#include <cellkit/backend.hpp>
#include <cstdint>

#include "terminal/input/keys.hpp"

namespace cellkit::console::terminal::keytab {

// Modifier bits as xterm numbers them (its parameter is 1 + these).
inline constexpr uint8_t shift = 1, alt = 2, ctrl = 4;

// The keys without a character that a terminal reports, in table order.
enum class Named : uint8_t {
    home,
    up,
    pgup,
    left,
    center,
    right,
    end,
    down,
    pgdn,
    ins,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};

// Second codes of one key, alone and with each modifier. The PC keyboard
// has no shifted code for the editing keys, so those repeat the plain code.
struct Codes {
    uint8_t plain, shift, ctrl, alt;
};

// F1..F10 (n = 0..9): four runs of ten codes.
constexpr Codes function_codes(int n) {
    return {static_cast<uint8_t>(SECOND_F1 + n), static_cast<uint8_t>(SECOND_SHIFT_F1 + n),
            static_cast<uint8_t>(SECOND_CTRL_F1 + n), static_cast<uint8_t>(SECOND_ALT_F1 + n)};
}

inline constexpr std::array<Codes, 23> named_codes = {{
    {SECOND_HOME, SECOND_HOME, SECOND_CTRL_HOME, SECOND_ALT_HOME},
    {SECOND_UP, SECOND_UP, SECOND_CTRL_UP, SECOND_ALT_UP},
    {SECOND_PGUP, SECOND_PGUP, SECOND_CTRL_PGUP, SECOND_ALT_PGUP},
    {SECOND_LEFT, SECOND_LEFT, SECOND_CTRL_LEFT, SECOND_ALT_LEFT},
    // keypad 5 (Begin); Alt+5 on the keypad enters a code instead
    {SECOND_CENTER, SECOND_CENTER, SECOND_CTRL_CENTER, SECOND_CENTER},
    {SECOND_RIGHT, SECOND_RIGHT, SECOND_CTRL_RIGHT, SECOND_ALT_RIGHT},
    {SECOND_END, SECOND_END, SECOND_CTRL_END, SECOND_ALT_END},
    {SECOND_DOWN, SECOND_DOWN, SECOND_CTRL_DOWN, SECOND_ALT_DOWN},
    {SECOND_PGDN, SECOND_PGDN, SECOND_CTRL_PGDN, SECOND_ALT_PGDN},
    {SECOND_INS, SECOND_INS, SECOND_CTRL_INS, SECOND_ALT_INS},
    {SECOND_DEL, SECOND_DEL, SECOND_CTRL_DEL, SECOND_ALT_DEL},
    function_codes(0),
    function_codes(1),
    function_codes(2),
    function_codes(3),
    function_codes(4),
    function_codes(5),
    function_codes(6),
    function_codes(7),
    function_codes(8),
    function_codes(9),
    {SECOND_F11, SECOND_SHIFT_F11, SECOND_CTRL_F11, SECOND_ALT_F11},
    {SECOND_F12, SECOND_SHIFT_F12, SECOND_CTRL_F12, SECOND_ALT_F12},
}};

// `CSI n ~` (VT220, xterm, rxvt, tmux, the Linux console): the key for n,
// and whether n already stands for the shifted key. 25..34 are F13..F20,
// which xterm's VT220 keyboard and rxvt send for Shift+F3..F10.
struct Tilde {
    uint8_t number;
    Named key;
    bool shifted;
};

inline constexpr Tilde tilde_keys[] = {
    {1, Named::home, false}, {2, Named::ins, false},  {3, Named::del, false},
    {4, Named::end, false},  {5, Named::pgup, false}, {6, Named::pgdn, false},
    {7, Named::home, false}, {8, Named::end, false},  {11, Named::f1, false},
    {12, Named::f2, false},  {13, Named::f3, false},  {14, Named::f4, false},
    {15, Named::f5, false},  {17, Named::f6, false},  {18, Named::f7, false},
    {19, Named::f8, false},  {20, Named::f9, false},  {21, Named::f10, false},
    {23, Named::f11, false}, {24, Named::f12, false}, {25, Named::f3, true},
    {26, Named::f4, true},   {28, Named::f5, true},   {29, Named::f6, true},
    {31, Named::f7, true},   {32, Named::f8, true},   {33, Named::f9, true},
    {34, Named::f10, true},
};

// Final byte of `CSI 1;mod X` and of `SS3 X` to the key it names.
struct Final {
    char final;
    Named key;
};

// Keypad 5 with NumLock off is `CSI E` (xterm) or `CSI G` (PuTTY, the
// Linux console).
inline constexpr Final letter_keys[] = {
    {'A', Named::up},     {'B', Named::down},   {'C', Named::right}, {'D', Named::left},
    {'E', Named::center}, {'G', Named::center}, {'F', Named::end},   {'H', Named::home},
    {'P', Named::f1},     {'Q', Named::f2},     {'R', Named::f3},    {'S', Named::f4},
};

// st's editing keys outside application keypad mode (`CSI n X`, n 0 when
// there is none): what it sends before the program has switched the keypad
// over, and from a program that switched it back. Shift+Home `CSI 2 J`
// comes outside application cursor mode. Its Ctrl+Delete, `CSI M`, is the
// older mouse encoding's start too: the decoder takes it for the key only
// where that encoding cannot come.
struct StKey {
    uint8_t number;
    char final;
    Named key;
    bool ctrl;
};

inline constexpr StKey st_keys[] = {
    {0, 'P', Named::del, false}, {4, 'h', Named::ins, false}, {0, 'L', Named::ins, true},
    {0, 'J', Named::end, true},  {0, 'K', Named::end, false}, {2, 'J', Named::home, false},
    {2, 'K', Named::del, false}, {0, 'M', Named::del, true},
};

// Keys whose sequence has a fixed final byte and no modifier parameter: the
// modifiers are the row's. `Intro` says what comes before the final byte.
enum class Intro : uint8_t {
    csi,        // ESC [
    ss3,        // ESC O
    linux_csi,  // ESC [ [, the Linux console's function keys
};
struct FixedKey {
    Intro intro;
    char final;
    Named key;
    uint8_t mods;
};

inline constexpr FixedKey fixed_keys[] = {
    // rxvt: Shift+arrows as CSI a..d, Ctrl+arrows as SS3 a..d
    {Intro::csi, 'a', Named::up, shift},
    {Intro::csi, 'b', Named::down, shift},
    {Intro::csi, 'c', Named::right, shift},
    {Intro::csi, 'd', Named::left, shift},
    {Intro::ss3, 'a', Named::up, ctrl},
    {Intro::ss3, 'b', Named::down, ctrl},
    {Intro::ss3, 'c', Named::right, ctrl},
    {Intro::ss3, 'd', Named::left, ctrl},
    // the Linux console: F1..F5 as CSI [ A .. CSI [ E
    {Intro::linux_csi, 'A', Named::f1, 0},
    {Intro::linux_csi, 'B', Named::f2, 0},
    {Intro::linux_csi, 'C', Named::f3, 0},
    {Intro::linux_csi, 'D', Named::f4, 0},
    {Intro::linux_csi, 'E', Named::f5, 0},
};

// CSI sequences read by their parameters: keys whose number or code point
// is a parameter, and the replies the backend asks for. A row matches the
// private marker (0: none), the intermediate byte (0: none) and the final
// byte; `Form` says how the parameters are read.
enum class Form : uint8_t {
    kitty_flags,    // the kitty protocol's flags: the first parameter
    device_attrs,   // DA1: the first parameter, the conformance class
    mode_report,    // DECRQM: the mode, then its state; only mode 2026 is read
    mouse_press,    // SGR mouse report b;x;y
    mouse_release,  // likewise
    numbered,       // n;mod: tilde_keys, bracketed paste's 200/201, modifyOtherKeys' 27;mod;code
    numbered_rxvt,  // n: tilde_keys, the row's modifiers in place of a parameter
    code_point,     // code;mod, the kitty protocol's keys
    back_tab,       // Shift+Tab, whatever the parameters
};
struct CsiForm {
    char marker;
    char intermediate;
    char final;
    Form form;
    uint8_t mods;
};

inline constexpr CsiForm csi_forms[] = {
    {'?', 0, 'u', Form::kitty_flags, 0},   // kitty's answer to CSI ? u
    {'?', 0, 'c', Form::device_attrs, 0},  // the answer to DA1
    {'?', '$', 'y', Form::mode_report, 0},
    {'<', 0, 'M', Form::mouse_press, 0},  // mode 1006
    {'<', 0, 'm', Form::mouse_release, 0},
    {0, 0, '~', Form::numbered, 0},  // VT220, xterm, tmux, the Linux console
    // rxvt marks Shift with `$`, Ctrl with `^`, both with `@`
    {0, 0, '$', Form::numbered_rxvt, shift},
    {0, 0, '^', Form::numbered_rxvt, ctrl},
    {0, 0, '@', Form::numbered_rxvt, shift | ctrl},
    {0, 0, 'u', Form::code_point, 0},  // kitty, and modifyOtherKeys' other form
    {0, 0, 'Z', Form::back_tab, 0},
};

// The string introducers after ESC: DCS, OSC, APC, SOS, PM. A string ends
// with ST (ESC \) or, as xterm allows, BEL; of them only a DCS is read (the
// cursor style report), the rest are dropped.
inline constexpr char dcs_introducer = 'P';
inline constexpr char string_introducers[] = {dcs_introducer, ']', '_', 'X', '^'};

// The character keys of the keypad in application mode (`SS3 j`..`SS3 y`).
struct Keypad {
    char final;
    char ch;
};

inline constexpr Keypad ss3_keypad[] = {
    {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'},
    {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'X', '='}, {'M', '\r'},
};

// The kitty keyboard protocol's private-use code points for the keypad
// (57399 KP_0 .. 57427 KP_BEGIN): a character, or a named key.
inline constexpr char32_t kitty_keypad_first = 57399;
struct KittyKeypad {
    char ch;  // 0: the key is `key`
    Named key;
};

inline constexpr KittyKeypad kitty_keypad[] = {
    {'0', {}},       {'1', {}},        {'2', {}},        {'3', {}},          {'4', {}},
    {'5', {}},       {'6', {}},        {'7', {}},        {'8', {}},          {'9', {}},
    {'.', {}},       {'/', {}},        {'*', {}},        {'-', {}},          {'+', {}},
    {'\r', {}},      {'=', {}},        {',', {}},        {0, Named::left},   {0, Named::right},
    {0, Named::up},  {0, Named::down}, {0, Named::pgup}, {0, Named::pgdn},   {0, Named::home},
    {0, Named::end}, {0, Named::ins},  {0, Named::del},  {0, Named::center},
};

// The button number of an SGR mouse report, the modifier bits masked off,
// to the button it names: 0..2 the buttons, 64 and 65 the wheel (xterm's
// encoding, which every terminal with the SGR form uses). Motion (32 added)
// and the other buttons (66 on, the wheel's sideways steps and buttons 8..11)
// have no entry.
inline constexpr uint32_t mouse_modifier_bits = 4 | 8 | 16;  // Shift, Alt, Ctrl
struct MouseCode {
    uint8_t code;
    MouseButton button;
};

inline constexpr MouseCode mouse_buttons[] = {
    {0, MouseButton::left},      {1, MouseButton::middle},      {2, MouseButton::right},
    {64, MouseButton::wheel_up}, {65, MouseButton::wheel_down},
};

// Control bytes typed on their own that are not simply their code.
struct ControlByte {
    uint8_t byte;
    Input::Kind kind;
    Key key;
};

inline constexpr ControlByte control_bytes[] = {
    {0x00, Input::Kind::key, {0, SECOND_CTRL_AT}},  // Ctrl+@ and Ctrl+Space
    {0x03, Input::Kind::interrupt, {3, 0}},
    {0x1A, Input::Kind::suspend, {26, 0}},
    {0x1C, Input::Kind::quit, {28, 0}},
    {0x7F, Input::Kind::key, {8, 0}},  // Backspace nearly everywhere
    {0x08, Input::Kind::key, {8, 0}},  // Backspace where xterm is set to send it (backarrowKey)
};

// The keys that a keyboard protocol (kitty's CSI code;mod u, xterm's
// modifyOtherKeys) reports by the code of a control character, with each
// modifier; Alt counts before Ctrl before Shift.
struct PcKey {
    uint8_t code, second;
};
struct ProtocolControl {
    char32_t code_point;
    PcKey plain, shift, ctrl, alt;
};

inline constexpr ProtocolControl protocol_controls[] = {
    {27, {27, 0}, {27, 0}, {27, 0}, {0, SECOND_ALT_ESC}},
    {13, {13, 0}, {13, 0}, {10, 0}, {0, SECOND_ALT_ENTER}},  // Ctrl+Enter is the PC's 10
    {9, {9, 0}, {0, SECOND_SHIFT_TAB}, {0, SECOND_CTRL_TAB}, {0, SECOND_ALT_TAB}},
    {8, {8, 0}, {8, 0}, {127, 0}, {0, SECOND_ALT_BACKSPACE}},
    {127, {8, 0}, {8, 0}, {127, 0}, {0, SECOND_ALT_BACKSPACE}},
};

// The control code of Ctrl with an ASCII key, -1 where it has none: @ A..Z
// [ \ ] ^ _ and the letters in lower case, and the digits and signs that
// terminals map as xterm does (Ctrl+Space and Ctrl+2 NUL, Ctrl+6 RS,
// Ctrl+- and Ctrl+/ US).
inline constexpr std::array<int8_t, 128> ctrl_codes = [] {
    std::array<int8_t, 128> t{};
    t.fill(-1);
    for (int c = '@'; c <= '_'; ++c) t[static_cast<std::size_t>(c)] = static_cast<int8_t>(c & 0x1F);
    for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<int8_t>(c & 0x1F);
    t[' '] = t['2'] = 0;
    t['6'] = 30;
    t['-'] = t['/'] = 31;
    return t;
}();

// Second code of Alt with an ASCII key (the PC scan code of the key), 0
// where the PC keyboard has none. Letters in either case.
inline constexpr std::array<uint8_t, 128> alt_codes = [] {
    std::array<uint8_t, 128> t{};
    const auto row = [&t](const char* keys, uint8_t first) {
        for (; *keys != '\0'; ++keys, ++first) {
            t[static_cast<uint8_t>(*keys)] = first;
            if (*keys >= 'a' && *keys <= 'z') t[static_cast<uint8_t>(*keys - 'a' + 'A')] = first;
        }
    };
    row("qwertyuiop", 16);
    row("asdfghjkl", 30);
    row("zxcvbnm", 44);
    row("1234567890", 120);
    row("-=", 130);
    row("[]", 26);
    row(";'`", 39);
    row("\\", 43);
    row(",./", 51);
    t['\r'] = SECOND_ALT_ENTER;
    t[0x7F] = t[0x08] = SECOND_ALT_BACKSPACE;
    t['\t'] = SECOND_SHIFT_TAB;  // the Linux console's Shift+Tab (terminfo kcbt=\E^I)
    return t;
}();

}  // namespace cellkit::console::terminal::keytab
