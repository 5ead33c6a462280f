// Input boxes: a text above one field of the field editor, OK and Cancel
// below; the password box is one whose field hides what is typed.
#include <algorithm>
#include <array>
#include <cstring>

#include "box.hpp"
#include "layout.hpp"

namespace cellkit::dialogs {

namespace {

// Runs a box with one edit field above a row of buttons. input_box() checks its arguments, then
// works out the width, the wrapped text and the height in that order, because each depends on the
// one before, prepares the mask and opens the box. InputBox points the shared template at the
// field, and its loop passes control between the field editor and the buttons until a button is
// chosen or Esc is pressed. The caller's value is written only on DIALOG_OK. As the template is
// shared, one box can run at a time.
constexpr int side_cols = 4;
// The longest mask input_box() builds itself; the arrays below add one for the terminator.
constexpr std::size_t mask_max = 79;

// The box's template lives here, not on the stack: the data-entry library
// keeps pointers to the template it ran last (last_field, and fld's buff
// and mask while it runs), so they must stay valid after the box returns.
struct Template {
    // The one field and a zeroed entry that ends the form.
    std::array<FIELD, 2> fields{};
    std::array<char, mask_max + 1> buffer{};
    std::array<char, mask_max + 1> mask{};
    std::array<FIELD, 1> empty{};  // run afterwards: no template is the last one
};
Template box_template;

// Counts the places a character can be typed in: "__/__" takes 5 columns but has 4 positions, and
// the positions are what must fit the caller's value.
int positions(const char* field_mask) {
    return static_cast<int>(std::count(field_mask, field_mask + std::strlen(field_mask), '_'));
}

// Wipes the field's buffer in a way the compiler may not drop as a dead
// store.
void wipe(std::array<char, mask_max + 1>& buffer) {
    volatile char* p = buffer.data();
    for (std::size_t i = 0; i < buffer.size(); ++i) p[i] = 0;
}

// Keeps a reference to the box, which must outlive it. The constructor sets the template's buffer
// and mask pointers, so field_set() may fill in the value only after it.
class InputBox {
public:
    InputBox(const Box& box, const DIALOG_OPTIONS& o, int field_row, bool hide)
        : box_(box), buttons_(ok_cancel(o), 0) {
        // The default is remembered because moving among the buttons changes the selection, and a
        // return to the field has to bring it back.
        buttons_.select(default_ = first_button(o, buttons_.count()));
        Template& t = box_template;
        t.fields[0] =
            FIELD{static_cast<int16_t>(field_row),   3, 1, t.buffer.data(), t.mask.data(), nullptr,
                  static_cast<int16_t>(hide ? 1 : 0)};
        t.fields[1] = FIELD{};
        style_[0] = FIELD_STYLE{t.fields.data(), colour_field, colour_field, FIELD_INSERT_GLOBAL,
                                nullptr,         nullptr,      nullptr};
        style_[1] = FIELD_STYLE{};
    }

    // Puts the editor's global settings in place for the loop and restores them after it. loop()
    // has several ways out, so the restoring is done here, where no exit can miss it.
    int run() {
        const FIELD_STYLE* const styles = field_styles_in_force();
        // Clicks on the buttons end the field's editing; Shift+Tab types no
        // character (in a form of one field it stays in the field, as Up
        // does).
        const int clicks = field_clicks_end(1);
        const int guards = field_guards(1);
        field_styles(style_.data());
        const int result = loop();
        field_styles(styles);
        field_clicks_end(clicks);
        field_guards(guards);
        data_entry(box_template.empty.data(), 0, 1);
        return result;
    }

private:
    int button_row() const { return box_.inner_rows() + 1; }
    FIELD* field() { return box_template.fields.data(); }

    // Each turn either runs the editor on the field or reads one input for the buttons, as
    // in_field says. A button's index is also the dialog's result, so selected() is returned as it
    // is.
    int loop() {
        buttons_.draw(box_, button_row());
        bool in_field = true;
        for (;;) {
            if (in_field) {
                _video.attribute = colour_field;
                const int k = data_entry(field(), 0, 1);
                hidecursor();
                switch (k) {
                    case KEY_ESC:
                        return DIALOG_ESC;
                    case KEY_ENTER:
                        // While the field has the focus the selection is the default button, so
                        // Enter presses that one.
                        return buttons_.selected();
                    case KEY_TAB:
                    case KEY_DOWN:
                        in_field = false;
                        buttons_.select(0);
                        break;
                    case KEY_MOUSE: {
                        mouse_event ev{};
                        int x = 0, y = 0;
                        // A click that hits no button leaves in_field set, and the editor is
                        // entered again.
                        if (field_last_click(&ev) != 0 && window_cell(ev, x, y)) {
                            const int b = buttons_.at(box_, button_row(), x, y);
                            if (b >= 0) {
                                buttons_.select(b);
                                return b;
                            }
                        }
                        break;
                    }
                    default:
                        break;  // keys that end a form mean nothing here
                }
                buttons_.draw(box_, button_row());
                continue;
            }
            const Step in = read();
            if (in.esc) return DIALOG_ESC;
            if (in.back_to_field) {
                // Enter in the field presses the default button again.
                in_field = true;
                buttons_.select(default_);
                continue;
            }
            if (in.chosen) return buttons_.selected();
        }
    }

    // What one input led to. loop() tests esc, then back_to_field, then chosen; with none of them
    // set it reads on.
    struct Step {
        bool esc = false, chosen = false, back_to_field = false;
    };
    // One key among the buttons.
    Step read() {
        Step r;
        const Input in = read_input();
        if (in.esc()) {
            r.esc = true;
            return r;
        }
        if (in.key == KEY_MOUSE) {
            int x = 0, y = 0;
            if (!in.left_press() || !window_cell(in.mouse, x, y)) return r;
            const int b = buttons_.at(box_, button_row(), x, y);
            if (b >= 0) {
                buttons_.select(b);
                r.chosen = true;
            }
            const FIELD& f = *field();
            // The field covers as many columns as its mask has characters: from column 3, a mask
            // of 10 takes columns 3 to 12.
            if (y == f.frow && x >= f.fcol && x < f.fcol + static_cast<int>(std::strlen(f.fmask)))
                r.back_to_field = true;
            return r;
        }
        const int last = buttons_.count() - 1;
        // Tab and Shift+Tab leave the row only at its ends. With two buttons, Tab on button 0 goes
        // on to press(), and Tab on button 1 returns to the field. This test must come before
        // press(), which would otherwise get these keys.
        if (!in.text &&
            ((in.key == KEY_TAB && buttons_.selected() == last) ||
             (in.key == KEY_SHIFT_TAB && buttons_.selected() == 0) || in.key == KEY_UP)) {
            r.back_to_field = true;
            return r;
        }
        r.chosen = buttons_.press(in.key, box_, button_row());
        return r;
    }

    const Box& box_;
    Buttons buttons_;
    int default_ = 0;
    std::array<FIELD_STYLE, 2> style_{};
};

int input_box(const DIALOG_OPTIONS* options, const char* text, const char* field_mask, char* value,
              std::size_t size, bool hide) {
    // A size of 1 would hold the terminator and no character. A non-null fld means a form is being
    // edited, and the shared template must not change under it.
    if (value == nullptr || size < 2 || fld != nullptr) return DIALOG_ERROR;
    const DIALOG_OPTIONS& o = options_or_default(options);
    const std::string_view body = text != nullptr ? text : "";
    const int title = o.title != nullptr ? static_cast<int>(std::strlen(o.title)) + 4 : 0;
    const int longest = static_cast<int>(std::min<std::size_t>(size - 1, mask_max));
    int mask_cols = 0;
    if (field_mask != nullptr) {
        mask_cols = static_cast<int>(std::strlen(field_mask));
        const int n = positions(field_mask);
        if (n == 0 || static_cast<std::size_t>(n) > size - 1 || mask_cols > room_cols() - side_cols)
            return DIALOG_ERROR;
    }
    const int buttons = Buttons(ok_cancel(o), 0).width();
    const int field_fit =
        field_mask != nullptr ? mask_cols : std::min(longest, room_cols() - side_cols);
    const int fit = std::max(
        {natural_width(body) + side_cols, field_fit + side_cols, buttons + side_cols, title});
    // The least width of 5 leaves wrap() at least one column, since it gets width - 4.
    const int width = box_size(o.width, fit, side_cols + 1, room_cols());
    if (width == 0) return DIALOG_ERROR;
    const std::vector<std::string> lines = wrap(body, width - side_cols);
    const int text_rows = static_cast<int>(lines.size());
    // Text starts on row 2, with a blank row after it if there is any: 3 lines put the field on
    // row 6, no text puts it on row 2.
    const int field_row = 2 + text_rows + (text_rows > 0 ? 1 : 0);
    // Nothing scrolls here, so the fitted height is also the least one. With the field on row 6 it
    // is 9, an o.height of 5 is raised to 9, and a room with fewer rows gives an error.
    const int height = box_size(o.height, field_row + 3, field_row + 3, room_rows());
    if (height == 0) return DIALOG_ERROR;

    Template& t = box_template;
    if (field_mask != nullptr) {
        std::memcpy(t.mask.data(), field_mask, static_cast<std::size_t>(mask_cols) + 1);
    } else {
        // A narrow box shortens the field: a size of 65 allows 64 characters, but a width of 20
        // leaves 16.
        const int n = std::min(longest, width - side_cols);
        std::memset(t.mask.data(), '_', static_cast<std::size_t>(n));
        t.mask[static_cast<std::size_t>(n)] = '\0';
    }

    const Box box(o, centred(width, height));
    if (!box.ok()) return DIALOG_ERROR;
    for (int i = 0; i < text_rows; ++i)
        box.put(2, 2 + i, " " + lines[static_cast<std::size_t>(i)], colour_box, box.inner_cols());
    InputBox in(box, o, field_row, hide);
    field_set(&t.fields[0], value);
    const int result = in.run();
    if (result == DIALOG_OK) field_get(&t.fields[0], value, size);
    // Done on Cancel and Esc too: the buffer is static and would keep the typed text after the box
    // has closed.
    wipe(t.buffer);
    return result;
}

}  // namespace

}  // namespace cellkit::dialogs

extern "C" int dialog_input(const DIALOG_OPTIONS* options, const char* text, const char* field_mask,
                            char* value, size_t size) {
    return cellkit::dialogs::input_box(options, text, field_mask, value, size, false);
}

extern "C" int dialog_password(const DIALOG_OPTIONS* options, const char* text, char* value,
                               size_t size) {
    return cellkit::dialogs::input_box(options, text, nullptr, value, size, true);
}
