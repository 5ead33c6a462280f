// Bytes the renderer sends for scripted sessions, against the fewest bytes
// any renderer could send for the same screens (the cost model) and against
// ncurses drawing the same screens (the peer in peers/, run in the same
// run when it was built), and the CPU time and heap use per key. Prints a
// Markdown table.
#include <time.h>
#include <unistd.h>

#include <cellkit/cp437.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cost_model.hpp"
#include "heap_count.hpp"
#include "peer.hpp"
#include "sessions.hpp"
#include "terminal/output/render.hpp"

namespace {

using cellkit::bench::fewest_bytes;
using cellkit::bench::heap_allocations;
using cellkit::bench::Peer;
using cellkit::bench::run_peer;

using cellkit::console::Frame;
using cellkit::console::Size;
using namespace cellkit::console::terminal;
namespace bench = cellkit::bench;

constexpr Size screen{25, 80};

struct Tally {
    std::size_t bytes = 0, bound = 0, peer = 0;
    int frames = 0;
};

// Renders the frames in turn; the ones from `first_counted` on are counted.
Tally replay(const std::vector<Frame>& frames, std::size_t first_counted,
             const RenderOptions& options, const Peer& peer) {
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
        if (!peer.bytes.empty()) t.peer += peer.bytes[i];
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

double ratio(std::size_t a, std::size_t b) {
    return b ? static_cast<double>(a) / static_cast<double>(b) : 1.0;
}

void row(const char* what, const Tally& t) {
    if (t.peer)
        std::printf("| %s | %d | %zu | %zu | %zu | %.2f | %.2f |\n", what, t.frames, t.bytes,
                    t.peer, t.bound, ratio(t.bytes, t.bound), ratio(t.bytes, t.peer));
    else
        std::printf("| %s | %d | %zu | - | %zu | %.2f | - |\n", what, t.frames, t.bytes, t.bound,
                    ratio(t.bytes, t.bound));
}

}  // namespace

int main() {
    RenderOptions options;  // an xterm: 16 colours, no synchronized output
    const auto demo = recorded(bench::demo_keys());
    const auto keys = bench::random_keys(500, 20261222);
    const auto random = recorded(keys);
    const auto windows = bench::window_stack();
    const auto text = bench::text_window_down();

    const Peer demo_peer = run_peer(demo), random_peer = run_peer(random);
    const Peer windows_peer = run_peer(windows), text_peer = run_peer(text);
    Peer first_peer;
    if (!demo_peer.bytes.empty()) first_peer.bytes = {demo_peer.bytes.front()};

    std::printf(
        "| session | frames | cellkit bytes | ncurses bytes | lower bound | cellkit / bound "
        "| cellkit / ncurses |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    row("first frame of the demo", replay({demo.front()}, 0, options, first_peer));
    row("demo session (typing into four fields, Tab, Up, Ctrl+Home, Ins, Del, Backspace, "
        "Ctrl+D, Ctrl+End, Esc)",
        replay(demo, 0, options, demo_peer));
    row("500 random editing and navigation keys", replay(random, 1, options, random_peer));
    row("ten framed, titled windows opened and closed over a full screen",
        replay(windows, 1, options, windows_peer));
    row("a Down key that scrolls a text window", replay(text, 1, options, text_peer));

    // CPU and heap per key: the demo handling the random keys, the renderer
    // turning every frame into bytes and the bytes written, as the terminal
    // backend does (to a scratch file, as the peer writes its own).
    FILE* scratch = std::tmpfile();
    Shown shown;
    std::string out;
    const auto present = [&](const Frame& f) {
        out.clear();
        render(shown, f, screen, options, out);
        if (scratch && !out.empty() && write(fileno(scratch), out.data(), out.size()) < 0)
            std::perror("render_bytes: scratch file");
    };
    bench::run_demo(keys, present);  // warm up: buffers reach their working size
    constexpr int runs = 20;
    double best = 1e9;
    std::size_t allocs = 0;
    for (int i = 0; i < runs; ++i) {
        shown.invalidate();
        const std::size_t before = heap_allocations();
        const double t0 = cpu_seconds();
        bench::run_demo(keys, present);
        best = std::min(best, cpu_seconds() - t0);
        allocs = heap_allocations() - before;
    }
    if (scratch) std::fclose(scratch);
    const double ours = best * 1e6 / static_cast<double>(keys.size());
    std::printf(
        "\nCPU per key over the 500 random keys: cellkit %.2f us (the form handling the "
        "key, the renderer, the write; best of %d runs), %zu heap allocation(s) per run "
        "(the form's window save buffer, not per key)",
        ours, runs, allocs);
    if (random_peer.cpu_ns > 0) {
        const double theirs = random_peer.cpu_ns / 1e3 / static_cast<double>(keys.size() - 1);
        std::printf(
            "; ncurses %.2f us (the changed cells drawn and refresh(), best of 5 runs); "
            "cellkit / ncurses %.2f",
            theirs, ours / theirs);
    }
    std::printf("\n");
    return 0;
}
