// The message box and its two common forms, OK and Yes/No.
#include <algorithm>

#include "box.hpp"
#include "layout.hpp"

namespace cellkit::dialogs {

namespace {

// Text from window row 2, one blank column each side of it; a blank row,
// then the buttons, on the last interior row.
constexpr int text_row = 2, side_cols = 4, rows_around_text = 4;

// Shows wrapped lines in a box and waits for a button. A text with more lines than rows scrolls by
// top_, the first line shown; scroll_to() is the one place that changes it, and it keeps it
// between 0 and last_top(). The box and the buttons are held by reference and must outlive the
// object.
class Message {
public:
    Message(const Box& box, std::vector<std::string> lines, Buttons& buttons)
        : box_(box), lines_(std::move(lines)), buttons_(buttons) {}

    int run() {
        draw();
        for (;;) {
            const Input in = read_input();
            if (in.esc()) return DIALOG_ESC;
            if (in.key == KEY_MOUSE) {
                if (mouse(in.mouse)) return buttons_.selected();
                continue;
            }
            // Scrolling gets its keys first; when it declines one, the key goes on to the buttons.
            if (!in.text && scroll_key(in.key)) continue;
            if (buttons_.press(in.key, box_, button_row())) return buttons_.selected();
        }
    }

private:
    int text_rows() const { return box_.inner_rows() - 2; }
    int button_row() const { return box_.inner_rows() + 1; }
    // The largest top_ that still fills the rows: 30 lines in 10 rows give 20. It is 0 when the
    // text fits, which the other methods take to mean that there is nothing to scroll.
    int last_top() const { return std::max(0, static_cast<int>(lines_.size()) - text_rows()); }

    void draw() const {
        draw_text();
        buttons_.draw(box_, button_row());
    }
    void draw_text() const {
        for (int r = 0; r < text_rows(); ++r) {
            const auto at = static_cast<std::size_t>(top_ + r);
            box_.put(2, text_row + r, at < lines_.size() ? " " + lines_[at] : "", colour_box,
                     box_.inner_cols());
        }
        // A text longer than the box says how far down the reader is.
        if (last_top() > 0) {
            const int shown = std::min(static_cast<int>(lines_.size()), top_ + text_rows());
            const std::string where =
                " " + std::to_string(shown * 100 / static_cast<int>(lines_.size())) + "% ";
            box_.put(box_.rect().width() - 1 - static_cast<int>(where.size()),
                     box_.inner_rows() + 2, where, colour_box);
        }
    }
    // Brings top into range and redraws only if it changed. Returns true even at the end of the
    // text, so that scroll_key() reports the key as used and it does not move the buttons.
    bool scroll_to(int top) {
        top = std::clamp(top, 0, last_top());
        if (top != top_) {
            top_ = top;
            draw_text();
        }
        return true;
    }
    bool scroll_key(int c) {
        // With a text that fits, the arrow and paging keys are left for the buttons.
        if (last_top() == 0) return false;
        switch (c) {
            case KEY_UP:
                return scroll_to(top_ - 1);
            case KEY_DOWN:
                return scroll_to(top_ + 1);
            case KEY_PGUP:
                return scroll_to(top_ - text_rows());
            case KEY_PGDN:
                return scroll_to(top_ + text_rows());
            case KEY_HOME:
            case KEY_CTRL_HOME:
                return scroll_to(0);
            case KEY_END:
            case KEY_CTRL_END:
                return scroll_to(last_top());
            default:
                return false;
        }
    }
    // Whether a mouse event chose a button (a left press on one); the wheel
    // scrolls a long text.
    bool mouse(const mouse_event& ev) {
        int x = 0, y = 0;
        if (ev.released != 0 || !window_cell(ev, x, y)) return false;
        // No check for a short text is needed: last_top() is 0 then, and scroll_to() clamps to the
        // position already held.
        if (ev.button == MOUSE_WHEEL_UP) scroll_to(top_ - 3);
        if (ev.button == MOUSE_WHEEL_DOWN) scroll_to(top_ + 3);
        if (ev.button != MOUSE_LEFT) return false;
        const int b = buttons_.at(box_, button_row(), x, y);
        if (b < 0) return false;
        buttons_.select(b);
        return true;
    }

    const Box& box_;
    std::vector<std::string> lines_;
    Buttons& buttons_;
    int top_ = 0;
};

}  // namespace

}  // namespace cellkit::dialogs

extern "C" int dialog_message(const DIALOG_OPTIONS* options, const char* text, int buttons) {
    using namespace cellkit::dialogs;
    const DIALOG_OPTIONS& o = options_or_default(options);
    std::vector<std::string> labels = button_labels(o, buttons);
    if (labels.empty()) return DIALOG_ERROR;
    // The number of labels is needed before they are moved into the row.
    const int selected = first_button(o, static_cast<int>(labels.size()));
    Buttons row(std::move(labels), selected);
    const std::string_view body = text != nullptr ? text : "";
    const int title =
        o.title != nullptr ? static_cast<int>(std::string_view(o.title).size()) + 4 : 0;
    const int fit = std::max({natural_width(body) + side_cols, row.width() + side_cols, title});
    // A width of at least 5 leaves wrap() one column or more.
    const int width = box_size(o.width, fit, side_cols + 1, room_cols());
    if (width == 0) return DIALOG_ERROR;
    std::vector<std::string> lines = wrap(body, width - side_cols);
    // The height needs the wrapped lines, so it comes after the width. 10 lines ask for 14 rows.
    // 40 lines ask for 44, and a room of 23 cuts that to 23, which leaves 19 text rows and a text
    // that scrolls. The least height of 5 keeps one text row.
    const int height = box_size(o.height, static_cast<int>(lines.size()) + rows_around_text,
                                rows_around_text + 1, room_rows());
    if (height == 0) return DIALOG_ERROR;
    const Box box(o, centred(width, height));
    if (!box.ok()) return DIALOG_ERROR;
    return Message(box, std::move(lines), row).run();
}

extern "C" int dialog_msgbox(const DIALOG_OPTIONS* options, const char* text) {
    return dialog_message(options, text, DIALOG_BUTTONS_OK);
}

// Esc gives DIALOG_ESC, not the index of the second button, so a caller can tell the two apart.
extern "C" int dialog_yesno(const DIALOG_OPTIONS* options, const char* text) {
    return dialog_message(options, text, DIALOG_BUTTONS_YES_NO);
}
