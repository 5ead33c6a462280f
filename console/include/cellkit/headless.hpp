// A console backend without a terminal, for tests and for driving programs
// from code: keys are queued in advance, frames are kept, bells counted.
#pragma once

#include <cellkit/backend.hpp>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace cellkit::console {

// Thrown by read_key when the queue is empty: a modal loop waiting for a key
// that the test never queued ends the test at once instead of hanging it.
struct KeysExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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
    void bell() override;

    // Queue a character key, a two-code key ({0, second}), or several.
    void key(int code);
    void extended(int second);
    void keys(std::initializer_list<Key> ks);
    // Queue typed text (KeyOrigin::text), each byte a code page 437 code:
    // what a terminal delivers for typed or pasted characters.
    void typed(int code);
    void type(std::string_view text);

    std::size_t pending() const { return queue_.size(); }
    int bells() const { return bells_; }
    const std::vector<Frame>& frames() const { return frames_; }

private:
    std::deque<Key> queue_;
    std::vector<Frame> frames_;
    int bells_ = 0;
};

}  // namespace cellkit::console
