// A dialog's windows and its row of buttons: the box opened on the window
// stack (with the back title's screen behind it when asked for) and given
// back as it goes out of scope, drawing in the box's colours, and the
// buttons with their keys and clicks.
#pragma once

#include <cellkit/dialogs.h>

#include <string>
#include <vector>

#include "layout.hpp"

namespace cellkit::dialogs {

// The colours of every box.
enum : unsigned char {
    colour_box = 0x70,       // black on light grey
    colour_selected = 0x1F,  // bright white on blue: the selected button or item
    colour_hot = 0x74,       // red on light grey: a button's first letter
    colour_hot_selected = 0x1E,
    colour_screen = 0x17,  // light grey on blue: behind a box with a back title
    colour_backtitle = 0x1F,
    colour_field = 0x1F,  // an input field while it is edited
};

// The box's windows. Opening may fail (the stack full, no memory): then
// nothing is open and ok() is false. The destructor closes what opened.
class Box {
public:
    Box(const DIALOG_OPTIONS& options, const Rect& where);
    ~Box();
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    bool ok() const { return opened_ > 0 && opened_ == wanted_; }
    // Whether the box is the top window (nothing opened over it).
    bool on_top() const { return ok() && curr_wnd == top_; }
    // Forgets the windows without closing them.
    void release() { opened_ = 0; }
    const Rect& rect() const { return rect_; }
    // The columns and rows inside the frame.
    int inner_cols() const { return rect_.width() - 2; }
    int inner_rows() const { return rect_.height() - 2; }

    // Writes text at window column x, row y ((1, 1) the frame's corner) in
    // attribute a, cut at the right frame, blanks after it up to `fill`
    // columns in all (0: none).
    void put(int x, int y, const std::string& text, unsigned char a, int fill = 0) const;
    // Blanks the interior rows top..bottom (window rows).
    void blank_rows(int top, int bottom) const;

private:
    Rect rect_;
    int wanted_ = 0;
    int opened_ = 0;
    int top_ = 0;  // curr_wnd with the box on top
};

// A row of buttons, centred; one of them selected.
class Buttons {
public:
    Buttons(std::vector<std::string> labels, int selected);

    int count() const { return static_cast<int>(labels_.size()); }
    int selected() const { return selected_; }
    // The columns the row takes.
    int width() const;
    // Draws the row on window row y of a box inner_cols wide.
    void draw(const Box& box, int y) const;

    // What a key does to the row standing on window row `row` of box: moves
    // the selection and draws the row again (Tab, Shift+Tab, Left, Right;
    // `arrows` false leaves Left and Right alone), or chooses (Enter,
    // Space: the selected one; a typed letter: the first button whose
    // label starts with it, when `letters`). True when a button was chosen.
    bool press(int c, const Box& box, int row, bool arrows = true, bool letters = true);
    // The button under window column x of row y, where the row stands on
    // window row `row`: its number, or -1.
    int at(const Box& box, int row, int x, int y) const;
    void select(int n) { selected_ = n; }

private:
    enum class Effect { none, moved, chosen };
    Effect key(int c, bool arrows, bool letters);
    int first_col(const Box& box) const;
    std::vector<std::string> labels_;
    int selected_ = 0;
};

// The labels of a button set, the options' labels in place of the standard
// ones; empty for an unknown set.
std::vector<std::string> button_labels(const DIALOG_OPTIONS& options, int buttons);
// The OK and Cancel labels (OK alone with no_cancel).
std::vector<std::string> ok_cancel(const DIALOG_OPTIONS& options);
// The button selected at the start: default_button, or the last one with
// defaultno.
int first_button(const DIALOG_OPTIONS& options, int count);

// A key from the key reader, with a mouse event when it was one.
struct Input {
    int key = 0;
    bool text = false;  // typed or pasted: a glyph, not a key
    mouse_event mouse{};
    bool left_press() const {
        return key == KEY_MOUSE && mouse.released == 0 && mouse.button == MOUSE_LEFT;
    }
    bool wheel_up() const { return key == KEY_MOUSE && mouse.button == MOUSE_WHEEL_UP; }
    bool wheel_down() const { return key == KEY_MOUSE && mouse.button == MOUSE_WHEEL_DOWN; }
    bool esc() const { return key == KEY_ESC && !text; }
};
Input read_input();

// The window cell of a mouse event in the top window, or false.
bool window_cell(const mouse_event& ev, int& x, int& y);

}  // namespace cellkit::dialogs
