// Lists of lines in the top window and the selection bar over them, from any
// range of strings; a selection says which line was chosen, or that none was.
#pragma once

#include <cellkit/cpp/keys.hpp>
#include <cellkit/cpp/window.hpp>
#include <climits>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The shared libraries export what is declared here and nothing else.
#pragma GCC visibility push(default)

namespace cellkit {

// What a selection's key handler asks for.
enum class Reply {
    go_on,   // read the next key
    bell,    // ring the bell, then read on
    finish,  // end the selection: select() returns the key and the line
};

// How a selection ended.
struct Selected {
    std::optional<std::size_t> chosen;  // the line chosen (Enter, a double click); none on Esc
    std::optional<Key> key;             // the key the handler finished with, if it did
    std::size_t line = 0;               // the line under the bar at the end (0 for no line)
};

// Lines to show in a window, from 0, converted once from UTF-8 into the
// screen's code page (a character it lacks shows as '?'). A line longer
// than the window's interior is cut at its right frame.
class List {
public:
    List() = default;
    // From any range of things a std::string_view can be made of
    // (std::vector<std::string>, an array of const char*, ...).
    template <class Range>
    explicit List(const Range& lines) {
        for (const auto& line : lines) add(std::string_view(line));
    }
    List(const List&) = delete;  // a window may show it
    List& operator=(const List&) = delete;

    void add(std::string_view utf8);
    std::size_t size() const noexcept { return starts_.size(); }

    // The most lines a window shows (line numbers are ints): a longer list
    // is refused rather than shown in part.
    static constexpr std::size_t max_lines = INT_MAX;

    // Attaches the list to the top window and shows it from line `first` in
    // its first interior row (cut to the last line), the window's colours
    // in force. The list must outlive its showing there (until the window
    // closes or shows another). Its lines are not walked: a list of a
    // million lines shows, and selects to its end, in the time of a page.
    // Throws Error, showing nothing, with no window open or for a list of
    // more than max_lines lines.
    void show(std::size_t first = 0);

    // The line shown in the first interior row while the top window shows
    // this list (to show a list read again from where the view stood); 0
    // otherwise.
    std::size_t top() const noexcept;

    // Runs the selection bar, in fg on bg, over the list that the top window
    // shows, from line `line` (the view follows when it is not on the page).
    // Up, Down, PgUp, PgDn, Ctrl+Home, Ctrl+End (Home and End where the
    // whole list fits), the mouse's clicks, double clicks and wheel; Enter
    // chooses the line under the bar, Esc chooses none. Other keys go to
    // on_key with the line under the bar (none set: they are read on); its
    // reply says what follows. The bar stays drawn after. on_key and the
    // help routine may open and close windows and run selections of their
    // own; what they throw ends the selection and comes out of select().
    // An empty list still reads keys, so that a program can offer Ins on an
    // empty table: Esc ends it, every other key (Enter too) goes to on_key
    // with line 0. A window without interior rows returns at once, none
    // chosen. Throws Error when the top window does not show this list.
    Selected select(std::size_t line = 0, Colour fg = Colour::black, Colour bg = Colour::light_grey,
                    const std::function<Reply(const Key& key, std::size_t line)>& on_key = {});

private:
    std::string text_;                 // every line in the code page, each ended by a 0
    std::vector<std::size_t> starts_;  // where each line starts in text_
    std::vector<char*> lines_;         // the list as the window reads it, ended by null
};

// Opens a window on r in fg on bg with title, shows lines in it under a
// bar in the colours reversed, and returns the line chosen, or nothing for
// Esc; the window closes again. Throws what Window and List::show throw.
template <class Range>
std::optional<std::size_t> select(Rect r, std::string_view title, const Range& lines,
                                  Colour fg = Colour::black, Colour bg = Colour::light_grey) {
    List list(lines);
    Window w(r, fg, bg, title);
    list.show();
    return list.select(0, bg, fg).chosen;
}

}  // namespace cellkit

#pragma GCC visibility pop
