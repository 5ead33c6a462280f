// What the library only reads takes const data: string literals go into a
// FIELD's mask and help, a list of literals into text_window, a const array
// of checks into field_checks; and the char * data of older programs still
// goes in. Compiled, never run: a wrong declaration fails the build.
#include <cellkit/entry.h>

namespace {

char name[11];
char own_mask[] = "__________";
const char* const menu[] = {"Open", "Save", nullptr};
char line[] = "Quit";
char* old_menu[] = {line, nullptr};

FIELD form[] = {
    {2, 3, 1, name, "__________", "Your name", 0},
    {3, 3, 1, name, own_mask, nullptr, 0},
    {0, 0, 0, nullptr, nullptr, nullptr, 0},
};
const FIELD_CHECK checks[] = {{&form[0], "aaaaaaaaaa", nullptr, nullptr}, {}};

}  // namespace

int cellkit_const_api_compiles() {
    text_window(menu, 1);
    text_window(old_menu, 1);
    const char* at = mask;
    return field_checks(checks) + (at == nullptr) + (form[0].fhelp[0] == 'Y');
}
