// A dialog's windows, its drawing and its row of buttons.
#include "box.hpp"

#include <algorithm>
#include <cctype>

namespace cellkit::dialogs {

namespace {

// Opens a dialog's windows on the window stack, writes into them, and turns keys and clicks into a
// choice among its buttons. A Box counts the windows it opens, and its destructor calls
// delete_window that many times without naming a window, so whatever was opened above it has to be
// gone first. Text inside the frame goes through put, which cuts it to fit and hands it to
// write_at. Drawing and hit testing both start from first_col, so a click matches the button shown
// there.
constexpr std::size_t label_max = 20;
constexpr int button_gap = 3;

// The attribute is shared by all that writes to the screen, so it is put back after the text.
void write_at(int x, int y, const std::string& s, unsigned char a) {
    const unsigned char before = _video.attribute;
    _video.attribute = a;
    writeline(static_cast<int16_t>(x), static_cast<int16_t>(y), s.c_str());
    _video.attribute = before;
}

// Covers the frame that establish_window drew round the whole screen: the
// back title's window is a plain coloured screen.
void blank_screen_frame(const ScreenSize& s) {
    const std::string row(static_cast<std::size_t>(s.cols), ' ');
    write_at(1, 1, row, colour_screen);
    write_at(1, s.rows, row, colour_screen);
    // The two full rows have covered the corners; the sides need only rows 2 to s.rows - 1.
    for (int y = 2; y < s.rows; ++y) {
        write_at(1, y, " ", colour_screen);
        write_at(s.cols, y, " ", colour_screen);
    }
}

// Null takes the standard label, while an empty string is kept and gives a button without a
// letter.
std::string label_of(const char* given, const char* standard) {
    std::string s = given != nullptr ? given : standard;
    if (s.size() > label_max) s.resize(label_max);
    return s;
}

// Changes A to Z alone, whatever the locale; other codes come back as they are.
int lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

}  // namespace

Box::Box(const DIALOG_OPTIONS& options, const Rect& where) : rect_(where) {
    // Set before anything opens, so that an early return leaves opened_ short of it and ok()
    // false.
    wanted_ = options.backtitle != nullptr ? 2 : 1;
    const int16_t before = curr_wnd;
    if (options.backtitle != nullptr) {
        const ScreenSize s = screen_size();
        establish_window(1, 1, static_cast<int16_t>(s.cols), static_cast<int16_t>(s.rows), 7, 1, 1);
        // An unchanged curr_wnd is the sign that no window was opened.
        if (curr_wnd == before) return;
        ++opened_;
        blank_screen_frame(s);
        std::string t = options.backtitle;
        if (t.size() > static_cast<std::size_t>(s.cols - 2))
            t.resize(static_cast<std::size_t>(s.cols - 2));
        write_at(2, 1, t, colour_backtitle);
    }
    const int16_t below = curr_wnd;
    establish_window(static_cast<int16_t>(rect_.left), static_cast<int16_t>(rect_.top),
                     static_cast<int16_t>(rect_.right), static_cast<int16_t>(rect_.bottom), 0, 7,
                     1);
    // With a back title opened_ is 1 of 2 here: ok() is false, and the destructor still closes the
    // first window.
    if (curr_wnd == below) return;
    ++opened_;
    top_ = curr_wnd;
    if (options.title != nullptr) {
        // One blank each side, as long as the frame has room.
        std::string t = options.title;
        // In a box 20 wide, a title of 16 characters gets its blanks (18 <= 18) and one of 17 does
        // not.
        if (!t.empty() && static_cast<int>(t.size()) + 2 <= rect_.width() - 2) t = " " + t + " ";
        _video.attribute = colour_box;
        window_title(t.c_str());
    }
    hidecursor();
}

Box::~Box() {
    for (; opened_ > 0; --opened_) delete_window();
}

void Box::put(int x, int y, const std::string& text, unsigned char a, int fill) const {
    // With width 20 and x = 2 the room is 18: columns 2 to 19, the frame being column 20.
    const int room = rect_.width() - x;  // up to the right frame
    if (room <= 0) return;
    std::string s = text;
    // Padding comes before the cut, so a fill that is too wide is also stopped at the frame.
    if (fill > 0 && static_cast<int>(s.size()) < fill)
        s.append(static_cast<std::size_t>(fill) - s.size(), ' ');
    if (static_cast<int>(s.size()) > room) s.resize(static_cast<std::size_t>(room));
    write_at(x, y, s, a);
}

void Box::blank_rows(int top, int bottom) const {
    for (int y = top; y <= bottom; ++y) put(2, y, "", colour_box, inner_cols());
}

// count() reads labels_, which works because labels_ is declared before selected_. With no labels
// the selection is 0.
Buttons::Buttons(std::vector<std::string> labels, int selected)
    : labels_(std::move(labels)), selected_(std::clamp(selected, 0, std::max(0, count() - 1))) {}

// OK and Cancel take 6 + 10 + 3 = 19 columns.
int Buttons::width() const {
    int w = 0;
    for (const auto& l : labels_) w += static_cast<int>(l.size()) + 4;  // "[ " label " ]"
    return w + button_gap * std::max(0, count() - 1);
}

// Those 19 columns in 40 inner ones start at 2 + 21 / 2 = 12. A row too wide starts at column 2,
// and put cuts its end.
int Buttons::first_col(const Box& box) const {
    return 2 + std::max(0, (box.inner_cols() - width()) / 2);
}

void Buttons::draw(const Box& box, int y) const {
    box.put(2, y, "", colour_box, box.inner_cols());
    int x = first_col(box);
    for (int i = 0; i < count(); ++i) {
        const bool on = i == selected_;
        const std::string& l = labels_[static_cast<std::size_t>(i)];
        box.put(x, y, "[ " + l + " ]", on ? colour_selected : colour_box);
        // Written over the finished button, two columns in to pass the bracket and blank.
        if (!l.empty()) box.put(x + 2, y, l.substr(0, 1), on ? colour_hot_selected : colour_hot);
        x += static_cast<int>(l.size()) + 4 + button_gap;
    }
}

bool Buttons::press(int c, const Box& box, int row, bool arrows, bool letters) {
    const Effect e = key(c, arrows, letters);
    // A choice made by letter changes selected_ without drawing; the caller reads it from
    // selected().
    if (e == Effect::moved) draw(box, row);
    return e == Effect::chosen;
}

Buttons::Effect Buttons::key(int c, bool arrows, bool letters) {
    if (count() == 0) return Effect::none;
    // Asks about the key read last, so no other key may be read between getting c and this call.
    const bool text = key_origin() == KEY_ORIGIN_TEXT;
    if (!text) {
        if (c == KEY_TAB || (arrows && c == KEY_RIGHT)) {
            selected_ = (selected_ + 1) % count();
            return Effect::moved;
        }
        if (c == KEY_SHIFT_TAB || (arrows && c == KEY_LEFT)) {
            // Adding count() keeps the value from going negative: from button 0 of 3, (0 + 2) % 3
            // gives 2.
            selected_ = (selected_ + count() - 1) % count();
            return Effect::moved;
        }
        if (c == KEY_ENTER) return Effect::chosen;
        return Effect::none;
    }
    if (c == ' ') return Effect::chosen;
    if (!letters) return Effect::none;
    for (int i = 0; i < count(); ++i) {
        const std::string& l = labels_[static_cast<std::size_t>(i)];
        // The first match wins, so a later button with the same letter is reached by moving or
        // clicking.
        if (!l.empty() && lower(static_cast<unsigned char>(l[0])) == lower(c)) {
            selected_ = i;
            return Effect::chosen;
        }
    }
    return Effect::none;
}

int Buttons::at(const Box& box, int row, int x, int y) const {
    if (y != row) return -1;
    int left = first_col(box);
    for (int i = 0; i < count(); ++i) {
        const int w = static_cast<int>(labels_[static_cast<std::size_t>(i)].size()) + 4;
        if (x >= left && x < left + w) return i;
        // The gap belongs to no button: OK at column 12 covers 12 to 17, and Cancel begins at 21.
        left += w + button_gap;
    }
    return -1;
}

// The order matters: a label's position is the number that selected() and at() report.
std::vector<std::string> button_labels(const DIALOG_OPTIONS& o, int buttons) {
    switch (buttons) {
        case DIALOG_BUTTONS_OK:
            return {label_of(o.ok_label, "OK")};
        case DIALOG_BUTTONS_YES_NO:
            return {label_of(o.yes_label, "Yes"), label_of(o.no_label, "No")};
        case DIALOG_BUTTONS_YES_NO_CANCEL:
            return {label_of(o.yes_label, "Yes"), label_of(o.no_label, "No"),
                    label_of(o.cancel_label, "Cancel")};
        default:
            return {};
    }
}

std::vector<std::string> ok_cancel(const DIALOG_OPTIONS& o) {
    if (o.no_cancel != 0) return {label_of(o.ok_label, "OK")};
    return {label_of(o.ok_label, "OK"), label_of(o.cancel_label, "Cancel")};
}

int first_button(const DIALOG_OPTIONS& o, int count) {
    if (count <= 0) return 0;
    // defaultno overrides default_button and takes the second button, which is No among Yes, No
    // and Cancel.
    if (o.defaultno != 0) return count == 1 ? 0 : 1;
    return std::clamp(o.default_button, 0, count - 1);
}

Input read_input() {
    Input in;
    in.key = getkey_mouse(&in.mouse);
    // Read after getkey_mouse, since it describes the key just fetched.
    in.text = key_origin() == KEY_ORIGIN_TEXT;
    return in;
}

bool window_cell(const mouse_event& ev, int& x, int& y) {
    int16_t wx = 0, wy = 0;
    // On failure x and y keep their values.
    if (mouse_window_cell(&ev, &wx, &wy) == 0) return false;
    x = wx;
    y = wy;
    return true;
}

}  // namespace cellkit::dialogs
