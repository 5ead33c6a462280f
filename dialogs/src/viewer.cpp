// The text viewer: a file or a buffer shown a page at a time, scrolled both
// ways, with a search.
#include <cellkit/constants.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "box.hpp"
#include "layout.hpp"

namespace cellkit::dialogs {

namespace {

// Shows text in a box and scrolls it by keys and wheel. Both entry points split their text with
// lines_of, a file's after conversion from UTF-8, and pass the lines to view, which sizes the box
// and runs a Viewer in it. Its loop offers each input to the mouse, the search keys, the scrolling
// keys and the buttons in turn. The position (top_, left_) and the last match (found_) are shared:
// scroll keeps the position within the text and forgets the match when it moves, search sets all
// three, and draw_text paints from them.
constexpr int side_cols = 4, rows_around = 4, tab = 8, side_step = 8, wheel_step = 3;
constexpr std::size_t search_max = 64;

// The text's lines as shown: tabs expanded, control codes as blanks.
std::vector<std::string> lines_of(const char* text, std::size_t length) {
    // Starts with one empty line so that back() has something to return from the first character
    // on.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Fetched anew for each character, because adding a line may move the strings.
        std::string& line = lines.back();
        if (c == '\n') {
            lines.emplace_back();
        } else if (c == '\r' && i + 1 < length && text[i + 1] == '\n') {
        } else if (c == '\t') {
            // Fills up to the next multiple of 8: a line of 3 characters gets 5 blanks, one of 8
            // gets 8.
            line.append(static_cast<std::size_t>(tab - static_cast<int>(line.size()) % tab), ' ');
        } else {
            // A carriage return that is not followed by a line feed ends up here too and shows as
            // a blank.
            line += c < ' ' || c == 127 ? ' ' : static_cast<char>(c);
        }
    }
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();  // the last line feed
    // An empty text, or a single line feed, counts as no lines at all.
    if (lines.size() == 1 && lines[0].empty()) lines.clear();
    return lines;
}

// Folds only A to Z; accented letters have to match exactly in a search.
int lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Gives the first place where what stands in line, without regard to the case of A to Z. An empty
// search text matches nothing.
std::size_t find_in(const std::string& line, const std::string& what) {
    if (what.empty() || line.size() < what.size()) return std::string::npos;
    for (std::size_t i = 0; i + what.size() <= line.size(); ++i) {
        std::size_t k = 0;
        while (k < what.size() && lower(static_cast<unsigned char>(line[i + k])) ==
                                      lower(static_cast<unsigned char>(what[k])))
            ++k;
        if (k == what.size()) return i;
    }
    return std::string::npos;
}

class Viewer {
public:
    // Holds references to box and buttons, so both must outlive the viewer. The width is taken
    // from lines_, as the parameter has been moved from by then.
    Viewer(const Box& box, std::vector<std::string> lines, Buttons& buttons)
        : box_(box), lines_(std::move(lines)), buttons_(buttons) {
        for (const auto& l : lines_) widest_ = std::max(widest_, static_cast<int>(l.size()));
    }

    int run() {
        draw();
        for (;;) {
            const Input in = read_input();
            if (in.esc()) return DIALOG_ESC;
            // Ends the viewer only when mouse reports a press on a button.
            if (in.key == KEY_MOUSE) {
                if (mouse(in.mouse)) return DIALOG_OK;
                continue;
            }
            if (in.text && in.key == '/') {
                ask_and_search();
                continue;
            }
            // Until there is something to search for, a typed n goes on to the buttons. The search
            // starts below the top line because the last match was put there.
            if (in.text && in.key == 'n' && !searched_.empty()) {
                search(top_ + 1);
                continue;
            }
            // Typed characters are kept away from move, since one may share its code with a
            // scrolling key.
            if (!in.text && move(in.key)) continue;
            if (buttons_.press(in.key, box_, box_.inner_rows() + 1)) return DIALOG_OK;
        }
    }

private:
    // Two inner rows are held back: the buttons' row and the one above it. With 10 inner rows the
    // text takes window rows 2 to 9 and the buttons row 11.
    int rows() const { return box_.inner_rows() - 2; }
    // One blank column on either side: the text starts in window column 3.
    int cols() const { return box_.inner_cols() - 2; }
    // 100 lines in 8 rows give 92, which puts the last line on the bottom row; a text that fits
    // gives 0.
    int last_top() const { return std::max(0, static_cast<int>(lines_.size()) - rows()); }
    int last_left() const { return std::max(0, widest_ - cols()); }

    void draw() const {
        draw_text();
        buttons_.draw(box_, box_.inner_rows() + 1);
    }
    void draw_text() const {
        for (int r = 0; r < rows(); ++r) {
            const auto at = static_cast<std::size_t>(top_ + r);
            std::string shown;
            // Lines that end left of the view show as blank rows; substr would throw for a start
            // past the line's end.
            if (at < lines_.size() && static_cast<std::size_t>(left_) < lines_[at].size())
                shown = lines_[at].substr(static_cast<std::size_t>(left_));
            box_.put(2, 2 + r, " " + shown, colour_box, box_.inner_cols());
            box_.put(box_.inner_cols() + 1, 2 + r, " ", colour_box);  // the margin stays blank
        }
        // The match found last, on the top row.
        if (found_ != std::string::npos && found_ >= static_cast<std::size_t>(left_)) {
            // Column 3 shows character left_, so a match at 20 with left_ at 16 starts in column
            // 7.
            const int x = 3 + static_cast<int>(found_) - left_;
            const std::string& line = lines_[static_cast<std::size_t>(top_)];
            const std::string match = line.substr(found_, searched_.size());
            if (x < 3 + cols()) {
                // Cuts the highlight at the last text column, so it does not run into the margin.
                std::string cut = match.substr(0, static_cast<std::size_t>(3 + cols() - x));
                box_.put(x, 2, cut, colour_selected);
            }
        }
        std::string where = " ";
        // Without lines there is no percentage, and no division by zero.
        if (!lines_.empty()) {
            // The share of the text down to the bottom row: 100 lines with 8 rows show 8% at the
            // start. The minimum holds it at 100% when the rows reach past the end.
            const int shown = std::min(static_cast<int>(lines_.size()), top_ + rows());
            where += std::to_string(shown * 100 / static_cast<int>(lines_.size())) + "% ";
        }
        // The bottom edge is drawn again in full first, since a shorter percentage would leave
        // characters of a longer one standing.
        const std::string bottom(static_cast<std::size_t>(box_.inner_cols()),
                                 static_cast<char>(FRAME_HORIZONTAL));
        box_.put(2, box_.inner_rows() + 2, bottom, colour_box);
        box_.put(box_.rect().width() - 1 - static_cast<int>(where.size()), box_.inner_rows() + 2,
                 where, colour_box);
    }
    // Takes any target, out of range or not, and brings it back into the text. It returns true
    // even when nothing moved, so that a scrolling key at the edge still counts as used and is not
    // passed to the buttons.
    bool scroll(int top, int left) {
        top = std::clamp(top, 0, last_top());
        left = std::clamp(left, 0, last_left());
        if (top != top_ || left != left_) {
            top_ = top;
            left_ = left;
            // found_ is a column of the line on top, so it means nothing once the view has moved.
            found_ = std::string::npos;
            draw_text();
        }
        return true;
    }
    bool move(int c) {
        switch (c) {
            case KEY_UP:
                return scroll(top_ - 1, left_);
            case KEY_DOWN:
                return scroll(top_ + 1, left_);
            case KEY_PGUP:
                return scroll(top_ - rows(), left_);
            case KEY_PGDN:
                return scroll(top_ + rows(), left_);
            case KEY_HOME:
            case KEY_CTRL_HOME:
                return scroll(0, 0);
            case KEY_END:
            case KEY_CTRL_END:
                return scroll(last_top(), left_);
            case KEY_LEFT:
                return scroll(top_, left_ - side_step);
            case KEY_RIGHT:
                return scroll(top_, left_ + side_step);
            default:
                // Tells run that the key does not scroll, so the buttons get it.
                return false;
        }
    }
    // Returns true only for a left press on a button. The wheel scrolls on the way and returns
    // false.
    bool mouse(const mouse_event& ev) {
        int x = 0, y = 0;
        if (ev.released != 0 || !window_cell(ev, x, y)) return false;
        if (ev.button == MOUSE_WHEEL_UP) scroll(top_ - wheel_step, left_);
        if (ev.button == MOUSE_WHEEL_DOWN) scroll(top_ + wheel_step, left_);
        return ev.button == MOUSE_LEFT && buttons_.at(box_, box_.inner_rows() + 1, x, y) >= 0;
    }
    void ask_and_search() {
        // The initialiser zeroes the whole array and the copy stops at search_max, so the text
        // offered again still ends in a zero byte.
        char what[search_max + 1] = "";
        std::memcpy(what, searched_.c_str(), std::min(searched_.size(), search_max));
        DIALOG_OPTIONS o{};
        o.title = "Search";
        // Leaving the input box any other way keeps the previous search text for n.
        if (dialog_input(&o, "Search for:", nullptr, what, sizeof what) != DIALOG_OK) return;
        searched_ = what;
        search(top_ + 1);
    }
    // Looks from line from down to the end and does not start over at the top. The line found
    // becomes the top one, because draw_text highlights found_ on the top row. Without a match the
    // bell rings and the view stays.
    void search(int from) {
        for (int i = from; i < static_cast<int>(lines_.size()); ++i) {
            const std::size_t at = find_in(lines_[static_cast<std::size_t>(i)], searched_);
            if (at == std::string::npos) continue;
            // The line on top where the text can scroll that far, and the
            // match in sight.
            top_ = i;
            const int end = static_cast<int>(at + searched_.size());
            // Moves sideways only when the match is not wholly in sight, and then puts its end at
            // the right edge: with 60 columns, a match of 5 at 70 ends at 75 and gives left_ 15.
            if (static_cast<int>(at) < left_ || end > left_ + cols())
                left_ = std::max(0, end - cols());
            found_ = at;
            draw_text();
            return;
        }
        putch(CHAR_BELL);
    }

    const Box& box_;
    std::vector<std::string> lines_;
    Buttons& buttons_;
    int widest_ = 0, top_ = 0, left_ = 0;
    std::string searched_;
    std::size_t found_ = std::string::npos;
};

// Asks for the widest of text, buttons and title, and for all lines plus the rows around them,
// with room for at least one text column and one text row. box_size sets the result against the
// room on the screen.
int view(const DIALOG_OPTIONS* options, std::vector<std::string> lines) {
    const DIALOG_OPTIONS& o = options_or_default(options);
    Buttons row({o.ok_label != nullptr ? std::string(o.ok_label).substr(0, 20) : "Exit"}, 0);
    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, static_cast<int>(l.size()));
    const int title = o.title != nullptr ? static_cast<int>(std::strlen(o.title)) + 4 : 0;
    const int width =
        box_size(o.width, std::max({widest + side_cols, row.width() + side_cols, title}),
                 side_cols + 1, room_cols());
    const int height = box_size(o.height, static_cast<int>(lines.size()) + rows_around,
                                rows_around + 1, room_rows());
    // A size of 0 means that no box can be had.
    if (width == 0 || height == 0) return DIALOG_ERROR;
    const Box box(o, centred(width, height));
    if (!box.ok()) return DIALOG_ERROR;
    // The lines are moved only now, after their count and widths have been used. box and row are
    // locals that last until run returns.
    return Viewer(box, std::move(lines), row).run();
}

}  // namespace

}  // namespace cellkit::dialogs

extern "C" int dialog_text_buffer(const DIALOG_OPTIONS* options, const char* text, size_t length) {
    // A null text is accepted with length 0 and shows as an empty text.
    if (text == nullptr && length > 0) return DIALOG_ERROR;
    return cellkit::dialogs::view(options, cellkit::dialogs::lines_of(text, length));
}

extern "C" int dialog_text_file(const DIALOG_OPTIONS* options, const char* path) {
    if (path == nullptr) {
        errno = EINVAL;
        return DIALOG_ERROR;
    }
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return DIALOG_ERROR;
    std::string utf8;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) utf8.append(chunk, n);
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    const bool failed = std::ferror(f) != 0;
    // fclose may change errno, so the read's value is kept for the caller.
    const int saved = errno;
    std::fclose(f);
    if (failed) {
        errno = saved;
        return DIALOG_ERROR;
    }
    // A zero byte would end the conversion: it shows as a blank instead.
    std::replace(utf8.begin(), utf8.end(), '\0', ' ');
    // Room for one code per UTF-8 byte and the closing zero; characters of several bytes shrink,
    // and resize cuts the rest off.
    std::string text(utf8.size() + 1, '\0');
    const std::size_t codes = console_from_utf8(text.data(), text.size(), utf8.c_str(), nullptr);
    text.resize(codes);
    return cellkit::dialogs::view(options, cellkit::dialogs::lines_of(text.data(), text.size()));
}
