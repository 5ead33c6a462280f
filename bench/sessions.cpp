// The scripted sessions, run on a backend that records or hands on frames.
#include "sessions.hpp"

#include <cellkit/console.h>
#include <cellkit/window.h>

#include <random>
#include <string>

#include "personal_data.h"

namespace cellkit::bench {
namespace {

class Scripted final : public console::Backend {
public:
    Scripted(const std::vector<Key>& keys, const std::function<void(const Frame&)>& present)
        : keys_(keys), present_(present) {
        console::set_backend(this);
    }
    ~Scripted() override { console::set_backend(nullptr); }
    Scripted(const Scripted&) = delete;
    Scripted& operator=(const Scripted&) = delete;

    void present(const Frame& f) override { present_(f); }
    Key read_key() override { return next_ < keys_.size() ? keys_[next_++] : Key{27, 0}; }
    void bell() override {}
    bool done() const { return next_ >= keys_.size(); }

private:
    const std::vector<Key>& keys_;
    const std::function<void(const Frame&)>& present_;
    std::size_t next_ = 0;
};

Key ch(char c) { return {static_cast<uint8_t>(c), 0}; }
Key ext(int code) { return {0, static_cast<uint8_t>(code - 128)}; }

void type(std::vector<Key>& keys, const char* s) {
    for (; *s; ++s) keys.push_back(ch(*s));
}

}  // namespace

void run_demo(const std::vector<Key>& keys, const std::function<void(const Frame&)>& present) {
    console::reset();
    Scripted backend(keys, present);
    do {
        personal_data_main();
    } while (!backend.done());
}

std::vector<Key> demo_keys() {
    std::vector<Key> k;
    type(k, "Jane Doe");
    k.push_back(ch('\t'));
    type(k, "ACCT-0042");
    k.push_back(ch('\t'));
    type(k, "secret");
    k.push_back(ch('\t'));
    type(k, "5551234567");
    k.push_back(ch('\t'));
    for (const int code : {KEY_UP, KEY_CTRL_HOME, KEY_INS, KEY_DEL}) k.push_back(ext(code));
    k.push_back(ch(KEY_BS));
    k.push_back(ch(KEY_CTRL_D));
    k.push_back(ext(KEY_CTRL_END));
    k.push_back(ch(KEY_ESC));
    return k;
}

std::vector<Key> random_keys(int n, unsigned seed) {
    std::mt19937 rng(seed);
    static constexpr int moves[] = {KEY_LEFT,       KEY_RIGHT,     KEY_HOME,    KEY_INS,
                                    KEY_DEL,        KEY_UP,        KEY_DOWN,    KEY_CTRL_LEFT,
                                    KEY_CTRL_RIGHT, KEY_CTRL_HOME, KEY_CTRL_END};
    static constexpr char text[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ0123456789-.";
    std::vector<Key> k;
    for (int i = 0; i < n; ++i) {
        const auto pick = static_cast<unsigned>(rng() % 20);
        if (pick < 11)
            k.push_back(ch(text[rng() % (sizeof text - 1)]));
        else if (pick < 13)
            k.push_back(ch(pick == 11 ? KEY_BS : KEY_CTRL_D));
        else if (pick == 13)
            k.push_back(ch(rng() % 2 ? KEY_TAB : KEY_ENTER));
        else
            k.push_back(ext(moves[rng() % (sizeof moves / sizeof moves[0])]));
    }
    return k;
}

std::vector<Frame> window_stack() {
    console::reset();
    std::vector<Frame> frames;
    // The screen beneath: rows of text in a few colours.
    static const char* const words = "cellkit keeps the screen the program draws, cell by cell. ";
    for (int y = 1; y <= 25; ++y) {
        textcolor(y % 3 == 0 ? 14 : 7);
        textbackground(y % 5 == 0 ? 1 : 0);
        gotoxy(1, y);
        std::string line;
        while (line.size() < 80) line += words + (y * 7) % 20;
        line.resize(y == 25 ? 79 : 80);  // the last cell left alone: nothing scrolls
        cputs(line.c_str());
    }
    frames.push_back(console::current_frame());
    for (int i = 0; i < 10; ++i) {
        const auto l = static_cast<int16_t>(3 + 4 * i), t = static_cast<int16_t>(2 + i);
        establish_window(l, t, static_cast<int16_t>(l + 30), static_cast<int16_t>(t + 10),
                         static_cast<int16_t>(i % 2 ? 15 : 0), static_cast<int16_t>(i % 7 + 1), 1);
        const std::string title = " Window " + std::to_string(i + 1) + " ";
        window_title(title.c_str());
        frames.push_back(console::current_frame());
    }
    for (int i = 0; i < 10; ++i) {
        delete_window();
        frames.push_back(console::current_frame());
    }
    return frames;
}

std::vector<Frame> text_window_down() {
    static std::vector<std::string> lines;
    static std::vector<char*> list;
    if (list.empty()) {
        for (int i = 1; i <= 200; ++i)
            lines.push_back("Line " + std::to_string(i) + " of the list, with some words");
        for (auto& s : lines) list.push_back(s.data());
        list.push_back(nullptr);
    }
    std::vector<Key> keys(19, ext(KEY_DOWN));  // to the last row of the page
    keys.push_back(ext(KEY_DOWN));             // and the one that scrolls
    std::vector<Frame> frames;
    console::reset();
    const std::function<void(const Frame&)> keep = [&](const Frame& f) { frames.push_back(f); };
    Scripted backend(keys, keep);
    establish_window(5, 2, 75, 23, 7, 1, 1);
    text_window(list.data(), 1);
    select_window(1, 0, 7, nullptr);
    delete_window();
    // The last two frames shown before the Esc: the bar on the last row, then scrolled.
    return {frames[frames.size() - 2], frames[frames.size() - 1]};
}

}  // namespace cellkit::bench
