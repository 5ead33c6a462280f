// The console's state, the backend in use, and the reset to the start state.
#include <cellkit/constants.h>

#include <algorithm>
#include <cellkit/codepage.hpp>
#include <cstdlib>

#include "console_state.hpp"

struct video_state _video = {ATTR_NORMAL, 0};

namespace cellkit::console {
namespace detail {

namespace {

Backend* installed = nullptr;
bool screen_used = false;  // screen_in_use has looked for the default backend

// The state at program start: a blank light grey screen in the code page
// the user chose, the rest as State has it.
State start_state() {
    State init;
    std::fill(init.frame.cells.begin(), init.frame.cells.end(), make_cell(' ', ATTR_NORMAL));
    init.frame.codepage =
        static_cast<uint16_t>(codepage::parse(std::getenv("CELLKIT_CODEPAGE")).value_or(437));
    return init;
}

}  // namespace

// Never destroyed: a signal handler may call exit(), and the exit handlers
// it runs then must not free the screen under the interrupted call.
State& state() {
    static State& s = *new State(start_state());
    return s;
}

int& live_blocks() {
    static int live = 0;
    return live;
}

void present() { backend().present(state().frame); }

bool& suspended() {
    static bool given_back = false;
    return given_back;
}

Backend* backend_in_use() { return installed; }

void screen_in_use() {
    // A terminal given back before its first use is not taken by a write.
    if (screen_used || suspended()) return;
    screen_used = true;
    if (installed == nullptr) installed = default_backend_at_hand();
}

void scroll(int left, int top, int right, int bottom, int n, int attr) {
    const int height = bottom - top + 1;
    const int width = right - left + 1;
    if (n == 0) return;
    const int shift = std::min(std::abs(n), height);
    auto row_at = [&](int row) { return &cell(left, row); };
    if (n > 0) {
        for (int r = top; r + shift <= bottom; ++r)
            std::copy_n(row_at(r + shift), width, row_at(r));
        for (int r = bottom - shift + 1; r <= bottom; ++r)
            std::fill_n(row_at(r), width, make_cell(' ', attr));
    } else {
        for (int r = bottom; r - shift >= top; --r)
            std::copy_n(row_at(r - shift), width, row_at(r));
        for (int r = top; r < top + shift; ++r) std::fill_n(row_at(r), width, make_cell(' ', attr));
    }
}

}  // namespace detail

Backend& backend() {
    if (detail::installed == nullptr) detail::installed = &detail::default_backend();
    return *detail::installed;
}

void set_backend(Backend* b) { detail::installed = b; }

const Frame& current_frame() { return detail::state().frame; }

void set_focus(int left, int top, int right, int bottom) {
    detail::state().frame.focus = {left - 1, top - 1, right - 1, bottom - 1};
}

void reset() {
    // New video memory: the presenter, which may be copying the old, waits.
    const auto start = [] { detail::state() = detail::start_state(); };
    if (Backend* b = detail::backend_in_use())
        b->change_screen(start);
    else
        start();
    _video.attribute = ATTR_NORMAL;
    _video.snow = 0;
    console_resume();  // a terminal given back is taken again, showing the new start
}

}  // namespace cellkit::console
