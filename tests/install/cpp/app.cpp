// An outside C++ program built against the installed toolkit through
// find_package(cellkit): runs a one-field form on the headless console with
// typed keys and checks what the field holds, the key that ended the form
// and what the screen showed. Prints "ok" and exits 0 when every check holds.
#include <cellkit/entry.h>

#include <cellkit/cp437.hpp>
#include <cellkit/headless.hpp>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

char name[11];
char mask[] = "__________";
FIELD form[] = {
    {2, 3, 1, name, mask, nullptr, 0},
    {0, 0, 0, nullptr, nullptr, nullptr, 0},
};

std::string row_text(const cellkit::console::Frame& f, int row, int left, int right) {
    std::string out;
    for (int c = left; c <= right; ++c)
        cellkit::cp437::append_utf8(out, static_cast<uint8_t>(f.cells[(row - 1) * 80 + c - 1]));
    return out;
}

int failures = 0;

void expect(bool ok, const char* what) {
    if (!ok) {
        std::printf("failed: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main() {
    cellkit::console::Headless term;
    establish_window(1, 1, 30, 5, 15, 0, 1);
    term.type("Ada");
    term.key(KEY_ESC);
    const int key = data_entry(form, 1, 1);
    expect(key == KEY_ESC, "Esc ends the form");
    expect(std::strcmp(name, "Ada       ") == 0, "the buffer holds the typed name, blank-filled");
    expect(term.pending() == 0, "every key was read");
    expect(!term.frames().empty(), "a frame was shown while a key was awaited");
    if (!term.frames().empty()) {
        const auto& last = term.frames().back();
        expect(row_text(last, 2, 3, 12) == "Ada       ", "the field shows the name on the screen");
        expect(row_text(last, 1, 1, 3) == "┌──", "the window's frame");
    }
    delete_window();
    if (failures) return 1;
    std::puts("ok");
    return 0;
}
