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
#include "sessions.hpp"
#include "terminal/output/render.hpp"

namespace {

using cellkit::bench::fewest_bytes;
using cellkit::bench::heap_allocations;

using cellkit::console::Frame;
using cellkit::console::Size;
using namespace cellkit::console::terminal;
namespace bench = cellkit::bench;

constexpr Size screen{25, 80};

struct Tally {
    std::size_t bytes = 0, bound = 0, peer = 0;
    int frames = 0;
};

// What the ncurses peer sent for each screen, and its CPU time for all but
// the first; nothing when the peer was not built.
struct Peer {
    std::vector<std::size_t> bytes;
    double cpu_ns = 0;
};

Peer run_peer(const std::vector<Frame>& frames) {
    Peer p;
#ifdef CELLKIT_NCURSES_PEER
    char path[] = "/tmp/cellkit-frames-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return p;
    FILE* f = fdopen(fd, "wb");
    const auto n = static_cast<uint32_t>(frames.size());
    std::fwrite(&n, sizeof n, 1, f);
    for (const Frame& fr : frames) {
        for (const uint16_t c : fr.cells) {
            const auto u = static_cast<uint32_t>(cellkit::cp437::to_unicode[c & 0xFF]);
            const auto a = static_cast<uint8_t>(c >> 8);
            std::fwrite(&u, 4, 1, f);
            std::fwrite(&a, 1, 1, f);
        }
        const int32_t col = fr.cursor_col, row = fr.cursor_row;
        const uint8_t visible = fr.cursor_visible(), block = cursor_style(fr.cursor_shape) == 1;
        std::fwrite(&col, 4, 1, f);
        std::fwrite(&row, 4, 1, f);
        std::fwrite(&visible, 1, 1, f);
        std::fwrite(&block, 1, 1, f);
    }
    std::fclose(f);
    const std::string command = std::string("'") + CELLKIT_NCURSES_PEER + "' " + path;
    if (FILE* out = popen(command.c_str(), "r")) {
        char line[64];
        while (std::fgets(line, sizeof line, out)) {
            std::size_t b = 0;
            long long ns = 0;
            if (std::sscanf(line, "bytes %zu", &b) == 1) p.bytes.push_back(b);
            if (std::sscanf(line, "cpu_ns %lld", &ns) == 1) p.cpu_ns = static_cast<double>(ns);
        }
        if (pclose(out) != 0 || p.bytes.size() != frames.size()) p = {};
    }
    unlink(path);
#else
    (void)frames;
#endif
    return p;
}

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
