// Bytes sent and time spent by the renderer per frame, for the changes
// programs typically make, beside the size of the change itself.
#include <benchmark/benchmark.h>

#include <string>

#include "terminal/output/render.hpp"

namespace {

using cellkit::console::Frame;
using namespace cellkit::console::terminal;

using cellkit::console::make_cell;

// A busy screen: text in a few colours, as a program's main screen might be.
Frame base_frame() {
    Frame f;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            f.cells[static_cast<std::size_t>(r * 80 + c)] =
                make_cell("The quick brown fox jumps over the lazy dog. "[(r * 7 + c) % 45],
                          r == 0 ? 0x70 : (c < 20 ? 0x1F : 0x07));
    f.cursor_col = 10;
    f.cursor_row = 12;
    return f;
}

Frame one_cell(Frame f) {
    f.cells[12 * 80 + 40] = make_cell('#', 0x4E);
    return f;
}

Frame one_line(Frame f) {
    for (int c = 0; c < 80; ++c)
        f.cells[static_cast<std::size_t>(24 * 80 + c)] = make_cell('=', 0x1E);
    return f;
}

// A 51x8 framed window, white on black, as the demo program opens.
Frame window_opened(Frame f) {
    for (int r = 4; r < 12; ++r)
        for (int c = 14; c < 65; ++c) {
            int ch = ' ';
            if (r == 4 || r == 11) ch = 0xC4;
            if (c == 14 || c == 64) ch = 0xB3;
            if (r == 4 && c == 14) ch = 0xDA;
            if (r == 4 && c == 64) ch = 0xBF;
            if (r == 11 && c == 14) ch = 0xC0;
            if (r == 11 && c == 64) ch = 0xD9;
            f.cells[static_cast<std::size_t>(r * 80 + c)] = make_cell(ch, 0x0F);
        }
    return f;
}

int changed_cells(const Frame& a, const Frame& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.cells.size(); ++i) n += a.cells[i] != b.cells[i];
    return n;
}

// Alternates between the base frame and the changed one: every frame sends
// the change (or its undoing), as a program does when it draws and restores.
void run(benchmark::State& state, Frame (*change)(Frame), Colours colours, bool full) {
    const Frame a = base_frame();
    const Frame b = change(a);
    RenderOptions options;
    options.colours = colours;
    Shown shown;
    std::string out;
    render(shown, a, {25, 80}, options, out);
    std::size_t bytes = 0;
    std::size_t frames = 0;
    bool flip = false;
    for (auto _ : state) {
        out.clear();
        if (full) shown.invalidate();
        render(shown, flip ? a : b, {25, 80}, options, out);
        benchmark::DoNotOptimize(out.data());
        bytes += out.size();
        ++frames;
        flip = !flip;
    }
    const double per_frame = static_cast<double>(bytes) / static_cast<double>(frames);
    const int cells = full ? 2000 : changed_cells(a, b);
    state.counters["bytes_per_frame"] = per_frame;
    state.counters["cells_changed"] = cells;
    // Always set, so that every run has the same counters (the CSV output needs it).
    state.counters["bytes_per_cell"] = cells > 0 ? per_frame / cells : 0.0;
    state.counters["change_bytes"] = cells * 2;  // the change in video memory: 2 bytes a cell
}

Frame unchanged(Frame f) { return f; }

void BM_OneCell(benchmark::State& s) { run(s, one_cell, Colours::ansi16, false); }
void BM_OneLine(benchmark::State& s) { run(s, one_line, Colours::ansi16, false); }
void BM_WindowOpened(benchmark::State& s) { run(s, window_opened, Colours::ansi16, false); }
void BM_FullRepaint(benchmark::State& s) { run(s, unchanged, Colours::ansi16, true); }
void BM_Nothing(benchmark::State& s) { run(s, unchanged, Colours::ansi16, false); }
void BM_OneCell24Bit(benchmark::State& s) { run(s, one_cell, Colours::rgb, false); }
void BM_OneLine24Bit(benchmark::State& s) { run(s, one_line, Colours::rgb, false); }
void BM_WindowOpened24Bit(benchmark::State& s) { run(s, window_opened, Colours::rgb, false); }
void BM_FullRepaint24Bit(benchmark::State& s) { run(s, unchanged, Colours::rgb, true); }

BENCHMARK(BM_Nothing);
BENCHMARK(BM_OneCell);
BENCHMARK(BM_OneLine);
BENCHMARK(BM_WindowOpened);
BENCHMARK(BM_FullRepaint);
BENCHMARK(BM_OneCell24Bit);
BENCHMARK(BM_OneLine24Bit);
BENCHMARK(BM_WindowOpened24Bit);
BENCHMARK(BM_FullRepaint24Bit);

}  // namespace
