// Keys decoded before the program asks for them, kept in the order they came.
#pragma once

#include <cellkit/backend.hpp>
#include <cstddef>
#include <optional>
#include <vector>

namespace cellkit::console::terminal {

// First in, first out, with no allocation once it has grown to the most
// keys it ever held at once (a key in and a key out, as a typist's keys
// go, costs none). Not thread-safe: its owner guards it.
class KeyQueue {
public:
    void push(const Key& k) { keys_.push_back(k); }

    // The oldest key, taken out; nothing when empty.
    std::optional<Key> pop() {
        if (head_ == keys_.size()) return std::nullopt;
        const Key k = keys_[head_++];
        if (head_ == keys_.size()) {
            keys_.clear();  // keeps the capacity
            head_ = 0;
        } else if (head_ >= compact_after && 2 * head_ >= keys_.size()) {
            // Keys going in while others go out (a long paste read as the
            // program handles it) never drain it whole: drop the taken ones
            // now and then, so that it holds what waits and not all it saw.
            keys_.erase(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
        return k;
    }

    bool empty() const { return head_ == keys_.size(); }
    std::size_t size() const { return keys_.size() - head_; }

    // Keys taken before the taken ones are dropped from the front.
    static constexpr std::size_t compact_after = 1024;

private:
    std::vector<Key> keys_;
    std::size_t head_ = 0;  // keys_[0, head_) are taken
};

}  // namespace cellkit::console::terminal
