// The libvterm screen of the end-to-end tests and the renderer tests.
#include "support/vterm_screen.hpp"

#include <vterm.h>

#include <array>
#include <cstring>

namespace cellkit::e2e {
namespace {

// The PC colour of each ANSI colour and the VGA palette, written out here
// again rather than taken from the renderer's tables: this screen is the
// tests' independent reading of what the renderer sent, so a wrong entry
// there must show as a wrong colour here, not be read back alike.
constexpr std::array<uint8_t, 16> pc_of_ansi = {0, 4,  2,  6,  1, 5,  3,  7,
                                                8, 12, 10, 14, 9, 13, 11, 15};
constexpr std::array<std::array<uint8_t, 3>, 16> vga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

Colour colour_of(const VTermColor& c, bool background) {
    Colour out;
    if (background ? VTERM_COLOR_IS_DEFAULT_BG(&c) : VTERM_COLOR_IS_DEFAULT_FG(&c)) return out;
    if (VTERM_COLOR_IS_INDEXED(&c)) {
        out.kind = Colour::Kind::indexed;
        out.index = c.indexed.idx;
    } else {
        out.kind = Colour::Kind::rgb;
        out.r = c.rgb.red;
        out.g = c.rgb.green;
        out.b = c.rgb.blue;
    }
    return out;
}

}  // namespace

int Colour::pc() const {
    if (kind == Kind::indexed) return index < 16 ? pc_of_ansi[index] : -1;
    if (kind == Kind::rgb)
        for (int i = 0; i < 16; ++i)
            if (vga[i][0] == r && vga[i][1] == g && vga[i][2] == b) return i;
    return -1;
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

struct VtermCallbacks {
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<VtermScreen*>(user);
        switch (prop) {
            case VTERM_PROP_CURSORVISIBLE:
                self->visible_ = val->boolean != 0;
                break;
            case VTERM_PROP_CURSORBLINK:
                self->blink_ = val->boolean != 0;
                break;
            case VTERM_PROP_CURSORSHAPE:
                self->shape_ = val->number;
                break;
            case VTERM_PROP_ALTSCREEN:
                self->altscreen_ = val->boolean != 0;
                break;
            case VTERM_PROP_MOUSE:
                self->mouse_mode_ = val->number;
                break;
            default:
                break;
        }
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<VtermScreen*>(user)->bells_;
        return 1;
    }
};

namespace {
const VTermScreenCallbacks screen_callbacks = {
    nullptr, nullptr, nullptr, &VtermCallbacks::settermprop, &VtermCallbacks::bell,
    nullptr, nullptr, nullptr,
};
}  // namespace

VtermScreen::VtermScreen(int rows, int cols) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
}

// Watches the stream for the modes libvterm keeps to itself or does not
// know (bracketed paste, the kitty keyboard stack, modifyOtherKeys, the
// keypad and cursor key modes), and
// answers the kitty query in its place in the stream of replies.
void VtermScreen::feed(std::string_view bytes) {
    std::size_t done = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        switch (scan_) {
            case Scan::ground:
                if (c == '\x1b') scan_ = Scan::escape;
                break;
            case Scan::escape:
                if (c == '=' || c == '>') keypad_ = c == '=';
                scan_ = c == '[' ? Scan::csi : Scan::ground;
                seq_.clear();
                if (c == '\x1b') scan_ = Scan::escape;
                break;
            case Scan::csi:
                if (c >= 0x40 && c <= 0x7E) {
                    scan_ = Scan::ground;
                    seq_ += c;
                    vterm_input_write(vt_, bytes.data() + done, i + 1 - done);
                    done = i + 1;
                    csi_seen();
                } else if (c == '\x1b') {
                    scan_ = Scan::escape;
                } else {
                    seq_ += c;
                }
                break;
        }
    }
    if (done < bytes.size()) vterm_input_write(vt_, bytes.data() + done, bytes.size() - done);
}

void VtermScreen::csi_seen() {
    const std::string& s = seq_;
    if (s == "?2004h") paste_ = true;
    if (s == "?2004l") paste_ = false;
    if (s == "?1006h") sgr_mouse_ = true;
    if (s == "?1006l") sgr_mouse_ = false;
    if (s == "?1h" || s == "?1l") cursor_keys_ = s.back() == 'h';
    if (s == "?u" && kitty_) {
        drain();
        replies_ += "\x1b[?0u";
    }
    if (s.size() >= 2 && s.front() == '>' && s.back() == 'u') ++kitty_depth_;
    if (s.size() >= 2 && s.front() == '<' && s.back() == 'u') {
        const int n = s.size() > 2 ? std::atoi(s.c_str() + 1) : 1;
        kitty_depth_ = std::max(0, kitty_depth_ - std::max(n, 1));
    }
    if (s.rfind(">4", 0) == 0 && s.back() == 'm')
        modify_other_keys_ = s.size() > 4 && s[2] == ';' ? std::atoi(s.c_str() + 3) : 0;
}

void VtermScreen::drain() {
    char buf[4096];
    std::size_t n;
    while ((n = vterm_output_read(vt_, buf, sizeof buf)) > 0) replies_.append(buf, n);
}

std::string VtermScreen::mouse(int col, int row, int button, bool pressed) {
    // libvterm 0.1.4 reports buttons in the old encoding even with mouse
    // reporting off; a terminal sends nothing then.
    if (mouse_mode_ == 0) return {};
    drain();  // the replies owed so far stay apart from the report
    vterm_mouse_move(vt_, row, col, VTERM_MOD_NONE);
    vterm_mouse_button(vt_, button, pressed, VTERM_MOD_NONE);
    std::string report;
    char buf[256];
    std::size_t n;
    while ((n = vterm_output_read(vt_, buf, sizeof buf)) > 0) report.append(buf, n);
    return report;
}

std::string VtermScreen::take_replies() {
    drain();
    std::string r;
    r.swap(replies_);
    return r;
}

Cell VtermScreen::cell(int col, int row) const {
    VTermScreenCell c;
    std::memset(&c, 0, sizeof c);
    Cell out;
    if (vterm_screen_get_cell(screen_, VTermPos{row, col}, &c) == 0) return out;
    out.ch = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
    out.fg = colour_of(c.fg, false);
    out.bg = colour_of(c.bg, true);
    out.blink = c.attrs.blink != 0;
    out.bold = c.attrs.bold != 0;
    out.reverse = c.attrs.reverse != 0;
    return out;
}

std::string VtermScreen::row_text(int row) const {
    std::string s;
    for (int c = 0; c < cols_; ++c) s += utf8(cell(c, row).ch);
    return s;
}

Cursor VtermScreen::cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return Cursor{pos.row, pos.col, visible_, shape_, blink_};
}

}  // namespace cellkit::e2e
