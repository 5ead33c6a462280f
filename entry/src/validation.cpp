// Field validation: the position classes, installing checks, and the
// answers the field editor asks for before it changes a buffer or lets the
// cursor leave a field (the checks in force live in state.cpp).
#include "validation.hpp"

#include <cellkit/constants.h>

#include <array>
#include <cellkit/backend.hpp>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "fields.hpp"

namespace cellkit::entry {

namespace {

constexpr unsigned char blank = ' ';

// What the code page holds: letters, and the upper-case form of each
// lower-case letter that has one (itself for every other code).
struct Letters {
    std::array<bool, 256> letter{};
    std::array<unsigned char, 256> upper{};
};

constexpr Letters letters = [] {
    Letters t{};
    for (int c = 0; c < 256; ++c)
        t.upper[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) {
        t.letter[static_cast<std::size_t>(c)] = true;
        t.letter[static_cast<std::size_t>(c - 'a' + 'A')] = true;
        t.upper[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 'a' + 'A');
    }
    // Code page 437's accented letters: 128..154 and 160..165.
    for (int c = 128; c <= 154; ++c) t.letter[static_cast<std::size_t>(c)] = true;
    for (int c = 160; c <= 165; ++c) t.letter[static_cast<std::size_t>(c)] = true;
    // Those of them with an upper-case form in the code page: ü é ä å ç æ ö ñ.
    constexpr std::array<std::array<int, 2>, 8> pairs{{{129, 154},
                                                       {130, 144},
                                                       {132, 142},
                                                       {134, 143},
                                                       {135, 128},
                                                       {145, 146},
                                                       {148, 153},
                                                       {164, 165}}};
    for (const auto& [lower, upper] : pairs)
        t.upper[static_cast<std::size_t>(lower)] = static_cast<unsigned char>(upper);
    return t;
}();

bool is_letter(unsigned char c) { return letters.letter[c]; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
unsigned char raised(unsigned char c) { return letters.upper[c]; }

bool is_class(char k) {
    switch (k) {
        case FIELD_DIGIT:
        case FIELD_ALPHA:
        case FIELD_ALNUM:
        case FIELD_ANY:
        case FIELD_UPPER_ALPHA:
        case FIELD_UPPER_ALNUM:
        case FIELD_UPPER:
        case FIELD_DIGIT_OR_BLANK:
        case FIELD_FIXED:
            return true;
        default:
            return false;
    }
}

bool raises(char k) { return k == FIELD_UPPER_ALPHA || k == FIELD_UPPER_ALNUM || k == FIELD_UPPER; }

// Whether class k takes the non-blank character c as it stands.
bool class_takes(char k, unsigned char c) {
    if (raises(k) && raised(c) != c) return false;
    switch (k) {
        case FIELD_DIGIT:
        case FIELD_DIGIT_OR_BLANK:
            return is_digit(c);
        case FIELD_FIXED:
            return false;
        case FIELD_ALPHA:
        case FIELD_UPPER_ALPHA:
            return is_letter(c);
        case FIELD_ALNUM:
        case FIELD_UPPER_ALNUM:
            return is_letter(c) || is_digit(c);
        default:
            return true;
    }
}

// The checks of one field, from either kind of array (field_checks or
// field_checks_user): the routines of the one kind are called through it.
struct FieldChecks {
    FIELD* field = nullptr;
    const char* classes = nullptr;
    int (*accept)(FIELD*, int, int) = nullptr;
    int (*leave)(FIELD*, int) = nullptr;
    int (*accept_user)(FIELD*, int, int, void*) = nullptr;
    int (*leave_user)(FIELD*, int, void*) = nullptr;
    void* user = nullptr;

    bool has_accept() const { return accept != nullptr || accept_user != nullptr; }
    bool has_leave() const { return leave != nullptr || leave_user != nullptr; }
    int call_accept(int position, int c) const {
        return accept != nullptr ? accept(field, position, c)
                                 : accept_user(field, position, c, user);
    }
    int call_leave(int key) const {
        return leave != nullptr ? leave(field, key) : leave_user(field, key, user);
    }
};

// The first record of the array in force that names f.
template <typename Record>
const Record* record_of(const Record* list, const FIELD* f) {
    for (const Record* k = list; k != nullptr && k->field != nullptr; ++k)
        if (k->field == f) return k;
    return nullptr;
}

std::optional<FieldChecks> checks_of(const FIELD* f) {
    if (f == nullptr) return std::nullopt;
    if (const FIELD_CHECK* k = record_of(checks.in_force, f))
        return FieldChecks{k->field, k->classes, k->accept, k->leave, nullptr, nullptr, nullptr};
    if (const FIELD_CHECK_USER* k = record_of(checks.in_force_user, f))
        return FieldChecks{k->field, k->classes, nullptr, nullptr, k->accept, k->leave, k->user};
    return std::nullopt;
}

// One field's checks, with the length of its class string measured once:
// an insertion judges every position behind the cursor.
class Judge {
public:
    explicit Judge(const FieldChecks& k)
        : k_(k), classes_(k.classes != nullptr ? std::strlen(k.classes) : 0) {}

    // The class of input position at (from 0): past the class string, any.
    char class_at(int at) const {
        return static_cast<std::size_t>(at) < classes_ ? k_.classes[at]
                                                       : static_cast<char>(FIELD_ANY);
    }

    // Whether c may stand at input position at (from 0) of the field.
    bool fits(int at, unsigned char c) const {
        if (c == blank) return true;
        if (!class_takes(class_at(at), c)) return false;
        return !k_.has_accept() || k_.call_accept(at + 1, c) != 0;
    }

    // Whether an edit that turns the n positions of before into after,
    // writing positions from..to - 1, is allowed: each character written
    // fits its position, no fixed position changes, and no blank of a
    // digits position comes to stand before a character (a gap the field
    // did not have: "1 2" is no number).
    bool allows(const char* before, const char* after, int n, int from, int to) const {
        for (int i = from; i < to; ++i) {
            const auto c = static_cast<unsigned char>(after[i]);
            if (class_at(i) == FIELD_FIXED && after[i] != before[i]) return false;
            if (!fits(i, c)) return false;
        }
        for (int i = 0; i < n; ++i)
            if (gap(after, n, i) && !gap(before, n, i)) return false;
        return true;
    }

private:
    // Whether position i of buffer b is a blank inside a digits class with a
    // character after it in the field.
    bool gap(const char* b, int n, int i) const {
        if (class_at(i) != FIELD_DIGIT || static_cast<unsigned char>(b[i]) != blank) return false;
        for (int j = i + 1; j < n; ++j)
            if (static_cast<unsigned char>(b[j]) != blank) return true;
        return false;
    }

public:
private:
    const FieldChecks& k_;
    std::size_t classes_;
};

void ring() { putch(CHAR_BELL); }

// A refused character: the bell, but only once for all the characters of
// one paste.
void refuse() {
    const unsigned paste = console::last_key_paste();
    if (paste != 0 && paste == checks.paste_rang) return;
    checks.paste_rang = paste;
    ring();
}

// Puts the cursor on input position n (from 1), or on the last one the
// field has.
void cursor_to_position(Edit& e, int n) {
    home_cursor(e);
    for (int i = 1; i < n && step_forward(e); ++i) {
    }
}

// Whether inserting at the cursor would lose the character in the field's
// last position (the one under the cursor, when the cursor stands there):
// a character other than a blank.
bool pushes_off(const Edit& e) {
    if (inserting == 0) return false;
    const int n = e.walk.positions();
    return n > 0 && e.walk.offset(e.at) < n &&
           static_cast<unsigned char>(e.walk.buffer()[n - 1]) != blank;
}

}  // namespace

bool typed_allowed(const Edit& e, int& c) {
    const unsigned paste = console::last_key_paste();
    if (paste != 0 && paste == checks.paste_stopped) return false;
    if (guarded && pushes_off(e)) {
        refuse();
        return false;
    }
    const std::optional<FieldChecks> k = checks_of(e.f);
    if (!k) return true;
    e.publish();  // for the accept routine
    const Judge judge(*k);
    const int at = e.walk.offset(e.at), n = e.walk.positions();
    unsigned char ch = static_cast<unsigned char>(c & 0xFF);
    if (raises(judge.class_at(at))) ch = raised(ch);
    // The field as the key would leave it: the character at the cursor, and
    // in insert mode the rest pushed along.
    const char* const b = e.walk.buffer();
    std::array<char, line_cap> after{};
    std::memcpy(after.data(), b, static_cast<std::size_t>(n));
    if (at < n) {
        if (inserting != 0)
            for (int i = n - 1; i > at; --i) after[static_cast<std::size_t>(i)] = b[i - 1];
        after[static_cast<std::size_t>(at)] = static_cast<char>(ch);
    }
    const bool ok = at >= n || judge.allows(b, after.data(), n, at, inserting != 0 ? n : at + 1);
    if (!ok) {
        refuse();
        return false;
    }
    c = ch;
    return true;
}

bool deletion_allowed(const Edit& e, int offset, int count) {
    const std::optional<FieldChecks> k = checks_of(e.f);
    if (!k) return true;
    const Judge judge(*k);
    const int from = e.walk.offset(e.at) + offset, n = e.walk.positions();
    if (from < 0 || from >= n || count <= 0) return true;  // nothing would move
    e.publish();                                           // for the accept routine
    const char* const b = e.walk.buffer();
    std::array<char, line_cap> after{};
    std::memcpy(after.data(), b, static_cast<std::size_t>(n));
    for (int i = from; i < n; ++i)
        after[static_cast<std::size_t>(i)] =
            i + count < n ? b[i + count] : static_cast<char>(blank);
    if (!judge.allows(b, after.data(), n, from, n)) {
        ring();
        return false;
    }
    return true;
}

bool leave_allowed(Edit& e, int key) {
    const std::optional<FieldChecks> k = checks_of(e.f);
    if (!k || !k->has_leave()) return true;
    // The check may show a message: the field goes on in its own colours and
    // with the cursor shape of the mode.
    const unsigned char colours = _video.attribute;
    e.publish();
    const int said = k->call_leave(key);
    _video.attribute = colours;
    insert_line();
    if (said == 0) return true;
    checks.paste_stopped = console::last_key_paste();
    const int n = said == INT_MIN ? INT_MAX : std::abs(said);
    cursor_to_position(e, n);
    if (said > 0) ring();
    return false;
}

}  // namespace cellkit::entry

namespace {

// Whether every class string of the array holds classes only.
template <typename Record>
bool classes_valid(const Record* list) {
    for (const Record* k = list; k != nullptr && k->field != nullptr; ++k)
        for (const char* p = k->classes; p != nullptr && *p != '\0'; ++p)
            if (!cellkit::entry::is_class(*p)) return false;
    return true;
}

}  // namespace

extern "C" int field_checks(const FIELD_CHECK* list) {
    using cellkit::entry::checks;
    if (!classes_valid(list)) return -1;
    checks.in_force = list;
    checks.in_force_user = nullptr;
    return 0;
}

extern "C" int field_checks_user(const FIELD_CHECK_USER* list) {
    using cellkit::entry::checks;
    if (!classes_valid(list)) return -1;
    checks.in_force = nullptr;
    checks.in_force_user = list;
    return 0;
}
