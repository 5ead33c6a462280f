// The headless backend: queued keys, kept frames, counted bells.
#include <cellkit/headless.hpp>

namespace cellkit::console {

Headless::Headless() { set_backend(this); }
Headless::~Headless() { set_backend(nullptr); }

void Headless::present(const Frame& frame) { frames_.push_back(frame); }

Key Headless::read_key() {
    mouse_at_reads_.push_back(mouse_wanted_);
    if (queue_.empty()) throw KeysExhausted("headless console: a key was read but none is queued");
    const Key k = queue_.front();
    queue_.pop_front();
    return k;
}

void Headless::bell() { ++bells_; }

void Headless::resume(const Frame& frame) {
    ++resumes_;
    frames_.push_back(frame);
}

void Headless::key(int code) { queue_.push_back({static_cast<uint8_t>(code), 0}); }
void Headless::extended(int second) { queue_.push_back({0, static_cast<uint8_t>(second)}); }
void Headless::keys(std::initializer_list<Key> ks) { queue_.insert(queue_.end(), ks); }
void Headless::typed(int code) {
    queue_.push_back({static_cast<uint8_t>(code), 0, KeyOrigin::text});
}
void Headless::type(std::string_view text) {
    for (const char c : text) typed(static_cast<unsigned char>(c));
}
void Headless::paste(std::string_view text) {
    for (const char c : text) {
        Key k{static_cast<uint8_t>(c), 0, KeyOrigin::text};
        k.pasted = true;
        queue_.push_back(k);
    }
}

void Headless::resize(Size s) {
    terminal_ = s;
    Key k;
    k.origin = KeyOrigin::resize;
    queue_.push_back(k);
}

void Headless::mouse(const Mouse& m) {
    Key k;
    k.origin = KeyOrigin::mouse;
    k.mouse = m;
    queue_.push_back(k);
}

void Headless::click(int col, int row, uint32_t ms) {
    Mouse m{MouseButton::left, false, static_cast<uint8_t>(col), static_cast<uint8_t>(row), ms};
    mouse(m);
    m.release = true;
    mouse(m);
}

void Headless::wheel(MouseButton direction, int col, int row, uint32_t ms) {
    mouse({direction, false, static_cast<uint8_t>(col), static_cast<uint8_t>(row), ms});
}

}  // namespace cellkit::console
