// The address book in a pseudo-terminal read by libvterm, on a real SQLite
// database: people added, edited, deleted and found again by the program
// and by the sqlite3 shell; a database that refuses writes keeps the form
// with what was typed. Every case runs both programs, the one in C and the
// one written with the C++ API: they are to behave alike, key for key.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "pty_program.hpp"
#include "temp_dir.hpp"

namespace {

using cellkit::e2e::ExitStatus;
using cellkit::e2e::PtyOptions;
using cellkit::e2e::PtyProgram;

// The two programs, by name.
struct Program {
    const char* name;
    const char* path;
};
const Program programs[] = {{"c", CELLKIT_E2E_ADDRESSBOOK}, {"cpp", CELLKIT_E2E_ADDRESSBOOK_CPP}};
void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

const std::string shell = CELLKIT_SQLITE3_SHELL;

namespace keys = cellkit::e2e::keys;

// 0-based: the list's lines from row 1, column 2 on; the form's fields at
// column 23 of rows 8 (name), 9 (phone) and 10 (birthday).
constexpr int field_col = 23, name_row = 8, phone_row = 9, day_row = 10;

using cellkit::e2e::TempDir;

// What the sqlite3 shell prints for sql on db.
std::string sqlite(const std::string& db, const std::string& sql) {
    std::string out;
    FILE* f = popen((shell + " '" + db + "' \"" + sql + "\" 2>&1").c_str(), "r");
    if (f == nullptr) return "popen failed";
    std::array<char, 256> buf;
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), f) != nullptr) out += buf.data();
    pclose(f);
    return out;
}

std::string text_at(const PtyProgram& p, int col, int row, int len) {
    std::string s;
    for (int c = col; c < col + len; ++c) s += cellkit::e2e::utf8(p.cell(c, row).ch);
    return s;
}

bool cursor_at(const PtyProgram& p, int col, int row) {
    return p.cursor().col == col && p.cursor().row == row && p.cursor().visible;
}

// The list's line n (from 1) as the screen shows it, blanks at its end cut.
std::string list_line(const PtyProgram& p, int n) {
    std::string s = text_at(p, 2, n, 60);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

PtyOptions with_args(std::vector<std::string> args) {
    PtyOptions o;
    o.args = std::move(args);
    return o;
}

void expect_line(PtyProgram& p, int n, const std::string& line) {
    EXPECT_TRUE(p.wait_for([&] { return list_line(p, n) == line; }))
        << "line " << n << ": want \"" << line << "\"\n"
        << p.screen_text();
}

void open_form(PtyProgram& p, const char* key, const char* title) {
    p.send(key);
    EXPECT_TRUE(p.wait_for_text(6, title)) << p.screen_text();
    EXPECT_TRUE(p.wait_for([&] { return cursor_at(p, field_col, name_row); })) << p.screen_text();
}

// A person's line in the list, as the program lays it out, in UTF-8 and
// without the blanks at its end.
std::string line(const std::string& name, const std::string& phone, const std::string& day) {
    auto pad = [](std::string s, std::size_t n) {
        std::size_t chars = 0;
        for (const char c : s) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        return s.append(n - chars, ' ');
    };
    const std::string s = pad(name, 30) + "  " + pad(phone, 15) + "  " + day;
    return s.substr(0, s.find_last_not_of(' ') + 1);  // as list_line reads it
}

const std::string ada = line("Ada Lovelace", "5551234", "1815-12-10");

class Addressbook : public ::testing::TestWithParam<Program> {
protected:
    const std::string program = GetParam().path;
};

TEST_P(Addressbook, AddsEditsDeletesAndKeepsThePeople) {
    TempDir dir("addressbook-test");
    const std::string db = dir.file("people.db");
    {
        PtyProgram p(program, with_args({db}));
        ASSERT_TRUE(p.wait_for_text(1, "No one yet: Ins adds a person.")) << p.screen_text();

        // A new person: a letter in the phone rings and goes nowhere.
        open_form(p, keys::insert, " New person ");
        p.send("Ada Lovelace");
        p.send(keys::tab);
        int bells = p.screen().bells();
        p.send("555x1234");
        p.send(keys::tab);
        p.send("10121815");
        EXPECT_TRUE(p.wait_for([&] {
            return text_at(p, field_col, day_row, 10) == "10/12/1815" &&
                   p.screen().bells() == bells + 1;
        })) << p.screen_text();
        p.send(keys::f[10]);
        expect_line(p, 1, ada);

        // A day that does not exist keeps the cursor on it, F10 included;
        // overwritten with one that does, it is saved.
        open_form(p, keys::insert, " New person ");
        p.send("Bob");
        p.send(keys::tab);
        p.send("123");
        p.send(keys::tab);
        bells = p.screen().bells();
        p.send("31022001");
        p.send(keys::f[10]);
        EXPECT_TRUE(p.wait_for([&] { return p.screen().bells() == bells + 2; })) << p.screen_text();
        p.settle();
        EXPECT_TRUE(cursor_at(p, field_col, day_row)) << p.screen_text();
        p.send(keys::insert);  // overwrite
        p.send("28");
        p.send(keys::f[10]);
        expect_line(p, 2, line("Bob", "123", "2001-02-28"));

        // A name typed in UTF-8 goes in as the screen's É and out as UTF-8.
        open_form(p, keys::insert, " New person ");
        p.send("Émile Zola");
        p.send(keys::f[10]);
        expect_line(p, 3, line("Émile Zola", "", ""));

        // Esc cancels a new person.
        open_form(p, keys::insert, " New person ");
        p.send("Zed");
        p.send(keys::esc);
        EXPECT_TRUE(p.wait_for([&] {
            return p.row_text(6).find("New person") == std::string::npos;
        })) << p.screen_text();

        // F1 in the list: its help, any key closes it.
        p.send(keys::f[1]);
        EXPECT_TRUE(p.wait_for_text_anywhere("Enter edits, Ins adds, Del deletes, Esc quits."))
            << p.screen_text();
        p.send("x");
        EXPECT_TRUE(p.wait_for([&] {
            return p.screen_text().find("Enter edits, Ins adds") == std::string::npos;
        })) << p.screen_text();

        // Up takes the bar from Émile (just added) to Bob; Enter edits him:
        // the phone's last digit changed.
        p.send(keys::up);
        open_form(p, keys::enter, " Edit person ");
        EXPECT_EQ(text_at(p, field_col, name_row, 3), "Bob");
        p.send(keys::tab);
        p.send(keys::end);
        p.send(keys::backspace);
        p.send("4");
        p.send(keys::f[10]);
        expect_line(p, 2, line("Bob", "124", "2001-02-28"));

        // Del asks; n and Esc keep Bob, y deletes him.
        for (const char* answer : {"n", keys::esc, "y"}) {
            p.send(keys::del);
            EXPECT_TRUE(p.wait_for_text_anywhere("Delete Bob? (y/n)")) << p.screen_text();
            p.send(answer);
            EXPECT_TRUE(p.wait_for([&] {
                return p.screen_text().find("Delete Bob?") == std::string::npos;
            })) << p.screen_text();
        }
        expect_line(p, 1, ada);
        expect_line(p, 2, line("Émile Zola", "", ""));
        expect_line(p, 3, "");

        p.send(keys::esc);
        EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
        EXPECT_TRUE(p.settings_restored());
    }
    // Started again on the same database, the program lists what was kept,
    // and so does the sqlite3 shell.
    {
        PtyProgram p(program, with_args({db}));
        expect_line(p, 1, ada);
        expect_line(p, 2, line("Émile Zola", "", ""));
        p.send(keys::esc);
        EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    }
    EXPECT_EQ(sqlite(db, "SELECT name, phone, birthday FROM people ORDER BY rowid"),
              "Ada Lovelace|5551234|1815-12-10\nÉmile Zola||\n");
}

// What the screen cannot show (a letter outside its code page, a name
// longer than the form's field) stays in the database as it was when the
// user changes only another column.
TEST_P(Addressbook, ColumnsLeftAloneKeepTheirStoredText) {
    TempDir dir("addressbook-test");
    const std::string db = dir.file("people.db");
    const std::string name = "Ōtomo no Yakamochi, poet of the Nara court";
    ASSERT_EQ(sqlite(db,
                     "CREATE TABLE people(name TEXT, phone TEXT, birthday TEXT);"
                     " INSERT INTO people VALUES('" +
                         name + "', '1', NULL);"),
              "");
    PtyProgram p(program, with_args({db}));
    expect_line(p, 1, line("?tomo no Yakamochi, poet of th", "1", ""));
    open_form(p, keys::enter, " Edit person ");
    p.send(keys::tab);
    p.send("42");
    p.send(keys::f[10]);
    expect_line(p, 1, line("?tomo no Yakamochi, poet of th", "421", ""));
    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(sqlite(db, "SELECT name, phone, birthday IS NULL FROM people"), name + "|421|1\n");
}

// A stored value the form's field cannot show whole (longer than the
// field, or with letters outside the screen's code page) is marked as such
// in the form, and what the field shows goes back into the database only
// when the user, asked, chooses it: No keeps the form as edited (and Esc
// then leaves the stored value as it was), Yes stores the edit.
struct Partial {
    const char* name;
    std::string stored;  // the name in the database
    std::string shown;   // the 30 characters of the field, in UTF-8
    const char* why;     // what the question says of it
};

void PrintTo(const Partial& c, std::ostream* os) { *os << c.name; }

const Partial partial_values[] = {
    {"longer_than_the_field", "Bartholomew Ignatius Fitzwilliam-Wellesley Jr",
     "Bartholomew Ignatius Fitzwilli", "longer than its field"},
    {"outside_the_code_page", "Ōtomo no Yakamochi", "?tomo no Yakamochi", "shown as ?"},
    {"both", "Ōtomo no Yakamochi, poet of the Nara court", "?tomo no Yakamochi, poet of th",
     "longer than its field"},
};

class PartialValue : public ::testing::TestWithParam<std::tuple<Program, Partial>> {};

TEST_P(PartialValue, IsMarkedAndWrittenBackOnlyWhenTheUserChooses) {
    const std::string program = std::get<0>(GetParam()).path;
    const Partial& c = std::get<1>(GetParam());
    TempDir dir("addressbook-test");
    const std::string db = dir.file("people.db");
    ASSERT_EQ(sqlite(db,
                     "CREATE TABLE people(name TEXT, phone TEXT, birthday TEXT);"
                     " INSERT INTO people VALUES('" +
                         c.stored + "', '1', NULL);"),
              "");
    PtyProgram p(program, with_args({db}));
    expect_line(p, 1, line(c.shown, "1", ""));
    for (const char* answer : {"n", "y"}) {
        open_form(p, keys::enter, " Edit person ");
        EXPECT_TRUE(p.wait_for_text_anywhere("Name: not shown whole")) << p.screen_text();
        p.send(keys::del);  // the first letter
        p.send(keys::f[10]);
        EXPECT_TRUE(p.wait_for_text_anywhere(c.why)) << p.screen_text();
        EXPECT_TRUE(p.wait_for_text_anywhere("Store what the field shows? (y/n)"))
            << p.screen_text();
        p.send(answer);
        std::string edited = c.shown.substr(1);
        edited.resize(29, ' ');
        if (std::string(answer) == "n") {
            // Back in the form as edited; Esc cancels it.
            EXPECT_TRUE(p.wait_for([&] {
                return p.screen_text().find("(y/n)") == std::string::npos &&
                       text_at(p, field_col, name_row, 29) == edited;
            })) << p.screen_text();
            p.send(keys::esc);
            EXPECT_TRUE(p.wait_for([&] {
                return p.row_text(6).find("Edit person") == std::string::npos;
            })) << p.screen_text();
            EXPECT_EQ(sqlite(db, "SELECT name FROM people"), c.stored + "\n");
        } else {
            expect_line(p, 1, line(c.shown.substr(1), "1", ""));
            EXPECT_EQ(sqlite(db, "SELECT name FROM people"), c.shown.substr(1) + "\n");
        }
    }
    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
}

INSTANTIATE_TEST_SUITE_P(Addressbook, PartialValue,
                         ::testing::Combine(::testing::ValuesIn(programs),
                                            ::testing::ValuesIn(partial_values)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "_" +
                                    std::get<1>(p.param).name;
                         });

// A birthday stored in another form than the program's (YYYY-MM-DD) is
// marked, and kept when only another column changes (the list shows its
// first ten characters).
TEST_P(Addressbook, ABirthdayInAnotherFormIsKeptWhenLeftAlone) {
    TempDir dir("addressbook-test");
    const std::string db = dir.file("people.db");
    ASSERT_EQ(sqlite(db,
                     "CREATE TABLE people(name TEXT, phone TEXT, birthday TEXT);"
                     " INSERT INTO people VALUES('Ada', '1', 'December 1815');"),
              "");
    PtyProgram p(program, with_args({db}));
    expect_line(p, 1, line("Ada", "1", "December 1"));
    open_form(p, keys::enter, " Edit person ");
    EXPECT_TRUE(p.wait_for_text_anywhere("Birthday: not shown whole")) << p.screen_text();
    p.send(keys::tab);
    p.send("2");
    p.send(keys::tab);  // through the birthday as it stands
    p.send(keys::f[10]);
    expect_line(p, 1, line("Ada", "21", "December 1"));
    p.send(keys::esc);
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(sqlite(db, "SELECT name, phone, birthday FROM people"), "Ada|21|December 1815\n");
}

// A database the user may not write: the message says so, and after Esc
// the form is back with what was typed; nothing is stored.
TEST_P(Addressbook, AReadOnlyDatabaseShowsTheErrorAndKeepsTheForm) {
    TempDir dir("addressbook-test");
    const std::string db = dir.file("people.db");
    ASSERT_EQ(sqlite(db,
                     "CREATE TABLE people(name TEXT, phone TEXT, birthday TEXT);"
                     " INSERT INTO people VALUES('Ada Lovelace', '5551234', '1815-12-10');"),
              "");
    ASSERT_EQ(chmod(db.c_str(), 0444), 0);
    // Root writes any file: the program then runs as nobody, who must be able
    // to load it (status 127 is the loader's refusal, as for a checkout in a
    // private folder whose shared libraries nobody may read).
    const std::string as_nobody = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (geteuid() == 0 &&
        WEXITSTATUS(std::system(
            (as_nobody + "'" + program + "' /nonexistent </dev/null >/dev/null 2>&1").c_str())) ==
            127)
        GTEST_SKIP() << "nobody cannot load " << program << " from here";
    PtyProgram p(
        geteuid() == 0 ? "/usr/bin/setpriv" : program,
        with_args(geteuid() == 0 ? std::vector<std::string>{"--reuid=65534", "--regid=65534",
                                                            "--clear-groups", program, db}
                                 : std::vector<std::string>{db}));
    expect_line(p, 1, ada);
    open_form(p, keys::enter, " Edit person ");
    p.send("Countess ");
    p.send(keys::f[10]);
    EXPECT_TRUE(p.wait_for_text_anywhere("Not saved: attempt to write a readonly database"))
        << p.screen_text();
    p.send(keys::esc);
    EXPECT_TRUE(p.wait_for([&] {
        return text_at(p, field_col, name_row, 21) == "Countess Ada Lovelace" &&
               p.screen_text().find("Not saved") == std::string::npos &&
               cursor_at(p, field_col, name_row);
    })) << p.screen_text();
    p.send(keys::esc);  // cancels the form
    EXPECT_TRUE(p.wait_for([&] { return p.row_text(6).find("Edit person") == std::string::npos; }))
        << p.screen_text();
    p.send(keys::esc);  // quits
    EXPECT_EQ(p.exit_status(), (ExitStatus{true, 0}));
    EXPECT_EQ(sqlite(db, "SELECT name FROM people"), "Ada Lovelace\n");
}

INSTANTIATE_TEST_SUITE_P(Addressbook, Addressbook, ::testing::ValuesIn(programs),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
