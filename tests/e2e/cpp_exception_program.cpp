// A C++ program whose leave check throws: two windows and a form; Tab in
// the form's field throws from the check, main catches it, and once the
// windows have closed a third one says what was caught, until a key, and
// the program ends with status 3.
#include <cellkit/cellkit.hpp>
#include <stdexcept>
#include <string>

int main() {
    using namespace cellkit;
    std::string what;
    try {
        Window back({1, 1, 80, 25}, Colour::white, Colour::blue, " Back ");
        Window front({10, 5, 70, 15}, Colour::black, Colour::cyan, " Front ");
        front.write(3, 3, "Tab throws.");
        Form form;
        int tries = 0;
        form.add(5, 3, "Field: __________").leave = [&tries](const std::string& value,
                                                             const Key&) -> Leave {
            throw std::runtime_error("check " + std::to_string(++tries) + " threw on " + value);
        };
        form.run();
        return 0;
    } catch (const std::runtime_error& e) {
        what = e.what();
    }
    Window caught({20, 20, 60, 22}, Colour::yellow, Colour::red, " Caught ");
    caught.write(3, 2, what);
    read_key();
    return 3;
}
