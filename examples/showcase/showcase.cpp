// The showcase's feature list: a text window whose bar picks the demonstration.
#include "showcase.hpp"

#include <cellkit/constants.h>
#include <cellkit/entry.h>
#include <cellkit/window.h>

#include <iterator>

#include "validated_form.h"

namespace {

// The list belongs to the program and stays in place while it is shown.
char form_entry[] = " 1  Personal-data form";
char error_entry[] = " 2  Error message";
char nested_entry[] = " 3  Nested windows";
char list_entry[] = " 4  Long scrolling list";
char about_entry[] = " 5  About the toolkit";
char validated_entry[] = " 6  Validated fields";
char quit_entry[] = " 7  Leave the showcase";
char* features[] = {form_entry,  error_entry,     nested_entry, list_entry,
                    about_entry, validated_entry, quit_entry,   nullptr};
constexpr int feature_count = static_cast<int>(std::size(features)) - 1;

constexpr const char* menu_help =
    "Up/Down, PgUp/PgDn, Home/End move the bar; Enter opens the entry, the digits 1 to 7 "
    "open one at once, A shows what this is; Esc leaves.";

// The list's own keys, handed over by select_window: a digit chooses its
// line at once, A opens the about box in place, anything else is refused
// with the bell.
int menu_keys(int key, int) {
    if (key >= '1' && key < '1' + feature_count) return key - '0';
    if (key == 'a' || key == 'A') {
        showcase::about_box();
        showcase::help_context(menu_help);
        return 0;
    }
    return -1;
}

void run_feature(int n) {
    switch (n) {
        case 1:
            showcase::personal_data_form();
            break;
        case 2:
            showcase::error_message_demo();
            break;
        case 3:
            showcase::nested_windows();
            break;
        case 4:
            showcase::long_list();
            break;
        case 5:
            showcase::about_box();
            break;
        case 6:
            showcase::help_context(
                "Digits only in the phone and the date, capitals and digits in the code; the "
                "date must exist before Tab, Enter or the arrows leave it. Esc leaves.");
            validated_form_run();
            break;
        default:
            break;
    }
    showcase::help_context(menu_help);
}

}  // namespace

int run_showcase() {
    if (!showcase::open_window(4, 3, 34, 11, 0, 3)) return 1;
    window_title(" cellkit showcase ");
    text_window(features, 1);

    void (*const old_help)(void) = helpfunc;
    const int old_key = helpkey;
    helpfunc = showcase::show_help;
    helpkey = KEY_F1;
    showcase::help_context(menu_help);
    // Its forms take Shift+Tab back a field and keep every typed character.
    const int old_guards = field_guards(1);

    int line = 1;
    for (;;) {
        const int chosen = select_window(line, 15, 1, menu_keys);
        if (chosen == 0 || chosen == feature_count) break;
        line = chosen;
        // Take the bar off before the demonstration: a digit ends the loop
        // with the bar still on the line it stood on.
        text_window(features, 1);
        run_feature(chosen);
    }

    field_guards(old_guards);
    helpfunc = old_help;
    helpkey = old_key;
    delete_window();
    set_cursor_type(CURSOR_UNDERLINE);  // whatever the form left
    return 0;
}
