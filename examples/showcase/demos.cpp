// The showcase's demonstrations: a form, an error message, nested windows,
// a long list and the about box.
#include <cellkit/entry.h>
#include <cellkit/window.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "personal_data.h"
#include "showcase.hpp"

namespace showcase {

namespace {

// Help texts for the personal-data form's fields, which the demo program
// leaves without.
char name_help[] = "Your name as you write it, up to 35 characters.";
char acct_help[] = "The account number, up to 20 characters.";
char password_help[] = "Up to 10 characters; they show as asterisks.";
char phone_help[] = "Area code, number and extension: only the digits are typed.";

void put(int x, int y, const char* s) {
    gotoxy(x, y);
    cputs(s);
}

}  // namespace

bool open_window(int left, int top, int right, int bottom, int fg, int bg) {
    const int16_t before = curr_wnd;
    establish_window(static_cast<int16_t>(left), static_cast<int16_t>(top),
                     static_cast<int16_t>(right), static_cast<int16_t>(bottom),
                     static_cast<int16_t>(fg), static_cast<int16_t>(bg), 1);
    return curr_wnd != before;
}

void message_box(const char* title, const char* const* lines, int count, int fg, int bg) {
    int width = static_cast<int>(std::strlen(title)) + 4;
    for (int i = 0; i < count; ++i)
        width = std::max(width, static_cast<int>(std::strlen(lines[i])) + 4);
    width = std::min<int>(width, SCREEN_COLS);
    const int height = std::min<int>(count + 4, SCREEN_ROWS);
    const int left = (SCREEN_COLS - width) / 2 + 1, top = (SCREEN_ROWS - height) / 2 + 1;
    if (!open_window(left, top, left + width - 1, top + height - 1, fg, bg)) return;
    window_title(title);
    for (int i = 0; i < count && i < height - 4; ++i) put(3, i + 3, lines[i]);
    hidecursor();
    getkey();
    delete_window();
}

void personal_data_form() {
    // The demo program's own form, with a help text on each field.
    char* const helps[] = {name_help, acct_help, password_help, phone_help};
    for (int i = 0; i < 4; ++i) pers_template[i].fhelp = helps[i];
    help_context("Fill in the fields; Tab, Enter and the arrows move between them, Esc leaves.");
    personal_data_main();
}

void error_message_demo() {
    help_context("An error message stays up, beeping at every key, until Esc.");
    error_message("Drive A: is not ready. Press Esc to go on.");
}

void nested_windows() {
    struct Colours {
        int fg, bg;
        const char* title;
    };
    static constexpr Colours layers[] = {
        {15, 1, " Blue "}, {0, 2, " Green "},    {14, 4, " Red "},
        {0, 6, " Brown "}, {15, 5, " Magenta "},
    };
    help_context("Each key opens the next window; then each key closes the top one.");
    int opened = 0;
    for (const Colours& c : layers) {
        const int left = 8 + 8 * opened, top = 4 + 3 * opened;
        if (!open_window(left, top, left + 30, top + 6, c.fg, c.bg)) break;
        ++opened;
        window_title(c.title);
        char line[40];
        std::snprintf(line, sizeof line, "Window %d of 5", opened);
        put(3, 2, line);
        put(3, 3, opened < 5 ? "A key opens the next," : "A key closes me,");
        put(3, 4, opened < 5 ? "Esc starts closing." : "then the ones beneath.");
        hidecursor();
        if (getkey() == KEY_ESC) break;
    }
    for (; opened > 0; --opened) {
        if (opened < 5) {
            put(3, 3, "A key closes me.      ");
            put(3, 4, "                      ");
            hidecursor();
            getkey();
        }
        delete_window();
    }
}

namespace {

// Thousands of generated lines, made once and kept for the program's life.
std::vector<char*>& generated_lines() {
    static std::vector<std::string> text;
    static std::vector<char*> lines;
    if (lines.empty()) {
        static const char* const words[] = {"alpha", "bravo",   "charlie", "delta",
                                            "echo",  "foxtrot", "golf",    "hotel"};
        for (int i = 1; i <= 3000; ++i) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%4d  %s %s", i, words[i % 8], words[(i / 8) % 8]);
            text.emplace_back(buf);
        }
        for (auto& t : text) lines.push_back(t.data());
        lines.push_back(nullptr);
    }
    return lines;
}

// The long list's own key: G jumps to the middle with a page of its own.
int list_keys(int key, int) {
    if (key == 'g' || key == 'G') {
        text_window(wkw.wtext, 1500);
        return 0;
    }
    return -1;
}

}  // namespace

void long_list() {
    if (!open_window(40, 3, 70, 22, 14, 1)) return;
    window_title(" 3000 lines ");
    text_window(generated_lines().data(), 1);
    help_context(
        "3000 lines: PgUp/PgDn page, Ctrl+Home/Ctrl+End go to the ends, G to the middle; "
        "Enter shows the line chosen.");
    const int chosen = select_window(1, 1, 3, list_keys);
    if (chosen != 0) {
        char msg[60];
        std::snprintf(msg, sizeof msg, "You chose line %d.", chosen);
        const char* lines[] = {msg, "", "Any key goes back to the list of features."};
        message_box(" Chosen ", lines, 3, 0, 7);
    }
    delete_window();
}

void about_box() {
    static const char* const lines[] = {
        "cellkit: pop-up windows, lists and masked forms",
        "for the 80x25 colour text screen, in a terminal.",
        "",
        "Any key closes this box.",
    };
    help_context("The about box closes with any key.");
    message_box(" About ", lines, 4, 15, 3);
}

}  // namespace showcase
