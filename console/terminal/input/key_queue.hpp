// Keys decoded before the program asks for them, kept in the order they came.
#pragma once

#include <cellkit/backend.hpp>
#include <cstddef>
#include <optional>
#include <vector>

namespace cellkit::console::terminal {

// First in, first out, with no allocation once it has grown to the most
// keys it ever held at once (a key in and a key out, as a typist's keys
// go, costs none). Bounded, so that memory stays bounded whatever the user
// types while the program computes: at most max_keys keys and clicks and
// max_pasted pasted characters wait at once. Not thread-safe: its owner
// guards it.
class KeyQueue {
public:
    // What docs/terminals.md promises a waiting key costs.
    static_assert(sizeof(Key) <= 16);

    // One screen of keys: more than a typist types ahead of a program.
    static constexpr std::size_t max_keys = 2000;
    // A paste's worth of text (64 KiB of characters), as much as any
    // field, form or text window of the screen could take.
    static constexpr std::size_t max_pasted = 65536;

    // Adds k at the end; false, adding nothing, when the queue already
    // holds as many keys of its kind (pasted or not) as it may.
    bool push(const Key& k) {
        std::size_t& held = k.pasted ? pasted_ : typed_;
        if (held >= (k.pasted ? max_pasted : max_keys)) return false;
        keys_.push_back(k);
        ++held;
        return true;
    }

    // The oldest key, taken out; nothing when empty.
    std::optional<Key> pop() {
        if (head_ == keys_.size()) return std::nullopt;
        const Key k = keys_[head_++];
        --(k.pasted ? pasted_ : typed_);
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

    // Calls f with each waiting key, oldest first, taking none out.
    template <class F>
    void each(F f) const {
        for (std::size_t i = head_; i < keys_.size(); ++i) f(keys_[i]);
    }

    bool empty() const { return head_ == keys_.size(); }
    std::size_t size() const { return keys_.size() - head_; }

    // Keys taken before the taken ones are dropped from the front.
    static constexpr std::size_t compact_after = 1024;

private:
    std::vector<Key> keys_;
    std::size_t head_ = 0;                // keys_[0, head_) are taken
    std::size_t typed_ = 0, pasted_ = 0;  // waiting, of each kind
};

}  // namespace cellkit::console::terminal
