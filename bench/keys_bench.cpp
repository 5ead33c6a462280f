// Speed and heap use of the key decoder on typed keys, sequences, mouse
// reports and a long paste.
#include <benchmark/benchmark.h>

#include <string>

#include "heap_count.hpp"
#include "terminal/input/keys.hpp"

namespace {

using cellkit::bench::heap_allocations;
using cellkit::console::terminal::KeyDecoder;

// Decodes `bytes` fed in reads of `read` bytes, as a terminal's reads arrive.
void decode(benchmark::State& state, const std::string& bytes, std::size_t read) {
    KeyDecoder d;
    int64_t t = 0;
    std::size_t keys = 0;
    // One warm-up pass lets the held buffer reach its working size.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < bytes.size(); i += read) {
            d.feed(std::string_view(bytes).substr(i, read), ++t);
            while (d.next(t, KeyDecoder::Held::decide).input) ++keys;
        }
        if (pass == 0) keys = 0;
    }
    // Decoding should take no heap per key; the count shows if it does.
    const std::size_t before = heap_allocations();
    for (auto _ : state) {
        for (std::size_t i = 0; i < bytes.size(); i += read) {
            d.feed(std::string_view(bytes).substr(i, read), ++t);
            for (;;) {
                const KeyDecoder::Next n = d.next(t, KeyDecoder::Held::decide);
                if (!n.input) break;
                benchmark::DoNotOptimize(*n.input);
                ++keys;
            }
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(keys));
    state.counters["allocs_per_1k_keys"] =
        keys ? 1000.0 * static_cast<double>(heap_allocations() - before) / static_cast<double>(keys)
             : 0;
}

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

void BM_TypedText(benchmark::State& state) {
    decode(state, repeat("Hello, world \xc3\xa9\r", 64), 1);
}
void BM_KeySequences(benchmark::State& state) {
    decode(state,
           repeat("\x1b[A\x1b[1;5C\x1bOP\x1b[15;2~\x1b[13;5u\x1b[7^\x1b[[A\x1b"
                  "a",
                  32),
           static_cast<std::size_t>(state.range(0)));
}
void BM_Paste(benchmark::State& state) {
    decode(state, "\x1b[200~" + repeat("pasted text, line\r", 500) + "\x1b[201~", 4096);
}

// A fast spin of the wheel and clicks, as a terminal sends them in one read.
void BM_MouseReports(benchmark::State& state) {
    decode(state, repeat("\x1b[<65;40;12M\x1b[<64;40;12M\x1b[<0;10;5M\x1b[<0;10;5m", 32), 64);
}

BENCHMARK(BM_TypedText);
BENCHMARK(BM_MouseReports);
BENCHMARK(BM_KeySequences)->Arg(1)->Arg(64);
BENCHMARK(BM_Paste);

}  // namespace
