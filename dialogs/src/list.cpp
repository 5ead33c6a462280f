// Menus, check lists and radio lists: a text above a scrolling list of
// tagged items, OK and Cancel below.
#include <cellkit/constants.h>

#include <algorithm>
#include <cstring>

#include "box.hpp"
#include "layout.hpp"

namespace cellkit::dialogs {

namespace {

// Shows a scrolling list of items and lets keys, typed letters or the mouse move through it; one
// class serves all three kinds of list. The entry points check the arguments and build a List from
// copies of the items' strings and states. run_list() then measures it, opens a box, calls place()
// and only then run(), since drawing and moving need the box and the row count that place()
// stores. The caller's data changes only on DIALOG_OK, when the chosen index or the on states are
// copied back.
enum class Kind { menu, check, radio };

constexpr int side_cols = 4;        // the frame and a blank, each side
constexpr int list_side_cols = 6;   // and the list's own frame
constexpr int rows_below_list = 2;  // a blank row, the buttons
constexpr unsigned double_click_ms = 500;
constexpr int wheel_step = 3;
constexpr char arrow_up = 24, arrow_down = 25;

std::string str(const char* s) { return s != nullptr ? s : ""; }
int lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Ignores case for A to Z only; other bytes must match exactly.
bool starts_with(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(static_cast<unsigned char>(s[i])) != lower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Control codes inside a list show as blanks, as in a message.
std::string shown(std::string s) {
    for (char& c : s)
        if (static_cast<unsigned char>(c) < ' ' || c == 127) c = ' ';
    return s;
}

class List {
public:
    // Copies the strings with control codes already blanked, so the widths measured here are those
    // of the text drawn. A null tag or text becomes an empty string.
    List(Kind kind, const DIALOG_OPTIONS& o, const DIALOG_ITEM* items, int count)
        : kind_(kind), header_(shown(str(o.column_header))), buttons_(ok_cancel(o), 0) {
        buttons_.select(first_button(o, buttons_.count()));
        for (int i = 0; i < count; ++i) {
            const DIALOG_ITEM& it = items[i];
            tags_.push_back(shown(str(it.tag)));
            texts_.push_back(shown(str(it.text)));
            tag_cols_ = std::max(tag_cols_, static_cast<int>(tags_.back().size()));
        }
        on_.assign(static_cast<std::size_t>(count), 0);
        for (int i = 0; i < count; ++i) {
            if (items[i].on == 0 || kind_ == Kind::menu) continue;
            // A radio list keeps the first item that is on and drops the rest: states 0, 1, 1
            // become 0, 1, 0.
            if (kind_ == Kind::radio && radio_chosen() >= 0) break;
            on_[static_cast<std::size_t>(i)] = 1;
        }
        // The first item with this tag is selected; without a match the selection stays on item 0.
        if (o.default_item != nullptr)
            for (int i = 0; i < count; ++i)
                if (tags_[static_cast<std::size_t>(i)] == o.default_item) {
                    selected_ = i;
                    break;
                }
    }

    int count() const { return static_cast<int>(tags_.size()); }
    bool on(int i) const { return on_[static_cast<std::size_t>(i)] != 0; }

    // The columns an item line needs, the prefix included.
    int item_cols() const {
        int widest = 0;
        for (const auto& t : texts_) widest = std::max(widest, static_cast<int>(t.size()));
        // A check list whose longest tag is 4 and longest text is 10 needs 4 + 4 + 2 + 10 = 20
        // columns. The gap of 2 counts only when some item has a text.
        const int line = prefix_cols() + tag_cols_ + (widest > 0 ? 2 + widest : 0);
        return std::max(line, prefix_cols() + static_cast<int>(header_.size()));
    }
    int header_rows() const { return header_.empty() ? 0 : 1; }
    int buttons_width() const { return buttons_.width(); }

    // Lays the list out in box, under `text_lines` lines of text, in `rows`
    // rows of items.
    void place(const Box& box, std::vector<std::string> text_lines, int rows) {
        box_ = &box;
        text_ = std::move(text_lines);
        rows_ = rows;
        // Two text lines take rows 2 and 3, so the list's frame starts on row 4; with a header on
        // row 5 the items begin on row 6.
        frame_top_ = 2 + static_cast<int>(text_.size());
        first_row_ = frame_top_ + 1 + header_rows();
        // Scrolls a default item further down into view; it needs rows_ to be set already.
        show(selected_);
    }

    // The order of the tests decides who gets a key: typed characters search, a blank toggles,
    // movement keys move, and what is left goes to the buttons. Returns a button's index or
    // DIALOG_ESC.
    int run() {
        draw();
        for (;;) {
            const Input in = read_input();
            if (in.esc()) return DIALOG_ESC;
            if (in.key == KEY_MOUSE) {
                if (mouse(in.mouse)) return buttons_.selected();
                continue;
            }
            if (in.text && in.key != ' ') {
                search(in.key);
                continue;
            }
            // Any key that is not part of a search ends it, so the next letter starts a new
            // prefix. A blank ends it too and can't be searched for.
            typed_.clear();
            if (in.text && in.key == ' ') {
                toggle();
                continue;
            }
            if (move_key(in.key)) continue;
            if (buttons_.press(in.key, *box_, button_row(), true, false))
                return buttons_.selected();
        }
    }

    int selected() const { return selected_; }
    int radio_chosen() const {
        for (int i = 0; i < count(); ++i)
            if (on(i)) return i;
        return -1;
    }

private:
    // The width of "[X] " or "(*) ", as line() writes them; the two must change together.
    int prefix_cols() const { return kind_ == Kind::menu ? 0 : 4; }
    int button_row() const { return box_->inner_rows() + 1; }
    // In a box 30 wide this gives 24: the list's frame stands in columns 3 and 28, the items in 4
    // to 27.
    int inner_cols() const { return box_->rect().width() - list_side_cols; }

    void draw() const {
        for (std::size_t i = 0; i < text_.size(); ++i)
            box_->put(2, 2 + static_cast<int>(i), " " + text_[i], colour_box, box_->inner_cols());
        draw_list_frame();
        if (!header_.empty())
            box_->put(4, frame_top_ + 1,
                      std::string(static_cast<std::size_t>(prefix_cols()), ' ') + header_,
                      colour_box, inner_cols());
        draw_items();
        buttons_.draw(*box_, button_row());
    }
    void draw_list_frame() const {
        const auto w = static_cast<std::size_t>(inner_cols());
        // The row just below the last item row: items from row 6 in 5 rows put it on row 11.
        const int bottom = first_row_ + rows_;
        box_->put(3, frame_top_,
                  std::string(1, static_cast<char>(FRAME_TOP_LEFT)) +
                      std::string(w, static_cast<char>(FRAME_HORIZONTAL)) +
                      static_cast<char>(FRAME_TOP_RIGHT),
                  colour_box);
        for (int y = frame_top_ + 1; y < bottom; ++y) {
            box_->put(3, y, std::string(1, static_cast<char>(FRAME_VERTICAL)), colour_box);
            box_->put(4 + inner_cols(), y, std::string(1, static_cast<char>(FRAME_VERTICAL)),
                      colour_box);
        }
        box_->put(3, bottom,
                  std::string(1, static_cast<char>(FRAME_BOTTOM_LEFT)) +
                      std::string(w, static_cast<char>(FRAME_HORIZONTAL)) +
                      static_cast<char>(FRAME_BOTTOM_RIGHT),
                  colour_box);
    }
    std::string line(int i) const {
        std::string s;
        if (kind_ == Kind::check) s = on(i) ? "[X] " : "[ ] ";
        if (kind_ == Kind::radio) s = on(i) ? "(*) " : "( ) ";
        std::string tag = tags_[static_cast<std::size_t>(i)];
        const std::string& text = texts_[static_cast<std::size_t>(i)];
        // Pads the tag to the widest one plus 2, so the texts line up in one column. An item
        // without a text keeps its tag as it is.
        if (!text.empty()) tag.resize(static_cast<std::size_t>(tag_cols_) + 2, ' ');
        return s + tag + text;
    }
    // Draws every row of the list, with empty strings below the last item, so that rows of an
    // earlier position are overwritten.
    void draw_items() const {
        for (int r = 0; r < rows_; ++r) {
            const int i = top_ + r;
            const bool bar = i == selected_;
            box_->put(4, first_row_ + r, i < count() ? line(i) : "",
                      bar ? colour_selected : colour_box, inner_cols());
        }
        // Arrows on the list's frame where more items lie beyond it.
        const std::string horizontal(1, static_cast<char>(FRAME_HORIZONTAL));
        const int x = 3 + inner_cols() - 1;
        // The frame's own character is put back when there is nothing more that way, which removes
        // an arrow drawn before.
        box_->put(x, frame_top_, top_ > 0 ? std::string(1, arrow_up) : horizontal, colour_box);
        box_->put(x, first_row_ + rows_,
                  top_ + rows_ < count() ? std::string(1, arrow_down) : horizontal, colour_box);
    }

    // Makes item i selected and on the rows shown.
    void show(int i) {
        // Needs at least one item, or the clamp's upper bound would be -1; the entry points refuse
        // a count below 1.
        selected_ = std::clamp(i, 0, count() - 1);
        if (selected_ < top_) top_ = selected_;
        // Scrolls just far enough: with 5 rows from item 0, selecting item 7 sets top_ to 3 and
        // shows items 3 to 7.
        if (selected_ >= top_ + rows_) top_ = selected_ - rows_ + 1;
        top_ = std::clamp(top_, 0, std::max(0, count() - rows_));
    }
    // Moves to item i, or to the nearest end if i lies outside the list, and redraws only the
    // items and arrows.
    void go(int i) {
        show(i);
        draw_items();
    }
    // Returns true for a movement key even when the selection is already at the end, so that the
    // key does not reach the buttons.
    bool move_key(int c) {
        switch (c) {
            case KEY_UP:
                go(selected_ - 1);
                return true;
            case KEY_DOWN:
                go(selected_ + 1);
                return true;
            case KEY_PGUP:
                go(selected_ - rows_);
                return true;
            case KEY_PGDN:
                go(selected_ + rows_);
                return true;
            case KEY_HOME:
            case KEY_CTRL_HOME:
                go(0);
                return true;
            case KEY_END:
            case KEY_CTRL_END:
                go(count() - 1);
                return true;
            default:
                return false;
        }
    }
    void toggle() {
        if (kind_ == Kind::menu) return;
        auto& state = on_[static_cast<std::size_t>(selected_)];
        if (kind_ == Kind::check) {
            state = state != 0 ? 0 : 1;
        } else {
            // All are cleared before the selected one is set, so at most one is on. Toggling the
            // chosen item leaves it on: a radio list can't be emptied again.
            std::fill(on_.begin(), on_.end(), 0);
            state = 1;
        }
        draw_items();
    }
    // The text an item is searched by: its tag, or its text without one.
    const std::string& key_text(int i) const {
        const auto at = static_cast<std::size_t>(i);
        return tags_[at].empty() ? texts_[at] : tags_[at];
    }
    // Tries each item once, starting at from and wrapping past the end. The remainder also lets
    // search() pass selected_ + 1 when the last item is selected.
    int first_from(int from, const std::string& prefix) const {
        for (int k = 0; k < count(); ++k) {
            const int i = (from + k) % count();
            if (starts_with(key_text(i), prefix)) return i;
        }
        return -1;
    }
    // Extends the typed prefix and goes to the first item that has it. With "apple", "avocado",
    // "banana", typing "av" finds "avocado". Typing "a" twice first finds "apple"; then "aa"
    // matches nothing, so the search restarts with "a" after the selection and also reaches
    // "avocado". Typing "ab" falls back to "b" from the top and finds "banana".
    void search(int c) {
        const std::string one(1, static_cast<char>(c));
        typed_ += static_cast<char>(c);
        int found = first_from(0, typed_);
        if (found < 0) {
            // The same letter again goes on to the next item with it.
            const bool repeated = std::all_of(typed_.begin(), typed_.end(),
                                              [&](char t) { return lower(t) == lower(c); });
            typed_ = one;
            found = first_from(repeated ? selected_ + 1 : 0, one);
        }
        if (found < 0) {
            putch(CHAR_BELL);
            typed_.clear();
            return;
        }
        go(found);
    }
    // Whether a mouse event pressed a button; clicks on items select them
    // (a check or radio list turns them on or off too).
    bool mouse(const mouse_event& ev) {
        int x = 0, y = 0;
        if (ev.released != 0 || !window_cell(ev, x, y)) return false;
        // The wheel moves the selection, not just the view, and stops at the ends: from item 1,
        // wheel up goes to item 0.
        if (ev.button == MOUSE_WHEEL_UP) go(std::max(0, selected_ - wheel_step));
        if (ev.button == MOUSE_WHEEL_DOWN) go(std::min(count() - 1, selected_ + wheel_step));
        if (ev.button != MOUSE_LEFT) return false;
        typed_.clear();
        const int b = buttons_.at(*box_, button_row(), x, y);
        if (b >= 0) {
            buttons_.select(b);
            return true;
        }
        const int r = y - first_row_;
        // The last test rejects the blank rows of a list with fewer items than rows.
        if (x < 4 || x >= 4 + inner_cols() || r < 0 || r >= rows_ || top_ + r >= count())
            return false;
        const int i = top_ + r;
        // Worked out before go() below, which makes i the selected item and would let a first
        // click pass as a second.
        const bool again =
            i == selected_ && last_click_ >= 0 && ev.ms - last_ms_ <= double_click_ms;
        last_click_ = i;
        last_ms_ = ev.ms;
        go(i);
        // In a check or radio list each click toggles, so a double click does not close the box.
        if (kind_ != Kind::menu) {
            toggle();
            return false;
        }
        if (!again) return false;
        // A double click in a menu accepts the item whichever button was selected, so the first
        // button, OK, is made the result.
        buttons_.select(0);
        return true;
    }

    Kind kind_;
    std::string header_;
    Buttons buttons_;
    std::vector<std::string> tags_, texts_;
    std::vector<int> on_;
    int tag_cols_ = 0;
    // Set by place(), not owned; the box must last until run() returns.
    const Box* box_ = nullptr;
    std::vector<std::string> text_;
    int rows_ = 1, frame_top_ = 0, first_row_ = 0;
    // The selected item and the first one shown; show() keeps the selection within the rows from
    // top_ on.
    int selected_ = 0, top_ = 0;
    std::string typed_;
    // -1 until an item is clicked. As last_ms_ starts at 0, a first click on the selected item at
    // 300 ms would otherwise count as a double click.
    int last_click_ = -1;
    uint32_t last_ms_ = 0;
};

// Sizes the box for the list, opens it and runs it; DIALOG_ERROR when it
// cannot.
int run_list(List& list, const DIALOG_OPTIONS* options, const char* text) {
    const DIALOG_OPTIONS& o = options_or_default(options);
    const std::string_view body = text != nullptr ? text : "";
    const int title = o.title != nullptr ? static_cast<int>(std::strlen(o.title)) + 4 : 0;
    const int fit = std::max({natural_width(body) + side_cols, list.item_cols() + list_side_cols,
                              list.buttons_width() + side_cols, title});
    const int width = box_size(o.width, fit, list_side_cols + 1, room_cols());
    if (width == 0) return DIALOG_ERROR;
    std::vector<std::string> lines = wrap(body, width - side_cols);
    // All rows but the items: the text, the list's frame, the header, the blank and button rows,
    // and the box's frame. Two lines and a header make 2 + 2 + 1 + 2 + 2 = 9.
    const int around =
        static_cast<int>(lines.size()) + 2 + list.header_rows() + rows_below_list + 2;
    const int wanted_rows = o.list_height > 0 ? o.list_height : list.count();
    // At least one item row must fit, or the dialog fails; beyond that, a list too long for the
    // room scrolls.
    const int height = box_size(o.height, around + wanted_rows, around + 1, room_rows());
    if (height == 0) return DIALOG_ERROR;
    // With 9 rows around and a room of 23, 40 items get 14 rows. A list_height of 5 in a box 20
    // high keeps 5 of the 11 rows free.
    const int rows = std::min(height - around, o.list_height > 0 ? o.list_height : height - around);
    const Box box(o, centred(width, height));
    if (!box.ok()) return DIALOG_ERROR;
    list.place(box, std::move(lines), rows);
    return list.run();
}

// A check or radio list: the items' states written back on OK.
int run_choices(Kind kind, const DIALOG_OPTIONS* options, const char* text, DIALOG_ITEM* items,
                int count) {
    if (items == nullptr || count < 1) return DIALOG_ERROR;
    List list(kind, options_or_default(options), items, count);
    const int r = run_list(list, options, text);
    // On Cancel, Esc or an error the caller's states stay as they were.
    if (r == DIALOG_OK)
        for (int i = 0; i < count; ++i) items[i].on = list.on(i) ? 1 : 0;
    return r;
}

}  // namespace

}  // namespace cellkit::dialogs

// On DIALOG_OK, chosen gets the item's index, counted from 0; otherwise it is left alone.
extern "C" int dialog_menu(const DIALOG_OPTIONS* options, const char* text,
                           const DIALOG_ITEM* items, int count, int* chosen) {
    using namespace cellkit::dialogs;
    if (items == nullptr || count < 1 || chosen == nullptr) return DIALOG_ERROR;
    List list(Kind::menu, options_or_default(options), items, count);
    const int r = run_list(list, options, text);
    if (r == DIALOG_OK) *chosen = list.selected();
    return r;
}

extern "C" int dialog_checklist(const DIALOG_OPTIONS* options, const char* text, DIALOG_ITEM* items,
                                int count) {
    using namespace cellkit::dialogs;
    return run_choices(Kind::check, options, text, items, count);
}

extern "C" int dialog_radiolist(const DIALOG_OPTIONS* options, const char* text, DIALOG_ITEM* items,
                                int count) {
    using namespace cellkit::dialogs;
    return run_choices(Kind::radio, options, text, items, count);
}
