// The dialogs in C++: message boxes, yes/no questions, menus, check and
// radio lists, input and password boxes, the gauge and the info box as
// objects that close with their scope, and the text viewer. Text is UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The shared libraries export what is declared here and nothing else.
#pragma GCC visibility push(default)

namespace cellkit {

// How a box looks and what it starts on; every member's default is the
// plain box. Sizes count the frame: 0 fits what the box shows, a negative
// size takes the screen less a margin, a larger one is cut to the screen.
// Empty labels keep "OK", "Cancel", "Yes", "No"; an empty default_item
// starts a list on its first item.
struct DialogOptions {
    std::string title;
    std::string backtitle;  // on the first row of a blank screen behind the box
    int height = 0;
    int width = 0;
    std::string ok_label, cancel_label, yes_label, no_label;
    std::size_t default_button = 0;  // the button selected at the start, from 0
    bool default_no = false;         // start on No (or Cancel)
    bool no_cancel = false;          // no Cancel button in lists and input boxes
    std::string default_item;        // the tag of the item a list starts on
    int list_height = 0;             // a list's rows; 0 fits them
    std::string column_header;       // a line above a list's items
};

// How a box with OK and Cancel ended. Esc is told apart from Cancel.
enum class Outcome { ok, cancel, escape };

// The buttons of a message box.
enum class Buttons { ok, yes_no, yes_no_cancel };

// Every call below opens its box on the window stack, reads keys until the
// user chooses (the help routine runs at any key read), closes it and
// returns; each throws Error, with nothing drawn, when the box cannot open
// (ten windows open, no memory, a text leaving no room for the rest), and
// what the help routine throws comes out of it.

// A text with buttons: the number of the one chosen (0 the leftmost), or
// nothing for Esc. The text breaks at line feeds and wraps to the box.
std::optional<std::size_t> message(std::string_view text, Buttons buttons = Buttons::ok,
                                   const DialogOptions& options = {});

// A question with Yes and No: true for Yes, false for No, nothing for Esc.
std::optional<bool> ask(std::string_view text, const DialogOptions& options = {});

// One item of a menu or a list.
struct Item {
    std::string tag;   // the first column, which typing searches
    std::string text;  // beside it
    bool on = false;   // check and radio lists: chosen
};

// A menu's result: the item chosen (from 0) with Outcome::ok.
struct Chosen {
    Outcome outcome = Outcome::escape;
    std::size_t item = 0;
};

// One choice from items (typing jumps to the first tag that starts with
// what was typed). Throws Error for an empty list.
Chosen menu(std::string_view text, const std::vector<Item>& items,
            const DialogOptions& options = {});

// Any number of choices; on Outcome::ok each item's `on` is as the list
// showed it, otherwise items are left as they were.
Outcome checklist(std::string_view text, std::vector<Item>& items,
                  const DialogOptions& options = {});

// One choice shown as (*); `on` as checklist, at most one item on.
Outcome radiolist(std::string_view text, std::vector<Item>& items,
                  const DialogOptions& options = {});

// An input box's result: the field's characters with Outcome::ok (not the
// mask's literals, without the blanks at their end), empty otherwise.
struct Entered {
    Outcome outcome = Outcome::escape;
    std::string value;
};

// A line of text in one field: plain (as wide as the box allows, at most
// `longest` characters) when mask is empty, else through the display mask
// (its underscores the input positions). Starts from initial. Throws Error
// for a mask without an input position or too wide for the screen.
Entered input(std::string_view text, std::string_view initial = {}, std::string_view mask = {},
              const DialogOptions& options = {}, std::size_t longest = 76);

// A password: '*' for each character typed, the library's copy wiped.
Entered password(std::string_view text, const DialogOptions& options = {},
                 std::size_t longest = 76);

// A progress gauge, open from construction to destruction (or close()),
// drawn while the program computes: the text above a bar at percent. One
// gauge or info box at a time. Not copied or moved: it lives where it is
// made. Throws Error when it cannot open, or when another is open.
class Gauge {
public:
    explicit Gauge(std::string_view text, int percent = 0, const DialogOptions& options = {});
    ~Gauge();
    Gauge(const Gauge&) = delete;
    Gauge& operator=(const Gauge&) = delete;
    // Fills the bar to percent (clamped to 0..100), and shows text in place
    // of the one before when given. Throws Error when windows opened over
    // the gauge are still open, or once it is closed.
    void update(int percent);
    void update(int percent, std::string_view text);
    // Closes it before its scope ends; windows opened over it must be
    // closed first (otherwise it stays, and Error is thrown).
    void close();

private:
    bool open_ = false;
};

// A text without buttons, open from construction to destruction (or
// close()), as Gauge.
class InfoBox {
public:
    explicit InfoBox(std::string_view text, const DialogOptions& options = {});
    ~InfoBox();
    InfoBox(const InfoBox&) = delete;
    InfoBox& operator=(const InfoBox&) = delete;
    void close();

private:
    bool open_ = false;
};

// A text to read, scrolled both ways, '/' to search and 'n' for the next:
// true when the user left with the button, false with Esc.
bool view_text(std::string_view text, const DialogOptions& options = {});
// The same for a file, read as UTF-8. Throws Error, naming the file and the
// reason, when it cannot be read.
bool view_file(const std::string& path, const DialogOptions& options = {});

}  // namespace cellkit

#pragma GCC visibility pop
