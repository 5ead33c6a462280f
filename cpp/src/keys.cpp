// Key reads as Key values, and the help key as a callable.
#include <cellkit/window.h>

#include <cellkit/backend.hpp>
#include <cellkit/codepage.hpp>
#include <cellkit/cpp/keys.hpp>
#include <stdexcept>
#include <utility>

#include "boundary.hpp"
#include "keys_made.hpp"

namespace cellkit {

// The codes are the C API's: a Key's code is what getkey returned.
static_assert(static_cast<int>(KeyCode::ctrl_d) == KEY_CTRL_D);
static_assert(static_cast<int>(KeyCode::backspace) == KEY_BS);
static_assert(static_cast<int>(KeyCode::tab) == KEY_TAB);
static_assert(static_cast<int>(KeyCode::line_feed) == KEY_LF);
static_assert(static_cast<int>(KeyCode::enter) == KEY_ENTER);
static_assert(static_cast<int>(KeyCode::esc) == KEY_ESC);
static_assert(static_cast<int>(KeyCode::shift_tab) == KEY_SHIFT_TAB);
static_assert(static_cast<int>(KeyCode::f1) == KEY_F1);
static_assert(static_cast<int>(KeyCode::f10) == KEY_F10);
static_assert(static_cast<int>(KeyCode::home) == KEY_HOME);
static_assert(static_cast<int>(KeyCode::up) == KEY_UP);
static_assert(static_cast<int>(KeyCode::pgup) == KEY_PGUP);
static_assert(static_cast<int>(KeyCode::left) == KEY_LEFT);
static_assert(static_cast<int>(KeyCode::right) == KEY_RIGHT);
static_assert(static_cast<int>(KeyCode::end) == KEY_END);
static_assert(static_cast<int>(KeyCode::down) == KEY_DOWN);
static_assert(static_cast<int>(KeyCode::pgdn) == KEY_PGDN);
static_assert(static_cast<int>(KeyCode::ins) == KEY_INS);
static_assert(static_cast<int>(KeyCode::del) == KEY_DEL);
static_assert(static_cast<int>(KeyCode::ctrl_left) == KEY_CTRL_LEFT);
static_assert(static_cast<int>(KeyCode::ctrl_right) == KEY_CTRL_RIGHT);
static_assert(static_cast<int>(KeyCode::ctrl_end) == KEY_CTRL_END);
static_assert(static_cast<int>(KeyCode::ctrl_home) == KEY_CTRL_HOME);
static_assert(static_cast<int>(KeyCode::mouse) == KEY_MOUSE);
static_assert(static_cast<int>(KeyCode::resize) == KEY_RESIZE);
// read_key_or_mouse() casts the C button number straight to MouseButton, so the two numberings
// must agree.
static_assert(static_cast<int>(MouseButton::left) == MOUSE_LEFT &&
              static_cast<int>(MouseButton::wheel_down) == MOUSE_WHEEL_DOWN);

std::string Key::text() const {
    std::string out;
    // Only typed or pasted text has a text; a key such as an arrow gives an empty string even if
    // its code is below 256. The bounds also keep the table index within one byte. The code page
    // is the one in force at this call, not the one when the key was read.
    if (origin == Origin::text && code > 0 && code < 256)
        codepage::append_utf8(out, codepage::to_unicode(console_codepage())[code]);
    return out;
}

namespace detail {

// key_origin() speaks of the latest read, so this must run before another key is read. The code
// alone would not do, because a text character can share its number with a special key.
Key key_read(int code) {
    Key k;
    k.code = code;
    switch (key_origin()) {
        case KEY_ORIGIN_TEXT:
            k.origin = Origin::text;
            k.pasted = console::last_key_paste() != 0;
            break;
        case KEY_ORIGIN_EXTENDED:
            k.origin = Origin::extended;
            break;
        case KEY_ORIGIN_MOUSE:
            k.origin = Origin::mouse;
            break;
        default:
            k.origin = Origin::key;
    }
    return k;
}

Key key_handed(int code) {
    Key k;
    k.code = code;
    // With no read to ask about, the ranges decide: 128 up to just below KEY_MOUSE is extended,
    // the rest a plain key. A typed 'A', code 65, thus comes out as Origin::key, and its text() is
    // empty.
    k.origin = code == KEY_MOUSE                 ? Origin::mouse
               : code >= 128 && code < KEY_MOUSE ? Origin::extended
                                                 : Origin::key;
    return k;
}

}  // namespace detail

Key read_key() {
    const int code = getkey();
    // A help routine may have run inside getkey and thrown; the code returned then only ended the
    // read, and the exception takes its place.
    detail::rethrow_kept();
    return detail::key_read(code);
}

Key read_key_or_mouse() {
    mouse_event ev{};
    const int code = getkey_mouse(&ev);
    detail::rethrow_kept();
    Key k = detail::key_read(code);
    // The event is filled in only for a mouse key; for other keys k.mouse keeps its defaults.
    if (k.origin == Origin::mouse) {
        k.mouse.button = static_cast<MouseButton>(ev.button);
        k.mouse.released = ev.released != 0;
        k.mouse.col = ev.col;
        k.mouse.row = ev.row;
        k.mouse.ms = ev.ms;
    }
    return k;
}

void bell() { putch(CHAR_BELL); }

// The help hook's routine: the Help is its user pointer.
struct HelpCall {
    // The Help that a hook found in force is, if it is one.
    static Help* help(void (*hook)(void*), void* user) {
        // The hook's address shows whether the user pointer is a Help. For a hook set by other
        // code the pointer may be to anything, so it is not cast.
        return hook == &HelpCall::call ? static_cast<Help*>(user) : nullptr;
    }

    static void call(void* user) {
        const Help& h = *static_cast<const Help*>(user);
        // The help key is an ordinary key while the routine runs.
        void (*const hook)(void) = helpfunc;
        helpfunc = nullptr;
        // call_program lets no exception out, so the next line runs and the help key works again
        // even after a routine that threw. The exception waits for rethrow_kept().
        detail::call_program(h.routine_);
        helpfunc = hook;
    }
};

// Both checks come before the hook, the key or another Help is touched, so a refused Help leaves
// nothing to undo. The test is on routine_, as the parameter has been moved from.
Help::Help(int code, std::function<void()> routine)
    : routine_(std::move(routine)), before_func_(helpfunc), before_key_(helpkey) {
    if (code == KEY_ESC) throw std::invalid_argument("cellkit::Help: Esc cannot be the help key");
    if (!routine_) throw std::invalid_argument("cellkit::Help: no routine");
    get_help_hook(&before_hook_, &before_user_);
    // The link lets the older Help be destroyed first: it then knows which one holds its place. As
    // this address is stored there and in the hook, the object must stay where it is while it
    // lives.
    if (Help* older = HelpCall::help(before_hook_, before_user_)) older->newer_ = this;
    set_help_hook(&HelpCall::call, this);
    helpkey = code;
}

Help::Help(KeyCode key, std::function<void()> routine)
    : Help(static_cast<int>(key), std::move(routine)) {}

// Helps form a chain and may end in any order. With A, B and C made in turn, ending B hands C what
// B had found, A's hook and key, and links A to C; the globals stay C's. When C ends, A is in
// force again.
Help::~Help() {
    Help* const older = HelpCall::help(before_hook_, before_user_);
    if (newer_ != nullptr) {
        // A newer Help is in force: it puts back, at its end, what this one found.
        newer_->before_func_ = before_func_;
        newer_->before_key_ = before_key_;
        newer_->before_hook_ = before_hook_;
        newer_->before_user_ = before_user_;
        if (older != nullptr) older->newer_ = newer_;
        return;
    }
    if (older != nullptr) older->newer_ = nullptr;
    // The hook in force before, and helpfunc as it was (the hook's routine,
    // or one the program set itself).
    set_help_hook(before_hook_, before_user_);
    // Set after set_help_hook(), so that the saved values are what stands in the end.
    helpfunc = before_func_;
    helpkey = before_key_;
}

}  // namespace cellkit
