// An outside C++ program built against the installed toolkit's C++ API:
// runs a one-field form with a leave check on the headless console with
// typed keys, and checks what the field holds, the key that ended the form
// and what the screen showed. Prints "ok" and exits 0 when every check holds.
#include <cellkit/cellkit.hpp>
#include <cellkit/cp437.hpp>
#include <cellkit/headless.hpp>
#include <cstdio>
#include <string>

namespace {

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
    {
        cellkit::Window w({1, 1, 30, 5}, cellkit::Colour::white, cellkit::Colour::black);
        cellkit::Form form;
        int checks = 0;
        form.add(2, 3, "__________").leave = [&](const std::string& value, const cellkit::Key&) {
            ++checks;
            return value == "Adé";
        };
        term.type("Ad\x82");  // é in code page 437
        term.key(27);
        const cellkit::Key key = form.run();
        expect(key == cellkit::KeyCode::esc, "Esc ends the form");
        expect(checks == 1, "the leave check was asked once");
        expect(form[0].value == "Adé", "the value holds the typed name, in UTF-8");
        expect(term.pending() == 0, "every key was read");
        expect(!term.frames().empty(), "a frame was shown while a key was awaited");
        if (!term.frames().empty()) {
            const auto& last = term.frames().back();
            expect(row_text(last, 2, 3, 12) == "Adé       ",
                   "the field shows the name on the screen");
            expect(row_text(last, 1, 1, 3) == "┌──", "the window's frame");
        }
    }
    expect(cellkit::console::current_frame().cells[0] == 0x0720,
           "the window closed at its scope's end");
    if (failures) return 1;
    std::puts("ok");
    return 0;
}
