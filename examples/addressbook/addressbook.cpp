// addressbook DB, written with the C++ API: the same program as
// addressbook.c, key for key and message for message. The people of a
// SQLite database in a list, each edited in a form. The list: Enter edits
// the person under the bar, Ins adds one, Del deletes one after asking, F1
// helps, Esc quits. The form: F10 saves, Esc cancels. When the database
// refuses a write, a message says why and the form comes back with
// everything that was typed in it.
//
// The database holds UTF-8 of any length; a field shows its code page and
// as many characters as it has positions. A value the field cannot show
// whole (longer than the field, with characters the code page lacks, shown
// as '?', or a birthday not written YYYY-MM-DD) is marked so under the
// fields, and is never written back behind the user's back: a field the
// user did not change is not written at all, and one that was changed is
// written only once the user, asked, chooses to store what it shows in
// place of the stored value.
#include <sqlite3.h>

#include <array>
#include <cellkit/cellkit.hpp>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace cellkit;

namespace {

// ---- The people, as the list shows them ------------------------------------

enum Column { NAME, PHONE, BIRTHDAY };
const std::array<const char*, 3> labels = {"Name", "Phone", "Birthday"};

struct Person {
    sqlite3_int64 id = 0;                // the row's rowid; 0 for someone not stored yet
    std::array<std::string, 3> columns;  // as stored, UTF-8; a birthday YYYY-MM-DD or empty
};

sqlite3* db;
std::vector<Person> people;  // in the list's order

// The first n characters of UTF-8 s (as the fields show them), then
// blanks up to n unless pad is false.
std::string cut(const std::string& s, std::size_t n, bool pad = false) {
    std::string out;
    std::size_t chars = 0;
    for (const char c : s) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && chars++ == n) break;
        out += c;
    }
    return pad ? out.append(n - std::min(chars, n), ' ') : out;
}

std::string list_line(const Person& p) {
    return " " + cut(p.columns[NAME], 30, true) + "  " + cut(p.columns[PHONE], 15, true) + "  " +
           cut(p.columns[BIRTHDAY], 10);
}

// Shows what the database said, after what failed ("Not saved", ...).
void report(const std::string& what) { show_error(what + ": " + sqlite3_errmsg(db)); }

// One statement, finalized however its scope is left.
struct Statement {
    sqlite3_stmt* st = nullptr;
    int rc;
    explicit Statement(const char* sql) : rc(sqlite3_prepare_v2(db, sql, -1, &st, nullptr)) {}
    ~Statement() { sqlite3_finalize(st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    std::string text(int col) const {
        const unsigned char* t = sqlite3_column_text(st, col);
        return t != nullptr ? reinterpret_cast<const char*>(t) : "";
    }
};

// Reads every person, sorted by name, into people. On a failure the list
// keeps what was read. Returns the SQLite result.
int load() {
    Statement s(
        "SELECT rowid, name, phone, birthday FROM people ORDER BY name COLLATE NOCASE, rowid");
    people.clear();
    int rc = s.rc == SQLITE_OK ? sqlite3_step(s.st) : s.rc;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(s.st))
        people.push_back({sqlite3_column_int64(s.st, 0), {s.text(1), s.text(2), s.text(3)}});
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs one statement with texts (UTF-8, none for NULL) as ?1..?3 and id as
// ?4. Returns whether it was done; otherwise shows why.
bool write_row(const char* sql, const std::array<std::optional<std::string>, 3>& texts,
               sqlite3_int64 id, const char* what) {
    Statement s(sql);
    int rc = s.rc;
    if (rc == SQLITE_OK) {
        for (int i = 0; i < 3; ++i)
            if (texts[i]) sqlite3_bind_text(s.st, i + 1, texts[i]->c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(s.st, 4, id);
        rc = sqlite3_step(s.st);
    }
    if (rc != SQLITE_DONE) report(what);  // while the statement still stands
    return rc == SQLITE_DONE;
}

// Stores p: in its row only the columns the user changed, or as a new row,
// also when its row has gone (another program deleted it meanwhile), so
// that nothing typed is lost.
bool save(Person& p, const std::array<bool, 3>& changed) {
    if (p.id != 0) {
        std::array<std::optional<std::string>, 3> texts;
        for (int i = 0; i < 3; ++i)
            if (changed[i]) texts[i] = p.columns[i];
        if (!write_row("UPDATE people SET name = coalesce(?1, name), phone = coalesce(?2, phone),"
                       " birthday = coalesce(?3, birthday) WHERE rowid = ?4",
                       texts, p.id, "Not saved"))
            return false;
        if (sqlite3_changes(db) > 0) return true;
    }
    if (!write_row("INSERT INTO people (name, phone, birthday) VALUES (?1, ?2, ?3)",
                   {p.columns[NAME], p.columns[PHONE], p.columns[BIRTHDAY]}, 0, "Not saved"))
        return false;
    p.id = sqlite3_last_insert_rowid(db);
    return true;
}

// ---- Questions and help ------------------------------------------------------

// Asks a yes/no question of one or two lines: y says yes, n or Esc no;
// other keys ring.
bool ask(const std::string& first, const std::string& second = {}) {
    Window w({10, 10, 70, second.empty() ? 13 : 14}, Colour::white, Colour::red);
    w.write(3, 2, first);
    w.write(3, 3, second);
    hide_cursor();
    for (;;) {
        const Key k = read_key();
        if (k.text() == "y" || k.text() == "Y") return true;
        if (k.text() == "n" || k.text() == "N" || k.is(KeyCode::esc)) return false;
        bell();
    }
}

const char* const list_help = "Enter edits, Ins adds, Del deletes, Esc quits.";

// F1: a help text, until any key.
void help(const std::string& text, const char* more) {
    Window w({10, 17, 70, 21}, Colour::black, Colour::cyan, " Help ");
    w.write(3, 2, text);
    w.write(3, 3, more);
    hide_cursor();
    read_key();  // F1 in the help is any key
}

// ---- The form --------------------------------------------------------------

bool stored_day(const std::string& d) { return d.size() == 10 && d[4] == '-' && d[7] == '-'; }

// Whether eight digits DDMMYYYY name a day of the calendar.
bool day_exists(const std::string& d) {
    static const int last[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.size() != 8 || d.find_first_not_of("0123456789") != std::string::npos) return false;
    const int day = std::stoi(d.substr(0, 2)), month = std::stoi(d.substr(2, 2)),
              year = std::stoi(d.substr(4));
    if (month < 1 || month > 12 || day < 1 || day > last[month - 1] || year < 1) return false;
    return month != 2 || day < 29 || (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
}

// Why the stored value of a field is not shown whole ("" when it is), as
// the form is before it runs.
std::string partial(const Form& form, Column c, const Person& was) {
    const Form::Shown s = form.shown(c);
    if (c == BIRTHDAY && !was.columns[c].empty() && !stored_day(was.columns[c]))
        return "not written YYYY-MM-DD";
    return s.cut ? "longer than its field" : s.replaced ? "partly shown as ?" : "";
}

// Edits p in the form until F10 stores it (true) or Esc cancels (false).
bool edit(Person& p) {
    const Person was = p;
    Window w({12, 7, 68, 14}, Colour::white, Colour::black,
             p.id != 0 ? " Edit person " : " New person ");
    w.write(3, 8, " F10 saves  Esc cancels  F1 help ");
    for (int i = 0; i < 3; ++i) w.write(3, 3 + i, std::string(labels[i]) + ":");

    Form form;
    Field& name = form.add(3, 13, "______________________________");
    name.help = "The person's name, up to 30 characters.";
    Field& phone = form.add(4, 13, "_______________");
    phone.help = "The phone number: digits only, up to 15.";
    phone.classes = "999999999999999";
    Field& day = form.add(5, 13, "__/__/____");
    day.help = "Day, month and year, a day that exists; blank if not known.";
    day.classes = "99999999";
    name.value = p.columns[NAME];
    phone.value = p.columns[PHONE];
    // The database holds YYYY-MM-DD, the field DDMMYYYY; anything else
    // stands as it is, for the user to see and mend.
    const std::string& b = p.columns[BIRTHDAY];
    day.value = stored_day(b) ? b.substr(8, 2) + b.substr(5, 2) + b.substr(0, 4) : b;
    const std::array<std::string, 3> given = {name.value, phone.value, day.value};
    // The birthday cannot be left (but by Esc) while it names no day,
    // unless it is the stored one, left as it was.
    day.leave = [&given](const std::string& value, const Key& key) {
        return key.is(KeyCode::esc) || value == given[BIRTHDAY] || value.empty() ||
               day_exists(value);
    };

    // Which fields do not show their stored value whole, marked under them.
    std::array<std::string, 3> why;
    std::string note;
    for (const Column c : {NAME, PHONE, BIRTHDAY}) {
        why[c] = partial(form, c, was);
        if (!why[c].empty()) note += (note.empty() ? "" : ", ") + std::string(labels[c]);
    }
    if (!note.empty()) w.write(3, 7, note + ": not shown whole");

    const Help form_help(KeyCode::f1, [&form] {
        if (const auto i = form.editing())
            help(form[*i].help, "F10 saves, Esc cancels. Any key goes on.");
        else
            help(list_help, "Any key goes on.");
    });
    std::size_t first = 0;
    for (;;) {
        const Key key = form.run(first);
        if (key.is(KeyCode::esc)) return false;
        first = form.last_field().value_or(first);  // where it ended
        if (!key.is(KeyCode::f10)) continue;        // PgUp, PgDn and the like: go on
        std::array<bool, 3> changed;
        for (int i = 0; i < 3; ++i) changed[i] = form[i].value != given[i];
        const std::string& d = form[BIRTHDAY].value;
        if (form[NAME].value.empty()) {
            show_error("A person needs a name.");
            first = NAME;
            continue;
        }
        if (changed[BIRTHDAY] && !d.empty() && !day_exists(d)) {
            show_error("The birthday is not a day of the calendar.");
            first = BIRTHDAY;
            continue;
        }
        // A changed field that did not show its stored value whole replaces
        // it only when the user says so.
        static const char* const columns[] = {"name", "phone", "birthday"};
        bool refused = false;
        for (const Column c : {NAME, PHONE, BIRTHDAY}) {
            refused = changed[c] && !why[c].empty() &&
                      !ask(std::string("The stored ") + columns[c] + " is " + why[c] + ".",
                           "Store what the field shows? (y/n)");
            if (refused) {
                first = c;
                break;
            }
        }
        if (refused) continue;  // back to the form as edited
        p.columns[NAME] = form[NAME].value;
        p.columns[PHONE] = form[PHONE].value;
        if (changed[BIRTHDAY])
            p.columns[BIRTHDAY] =
                d.empty() ? "" : d.substr(4) + "-" + d.substr(2, 2) + "-" + d.substr(0, 2);
        if (save(p, changed)) return true;
        // Refused: the message has been shown; the fields still hold what
        // was typed, and the form starts again on them.
    }
}

// ---- The list ------------------------------------------------------------------

// The list window and what it shows. It fills the screen but its last row,
// and the screen follows the terminal, never smaller than the 80x25 the
// forms are laid out for.
struct ListWindow {
    std::optional<Window> window;
    ScreenSize opened;  // the screen it was opened on
    std::optional<List> list;

    void open() {
        window.reset();
        opened = screen_size();
        window.emplace(Rect{1, 1, opened.cols, opened.rows - 1}, Colour::white, Colour::blue);
    }

    // Reads the people again and shows them from line top, in the window
    // drawn afresh (a shorter list would leave the old rows below it).
    void show(std::size_t top) {
        const int read = load();
        window->clear();
        window->title(" Address book ");
        window->write(3, window->inner_rows() + 2,
                      " Enter edit  Ins add  Del delete  F1 help  Esc quit ");
        std::vector<std::string> lines;
        for (const Person& p : people) lines.push_back(list_line(p));
        list.emplace(lines);
        list->show(top);
        if (people.empty()) window->write(2, 2, " No one yet: Ins adds a person.");
        if (read != SQLITE_OK) report("Not all people read");
    }

    // Laid out again when the screen has taken another size since it
    // opened (a resize, in the list or in a form over it).
    void lay_out(std::size_t top) {
        if (screen_size() == opened) return;
        open();
        show(top);
    }
};

// The list's line of the person with this id; 0 when not there.
std::size_t line_of(sqlite3_int64 id) {
    for (std::size_t i = 0; i < people.size(); ++i)
        if (people[i].id == id) return i;
    return 0;
}

int run() {
    ListWindow l;
    fit_terminal(Fit::at_least_80x25);  // without a terminal: 80x25
    l.open();
    guard_fields(true);  // Shift+Tab back a field; nothing typed pushed out of one
    const Help list_help_key(KeyCode::f1, [] { help(list_help, "Any key goes on."); });
    l.show(0);
    std::size_t line = 0;
    // Ins, Del and a resize end the selection; other keys ring (Enter on no
    // one too).
    const auto list_keys = [](const Key& k, std::size_t) {
        if (k.is(KeyCode::ins) || k.is(KeyCode::resize) || (k.is(KeyCode::del) && !people.empty()))
            return Reply::finish;
        return k.is(KeyCode::enter) ? Reply::go_on : Reply::bell;
    };
    for (;;) {
        l.lay_out(l.list->top());
        const Selected s = l.list->select(line, Colour::black, Colour::light_grey, list_keys);
        const std::size_t top = l.list->top();
        if (!s.chosen && !s.key) break;  // Esc
        line = s.line;
        if (s.key && s.key->is(KeyCode::resize)) continue;
        Person p;
        if (s.key && s.key->is(KeyCode::del)) {
            p = people[s.line];
            if (ask("Delete " + cut(p.columns[NAME], 30) + "? (y/n)") &&
                write_row("DELETE FROM people WHERE rowid = ?4", {}, p.id, "Not deleted"))
                l.show(top);
            continue;  // the next person moves up to the line
        }
        if (s.chosen) p = people[*s.chosen];
        if (edit(p)) {
            l.show(top);
            line = line_of(p.id);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: addressbook DB\n", stderr);
        return 2;
    }
    // The database first, while an error can still go to the shell.
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS people(name TEXT, phone TEXT, birthday TEXT)",
                     nullptr, nullptr, nullptr) != SQLITE_OK ||
        load() != SQLITE_OK) {
        std::fprintf(stderr, "addressbook: %s: %s\n", argv[1], sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    sqlite3_busy_timeout(db, 2000);  // another program's write may hold it a moment
    int status = 1;
    try {
        status = run();
    } catch (const WindowRefused&) {  // the list's, at the start or laid out again
        std::fputs("addressbook: no memory to save the screen\n", stderr);
    }
    sqlite3_close(db);
    return status;
}
