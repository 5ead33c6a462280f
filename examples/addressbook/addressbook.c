/* addressbook DB: the people of a SQLite database in a list, each edited in
 * a form. The list: Enter edits the person under the bar, Ins adds one, Del
 * deletes one after asking, F1 helps, Esc quits. The form: F10 saves, Esc
 * cancels. When the database refuses a write, a message says why and the
 * form comes back with everything that was typed in it.
 *
 * The database holds UTF-8 of any length; a field shows its code page and
 * as many characters as it has positions. A value the field cannot show
 * whole (longer than the field, with characters the code page lacks, shown
 * as '?', or a birthday not written YYYY-MM-DD) is marked so under the
 * fields, and is never written back behind the user's back: a field the
 * user did not change is not written at all, and one that was changed is
 * written only once the user, asked, chooses to store what it shows in
 * place of the stored value. */
#include <cellkit/entry.h>
#include <cellkit/window.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* ---- The people, as the list shows them -------------------------------- */

enum { NAME_LEN = 30, PHONE_LEN = 15 };

struct person {
    sqlite3_int64 id; /* the row's rowid; 0 for someone not stored yet */
    char name[NAME_LEN + 1];
    char phone[PHONE_LEN + 1];
    char birthday[11]; /* YYYY-MM-DD, or empty */
    char line[80];     /* the person's line in the list */
    /* For each column (name, phone, birthday), why the text above is not
     * the whole stored value: 0 when it is. */
    unsigned char partial[3];
};

enum { CUT = 1, UNSHOWN = 2, OTHER_FORM = 4 }; /* why a value is partial */

static sqlite3* db;
static struct person* people; /* in the list's order */
static int count;
static char** lines; /* people[i].line, then a null pointer */
static char no_one[] = " No one yet: Ins adds a person.";
static char* empty_list[] = {no_one, NULL};

/* Shows what the database said, after what failed ("Not saved", ...). */
static void report(const char* what) {
    char msg[76];
    snprintf(msg, sizeof msg, "%s: %s", what, sqlite3_errmsg(db));
    error_message(msg);
}

/* Column col of the row as text; a NULL reads as an empty one. */
static const char* column(sqlite3_stmt* st, int col) {
    const unsigned char* text = sqlite3_column_text(st, col);
    return text != NULL ? (const char*)text : "";
}

/* Converts the stored text of a column into the screen's code page, as much
 * as out holds; returns why out is not the whole of it (0: it is). */
static unsigned char from_stored(char* out, size_t size, const char* utf8) {
    size_t unshown = 0;
    const size_t n = console_from_utf8(out, size, utf8, &unshown);
    return (unsigned char)((n >= size ? CUT : 0) | (unshown > 0 ? UNSHOWN : 0));
}

/* Whether d is a birthday as the program stores it: YYYY-MM-DD. */
static int stored_day(const char* d) { return strlen(d) == 10 && d[4] == '-' && d[7] == '-'; }

/* Reads every person, sorted by name, into people and lines. On a failure
 * the list keeps what was read. Returns the SQLite result. */
static int load(void) {
    sqlite3_stmt* st;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT rowid, name, phone, birthday FROM people"
                                " ORDER BY name COLLATE NOCASE, rowid",
                                -1, &st, NULL);
    int i;
    count = 0;
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        struct person* p;
        if ((count & 63) == 0) {
            struct person* more = realloc(people, (size_t)(count + 64) * sizeof *people);
            char** more_lines = realloc(lines, (size_t)(count + 65) * sizeof *lines);
            if (more != NULL) people = more;
            if (more_lines != NULL) lines = more_lines;
            if (more == NULL || more_lines == NULL) {
                rc = SQLITE_NOMEM;
                break;
            }
        }
        p = &people[count++];
        p->id = sqlite3_column_int64(st, 0);
        /* Too long a text is cut to what the form can show, and marked. */
        p->partial[0] = from_stored(p->name, sizeof p->name, column(st, 1));
        p->partial[1] = from_stored(p->phone, sizeof p->phone, column(st, 2));
        p->partial[2] = from_stored(p->birthday, sizeof p->birthday, column(st, 3));
        if (p->birthday[0] != '\0' && !stored_day(p->birthday)) p->partial[2] |= OTHER_FORM;
        snprintf(p->line, sizeof p->line, " %-30s  %-15s  %s", p->name, p->phone, p->birthday);
    }
    sqlite3_finalize(st);
    for (i = 0; i < count; ++i) lines[i] = people[i].line;
    if (count > 0) lines[count] = NULL;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/* Runs one statement with texts[0..2] (screen text, null for none) as
 * ?1..?3 in UTF-8 and id as ?4. Returns 1 when it was done; otherwise shows
 * why and returns 0. */
static int write_row(const char* sql, const char** texts, sqlite3_int64 id, const char* what) {
    char utf8[3][3 * NAME_LEN + 1]; /* a code becomes at most 3 bytes */
    sqlite3_stmt* st;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, NULL), i;
    if (rc == SQLITE_OK) {
        for (i = 0; i < 3 && texts != NULL; ++i) {
            if (texts[i] == NULL) continue; /* unbound: NULL */
            console_to_utf8(utf8[i], sizeof utf8[i], texts[i]);
            sqlite3_bind_text(st, i + 1, utf8[i], -1, SQLITE_STATIC);
        }
        sqlite3_bind_int64(st, 4, id);
        rc = sqlite3_step(st);
    }
    if (rc != SQLITE_DONE) report(what); /* while the statement still stands */
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

/* Stores p: in its row only the columns the user changed (changed[i]), or
 * as a new row, also when its row has gone (another program deleted it
 * meanwhile), so that nothing typed is lost. */
static int save(struct person* p, const int* changed) {
    const char* all[3] = {p->name, p->phone, p->birthday};
    if (p->id != 0) {
        const char* texts[3];
        int i;
        for (i = 0; i < 3; ++i) texts[i] = changed[i] ? all[i] : NULL;
        if (!write_row("UPDATE people SET name = coalesce(?1, name), phone = coalesce(?2, phone),"
                       " birthday = coalesce(?3, birthday) WHERE rowid = ?4",
                       texts, p->id, "Not saved"))
            return 0;
        if (sqlite3_changes(db) > 0) return 1;
    }
    if (!write_row("INSERT INTO people (name, phone, birthday) VALUES (?1, ?2, ?3)", all, 0,
                   "Not saved"))
        return 0;
    p->id = sqlite3_last_insert_rowid(db);
    return 1;
}

/* ---- The form -------------------------------------------------------------- */

static char name_buf[NAME_LEN + 1], phone_buf[PHONE_LEN + 1], day_buf[9];
static char name_mask[] = "______________________________";
static char phone_mask[] = "_______________";
static char day_mask[] = "__/__/____";
static char name_help[] = "The person's name, up to 30 characters.";
static char phone_help[] = "The phone number: digits only, up to 15.";
static char day_help[] = "Day, month and year, a day that exists; blank if not known.";

static FIELD form[] = {
    {3, 13, 1, name_buf, name_mask, name_help, 0},
    {4, 13, 1, phone_buf, phone_mask, phone_help, 0},
    {5, 13, 1, day_buf, day_mask, day_help, 0},
    {0, 0, 0, NULL, NULL, NULL, 0},
};

/* What each field showed when the form opened, as field_get gives it: a
 * field that still shows it was left alone by the user. */
static char shown[3][NAME_LEN + 1];

static int blank(const char* s) { return s[strspn(s, " ")] == '\0'; }

/* Whether the user has changed field i since the form opened. */
static int changed(int i) {
    char now[NAME_LEN + 1];
    field_get(&form[i], now, sizeof now);
    return strcmp(now, shown[i]) != 0;
}

/* Whether eight digits DDMMYYYY name a day of the calendar. */
static int day_exists(const char* d) {
    static const int last[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int day, month, year;
    if (strspn(d, "0123456789") != 8) return 0;
    day = (d[0] - '0') * 10 + d[1] - '0';
    month = (d[2] - '0') * 10 + d[3] - '0';
    year = atoi(d + 4);
    if (month < 1 || month > 12 || day < 1 || day > last[month - 1] || year < 1) return 0;
    return month != 2 || day < 29 || (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
}

/* The birthday cannot be left (but by Esc) while it names no day, unless
 * it is the stored one, left as it was. */
static int day_leave(FIELD* f, int key) {
    return key != KEY_ESC && changed(2) && !blank(f->fbuff) && !day_exists(f->fbuff);
}

static FIELD_CHECK checks[] = {
    {&form[1], "999999999999999", NULL, NULL},
    {&form[2], "99999999", NULL, day_leave},
    {NULL, NULL, NULL, NULL},
};

/* Asks a yes/no question of one or two lines (second may be null): y
 * says yes, n or Esc no; other keys ring. */
static int ask(const char* first, const char* second) {
    const int16_t before = curr_wnd;
    int key;
    establish_window(10, 10, 70, second != NULL ? 14 : 13, 15, 4, 1);
    if (curr_wnd == before) return 0;
    writeline(3, 2, first);
    if (second != NULL) writeline(3, 3, second);
    hidecursor();
    for (;;) {
        key = getkey();
        if (key == 'y' || key == 'Y') break;
        if (key == 'n' || key == 'N' || (key == KEY_ESC && key_origin() == KEY_ORIGIN_KEY)) break;
        putch(7);
    }
    delete_window();
    return key == 'y' || key == 'Y';
}

static const char* const labels[] = {"Name", "Phone", "Birthday"};

/* Whether field i, changed by the user, may be written over its stored
 * value: at once when the field showed that value whole, else only when
 * the user says so. */
static int may_replace(const struct person* was, int i) {
    static const char* const columns[] = {"name", "phone", "birthday"};
    char first[60];
    const unsigned char why = was->partial[i];
    const char* what = why & OTHER_FORM ? "not written YYYY-MM-DD"
                       : why & CUT      ? "longer than its field"
                                        : "partly shown as ?";
    if (why == 0) return 1;
    snprintf(first, sizeof first, "The stored %s is %s.", columns[i], what);
    return ask(first, "Store what the field shows? (y/n)");
}

/* Under the fields: which of them do not show their stored value whole. */
static void mark_partial(const struct person* p) {
    char note[64] = "";
    int i;
    for (i = 0; i < 3; ++i) {
        if (p->partial[i] == 0) continue;
        if (note[0] != '\0') strcat(note, ", ");
        strcat(note, labels[i]);
    }
    if (note[0] == '\0') return;
    strcat(note, ": not shown whole");
    writeline(3, 7, note);
}

/* Edits p in the form until F10 stores it (1) or Esc cancels (0). */
static int edit(struct person* p) {
    const struct person was = *p;
    const int16_t before = curr_wnd;
    int first = 1, saved = 0, i;
    char day[9] = "";

    establish_window(12, 7, 68, 14, 15, 0, 1);
    if (curr_wnd == before) return 0; /* no memory for the screen beneath */
    window_title(p->id != 0 ? " Edit person " : " New person ");
    writeline(3, 8, " F10 saves  Esc cancels  F1 help ");
    for (i = 0; i < 3; ++i) {
        char label[12];
        snprintf(label, sizeof label, "%s:", labels[i]);
        writeline(3, (int16_t)(3 + i), label);
    }
    mark_partial(p);
    /* The database holds YYYY-MM-DD, the field DDMMYYYY; anything else
     * stands as it is, for the user to see and mend. */
    if (stored_day(p->birthday))
        snprintf(day, sizeof day, "%.2s%.2s%.4s", p->birthday + 8, p->birthday + 5, p->birthday);
    else
        snprintf(day, sizeof day, "%.8s", p->birthday);
    field_set(&form[0], p->name);
    field_set(&form[1], p->phone);
    field_set(&form[2], day);
    for (i = 0; i < 3; ++i) field_get(&form[i], shown[i], sizeof shown[i]);

    field_checks(checks);
    for (;;) {
        const int key = data_entry(form, 0, first);
        int changes[3], refused = 0;
        if (key == KEY_ESC) break;
        if (last_field() != NULL) first = (int)(last_field() - form) + 1; /* where it ended */
        if (key != KEY_F10) continue; /* PgUp, PgDn and the like: go on */
        for (i = 0; i < 3; ++i) changes[i] = changed(i);
        if (field_get(&form[0], p->name, sizeof p->name) == 0) {
            error_message("A person needs a name.");
            first = 1;
            continue;
        }
        if (changes[2] && !blank(day_buf) && !day_exists(day_buf)) {
            error_message("The birthday is not a day of the calendar.");
            first = 3;
            continue;
        }
        for (i = 0; i < 3 && !refused; ++i) {
            refused = changes[i] && !may_replace(&was, i);
            if (refused) first = i + 1;
        }
        if (refused) continue; /* back to the form as edited */
        field_get(&form[1], p->phone, sizeof p->phone);
        if (!changes[2])
            strcpy(p->birthday, was.birthday);
        else if (blank(day_buf))
            p->birthday[0] = '\0';
        else
            snprintf(p->birthday, sizeof p->birthday, "%.4s-%.2s-%.2s", day_buf + 4, day_buf + 2,
                     day_buf);
        if (save(p, changes)) {
            saved = 1;
            break;
        }
        /* Refused: the message has been shown; the buffers still hold what
         * was typed, and the form starts again on them. */
    }
    field_checks(NULL);
    delete_window();
    return saved;
}

/* ---- Questions and help ------------------------------------------------------ */

/* Asks whether to delete p. */
static int confirm_delete(const struct person* p) {
    char question[60];
    snprintf(question, sizeof question, "Delete %s? (y/n)", p->name);
    return ask(question, NULL);
}

/* F1: the help of the field being edited, or of the list. */
static void help(void) {
    const int16_t before = curr_wnd;
    const char* text = fld != NULL ? fld->fhelp : "Enter edits, Ins adds, Del deletes, Esc quits.";
    establish_window(10, 17, 70, 21, 0, 3, 1);
    if (curr_wnd == before) return;
    window_title(" Help ");
    writeline(3, 2, text);
    writeline(3, 3, fld != NULL ? "F10 saves, Esc cancels. Any key goes on." : "Any key goes on.");
    hidecursor();
    helpfunc = NULL; /* F1 in the help is any key */
    getkey();
    helpfunc = help;
    delete_window();
}

/* ---- The list ------------------------------------------------------------------ */

enum { ADD = -2, DELETE = -3, RESIZE = -4 }; /* what the list's own keys ask for */
static int bar_line = 1;                     /* the line under the bar when they were pressed */

/* Keys of the list beyond the bar's: Ins and Del end the selection with
 * what they ask for; other keys ring. */
static int list_keys(int key, int line) {
    bar_line = line;
    if (key == KEY_RESIZE) return RESIZE;
    if (key_origin() != KEY_ORIGIN_EXTENDED) return -1;
    if (key == KEY_INS) return ADD;
    if (key == KEY_DEL && count > 0) return DELETE;
    return -1;
}

/* The list's line of the person with this id, from 1; 1 when not there. */
static int line_of(sqlite3_int64 id) {
    int i;
    for (i = 0; i < count; ++i)
        if (people[i].id == id) return i + 1;
    return 1;
}

/* Reads the people again and shows them from line top, in a list window
 * drawn afresh (a shorter list would leave the old rows below it). */
static void show_list(int top) {
    const int read = load();
    textcolor(15);
    textbackground(1);
    clear_window();
    window_title(" Address book ");
    writeline(3, (int16_t)(wkw.ht + 2), " Enter edit  Ins add  Del delete  F1 help  Esc quit ");
    text_window(count > 0 ? lines : empty_list, top);
    if (read != SQLITE_OK) report("Not all people read");
}

/* The list fills the screen but its last row, and the screen follows the
 * terminal, never smaller than the 80x25 the forms are laid out for. */
static int list_cols, list_rows; /* the screen the list window was opened on */

static void open_list(void) {
    console_size(&list_cols, &list_rows);
    establish_window(1, 1, (int16_t)list_cols, (int16_t)(list_rows - 1), 15, 1, 1);
}

/* The list window laid out again when the screen has taken another size
 * since it opened (a resize, in the list or in a form over it). */
static void lay_out_list(int top) {
    int cols, rows;
    console_size(&cols, &rows);
    if (cols == list_cols && rows == list_rows) return;
    delete_window();
    open_list();
    if (curr_wnd > 0) show_list(top);
}

int main(int argc, char** argv) {
    int line = 1;
    if (argc != 2) {
        fputs("usage: addressbook DB\n", stderr);
        return 2;
    }
    /* The database first, while an error can still go to the shell. */
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, NULL) !=
            SQLITE_OK ||
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS people(name TEXT, phone TEXT, birthday TEXT)",
                     NULL, NULL, NULL) != SQLITE_OK ||
        load() != SQLITE_OK) {
        fprintf(stderr, "addressbook: %s: %s\n", argv[1], sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    sqlite3_busy_timeout(db, 2000); /* another program's write may hold it a moment */

    console_fit_terminal(CONSOLE_FIT_AT_LEAST_80X25); /* without a terminal: 80x25 */
    open_list();
    if (curr_wnd == 0) {
        fputs("addressbook: no memory to save the screen\n", stderr);
        return 1;
    }
    field_guards(1); /* Shift+Tab back a field; nothing typed pushed out of one */
    helpfunc = help;
    helpkey = KEY_F1;
    show_list(1);
    for (;;) {
        int chosen, top;
        struct person p = {0};
        lay_out_list(wkw.wtop);
        chosen = select_window(line, 0, 7, list_keys);
        top = wkw.wtop;
        if (chosen == 0) break; /* Esc, or no window left to show the list in */
        if (chosen == RESIZE) {
            line = bar_line;
            continue;
        }
        if (chosen == DELETE) {
            p = people[bar_line - 1];
            if (confirm_delete(&p) &&
                write_row("DELETE FROM people WHERE rowid = ?4", NULL, p.id, "Not deleted"))
                show_list(top);
            line = bar_line; /* the next person moves up to it */
            continue;
        }
        if (chosen == ADD) {
            line = bar_line;
        } else if (count > 0) { /* Enter: the person under the bar */
            line = chosen;
            p = people[chosen - 1];
        } else {
            continue; /* Enter on the line that says the list is empty */
        }
        if (edit(&p)) {
            show_list(top);
            line = line_of(p.id);
        }
    }
    delete_window();
    sqlite3_close(db);
    free(people);
    free(lines);
    return 0;
}
