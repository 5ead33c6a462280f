// Fuzz target of the data-entry library: templates of any shape on windows of
// any shape, edited with any keys, must keep to entry.h's limits contract;
// fields given checks must hold, after every key, only blanks and
// characters that their positions take.
#include <cellkit/entry.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cellkit/backend.hpp>
#include <cellkit/headless.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fields.hpp"
#include "window_state.hpp"

namespace {

using cellkit::console::Backend;
using cellkit::console::Frame;
using cellkit::console::Headless;
using cellkit::console::Key;
using cellkit::console::KeysExhausted;

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "masks_fuzz: %s\n", what);
    std::abort();
}

// Keys that the editor and the form loop act on, most of the time; any other
// key code is reached through the raw bytes of the input.
constexpr int editor_keys[] = {KEY_CTRL_D,
                               KEY_BS,
                               KEY_TAB,
                               KEY_LF,
                               KEY_ENTER,
                               KEY_ESC,
                               KEY_F1,
                               KEY_F10,
                               KEY_HOME,
                               KEY_UP,
                               KEY_PGUP,
                               KEY_LEFT,
                               KEY_RIGHT,
                               KEY_END,
                               KEY_DOWN,
                               KEY_PGDN,
                               KEY_INS,
                               KEY_DEL,
                               KEY_CTRL_LEFT,
                               KEY_CTRL_RIGHT,
                               KEY_CTRL_END,
                               KEY_CTRL_HOME,
                               ' ',
                               'a',
                               'Z',
                               '_',
                               7,
                               143};

// What a position class takes, written apart from the library's tables so
// that the two can disagree: the code page's letters are a-z, A-Z, 128..154
// and 160..165; eight of them have a capital.
bool letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 128 && c <= 154) ||
           (c >= 160 && c <= 165);
}
bool has_capital(unsigned char c) {
    if (c >= 'a' && c <= 'z') return true;
    for (const int lower : {129, 130, 132, 134, 135, 145, 148, 164})
        if (c == lower) return true;
    return false;
}
bool class_takes(char k, unsigned char c) {
    const bool digit = c >= '0' && c <= '9';
    switch (k) {
        case '9':
            return digit;
        case 'a':
            return letter(c);
        case 'x':
            return letter(c) || digit;
        case 'A':
            return letter(c) && !has_capital(c);
        case 'X':
            return (letter(c) || digit) && !has_capital(c);
        case 'U':
            return !has_capital(c);
        default:
            return true;
    }
}
constexpr char classes_drawn[] = {'9', 'a', 'x', '_', 'A', 'X', 'U'};

// Accept routines, pure functions of the position and the character as
// the library requires, with what they refuse drawn for each input.
unsigned char refused_code = 0;
int refuse_one_code(FIELD*, int, int c) { return c != refused_code; }
int refuse_odd_at_odd(FIELD*, int position, int c) { return (position & c & 1) == 0; }
using Accept = int (*)(FIELD*, int, int);
constexpr Accept accepts[] = {nullptr, refuse_one_code, refuse_odd_at_odd};

// Leave checks: each lets Esc through, as a form must be able to end.
int leave_position = 0;
int let_go(FIELD*, int) { return 0; }
int keep_but_esc(FIELD*, int key) { return key == KEY_ESC ? 0 : leave_position; }
int leave_calls = 0;
int keep_every_other(FIELD*, int key) {
    textcolor(++leave_calls & 15);  // the field must go on in its own colours
    return key == KEY_ESC || (leave_calls & 1) == 0 ? 0 : leave_position;
}
using Leave = int (*)(FIELD*, int);
constexpr Leave leaves[] = {nullptr, let_go, keep_but_esc, keep_every_other};

bool fits(const FIELD_CHECK& k, std::size_t at, unsigned char c) {
    if (c == ' ') return true;
    char cls = '_';
    if (k.classes != nullptr && at < std::strlen(k.classes)) cls = k.classes[at];
    return class_takes(cls, c) &&
           (k.accept == nullptr || k.accept(k.field, static_cast<int>(at) + 1, c) != 0);
}

// One field as the fuzzer made it, with what the checks need to remember.
struct Made {
    std::unique_ptr<char[]> mask;  // its own heap block, exactly the string
    const char* mask_ptr = nullptr;
    std::string mask_copy;
    std::unique_ptr<char[]> buffer;  // its own heap block, exactly as long as chosen
    std::size_t buffer_size = 0;
    std::vector<char> expected;  // the buffer as data_entry may leave it from `kept` on
    std::size_t kept = 0;        // bytes before this may be edited
    std::string classes;         // its checks' class string, when it has checks
    bool null_classes = false;
    int check = -1;  // its record in the checks in force, or -1
};

// The template under test, for the checks made while it runs.
struct Form {
    const FIELD* tmpl = nullptr;
    std::vector<Made>* made = nullptr;
    const FIELD_CHECK* checks = nullptr;  // in force, or null
    std::vector<int> lengths;             // cells of each field: its first 79 mask characters
    std::vector<bool> alone;              // no other field shares a cell with it
    unsigned char start_attribute = 0;
    const FIELD* last_edited = nullptr;
};
Form form;

// The cell (an index into video memory) that the k-th mask character of
// field i is drawn on, or -1 when it lies outside the top window.
int cell_of(std::size_t i, int k) {
    const int col = form.tmpl[i].fcol + k, row = form.tmpl[i].frow;
    if (curr_wnd == 0 || col < 1 || col > wkw.wd || row < 1 || row > wkw.ht + 2) return -1;
    return (wkw.tp + row - 2) * 80 + (wkw.lf + col - 2);
}

// Every field that shares no cell with another shows its mask over its
// buffer, in one attribute: 0x70 for the one being edited, for the others
// that of the form's start or the visited 0x0F. A bell typed into a plain
// field only rings, so until the field is shown again its cell may show
// what it showed before.
void check_shown(const FIELD* editing) {
    const auto& cells = cellkit::console::current_frame().cells;
    for (std::size_t i = 0; i < form.made->size(); ++i) {
        if (!form.alone[i]) continue;
        const Made& m = (*form.made)[i];
        const FIELD& f = form.tmpl[i];
        const char* bf = m.buffer != nullptr ? m.buffer.get() : "";
        int attribute = -1;
        for (int k = 0; k < form.lengths[i]; ++k) {
            char c = m.mask_ptr[k];
            bool bell = false;
            if (c == '_') {
                char b = ' ';
                if (*bf != '\0') b = *bf++;
                bell = b == 7 && f.fhide == 0;
                c = (f.fhide != 0 && b != ' ') ? '*' : b;
            }
            const int at = cell_of(i, k);
            if (at < 0) continue;
            const uint16_t cell = cells[static_cast<std::size_t>(at)];
            require(bell && &f == editing ? true : (cell & 0xFF) == static_cast<unsigned char>(c),
                    "a field does not show its mask over its buffer");
            if (attribute < 0) attribute = cell >> 8;
            require((cell >> 8) == attribute, "a field is not drawn in one attribute");
        }
        if (attribute < 0) continue;
        if (&f == editing)
            require(attribute == 0x70, "the field being edited is not black on light grey");
        else
            require(attribute == form.start_attribute || attribute == 0x0F,
                    "a field is in a colour other than the start's or 0x0F");
    }
}

// The headless console, with the form checked at every key read: the form
// waits on a field then, buff and mask name the same input position of fld,
// the cursor stands on it and every field shows its buffer.
class Probe final : public Backend {
public:
    Probe() { cellkit::console::set_backend(this); }
    ~Probe() override { cellkit::console::set_backend(nullptr); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    void present(const Frame&) override {}
    void bell() override {}
    Key read_key() override {
        if (fld != nullptr) {
            form.last_edited = fld;
            check_triple();
            check_cursor();
            check_shown(fld);
        }
        check_classes();
        return keys.read_key();
    }

    Headless keys;

private:
    // Every input position of a field with checks holds a blank or a
    // character that its class and accept routine take.
    static void check_classes() {
        if (form.checks == nullptr) return;
        for (const Made& m : *form.made) {
            if (m.check < 0 || m.buffer == nullptr) continue;
            const FIELD_CHECK& k = form.checks[m.check];
            for (std::size_t at = 0; at < m.kept; ++at)
                require(fits(k, at, static_cast<unsigned char>(m.buffer[at])),
                        "a checked position holds a character that its class refuses");
        }
    }
    static void check_triple() {
        const Made& m = (*form.made)[static_cast<std::size_t>(fld - form.tmpl)];
        require(fld->fx >= 1 && fld->fx <= cellkit::entry::line_max() + 1, "fx out of the field");
        if (fld->fmask == nullptr || fld->fbuff == nullptr) {
            require(*mask == '\0' || *buff == '\0',
                    "a field without a mask or buffer has a position");
            return;
        }
        require(mask == fld->fmask + (fld->fx - 1), "mask is not the fx-th mask character");
        std::size_t inputs = 0;
        for (const char* p = fld->fmask; p != mask; ++p) inputs += *p == '_' ? 1 : 0;
        require(buff == fld->fbuff + inputs, "buff is not the input position of mask");
        require(inputs <= std::strlen(m.expected.data()), "buff past the buffer's zero byte");
    }
    // The console keeps a cursor that gotoxy cannot place inside the window
    // where it was, so only a place inside can be checked.
    static void check_cursor() {
        const int col = fld->fcol + fld->fx - 1, row = fld->frow;
        if (curr_wnd == 0 || col < 1 || col > wkw.wd || row < 1 || row > wkw.ht + 2) return;
        const Frame& frame = cellkit::console::current_frame();
        require(frame.cursor_col == wkw.lf + col - 2 && frame.cursor_row == wkw.tp + row - 2,
                "the cursor is not on the field's position");
    }
};

// The key code that getkey makes of a queued key.
int folded(Key k) { return k.code != 0 ? k.code : (k.second | 0x80); }

bool ends_form(int code, bool one_field) {
    switch (code) {
        case KEY_LF:
        case KEY_ESC:
        case KEY_PGUP:
        case KEY_PGDN:
        case KEY_END:
            return true;
        case KEY_TAB:
        case KEY_ENTER:
        case KEY_RIGHT:
        case KEY_DOWN:
        case KEY_CTRL_RIGHT:
            return one_field;
        default:
            return code >= KEY_F1 && code <= KEY_F10;
    }
}

std::size_t underscores(const char* m, std::size_t limit) {
    std::size_t n = 0;
    for (std::size_t i = 0; m != nullptr && m[i] != '\0' && i < limit; ++i) n += m[i] == '_';
    return n;
}

int16_t coordinate(FuzzedDataProvider& in, int extent) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return static_cast<int16_t>(in.ConsumeIntegralInRange(1, std::max(extent, 1)));
        case 1:
            return static_cast<int16_t>(in.ConsumeIntegralInRange(-3, extent + 3));
        case 2:
            return static_cast<int16_t>(in.ConsumeIntegralInRange(-90, 90));
        default:
            return in.ConsumeIntegral<int16_t>();
    }
}

void open_window(FuzzedDataProvider& in) {
    const int left = in.ConsumeIntegralInRange(1, 80);
    const int right = in.ConsumeIntegralInRange(left, 80);
    const int top = in.ConsumeIntegralInRange(1, 24);
    const int bottom = in.ConsumeIntegralInRange(top + 1, 25);
    establish_window(static_cast<int16_t>(left), static_cast<int16_t>(top),
                     static_cast<int16_t>(right), static_cast<int16_t>(bottom),
                     static_cast<int16_t>(in.ConsumeIntegralInRange(0, 15)),
                     static_cast<int16_t>(in.ConsumeIntegralInRange(0, 7)),
                     static_cast<int16_t>(in.ConsumeBool()));
}

// What the help hook needs: a second form started from the key reader must
// be refused without reading a key or drawing.
FIELD* running_template = nullptr;
Headless* running_keys = nullptr;

void help_starts_another_form() {
    const std::size_t pending = running_keys->pending();
    const Frame before = cellkit::console::current_frame();
    FIELD* const current = fld;
    require(data_entry(running_template, 1, 1) == 0, "a form started inside a running one");
    require(running_keys->pending() == pending, "the refused form read a key");
    require(cellkit::console::current_frame().cells == before.cells, "the refused form drew");
    require(fld == current, "the refused form moved fld");
}

void start_over() {
    cellkit::entry::reset();
    cellkit::window::reset();
    cellkit::console::reset();
    form.checks = nullptr;
    leave_calls = 0;
}

// ---- Making the case: windows, screen, template, checks, keys.

// Windows beneath, then the top one: on the screen, refused (any numbers),
// or none left open though wkw remembers the last one.
void open_windows(FuzzedDataProvider& in) {
    for (int n = in.ConsumeIntegralInRange(0, 2); n > 0; --n) open_window(in);
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
        case 1:
            open_window(in);
            break;
        case 2:
            establish_window(in.ConsumeIntegral<int16_t>(), in.ConsumeIntegral<int16_t>(),
                             in.ConsumeIntegral<int16_t>(), in.ConsumeIntegral<int16_t>(), 7, 0, 1);
            break;
        default:
            while (curr_wnd > 0) delete_window();
            break;
    }
}

// Every cell different, so that any stray write shows; then the attribute
// in force when the form starts, which is returned.
unsigned char paint_screen(FuzzedDataProvider& in) {
    const auto seed = in.ConsumeIntegral<uint16_t>();
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            *_VPTR(c, r) = cellkit::console::make_cell((r * 80 + c + seed) % 223 + 32,
                                                       (r * 7 + c + seed) % 127 + 1);
    _video.attribute = in.ConsumeIntegral<uint8_t>();
    return _video.attribute;
}

// Field i's mask: null, one of an earlier field's, or bytes of the input.
void make_mask(FuzzedDataProvider& in, std::vector<Made>& made, std::size_t i) {
    Made& m = made[i];
    const int kind = in.ConsumeIntegralInRange(0, 15);
    if (kind == 0) {
        m.mask_ptr = nullptr;
    } else if (kind == 1 && i > 0) {
        m.mask_ptr = made[in.ConsumeIntegralInRange<std::size_t>(0, i - 1)].mask_ptr;
    } else {
        std::string text = in.ConsumeBytesAsString(in.ConsumeIntegralInRange(0, 120));
        // Zero bytes become input positions: inputs of zeros make full fields.
        for (char& c : text)
            if (c == '\0') c = '_';
        m.mask.reset(new char[text.size() + 1]);
        std::memcpy(m.mask.get(), text.c_str(), text.size() + 1);
        m.mask_ptr = m.mask.get();
    }
    if (m.mask_ptr != nullptr) m.mask_copy = m.mask_ptr;
}

// Checks for the field: its classes drawn now, so that what the buffer
// starts with can be made to fit them.
void draw_classes(FuzzedDataProvider& in, Made& m) {
    m.check = 0;
    m.null_classes = in.ConsumeIntegralInRange(0, 7) == 0;
    for (int n = in.ConsumeIntegralInRange(0, 90); n > 0 && !m.null_classes; --n)
        m.classes +=
            classes_drawn[in.ConsumeIntegralInRange<std::size_t>(0, std::size(classes_drawn) - 1)];
    const std::size_t inputs =
        std::min(std::strlen(m.buffer.get()),
                 underscores(m.mask_ptr, static_cast<std::size_t>(cellkit::entry::line_max())));
    for (std::size_t k = 0; k < inputs; ++k) {
        const char cls = k < m.classes.size() ? m.classes[k] : '_';
        if (!class_takes(cls, static_cast<unsigned char>(m.buffer[k]))) m.buffer[k] = ' ';
    }
}

// The field's buffer: its zero byte where the template is right, before or
// after; bytes after the zero byte; a null buffer now and then. Checks for
// about half the fields with a buffer. What the form may leave in it is
// noted in `expected` and `kept`.
void make_buffer(FuzzedDataProvider& in, Made& m, int init) {
    const std::size_t all_inputs = underscores(m.mask_ptr, SIZE_MAX);
    const int bkind = in.ConsumeIntegralInRange(0, 7);
    if (bkind == 0) return;
    std::size_t length = bkind == 1   ? all_inputs
                         : bkind == 2 ? in.ConsumeIntegralInRange<std::size_t>(0, all_inputs)
                                      : in.ConsumeIntegralInRange<std::size_t>(0, 130);
    const std::size_t tail = bkind <= 2 ? 0 : in.ConsumeIntegralInRange<std::size_t>(0, 6);
    m.buffer_size = length + 1 + tail;
    // clear_template writes one blank per underscore and a zero byte: a
    // buffer that a form blanks must have room for that.
    if (init != 0) m.buffer_size = std::max(m.buffer_size, all_inputs + 1);
    m.buffer.reset(new char[m.buffer_size]);
    const std::string fill = in.ConsumeBytesAsString(m.buffer_size);
    for (std::size_t k = 0; k < m.buffer_size; ++k) {
        char c = k < fill.size() ? fill[k] : 'b';
        if (k < length && c == '\0') c = ' ';
        m.buffer[k] = k == length ? '\0' : c;
    }
    if (in.ConsumeBool()) draw_classes(in, m);
    m.expected.assign(m.buffer.get(), m.buffer.get() + m.buffer_size);
    if (init != 0) {
        for (std::size_t k = 0; k < all_inputs; ++k) m.expected[k] = ' ';
        m.expected[all_inputs] = '\0';
    }
    m.kept =
        std::min(std::strlen(m.expected.data()),
                 underscores(m.mask_ptr, static_cast<std::size_t>(cellkit::entry::line_max())));
}

// Members of the ending record and the help text are junk that must never
// be read.
char* const junk = reinterpret_cast<char*>(static_cast<uintptr_t>(8));

// The template: exactly as long as its records, so that reading past the
// ending record is caught, with count fields of any shape on a top window
// of width by height.
struct Template {
    std::unique_ptr<FIELD[]> records;
    std::vector<Made> made;
};

Template make_template(FuzzedDataProvider& in, int init, int width, int height) {
    const int count = in.ConsumeIntegralInRange(0, 6);
    Template t{std::unique_ptr<FIELD[]>(new FIELD[static_cast<std::size_t>(count) + 1]),
               std::vector<Made>(static_cast<std::size_t>(count))};
    t.records[static_cast<std::size_t>(count)] = {
        0,    in.ConsumeIntegral<int16_t>(), in.ConsumeIntegral<int16_t>(), junk, junk,
        junk, in.ConsumeIntegral<int16_t>()};
    for (std::size_t i = 0; i < t.made.size(); ++i) {
        Made& m = t.made[i];
        make_mask(in, t.made, i);
        make_buffer(in, m, init);
        int16_t frow = coordinate(in, height);
        if (frow == 0) frow = -1;  // 0 would end the template here
        t.records[i] = {frow,
                        coordinate(in, width),
                        in.ConsumeIntegral<int16_t>(),  // whatever fx holds, showing makes it 1
                        m.buffer.get(),
                        const_cast<char*>(m.mask_ptr),
                        junk,  // never read
                        static_cast<int16_t>(in.ConsumeBool() ? in.ConsumeIntegral<int16_t>() : 0)};
    }
    return t;
}

// The checks in force: the routines drawn for each checked field; an accept
// routine's refusals are made to hold for the start too. Now and then a
// class string with a character that is no class, refused whole. checks is
// the array handed to field_checks, which form.checks names when it is in
// force: it must stay in place while the form runs.
void install_checks(FuzzedDataProvider& in, Template& t, std::vector<FIELD_CHECK>& checks) {
    refused_code = in.ConsumeIntegral<uint8_t>();
    leave_position = in.ConsumeIntegralInRange(0, 3) == 0 ? in.ConsumeIntegral<int>()
                                                          : in.ConsumeIntegralInRange(-90, 90);
    for (std::size_t i = 0; i < t.made.size(); ++i) {
        Made& m = t.made[i];
        if (m.check < 0) continue;
        m.check = static_cast<int>(checks.size());
        FIELD_CHECK k{&t.records[i], m.null_classes ? nullptr : m.classes.c_str(),
                      accepts[in.ConsumeIntegralInRange<std::size_t>(0, std::size(accepts) - 1)],
                      leaves[in.ConsumeIntegralInRange<std::size_t>(0, std::size(leaves) - 1)]};
        for (std::size_t at = 0; at < m.kept; ++at)
            if (!fits(k, at, static_cast<unsigned char>(m.buffer[at]))) {
                m.buffer[at] = ' ';
                m.expected[at] = ' ';
            }
        checks.push_back(k);
    }
    checks.push_back({});
    static constexpr char bad[] = "9?";
    const bool bad_class = checks.size() > 1 && in.ConsumeIntegralInRange(0, 15) == 0;
    if (bad_class) checks.front().classes = bad;
    const int installed = field_checks(checks.data());
    require(installed == (bad_class ? -1 : 0), "field_checks judged the class strings wrongly");
    if (bad_class)
        for (Made& m : t.made) m.check = -1;
    form.checks = installed == 0 ? checks.data() : nullptr;
}

// What the checks while the form runs need to know of it: the fields'
// lengths on the screen and which share no cell with another.
void describe_form(Template& t, unsigned char start_attribute) {
    const std::vector<Made>& made = t.made;
    form.tmpl = t.records.get();
    form.made = &t.made;
    form.start_attribute = start_attribute;
    form.last_edited = nullptr;
    form.lengths.assign(made.size(), 0);
    for (std::size_t i = 0; i < made.size(); ++i)
        if (const char* mk = made[i].mask_ptr; mk != nullptr)
            form.lengths[i] = static_cast<int>(std::min<std::size_t>(
                std::strlen(mk), static_cast<std::size_t>(cellkit::entry::line_max())));
    form.alone.assign(made.size(), true);
    for (std::size_t i = 0; i < made.size(); ++i)
        for (std::size_t j = 0; j < made.size(); ++j) {
            if (j == i || t.records[j].frow != t.records[i].frow) continue;
            const int a = t.records[i].fcol, b = t.records[j].fcol;
            if (form.lengths[i] > 0 && form.lengths[j] > 0 && a + form.lengths[i] > b &&
                b + form.lengths[j] > a)
                form.alone[i] = false;
        }
}

// A help key now and then (never Esc, which must end the form), whose
// routine tries to start the template again.
void install_help(FuzzedDataProvider& in, FIELD* tmpl, Probe& probe) {
    if (in.ConsumeIntegralInRange(0, 7) != 0) return;
    helpkey = in.ConsumeIntegralInRange(1, 255);
    if (helpkey == KEY_ESC) helpkey = 0;
    helpfunc = help_starts_another_form;
    running_template = tmpl;
    running_keys = &probe.keys;
}

// One key of the script: mostly a key the editor acts on, sometimes a mouse
// event anywhere on the screen or any code at all; some characters typed
// as text, and of those some pasted.
Key draw_key(FuzzedDataProvider& in) {
    Key k;
    const auto pick = in.ConsumeIntegral<uint8_t>();
    if (pick < 200) {
        const int c = editor_keys[pick % std::size(editor_keys)];
        k = c >= 128 ? Key{0, static_cast<uint8_t>(c - 128)} : Key{static_cast<uint8_t>(c), 0};
    } else if (pick < 216) {
        // Mostly a left press.
        k.origin = cellkit::console::KeyOrigin::mouse;
        k.mouse.col = in.ConsumeIntegralInRange<uint8_t>(1, 80);
        k.mouse.row = in.ConsumeIntegralInRange<uint8_t>(1, 25);
        const auto b = in.ConsumeIntegralInRange(0, 7);
        k.mouse.button = static_cast<cellkit::console::MouseButton>(b < 4 ? 0 : b - 3);
        k.mouse.release = b == 3;
    } else {
        k.code = in.ConsumeIntegral<uint8_t>();
        if (k.code == 0) k.second = in.ConsumeIntegral<uint8_t>();
    }
    // Text is never a key, so it is never an Ins press.
    if (k.code != 0 && pick >= 150) {
        k.origin = cellkit::console::KeyOrigin::text;
        k.pasted = (pick & 1) != 0;
    }
    return k;
}

// The keys queued for the form, Esc last: the codes as getkey makes them
// (-1 for text), and how many of them are Ins presses.
struct Script {
    std::vector<int> codes;
    int ins_presses = 0;
};

Script queue_keys(FuzzedDataProvider& in, Probe& probe) {
    Script s;
    for (int n = in.ConsumeIntegralInRange(0, 200); n > 0 && in.remaining_bytes() > 0; --n) {
        const Key k = draw_key(in);
        probe.keys.keys({k});
        s.codes.push_back(k.origin == cellkit::console::KeyOrigin::text ? -1 : folded(k));
    }
    probe.keys.key(KEY_ESC);
    s.codes.push_back(KEY_ESC);
    for (const int c : s.codes) s.ins_presses += (c == KEY_INS && helpkey != KEY_INS) ? 1 : 0;
    return s;
}

// ---- Running the form, and the checks after it.

// The screen, the window stack and the heap before the form runs.
struct Before {
    std::vector<uint16_t> cells;
    std::array<wn, 10> stack;
    wn top;
    int16_t open;
    int allocations;
};

Before snapshot() {
    Before b{};
    b.cells = cellkit::console::current_frame().cells;
    std::memcpy(b.stack.data(), wdo, sizeof wdo);
    b.top = wkw;
    b.open = curr_wnd;
    b.allocations = cellkit::console::live_allocations();
    return b;
}

// Runs the form until every queued key is read: a form that ends before the
// Esc leaves keys, so it runs again, as the application would. Each run
// reads a key at least, ends on a key that ends a form and leaves fld null,
// every fx 1 and the attribute 0x0F. An empty template reads no key, draws
// nothing and returns 0: false for it.
bool run_forms(FIELD* tmpl, int count, int init, int firstfld, Probe& probe, const Script& script,
               const Before& before) {
    bool first_run = true;
    for (int runs = 0; first_run || probe.keys.pending() != 0; ++runs) {
        require(runs <= static_cast<int>(script.codes.size()), "a form read no key");
        const std::size_t pending = probe.keys.pending();
        int16_t exit = 0;
        try {
            exit = data_entry(tmpl, first_run ? init : 0, first_run ? firstfld : 1);
        } catch (const KeysExhausted&) {
            require(false, "the form did not end on Esc");
        }
        first_run = false;
        require(fld == nullptr, "fld is not null after the form");
        for (int i = 0; i < count; ++i)
            require(tmpl[static_cast<std::size_t>(i)].fx == 1, "fx is not 1");
        if (count == 0) {
            require(exit == 0 && probe.keys.pending() == pending, "an empty template read a key");
            require(cellkit::console::current_frame().cells == before.cells,
                    "an empty template drew");
            return false;
        }
        require(ends_form(exit, count == 1), "the form ended on a key that does not end it");
        require(_video.attribute == 0x0F, "the attribute after a form is not 0x0F");
    }
    return true;
}

// Ins presses and the mode agree, and the cursor has the mode's shape.
void check_mode(int16_t start_inserting, int ins_presses) {
    require(inserting == static_cast<int16_t>(start_inserting ^ (ins_presses & 1)),
            "Ins presses and the mode disagree");
    require(cellkit::console::current_frame().cursor_shape == (inserting != 0 ? 0x0106 : 0x0607),
            "the cursor does not have the shape of the mode");
}

// Masks untouched; buffers changed only before `kept`, their zero bytes
// where they were and nowhere else.
void check_buffers(const std::vector<Made>& made) {
    for (const Made& m : made) {
        if (m.mask_ptr != nullptr) require(m.mask_copy == m.mask_ptr, "a mask was written");
        if (m.buffer == nullptr) continue;
        require(std::memcmp(m.buffer.get() + m.kept, m.expected.data() + m.kept,
                            m.buffer_size - m.kept) == 0,
                "a buffer was written outside its field's input positions");
        require(std::memchr(m.buffer.get(), '\0', m.kept) == nullptr,
                "a zero byte was typed into a buffer");
    }
}

// The window stack is as it was (wx is the line selection's cursor column,
// which the editor keeps for the window), and the form kept no memory.
void check_windows(const Before& before) {
    require(curr_wnd == before.open, "the number of windows changed");
    require(std::memcmp(before.stack.data(), wdo, sizeof wdo) == 0, "the window stack changed");
    wn top_now = wkw;
    top_now.wx = before.top.wx;
    require(std::memcmp(&top_now, &before.top, sizeof top_now) == 0, "the top window changed");
    require(cellkit::console::live_allocations() == before.allocations, "the form kept memory");
}

// How many fields show each cell of the screen.
std::array<int, 80 * 25> field_cells(const std::vector<Made>& made) {
    std::array<int, 80 * 25> owners{};
    for (std::size_t i = 0; i < made.size(); ++i)
        for (int k = 0; k < form.lengths[i]; ++k)
            if (const int at = cell_of(i, k); at >= 0) ++owners[static_cast<std::size_t>(at)];
    return owners;
}

// Cells of no field are as they were before the form, and every field that
// shares no cell shows its buffer.
void check_screen(const std::array<int, 80 * 25>& owners, const Before& before, const char* what) {
    const auto& cells = cellkit::console::current_frame().cells;
    for (std::size_t at = 0; at < cells.size(); ++at)
        if (owners[at] == 0) require(cells[at] == before.cells[at], what);
    check_shown(nullptr);
}

// The cursor is on the first cell of the field edited last, if that is in
// the window.
void check_last_cursor() {
    require(form.last_edited != nullptr, "no field was edited");
    const FIELD* f = form.last_edited;
    if (curr_wnd == 0 || f->fcol < 1 || f->fcol > wkw.wd || f->frow < 1 || f->frow > wkw.ht + 2)
        return;
    const Frame& frame = cellkit::console::current_frame();
    require(frame.cursor_col == wkw.lf + f->fcol - 2 && frame.cursor_row == wkw.tp + f->frow - 2,
            "the cursor is not on the first cell of the field edited last");
}

// The finished form stays the template that field_tally and clear_template
// act on (the latter only where the buffers have room: where init blanked
// them).
void check_template_kept(const Template& t, int init) {
    if (init == 0) {
        field_tally();
        return;
    }
    clear_template();
    for (const Made& m : t.made) {
        if (m.buffer == nullptr) continue;
        std::vector<char> blanked = m.expected;
        const std::size_t all_inputs = underscores(m.mask_ptr, SIZE_MAX);
        std::fill_n(blanked.begin(), all_inputs, ' ');
        blanked[all_inputs] = '\0';
        require(std::memcmp(m.buffer.get(), blanked.data(), m.buffer_size) == 0,
                "clear_template did not blank a buffer as it should");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    start_over();

    open_windows(in);
    const int width = curr_wnd > 0 ? wkw.wd : 80, height = curr_wnd > 0 ? wkw.ht + 2 : 25;
    const unsigned char start_attribute = paint_screen(in);
    const int init = in.ConsumeIntegralInRange(0, 3) == 0 ? in.ConsumeIntegral<int>() : 0;
    Template t = make_template(in, init, width, height);
    const int count = static_cast<int>(t.made.size());
    std::vector<FIELD_CHECK> checks;
    install_checks(in, t, checks);
    int firstfld = in.ConsumeIntegralInRange(-2, 8);
    if (in.ConsumeIntegralInRange(0, 15) == 0) firstfld = in.ConsumeIntegral<int>();
    inserting = in.ConsumeIntegralInRange(0, 7) == 0 ? in.ConsumeIntegral<int16_t>()
                                                     : static_cast<int16_t>(in.ConsumeBool());
    const int16_t start_inserting = inserting;
    describe_form(t, start_attribute);

    Probe probe;
    install_help(in, t.records.get(), probe);
    const Script script = queue_keys(in, probe);
    const Before before = snapshot();

    if (!run_forms(t.records.get(), count, init, firstfld, probe, script, before)) {
        start_over();
        return 0;
    }
    check_mode(start_inserting, script.ins_presses);
    check_buffers(t.made);
    check_windows(before);
    const auto owners = field_cells(t.made);
    check_screen(owners, before, "drawn outside every field");
    check_last_cursor();
    check_template_kept(t, init);
    check_screen(owners, before, "shown outside every field");
    for (int i = 0; i < count; ++i)
        require(t.records[static_cast<std::size_t>(i)].fx == 1, "fx is not 1 after field_tally");
    start_over();
    return 0;
}
