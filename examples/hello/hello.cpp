// hello, in C++: a window over the screen, two lines in it, a key, and the
// screen given back as it was when the window goes out of scope.
#include <cellkit/cellkit.hpp>
#include <string>

int main() {
    using namespace cellkit;
    // Columns 20 to 60, rows 8 to 14 of the screen, frame included.
    Window hello({20, 8, 60, 14}, Colour::white, Colour::blue, " Hello ");
    // (1, 1) is the window's top-left frame corner; its inside starts at (2, 2).
    hello.write(3, 3, "Hello from cellkit.");
    hello.write(3, 5, "Press a key.");

    const Key key = read_key();
    hello.write(3, 5,
                key.is_text() ? "You typed " + key.text() + ". Esc ends."
                              : "That was key " + std::to_string(key.code) + ". Esc ends.");
    while (read_key() != KeyCode::esc) {
    }
}  // the window closes here, and the screen beneath comes back
