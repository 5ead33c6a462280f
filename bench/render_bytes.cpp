// Bytes the renderer sends for scripted sessions, against the fewest bytes
// any renderer could send for the same screens (the cost model), and the
// CPU time and heap use per key. Prints a Markdown table.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "sessions.hpp"
#include "terminal/bound.hpp"
#include "terminal/render.hpp"

namespace {
std::size_t allocations = 0;
}  // namespace

// Every allocation through operator new is counted, so that a key whose
// handling used the heap would show. g++ at -O2 inlines the pair and then
// warns that free meets a pointer from operator new, which is exactly the
// pairing these replacements define.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using cellkit::console::Frame;
using cellkit::console::Size;
using namespace cellkit::console::terminal;
namespace bench = cellkit::bench;

constexpr Size screen{25, 80};

struct Tally {
    std::size_t bytes = 0, bound = 0;
    int frames = 0;
};

// Renders the frames in turn; the ones from `first_counted` on are counted.
Tally replay(const std::vector<Frame>& frames, std::size_t first_counted,
             const RenderOptions& options) {
    Tally t;
    Shown shown;
    std::string out;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::size_t bound = fewest_bytes(shown, frames[i], screen, options);
        out.clear();
        render(shown, frames[i], screen, options, out);
        if (i < first_counted) continue;
        t.bytes += out.size();
        t.bound += bound;
        ++t.frames;
    }
    return t;
}

std::vector<Frame> recorded(const std::vector<bench::Key>& keys) {
    std::vector<Frame> frames;
    bench::run_demo(keys, [&](const Frame& f) { frames.push_back(f); });
    return frames;
}

double cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void row(const char* what, const Tally& t) {
    std::printf("| %s | %d | %zu | %zu | %.2f |\n", what, t.frames, t.bytes, t.bound,
                t.bound ? static_cast<double>(t.bytes) / static_cast<double>(t.bound) : 1.0);
}

}  // namespace

int main() {
    RenderOptions options;  // an xterm: 16 colours, no synchronized output
    const auto demo = recorded(bench::demo_keys());
    const auto keys = bench::random_keys(500, 20261222);
    const auto random = recorded(keys);
    const auto windows = bench::window_stack();
    const auto text = bench::text_window_down();

    std::printf("| session | frames | cellkit bytes | lower bound | cellkit / bound |\n");
    std::printf("|---|---|---|---|---|\n");
    row("first frame of the demo", replay({demo.front()}, 0, options));
    row("demo session (typing into four fields, Tab, Up, Ctrl+Home, Ins, Del, Backspace, "
        "Ctrl+D, Ctrl+End, Esc)",
        replay(demo, 0, options));
    row("500 random editing and navigation keys", replay(random, 1, options));
    row("ten framed, titled windows opened and closed over a full screen",
        replay(windows, 1, options));
    row("a Down key that scrolls a text window", replay(text, 1, options));

    // CPU and heap per key: the demo handling the random keys and the
    // renderer turning every frame into bytes, as the terminal backend does.
    Shown shown;
    std::string out;
    const auto present = [&](const Frame& f) {
        out.clear();
        render(shown, f, screen, options, out);
    };
    bench::run_demo(keys, present);  // warm up: buffers reach their working size
    constexpr int runs = 20;
    double best = 1e9;
    std::size_t allocs = 0;
    for (int i = 0; i < runs; ++i) {
        shown.invalidate();
        const std::size_t before = allocations;
        const double t0 = cpu_seconds();
        bench::run_demo(keys, present);
        best = std::min(best, cpu_seconds() - t0);
        allocs = allocations - before;
    }
    std::printf(
        "\nCPU per key (demo and renderer, best of %d runs of %zu keys): %.2f us; heap "
        "allocations per run: %zu (the form's window save buffer and the window "
        "stack's, not per key)\n",
        runs, keys.size(), best * 1e6 / static_cast<double>(keys.size()), allocs);
    return 0;
}
