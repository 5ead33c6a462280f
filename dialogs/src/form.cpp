// The form box: a text above labels and fields placed where the program
// says, OK and Cancel below; each field is edited by the field editor on
// its own, and the box moves among them.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "box.hpp"
#include "layout.hpp"

namespace cellkit::dialogs {

namespace {

constexpr int side_cols = 4;
constexpr std::size_t mask_max = 79;

int positions(const std::string& mask) {
    return static_cast<int>(std::count(mask.begin(), mask.end(), '_'));
}

// One field as the editor runs it: a template of its own (the field and
// the record that ends it), its buffer and mask, its checks and style.
// The data-entry library keeps pointers to the template it ran last, so a
// form's fields live on the heap for as long as the box, and the box runs
// an empty template before it returns.
struct Field {
    std::string mask;
    std::vector<char> buffer;
    FIELD record[2]{};
    FIELD_CHECK check[2]{};
    FIELD_CHECK_USER typed[2]{};  // a field with a type: its checks, in place of check's
    FIELD_STYLE style[2]{};
    bool editable = true;
};

// The characters of a field's text shown through its mask, as the editor
// shows them.
std::string shown(const Field& f) {
    std::string s;
    std::size_t n = 0;
    for (char m : f.mask) {
        if (m != '_') {
            s += m;
            continue;
        }
        const char c = n < f.buffer.size() - 1 ? f.buffer[n++] : ' ';
        s += f.record[0].fhide != 0 && c != ' ' ? '*' : c;
    }
    return s;
}

// The empty template that the box runs last, so that no template of the
// box stays the last one started.
FIELD no_fields[1]{};

// The fields of the form that ran last: last_field() names one of their
// records until the next form has run a field, so they outlive the box.
std::vector<std::unique_ptr<Field>> last_form;

class FormBox {
public:
    FormBox(const Box& box, const DIALOG_OPTIONS& o, std::vector<std::unique_ptr<Field>>& fields)
        : box_(box), buttons_(ok_cancel(o), 0), fields_(fields) {
        buttons_.select(default_ = first_button(o, buttons_.count()));
    }

    int run() {
        const FIELD_STYLE* const styles = field_styles_in_force();
        // Clicks on the buttons end the field's editing.
        const int clicks = field_clicks_end(1);
        const int guards = field_guards(1);
        const int moves = field_moves_end(1);
        const int result = loop();
        field_styles(styles);
        field_clicks_end(clicks);
        field_guards(guards);
        field_moves_end(moves);
        field_checks(nullptr);
        data_entry(no_fields, 0, 1);
        return result;
    }

private:
    int button_row() const { return box_.inner_rows() + 1; }

    void draw_fields() const {
        for (const auto& f : fields_) {
            const unsigned char a = f->editable ? colour_field : colour_box;
            box_.put(f->record[0].fcol, f->record[0].frow, shown(*f), a);
        }
    }

    // The next editable field from i in direction step (+1 or -1), round.
    int next_field(int i, int step) const {
        const int n = static_cast<int>(fields_.size());
        for (int k = 1; k <= n; ++k) {
            const int j = ((i + step * k) % n + n) % n;
            if (fields_[static_cast<std::size_t>(j)]->editable) return j;
        }
        return -1;
    }

    // The field that may change under window cell x, y, or -1.
    int field_at(int x, int y) const {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            const Field& f = *fields_[i];
            const int col = f.record[0].fcol;
            if (f.editable && y == f.record[0].frow && x >= col &&
                x < col + static_cast<int>(f.mask.size()))
                return static_cast<int>(i);
        }
        return -1;
    }

    int loop() {
        draw_fields();
        buttons_.draw(box_, button_row());
        int current = next_field(-1, 1);
        bool in_field = current >= 0;
        for (;;) {
            if (in_field) {
                Field& f = *fields_[static_cast<std::size_t>(current)];
                if (f.typed[0].field != nullptr)
                    field_checks_user(f.typed);
                else
                    field_checks(f.check[0].field != nullptr ? f.check : nullptr);
                field_styles(f.style);
                const int k = data_entry(f.record, 0, 1);
                hidecursor();
                draw_fields();
                switch (k) {
                    case KEY_ESC:
                        return DIALOG_ESC;
                    case KEY_ENTER:
                        return buttons_.selected();
                    case KEY_TAB:
                        in_field = false;
                        buttons_.select(0);
                        break;
                    case KEY_DOWN:
                    case KEY_RIGHT:
                    case KEY_CTRL_RIGHT:
                        current = next_field(current, 1);
                        break;
                    case KEY_UP:
                    case KEY_CTRL_LEFT:
                    case KEY_SHIFT_TAB:
                        current = next_field(current, -1);
                        break;
                    case KEY_CTRL_HOME:
                        current = next_field(-1, 1);
                        break;
                    case KEY_CTRL_END:
                        current = next_field(static_cast<int>(fields_.size()), -1);
                        break;
                    case KEY_MOUSE: {
                        // A click beside the field: on a button it chooses,
                        // on another field that may change it goes there.
                        mouse_event ev{};
                        int x = 0, y = 0;
                        if (field_last_click(&ev) == 0 || !window_cell(ev, x, y)) break;
                        const int b = buttons_.at(box_, button_row(), x, y);
                        if (b >= 0) {
                            buttons_.select(b);
                            return b;
                        }
                        if (const int j = field_at(x, y); j >= 0) current = j;
                        break;
                    }
                    default:
                        break;  // the other keys that end a form mean nothing here
                }
                buttons_.draw(box_, button_row());
                continue;
            }
            const Input in = read_input();
            if (in.esc()) return DIALOG_ESC;
            if (in.key == KEY_MOUSE) {
                int x = 0, y = 0;
                if (!in.left_press() || !window_cell(in.mouse, x, y)) continue;
                const int b = buttons_.at(box_, button_row(), x, y);
                if (b >= 0) {
                    buttons_.select(b);
                    return b;
                }
                if (const int j = field_at(x, y); j >= 0) {
                    current = j;
                    in_field = true;
                    buttons_.select(default_);
                    buttons_.draw(box_, button_row());
                }
                continue;
            }
            const int last = buttons_.count() - 1;
            const bool has_field = current >= 0;
            if (!in.text && has_field &&
                ((in.key == KEY_TAB && buttons_.selected() == last) ||
                 (in.key == KEY_SHIFT_TAB && buttons_.selected() == 0) || in.key == KEY_UP)) {
                // Enter in a field presses the default button again.
                in_field = true;
                buttons_.select(default_);
                buttons_.draw(box_, button_row());
                continue;
            }
            if (buttons_.press(in.key, box_, button_row())) return buttons_.selected();
        }
    }

    const Box& box_;
    Buttons buttons_;
    std::vector<std::unique_ptr<Field>>& fields_;
    int default_ = 0;
};

// The field's mask: the given one, or `length` underscores for a plain
// field; empty when it is no field the box can run.
std::string mask_of(const DIALOG_FIELD& d) {
    std::string m;
    if (d.mask != nullptr)
        m = d.mask;
    else if (d.length > 0 && static_cast<std::size_t>(d.length) <= mask_max)
        m.assign(static_cast<std::size_t>(d.length), '_');
    if (m.size() > mask_max || positions(m) == 0) return {};
    return m;
}

}  // namespace

}  // namespace cellkit::dialogs

using namespace cellkit::dialogs;

int dialog_form(const DIALOG_OPTIONS* options, const char* text, DIALOG_FIELD* fields, int count) {
    if (fields == nullptr || count < 1 || fld != nullptr) return DIALOG_ERROR;
    const DIALOG_OPTIONS& o = options_or_default(options);
    const std::string_view body = text != nullptr ? text : "";

    // The form's area: as wide and as tall as its labels and fields need.
    std::vector<std::unique_ptr<Field>> made;
    int area_cols = 0, area_rows = 0;
    for (int i = 0; i < count; ++i) {
        const DIALOG_FIELD& d = fields[i];
        auto f = std::make_unique<Field>();
        f->mask = mask_of(d);
        const int n = positions(f->mask);
        if (n == 0 || d.value == nullptr || d.size < static_cast<std::size_t>(n) + 1 || d.row < 1 ||
            d.col < 1)
            return DIALOG_ERROR;
        if (d.label != nullptr && d.label[0] != '\0') {
            if (d.label_row < 1 || d.label_col < 1) return DIALOG_ERROR;
            area_cols =
                std::max(area_cols, d.label_col - 1 + static_cast<int>(std::strlen(d.label)));
            area_rows = std::max(area_rows, d.label_row);
        }
        area_cols = std::max(area_cols, d.col - 1 + static_cast<int>(f->mask.size()));
        area_rows = std::max(area_rows, d.row);
        f->buffer.assign(static_cast<std::size_t>(n) + 1, ' ');
        f->buffer.back() = '\0';
        const std::size_t given = strnlen(d.value, d.size);
        std::copy_n(d.value, std::min(given, static_cast<std::size_t>(n)), f->buffer.begin());
        f->editable = (d.flags & DIALOG_FIELD_READ_ONLY) == 0;
        made.push_back(std::move(f));
    }
    area_rows = std::max(area_rows, o.list_height);

    const int title = o.title != nullptr ? static_cast<int>(std::strlen(o.title)) + 4 : 0;
    const int buttons = Buttons(ok_cancel(o), 0).width();
    const int fit = std::max(
        {natural_width(body) + side_cols, area_cols + side_cols, buttons + side_cols, title});
    const int width = box_size(o.width, fit, side_cols + 1, room_cols());
    if (width == 0 || area_cols + side_cols > width) return DIALOG_ERROR;
    const std::vector<std::string> lines = wrap(body, width - side_cols);
    const int text_rows = static_cast<int>(lines.size());
    const int area_top = 2 + text_rows + (text_rows > 0 ? 1 : 0);
    const int least = area_top + area_rows + 2;
    const int height = box_size(o.height, least, least, room_rows());
    if (height == 0) return DIALOG_ERROR;

    // The records, checks and styles first: a type the checks refuse
    // refuses the form before anything is drawn.
    for (int i = 0; i < count; ++i) {
        const DIALOG_FIELD& d = fields[i];
        Field& f = *made[static_cast<std::size_t>(i)];
        f.record[0] = FIELD{static_cast<int16_t>(area_top + d.row - 1),
                            static_cast<int16_t>(2 + d.col),
                            1,
                            f.buffer.data(),
                            f.mask.data(),
                            nullptr,
                            static_cast<int16_t>((d.flags & DIALOG_FIELD_HIDDEN) != 0 ? 1 : 0)};
        if (d.check != nullptr) {
            f.check[0] = *d.check;
            f.check[0].field = f.record;
        }
        if (d.type != nullptr) {
            if (field_typed(&f.typed[0], f.record, d.type) != 0) return DIALOG_ERROR;
            if (d.check != nullptr && d.check->classes != nullptr)
                f.typed[0].classes = d.check->classes;
        }
        f.style[0] = FIELD_STYLE{f.record, colour_field, colour_field, FIELD_INSERT_GLOBAL,
                                 nullptr,  nullptr,      nullptr};
    }

    Box box(o, centred(width, height));
    if (!box.ok()) return DIALOG_ERROR;
    for (int r = 0; r < text_rows; ++r)
        box.put(2, 2 + r, " " + lines[static_cast<std::size_t>(r)], colour_box, box.inner_cols());
    for (int i = 0; i < count; ++i) {
        const DIALOG_FIELD& d = fields[i];
        if (d.label != nullptr)
            box.put(2 + d.label_col, area_top + d.label_row - 1, d.label, colour_box);
    }
    const int result = FormBox(box, o, made).run();
    if (result == DIALOG_OK) {
        for (int i = 0; i < count; ++i) {
            Field& f = *made[static_cast<std::size_t>(i)];
            field_get(f.record, fields[i].value, fields[i].size);
        }
    }
    // Nothing typed stays in the library's memory: a hidden field's
    // characters are a password's.
    for (auto& f : made) {
        volatile char* p = f->buffer.data();
        for (std::size_t k = 0; k < f->buffer.size(); ++k) p[k] = 0;
    }
    if (std::any_of(made.begin(), made.end(), [](const auto& f) { return f->editable; }))
        last_form = std::move(made);
    return result;
}
