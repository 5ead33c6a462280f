// readme-pictures DIR: runs the personal-data form and the showcase on a
// scripted keyboard and writes the README's pictures of them into DIR.
#include <cellkit/window.h>

#include <cellkit/backend.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "frame_svg.hpp"
#include "personal_data.h"
#include "showcase.hpp"

namespace {

using cellkit::console::Frame;
using cellkit::console::Key;

// A picture of the screen as it stands when the program next waits for a key.
struct Snap {
    const char* file;
    const char* title;
};
using Step = std::variant<Key, Snap>;

// The keyboard of a run: keys in order, pictures between them. Once the
// script is used up it answers Esc, which leaves every loop of the two
// programs; a program that still wants keys after many is stopped.
class Script final : public cellkit::console::Backend {
public:
    Script(std::string dir, std::vector<Step> steps)
        : dir_(std::move(dir)), steps_(std::move(steps)) {}
    void present(const Frame&) override {}
    void bell() override {}
    Key read_key() override {
        while (next_ < steps_.size()) {
            const Step& s = steps_[next_++];
            if (const Key* k = std::get_if<Key>(&s)) return *k;
            write(std::get<Snap>(s));
        }
        if (++escapes_ > 100) {
            std::fprintf(stderr, "readme-pictures: the program did not end on Esc\n");
            std::exit(1);
        }
        return Key{27, 0};
    }
    bool done() const { return next_ == steps_.size(); }

private:
    void write(const Snap& s) const {
        const std::string path = dir_ + "/" + s.file;
        std::ofstream f(path, std::ios::binary);
        f << cellkit::pictures::frame_to_svg(cellkit::console::current_frame(), s.title);
        if (!f) {
            std::fprintf(stderr, "readme-pictures: cannot write %s\n", path.c_str());
            std::exit(1);
        }
        std::printf("%s\n", path.c_str());
    }
    std::string dir_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int escapes_ = 0;
};

std::vector<Step> typed(const char* text) {
    std::vector<Step> out;
    for (const char* p = text; *p; ++p) out.emplace_back(Key{static_cast<uint8_t>(*p), 0});
    return out;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr Key tab{9, 0}, down{0, 80}, page_down{0, 81};

// Runs program on a fresh console with the script's keys.
void run(const std::string& dir, std::vector<Step> steps, int (*program)()) {
    cellkit::console::reset();
    Script script(dir, std::move(steps));
    cellkit::console::set_backend(&script);
    program();
    cellkit::console::set_backend(nullptr);
    if (!script.done()) {
        std::fprintf(stderr, "readme-pictures: a program ended before its pictures were taken\n");
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: readme-pictures DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Three fields filled, the phone number half typed: the field being edited.
    run(dir,
        typed("Jane Doe") + std::vector<Step>{tab} + typed("ACCT-0042") + std::vector<Step>{tab} +
            typed("secret") + std::vector<Step>{tab} + typed("555123") +
            std::vector<Step>{
                Snap{"personal-data.svg", "The personal-data form, the phone number being typed"}},
        personal_data_main);
    // The showcase's long list beside its menu, the bar moved down and a page on.
    run(dir,
        typed("4") +
            std::vector<Step>{down, down, down, page_down, down,
                              Snap{"text-window.svg", "A text window with its selection bar"}},
        run_showcase);
    run(dir, typed("2") + std::vector<Step>{Snap{"error-message.svg", "An error message"}},
        run_showcase);
    // All five windows of the nesting demonstration open.
    run(dir,
        typed("3") + std::vector<Step>{Key{' ', 0}, Key{' ', 0}, Key{' ', 0}, Key{' ', 0},
                                       Snap{"nested-windows.svg", "Five nested windows"}},
        run_showcase);
    return 0;
}
