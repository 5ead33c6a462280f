// Memory of the keys typed while the program computes: however much is
// typed, what the decoder and the queue of waiting keys hold stays bounded.
// The keys go the way the presenter takes them in: read in 4 KB pieces,
// decoded as they complete, queued until the queue's bound, dropped after.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "terminal/input/key_queue.hpp"
#include "terminal/input/keys.hpp"

namespace {

using cellkit::console::terminal::KeyDecoder;
using cellkit::console::terminal::KeyQueue;

// The heap in use now, in bytes (glibc's count of the blocks handed out,
// those it maps on their own included).
double heap_in_use() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

void typed_ahead(benchmark::State& state, const std::string& piece) {
    const auto megabytes = static_cast<std::size_t>(state.range(0));
    const std::size_t total = megabytes << 20;
    double held = 0, kept = 0;
    for (auto _ : state) {
        const double before = heap_in_use();
        {
            KeyDecoder decoder;
            KeyQueue queue;
            int64_t t = 0;
            for (std::size_t sent = 0; sent < total; sent += piece.size()) {
                decoder.feed(piece, ++t);
                while (const auto in = decoder.next(t, KeyDecoder::Held::keep).input)
                    queue.push(in->key);
            }
            held = heap_in_use() - before;
            kept = static_cast<double>(queue.size());
            benchmark::DoNotOptimize(queue);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
    state.counters["heap_bytes_held"] = held;
    state.counters["keys_kept"] = kept;
}

void BM_TypedWhileComputing(benchmark::State& state) { typed_ahead(state, std::string(4096, 'u')); }

void BM_PastedWhileComputing(benchmark::State& state) {
    // 4 KB pieces, each beginning a paste again (inside a paste the marker
    // is dropped): all of it pasted text.
    const std::string start = "\x1b[200~";
    typed_ahead(state, start + std::string(4096 - start.size(), 'p'));
}

BENCHMARK(BM_TypedWhileComputing)
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PastedWhileComputing)
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
