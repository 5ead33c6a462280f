// A console backend without a terminal, for tests and for driving programs
// from code: keys are queued in advance, frames are kept, bells counted.
#pragma once

#include <cellkit/backend.hpp>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

// The shared libraries export what is declared here and nothing else.
#pragma GCC visibility push(default)

namespace cellkit::console {

// Thrown by read_key when the queue is empty: a modal loop waiting for a key
// that the test never queued ends the test at once instead of hanging it.
struct KeysExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// No presenter and no type-ahead: the frame is presented before every key
// read and every bell, so frames() holds one frame for each, in order, and
// one for each console_resume (the whole screen shown again). There is no
// terminal to give back: console_suspend and console_end are only counted.
class Headless final : public Backend {
public:
    // Installs itself as the console backend; the destructor puts back the
    // terminal backend.
    Headless();
    ~Headless() override;
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    void present(const Frame& frame) override;
    Key read_key() override;
    void want_mouse(bool on) override { mouse_wanted_ = on; }
    void bell() override;
    void suspend() override { ++suspends_; }
    void resume(const Frame& frame) override;
    Size terminal_size() override { return terminal_; }
    void want_resize(bool on) override { resize_wanted_ = on; }

    // The size of the terminal it stands for (80x25 until set; {0, 0}:
    // none to follow). resize() sets it and queues the resize report a
    // terminal's resize makes, which the console hands on or passes over.
    void terminal(Size s) { terminal_ = s; }
    void resize(Size s);
    // Whether the reads want resize reports now (as want_resize last said).
    bool resize_wanted() const { return resize_wanted_; }

    // Queue a character key, a two-code key ({0, second}), or several.
    void key(int code);
    void extended(int second);
    void keys(std::initializer_list<Key> ks);
    // Queue typed text (KeyOrigin::text), each byte a code of the screen's code page:
    // what a terminal delivers for typed or pasted characters.
    void typed(int code);
    void type(std::string_view text);
    void paste(std::string_view text);  // typed text that came inside a paste
    // Queue a mouse event, or a left click (press and release) on the
    // screen cell col, row (1-based) at time ms, or a step of the wheel.
    void mouse(const Mouse& m);
    void click(int col, int row, uint32_t ms = 0);
    void wheel(MouseButton direction, int col, int row, uint32_t ms = 0);

    std::size_t pending() const { return queue_.size(); }
    int bells() const { return bells_; }
    // How often the console gave the terminal back and took it again.
    int suspends() const { return suspends_; }
    int resumes() const { return resumes_; }
    const std::vector<Frame>& frames() const { return frames_; }
    // Whether the reads want mouse events now (as the last want_mouse said),
    // and that state at each key read so far, in order.
    bool mouse_wanted() const { return mouse_wanted_; }
    const std::vector<bool>& mouse_at_reads() const { return mouse_at_reads_; }

private:
    std::deque<Key> queue_;
    std::vector<Frame> frames_;
    int bells_ = 0;
    int suspends_ = 0;
    int resumes_ = 0;
    bool mouse_wanted_ = false;
    std::vector<bool> mouse_at_reads_;
    Size terminal_;
    bool resize_wanted_ = false;
};

}  // namespace cellkit::console

#pragma GCC visibility pop
