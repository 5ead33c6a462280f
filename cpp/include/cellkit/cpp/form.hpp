// Forms: fields with UTF-8 values shown through display masks, position
// classes, and leave checks as any callable.
#pragma once

#include <cellkit/cpp/keys.hpp>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The shared libraries export what is declared here and nothing else.
#pragma GCC visibility push(default)

namespace cellkit {

// What a leave check decides: let the key leave the field (true), or keep
// the cursor in the field (false, or stay()): the key is dropped, the cursor
// goes to input position `position` (from 1; the last one for a larger
// number) and the bell rings, unless quietly (for a check that has told the
// user itself, with show_error say).
class Leave {
public:
    Leave(bool may_leave) : code_(may_leave ? 0 : 1) {}  // NOLINT: a bool is a decision
    static Leave stay(int position = 1) { return Leave(position < 1 ? 1 : position); }
    static Leave stay_quietly(int position = 1) { return Leave(-(position < 1 ? 1 : position)); }
    // 0 leaves; n stays at position n with the bell, -n without.
    int code() const noexcept { return code_; }

private:
    explicit Leave(int code) : code_(code) {}
    int code_;
};

// The position classes, one character per input position: '9' a digit, 'a'
// a letter (the code page's accented ones too), 'x' a letter or a digit,
// '_' anything; 'A', 'X' and 'U' the same with a typed lower-case letter
// raised. A class string shorter than the field leaves the rest '_'.

// One field: a display mask at window row `row`, from window column `col`
// ((1, 1) the top window's top-left frame corner). Each underscore of the
// mask is an input position; every other character is shown as it stands.
struct Field {
    int row = 0;
    int col = 0;
    std::string mask;  // UTF-8; at most a screen row
    // The value, UTF-8: shown before the form runs, what the user left in
    // the field after. A value the field cannot show whole (longer than its
    // input positions, or with characters the code page lacks, see
    // Form::shown) is kept exactly as it was as long as the user does not
    // change the field; once changed, the field's text takes its place.
    std::string value;
    std::string classes;  // position classes (above); empty: anything anywhere
    bool hidden = false;  // non-blank characters show as '*'
    std::string help;     // for the program's help routine; the form never reads it
    // Asked before any key takes the cursor out of the field (next or
    // previous field, the keys that end the form, a click into another
    // field), with the field's text as it stands and the key (filling the
    // last position comes as KeyCode::right, a click as KeyCode::mouse). It
    // may open windows and read keys; what it throws ends the form and
    // comes out of run() (see error.hpp).
    std::function<Leave(const std::string& value, const Key& key)> leave;
    // Asked whether character c (UTF-8 of one character) may stand at input
    // position `position` (from 1), after the class took it; it only
    // judges (it is asked about characters a deletion would move, too).
    std::function<bool(int position, const std::string& c)> accept;
};

// A form: fields, edited in the top window by run().
class Form {
public:
    Form() = default;
    Form(const Form&) = delete;  // callbacks capture it by reference
    Form& operator=(const Form&) = delete;

    // Adds a field and returns it; references to fields stay valid as
    // fields are added.
    Field& add(int row, int col, std::string mask);
    Field& add(Field field);
    Field& operator[](std::size_t i) { return fields_.at(i); }
    const Field& operator[](std::size_t i) const { return fields_.at(i); }
    std::size_t size() const noexcept { return fields_.size(); }

    // Runs the form on the top window, starting on field `first` (from 0;
    // past the last, the last), with the values shown as they stand (or all
    // blank with blank true), and returns the key that ended it: Esc,
    // Ctrl+Enter, F1..F10 (but the help key), PgUp, PgDn, or End on a full
    // field. Keys: see data_entry(3cellkit); the visited field is edited
    // black on light grey, and shown bright white on black after. Every
    // field's value is then what it holds (see Field::value).
    // Throws Error, changing nothing, when the form has no field, when a
    // form runs already (a help routine or a check inside run()), or when
    // a class string holds a character that is no class; and rethrows what
    // a check or help routine threw, the values then as they stood before.
    Key run(std::size_t first = 0, bool blank = false);

    // While run() runs, the field being edited (for a help routine);
    // otherwise nothing.
    std::optional<std::size_t> editing() const;
    // The field the last run() ended in; nothing before.
    std::optional<std::size_t> last_field() const noexcept { return last_; }

    // How field i shows its value: cut (longer than its input positions),
    // with characters replaced (the screen's code page lacks them: they
    // show as '?'), either, both, or whole. A value not shown whole stays
    // as it is unless the user changes the field (see Field::value); a
    // program that must not lose it tells the user before the form runs,
    // or asks before it stores what the field shows.
    struct Shown {
        bool cut = false;
        bool replaced = false;
        bool whole() const noexcept { return !cut && !replaced; }
    };
    Shown shown(std::size_t i) const;

private:
    std::deque<Field> fields_;
    std::optional<std::size_t> last_;
    struct Run;
    Run* run_ = nullptr;
    friend struct FormCall;
};

// Switches the field guards on or off for every form (Shift+Tab to the
// previous field, nothing pushed out of a full field in insert mode, no
// character typed by an extended key the field has no use for; see
// field_guards(3cellkit)). Returns the setting before.
bool guard_fields(bool on);

}  // namespace cellkit

#pragma GCC visibility pop
