// Speed and heap use of the conversions between UTF-8 and the screen's code
// page, beside the C library's iconv doing the same conversion of the same
// text in the same run.
#include <benchmark/benchmark.h>
#include <cellkit/console.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "heap_count.hpp"

namespace {

using cellkit::bench::heap_allocations;

// Names as a database of customers holds them, each in its code page.
struct Text {
    int page;
    const char* iconv_name;
    const char* utf8;
};
const Text texts[] = {
    {437, "CP437", "Émile Zoë, Ångström Müller, François Lefèvre; "},
    {852, "CP852", "Łukasz Wałęsa, Zofia Żółtowska, Jiří Dvořák; "},
    {866, "CP866", "Жанна Петрова, Илья Смирнов, Фёдор Сорокин; "},
};

std::string repeat(const char* s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

const Text& text_of(const benchmark::State& state) {
    return texts[static_cast<std::size_t>(state.range(0))];
}

void report(benchmark::State& state, std::size_t bytes, std::size_t before) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["allocs_per_call"] =
        static_cast<double>(heap_allocations() - before) / static_cast<double>(state.iterations());
}

// The text in its code page, as the program's strings hold it.
std::string in_codepage(const Text& t, const std::string& utf8) {
    console_set_codepage(t.page);
    std::string in(utf8.size() + 1, '\0');
    in.resize(console_from_utf8(in.data(), in.size(), utf8.c_str(), nullptr));
    return in;
}

// iconv converting `in` from one encoding to the other, again and again.
void run_iconv(benchmark::State& state, const char* to, const char* from, const std::string& in) {
    std::vector<char> out(in.size() * 4 + 1);
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return state.SkipWithError("no iconv for the page");
    const std::size_t before = heap_allocations();
    for (auto _ : state) {
        char* next = const_cast<char*>(in.data());
        char* put = out.data();
        std::size_t in_left = in.size(), out_left = out.size();
        benchmark::DoNotOptimize(iconv(cd, &next, &in_left, &put, &out_left));
    }
    report(state, in.size(), before);
    iconv_close(cd);
}

void BM_FromUtf8_cellkit(benchmark::State& state) {
    const Text& t = text_of(state);
    const std::string in = repeat(t.utf8, 64);
    std::vector<char> out(in.size() + 1);
    console_set_codepage(t.page);
    const std::size_t before = heap_allocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(console_from_utf8(out.data(), out.size(), in.c_str(), nullptr));
    report(state, in.size(), before);
}

void BM_FromUtf8_iconv(benchmark::State& state) {
    const Text& t = text_of(state);
    run_iconv(state, t.iconv_name, "UTF-8", repeat(t.utf8, 64));
}

void BM_ToUtf8_cellkit(benchmark::State& state) {
    const Text& t = text_of(state);
    const std::string in = in_codepage(t, repeat(t.utf8, 64));
    std::vector<char> out(in.size() * 4 + 1);
    const std::size_t before = heap_allocations();
    for (auto _ : state)
        benchmark::DoNotOptimize(console_to_utf8(out.data(), out.size(), in.c_str()));
    report(state, in.size(), before);
}

void BM_ToUtf8_iconv(benchmark::State& state) {
    const Text& t = text_of(state);
    run_iconv(state, "UTF-8", t.iconv_name, in_codepage(t, repeat(t.utf8, 64)));
}

// Argument: the text (0 code page 437, 1 852, 2 866).
BENCHMARK(BM_FromUtf8_cellkit)->DenseRange(0, 2);
BENCHMARK(BM_FromUtf8_iconv)->DenseRange(0, 2);
BENCHMARK(BM_ToUtf8_cellkit)->DenseRange(0, 2);
BENCHMARK(BM_ToUtf8_iconv)->DenseRange(0, 2);

}  // namespace
