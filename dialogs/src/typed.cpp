// Typed fields: dates, whole and decimal numbers, required and read-only
// fields and fixed lists, as field checks with a message that says why a
// value is refused.
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "box.hpp"

namespace cellkit::dialogs {

namespace {

// Turns a FIELD_TYPE into a check record for the form editor and judges field values against it.
// field_typed has type_usable vet the type, then fills in position classes, accept_number for
// numbers and leave_typed, with the type itself as the user pointer. When the user leaves the
// field, leave_typed runs problem, which hands the value to the date, number or choice judge; an
// empty string means the value is taken, other text is the reason for refusing it.
// field_type_valid asks problem directly and opens no dialog.
constexpr std::size_t positions_max = SCREEN_COLS_MAX - 1;  // the longest field line
constexpr int default_choice_key = KEY_F4;

// Class strings as long as the longest field: every position the same
// class, or a first position of its own before digits.
constexpr auto repeated(char c, char first) {
    // One element more than the loop fills: value-initialisation leaves it zero, and that zero
    // ends the class string.
    std::array<char, positions_max + 1> s{};
    for (std::size_t i = 0; i < positions_max; ++i) s[i] = c;
    s[0] = first;
    return s;
}
constexpr auto all_digits = repeated(FIELD_DIGIT, FIELD_DIGIT);
constexpr auto all_fixed = repeated(FIELD_FIXED, FIELD_FIXED);
// The first position takes any character, so that a minus can stand there; accept_number then
// narrows it to a digit or a minus.
constexpr auto sign_then_digits = repeated(FIELD_DIGIT, FIELD_ANY);

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The field's characters, one per input position.
std::string characters(const FIELD* f) {
    const char* m = f->fmask != nullptr ? f->fmask : "";
    // Counts input positions, so a longer buffer is cut to the mask and a shorter one ends at its
    // zero byte: mask "__/__" over "12345" gives "1234".
    const auto n = static_cast<std::size_t>(std::count(m, m + std::strlen(m), '_'));
    const char* b = f->fbuff != nullptr ? f->fbuff : "";
    return std::string(b, std::min(n, std::strlen(b)));
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    // Must come before substr, which throws when the start lies past the end of the string.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A run of input positions: from `start` (from 0), `length` of them.
struct Group {
    std::size_t start = 0, length = 0;
};

// Literals end a group but do not advance position, so the starts index the string that characters
// returns: "__/__/____" gives {0, 2}, {2, 2} and {4, 4}.
std::vector<Group> groups_of(const char* mask) {
    std::vector<Group> groups;
    std::size_t position = 0;
    bool in_group = false;
    for (const char* p = mask != nullptr ? mask : ""; *p != '\0'; ++p) {
        if (*p != '_') {
            in_group = false;
            continue;
        }
        if (!in_group) groups.push_back({position, 0});
        in_group = true;
        ++groups.back().length;
        ++position;
    }
    return groups;
}

// Notes the order in which day, month and year first appear in the locale's date format:
// "%d.%m.%Y" gives "dmy". An order that is neither day-month-year nor year-month-day counts as
// month first.
int locale_order() {
    const char* f = nl_langinfo(D_FMT);
    std::string order;
    for (const char* p = f; p != nullptr && *p != '\0'; ++p) {
        if (*p != '%' || p[1] == '\0') continue;
        // Steps over the conversion letter as well, so that the second sign of "%%" does not start
        // a conversion of its own.
        const char c = *++p;
        if ((c == 'd' || c == 'e') && order.find('d') == std::string::npos) order += 'd';
        if ((c == 'm' || c == 'b') && order.find('m') == std::string::npos) order += 'm';
        if ((c == 'y' || c == 'Y') && order.find('y') == std::string::npos) order += 'y';
        // %D and %F stand for a whole date (month/day/year and year-month-day), so they settle the
        // order alone.
        if (c == 'D') return FIELD_DATE_MDY;
        if (c == 'F') return FIELD_DATE_YMD;
    }
    if (order == "dmy") return FIELD_DATE_DMY;
    if (order == "ymd") return FIELD_DATE_YMD;
    return FIELD_DATE_MDY;
}

// The date's parts in the field: day, month and year groups, or none.
struct DateParts {
    Group day, month, year;
    bool ok = false;
};

DateParts date_parts(const FIELD* f, int order) {
    if (order == FIELD_DATE_LOCALE) order = locale_order();
    std::vector<Group> g = groups_of(f->fmask);
    // Eight positions without a literal between them are cut by the order: 4, 2, 2 with the year
    // first, otherwise 2, 2, 4.
    if (g.size() == 1 && g[0].length == 8)
        g = order == FIELD_DATE_YMD ? std::vector<Group>{{0, 4}, {4, 2}, {6, 2}}
                                    : std::vector<Group>{{0, 2}, {2, 2}, {4, 4}};
    DateParts d;
    if (g.size() != 3) return d;
    switch (order) {
        case FIELD_DATE_DMY:
            d = {g[0], g[1], g[2], true};
            break;
        case FIELD_DATE_MDY:
            d = {g[1], g[0], g[2], true};
            break;
        case FIELD_DATE_YMD:
            d = {g[2], g[1], g[0], true};
            break;
        default:
            return d;
    }
    // The order alone does not make a date: "____/__/__" read day first would give the day four
    // positions, and ok falls back to false.
    d.ok = d.day.length >= 1 && d.day.length <= 2 && d.month.length >= 1 && d.month.length <= 2 &&
           (d.year.length == 2 || d.year.length == 4);
    return d;
}

// Gregorian rule: 2000 and 2024 are leap years, 1900 is not.
bool leap(long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// month must be 1 to 12, as it indexes the table; date_problem refuses other months before it
// calls this.
int days_in(long month, long year) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// Needs m from 1 to 12, as days_in does.
const char* month_name(long m) {
    static constexpr std::array<const char*, 12> names{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    return names[static_cast<std::size_t>(m - 1)];
}

// The mask with each group spelled as its part: "DD/MM/YYYY".
std::string date_pattern(const FIELD* f, const DateParts& d) {
    std::string out;
    std::size_t position = 0;
    const auto letter = [&](std::size_t p) {
        if (p >= d.day.start && p < d.day.start + d.day.length) return 'D';
        if (p >= d.month.start && p < d.month.start + d.month.length) return 'M';
        return 'Y';
    };
    // A mask of one group has no literals to part the letters, so a blank goes in where the letter
    // changes: eight positions, day first, read "DD MM YYYY".
    const bool plain = groups_of(f->fmask).size() == 1;
    for (const char* p = f->fmask; *p != '\0'; ++p) {
        if (*p != '_') {
            out += *p;
            continue;
        }
        if (plain && position > 0 && letter(position) != letter(position - 1)) out += ' ';
        out += letter(position++);
    }
    return out;
}

// Clears ok at a blank, another non-digit or a position past the end of chars, but does not set
// it, so one flag can collect the result of several calls. In "31122024" the group {4, 4} gives
// 2024.
long number_of(const std::string& chars, const Group& g, bool& ok) {
    long n = 0;
    for (std::size_t i = g.start; i < g.start + g.length; ++i) {
        const int c = i < chars.size() ? static_cast<unsigned char>(chars[i]) : ' ';
        if (!is_digit(c))
            ok = false;
        else
            n = n * 10 + (c - '0');
    }
    return n;
}

// Why the date in f is no date, or "" for a date (or an empty field).
std::string date_problem(const FIELD* f, const FIELD_TYPE& t) {
    const DateParts d = date_parts(f, t.date_order);
    const std::string chars = characters(f);
    // An empty field passes here; problem has already refused it if the field is required.
    if (trimmed(chars).empty()) return "";
    bool ok = true;
    const long day = number_of(chars, d.day, ok), month = number_of(chars, d.month, ok);
    long year = number_of(chars, d.year, ok);
    if (!ok) return "Enter the date whole, as " + date_pattern(f, d) + ".";
    // Two-digit years lie in 2000 to 2099. Doing this before the year test makes "00" the year
    // 2000, while "0000" is refused.
    if (d.year.length == 2) year += 2000;
    // The month has to be known good before days_in and month_name use it as an index.
    if (month < 1 || month > 12) return "There is no month " + std::to_string(month) + ".";
    if (year < 1) return "There is no year 0.";
    const int days = days_in(month, year);
    // 31 April 2024 gives "There is no day 31: April 2024 has 30 days."
    if (day < 1 || day > days)
        return "There is no day " + std::to_string(day) + ": " + month_name(month) + " " +
               std::to_string(year) + " has " + std::to_string(days) + " days.";
    return "";
}

std::string range_text(const FIELD_TYPE& t) {
    // Both limits 0 mean that there is no range, here and in number_problem.
    if (t.min == 0 && t.max == 0) return "";
    return " from " + std::to_string(t.min) + " to " + std::to_string(t.max);
}

// Why the number in f is refused, or "".
std::string number_problem(const FIELD* f, const FIELD_TYPE& t) {
    // Reads the digits into a whole number without the point, counts those behind the point, and
    // scales the limits to match, so no floating point is involved. "-2.50" gives scaled 250 and
    // after 2, and -250 is compared with min * 100 and max * 100.
    const std::string v = trimmed(characters(f));
    if (v.empty()) return "";
    const bool decimal = t.kind == FIELD_TYPE_DECIMAL;
    const std::string what = decimal
                                 ? "a number with at most " + std::to_string(t.places) + " digit" +
                                       (t.places == 1 ? "" : "s") + " after the point"
                                 : "a whole number";
    std::string wanted = "Enter " + what + range_text(t) + ".";
    std::size_t i = 0;
    const bool negative = v[0] == '-';
    if (negative) ++i;
    // The value in units of the last place, kept within reach of long.
    long scaled = 0;
    // after is -1 until a point is seen, then the count of digits behind it.
    int digits = 0, after = -1;
    bool big = false;
    for (; i < v.size(); ++i) {
        const char c = v[i];
        // A second point does not match here, falls through to the digit test and is refused
        // there.
        if (c == '.' && decimal && after < 0) {
            after = 0;
            continue;
        }
        if (!is_digit(static_cast<unsigned char>(c))) return wanted;
        ++digits;
        // The first test keeps the count from starting before the point. With places 2, the third
        // digit behind the point makes after 3 and refuses the value.
        if (after >= 0 && ++after > t.places) return wanted;
        if (scaled > 100000000000000L) big = true;  // out of every range: stop counting
        if (!big) scaled = scaled * 10 + (c - '0');
    }
    // Refuses a lone "-" or ".", and any minus where the range starts at 0 or higher, "-0"
    // included. Without a range the minus may stand.
    if (digits == 0 || (negative && t.min >= 0 && !(t.min == 0 && t.max == 0))) return wanted;
    if (t.min == 0 && t.max == 0) return big ? wanted : "";
    if (big) return wanted;
    // Compare value against min and max, both in the same units.
    long unit = 1;
    // The unit follows the digits typed, not t.places: "2.5" gives scaled 25 and unit 10, while
    // "2." gives 2 and unit 1.
    for (int p = 0; p < (after < 0 ? 0 : after); ++p) unit *= 10;
    const long value = negative ? -scaled : scaled;
    if (value < t.min * unit || value > t.max * unit) return wanted;
    return "";
}

// Compares without regard to case. Equal lengths are checked first so that b[i] stays inside b,
// and the casts keep negative char values away from tolower, which is undefined for them.
bool same_text(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string choice_problem(const FIELD* f, const FIELD_TYPE& t) {
    const std::string v = trimmed(characters(f));
    if (v.empty()) return "";
    std::string list;
    // The list for the message grows while the choices are searched, and is dropped as soon as one
    // matches. A null pointer ends the choices.
    for (const char* const* c = t.choices; *c != nullptr; ++c) {
        if (same_text(v, *c)) return "";
        list += (list.empty() ? "" : ", ") + std::string(*c);
    }
    const char* key = t.choice_key == 0 || t.choice_key == KEY_F4 ? "F4" : "the list key";
    return "Enter one of: " + list + " (" + key + " shows them).";
}

// Why f's value is refused as type t, or "" when it is taken.
std::string problem(const FIELD* f, const FIELD_TYPE& t) {
    // Comes before the kinds because their judges take an empty value. A text field has no further
    // rule and ends at the default case.
    if ((t.flags & FIELD_REQUIRED) != 0 && trimmed(characters(f)).empty())
        return "This field must be filled in.";
    switch (t.kind) {
        case FIELD_TYPE_DATE:
            return date_problem(f, t);
        case FIELD_TYPE_INTEGER:
        case FIELD_TYPE_DECIMAL:
            return number_problem(f, t);
        case FIELD_TYPE_CHOICE:
            return choice_problem(f, t);
        default:
            return "";
    }
}

// Keeps out what the later steps could not work with: a decimal without places, a choice list
// without a first entry, and a date whose mask does not split into day, month and year.
bool type_usable(const FIELD* f, const FIELD_TYPE* t) {
    if (f == nullptr || t == nullptr) return false;
    switch (t->kind) {
        case FIELD_TYPE_TEXT:
        case FIELD_TYPE_INTEGER:
            return true;
        case FIELD_TYPE_DECIMAL:
            return t->places >= 1;
        case FIELD_TYPE_CHOICE:
            return t->choices != nullptr && t->choices[0] != nullptr;
        case FIELD_TYPE_DATE:
            return t->date_order >= FIELD_DATE_LOCALE && t->date_order <= FIELD_DATE_YMD &&
                   f->fmask != nullptr && date_parts(f, t->date_order).ok;
        default:
            return false;
    }
}

// Judges one character by itself; whether the whole makes a number is left to number_problem. A
// minus is taken only in position 1 and only when min is below 0.
int accept_number(FIELD*, int position, int c, void* user) {
    const auto& t = *static_cast<const FIELD_TYPE*>(user);
    if (is_digit(c)) return 1;
    if (c == '-') return position == 1 && t.min < 0 ? 1 : 0;
    return c == '.' && t.kind == FIELD_TYPE_DECIMAL ? 1 : 0;
}

// The field as its mask shows it: literals, and the characters at the
// input positions ('*' for those of a hidden field).
std::string as_shown(const FIELD* f) {
    std::string line;
    std::size_t at = 0;
    const std::string chars = characters(f);
    for (const char* p = f->fmask; *p != '\0'; ++p) {
        if (*p != '_') {
            line += *p;
            continue;
        }
        // Input positions beyond the buffer's end show as blanks: mask "__/__" over "12" gives
        // "12/" and two blanks.
        const char c = at < chars.size() ? chars[at] : ' ';
        ++at;
        line += f->fhide != 0 && c != ' ' ? '*' : c;
    }
    return line;
}

// Shows f's value in the attribute in force, over the field's cells.
void redraw(const FIELD* f) { writeline(f->fcol, f->frow, as_shown(f).c_str()); }

// The menu of a choice field: the one chosen goes into the field.
void choose(FIELD* f, const FIELD_TYPE& t) {
    // Kept so that the field can be drawn in its own colours again, whatever attribute the menu
    // leaves behind.
    const unsigned char colours = _video.attribute;
    std::vector<DIALOG_ITEM> items;
    const std::string v = trimmed(characters(f));
    const char* current = nullptr;
    for (const char* const* c = t.choices; *c != nullptr; ++c) {
        items.push_back({*c, nullptr, 0});
        // The menu opens on the entry that matches the field's value; without a match current
        // stays null.
        if (same_text(v, *c)) current = *c;
    }
    DIALOG_OPTIONS o{};
    o.default_item = current;
    int chosen = 0;
    // Any other result leaves the field's value as it was. The items follow the order of
    // t.choices, so chosen indexes them directly.
    if (dialog_menu(&o, nullptr, items.data(), static_cast<int>(items.size()), &chosen) ==
        DIALOG_OK)
        field_set(f, items[static_cast<std::size_t>(chosen)].tag);
    // redraw writes in the attribute in force, so this has to come first. field_set itself draws
    // nothing.
    _video.attribute = colours;
    redraw(f);
}

// Returns 0 to let the key leave the field, or -1 to keep the field with the cursor on its first
// position and no bell, as the menu or message box has already answered the user.
int leave_typed(FIELD* f, int key, void* user) {
    const auto& t = *static_cast<const FIELD_TYPE*>(user);
    // Esc goes through before any judging, so a wrong value cannot hold the user in the form.
    if (key == KEY_ESC) return 0;
    // The list key is caught before the value is judged, so the list opens over a half-typed or
    // wrong entry too.
    if (t.kind == FIELD_TYPE_CHOICE &&
        key == (t.choice_key != 0 ? t.choice_key : default_choice_key)) {
        choose(f, t);
        return -1;
    }
    // The user cannot correct a read-only value, so it is not judged here.
    if ((t.flags & FIELD_READ_ONLY) != 0) return 0;
    const std::string why = problem(f, t);
    if (why.empty()) return 0;
    // An empty field is left out of the message: its mask's literals alone, such as the strokes of
    // a date, would tell nothing.
    const std::string shown = trimmed(characters(f)).empty() ? "" : trimmed(as_shown(f));
    // The type's own message replaces the reason. Otherwise the value leads: "31/04/2024: There is
    // no day 31: April 2024 has 30 days."
    const std::string text =
        t.message != nullptr ? std::string(t.message) : (shown.empty() ? why : shown + ": " + why);
    DIALOG_OPTIONS o{};
    o.title = "Not accepted";
    dialog_msgbox(&o, text.c_str());
    return -1;
}

}  // namespace

}  // namespace cellkit::dialogs

// Returns -1 and leaves *check alone for a null check or an unusable type, otherwise 0. The record
// keeps pointers to field and type, so both must stay in place while it is in force.
extern "C" int field_typed(FIELD_CHECK_USER* check, FIELD* field, const FIELD_TYPE* type) {
    using namespace cellkit::dialogs;
    if (check == nullptr || !type_usable(field, type)) return -1;
    FIELD_CHECK_USER k{};
    k.field = field;
    k.leave = leave_typed;
    // The cast only fits the untyped slot: accept_number and leave_typed read the type back as
    // const.
    k.user = const_cast<FIELD_TYPE*>(type);
    // Tested before the kind, so a read-only field of any kind gets fixed positions.
    if ((type->flags & FIELD_READ_ONLY) != 0) {
        k.classes = all_fixed.data();
    } else if (type->kind == FIELD_TYPE_DATE) {
        k.classes = all_digits.data();
    } else if (type->kind == FIELD_TYPE_INTEGER) {
        k.classes = type->min < 0 ? sign_then_digits.data() : all_digits.data();
        k.accept = accept_number;
    } else if (type->kind == FIELD_TYPE_DECIMAL) {
        // Classes stay null here, which lets any character stand anywhere, so accept_number alone
        // sifts what is typed.
        k.accept = accept_number;
    }
    *check = k;
    return 0;
}

// Returns 1 for a value that is taken, 0 for a refused one and -1 when the type does not fit the
// field. Read-only fields are judged here as well.
extern "C" int field_type_valid(const FIELD* field, const FIELD_TYPE* type) {
    using namespace cellkit::dialogs;
    if (!type_usable(field, type)) return -1;
    return problem(field, *type).empty() ? 1 : 0;
}
