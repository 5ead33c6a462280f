/* A C program that includes curses, its terminfo names, the C library's
 * message catalogues and the toolkit together, and uses all of them: the
 * toolkit's ck_ names beside curses' KEY_F(1) and getch, and _("...") as
 * the message catalogue's gettext, translating through a catalogue that
 * the program writes for itself. It builds without a warning and exits 0
 * when each part did its work. */
#define _POSIX_C_SOURCE 200809L /* mkdtemp, setenv */

/* curses, its terminfo names (macros such as columns, lines, buttons) and
 * libintl first, so that their macros meet every line of cellkit.h. */
/* clang-format off */
#include <curses.h>
#include <term.h>
#include <libintl.h>
#include <cellkit/cellkit.h>
/* clang-format on */

#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define _(s) gettext(s)

static int failures;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "%s\n", what);
        ++failures;
    }
}

/* Writes a message catalogue (the .mo format: a header, the tables of
 * original and translated strings, the strings) that translates "Name:"
 * into "Nom :", under dir/fr/LC_MESSAGES/domain.mo. */
static int write_catalogue(const char* dir, const char* domain) {
    static const char* const originals[] = {"", "Name:"};
    static const char* const translations[] = {"Content-Type: text/plain; charset=UTF-8\n",
                                               "Nom :"};
    enum { n = 2 };
    uint32_t words[7 + 4 * n];
    uint32_t at = (uint32_t)sizeof words;
    char path[512];
    FILE* f;
    int i;
    words[0] = 0x950412deu; /* the magic number, in the machine's order */
    words[1] = 0;           /* revision */
    words[2] = n;
    words[3] = 7 * 4;           /* where the originals' table starts */
    words[4] = (7 + 2 * n) * 4; /* where the translations' table starts */
    words[5] = 0;               /* no hash table */
    words[6] = 0;
    for (i = 0; i < n; ++i) {
        words[7 + 2 * i] = (uint32_t)strlen(originals[i]);
        words[8 + 2 * i] = at;
        at += (uint32_t)strlen(originals[i]) + 1;
    }
    for (i = 0; i < n; ++i) {
        words[7 + 2 * n + 2 * i] = (uint32_t)strlen(translations[i]);
        words[8 + 2 * n + 2 * i] = at;
        at += (uint32_t)strlen(translations[i]) + 1;
    }
    snprintf(path, sizeof path, "%s/fr", dir);
    if (mkdir(path, 0700) != 0) return 0;
    snprintf(path, sizeof path, "%s/fr/LC_MESSAGES", dir);
    if (mkdir(path, 0700) != 0) return 0;
    snprintf(path, sizeof path, "%s/fr/LC_MESSAGES/%s.mo", dir, domain);
    f = fopen(path, "wb");
    if (f == NULL) return 0;
    fwrite(words, sizeof words, 1, f);
    for (i = 0; i < n; ++i) fwrite(originals[i], strlen(originals[i]) + 1, 1, f);
    for (i = 0; i < n; ++i) fwrite(translations[i], strlen(translations[i]) + 1, 1, f);
    return fclose(f) == 0;
}

static void remove_catalogue(const char* dir, const char* domain) {
    char path[512];
    snprintf(path, sizeof path, "%s/fr/LC_MESSAGES/%s.mo", dir, domain);
    unlink(path);
    snprintf(path, sizeof path, "%s/fr/LC_MESSAGES", dir);
    rmdir(path);
    snprintf(path, sizeof path, "%s/fr", dir);
    rmdir(path);
    rmdir(dir);
}

int main(void) {
    char dir[] = "/tmp/cellkit-beside-XXXXXX";
    char name[9];
    char value[9];
    CK_FIELD field = {2, 3, 1, NULL, "________", NULL, 0};
    size_t unconverted = 0;
    char screen_text[8];

    /* curses: its key names and codes, beside the toolkit's. */
    check(strcmp(keyname(KEY_F(1)), "KEY_F(1)") == 0, "curses' keyname(KEY_F(1)) is wrong");
    check(CK_KEY_F1 == 187 && CK_KEY_F1 != KEY_F(1), "CK_KEY_F1 is not the toolkit's F1");

    /* gettext: the message catalogue's, translating. */
    if (mkdtemp(dir) == NULL || !write_catalogue(dir, "beside")) {
        fprintf(stderr, "cannot write the message catalogue\n");
        return 1;
    }
    setenv("LANGUAGE", "fr", 1);
    if (setlocale(LC_ALL, "C.UTF-8") == NULL) {
        fprintf(stderr, "no C.UTF-8 locale\n");
        return 1;
    }
    bindtextdomain("beside", dir);
    textdomain("beside");
    check(strcmp(_("Name:"), "Nom :") == 0, "_(\"Name:\") was not translated");
    check(strcmp(_("Phone:"), "Phone:") == 0, "a text without a translation changed");

    /* The toolkit, through its ck_ names: a field's value, a conversion
     * and a refused window, none of which needs a terminal. */
    memset(name, 0, sizeof name);
    field.fbuff = name;
    check(ck_field_set(&field, "Ada") == 0, "ck_field_set refused a value that fits");
    check(ck_field_get(&field, value, sizeof value) == 3 && strcmp(value, "Ada") == 0,
          "ck_field_get does not give back the value");
    check(ck_console_from_utf8(screen_text, sizeof screen_text, "\xc3\xa9t\xc3\xa9",
                               &unconverted) == 3 &&
              (unsigned char)screen_text[0] == 130 && unconverted == 0,
          "ck_console_from_utf8 did not convert to code page 437");
    check(ck_establish_window_status(0, 0, 90, 30, 15, 1, 1) == CK_WINDOW_OFF_SCREEN &&
              ck_curr_wnd == 0,
          "ck_establish_window_status opened a window off the screen");

    remove_catalogue(dir, "beside");
    return failures == 0 ? 0 : 1;
}
