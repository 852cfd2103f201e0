// Entry extraction from an image-mode archive against the bare codec call on
// the same bytes: LZ4 and zstd entries against LZ4_decompress_safe and
// ZSTD_decompress, stored entries against memcpy, at 64 KiB and 4 MiB.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <zstd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/memory_base.h"
#include "framework/core/packed_file.h"
#include "tests/support/log_sinks.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using PkgTool::Bytes;
using PkgTool::Method;

// Text-like bytes: words from a small vocabulary with a counter mixed in.
Bytes sampleBytes(std::size_t size) {
    // Eight words, so the top three bits of the generator state, state >> 29, give an index from 0
    // to 7 that needs no range check. Adding or removing a word means changing that shift.
    static const char* words[] = {"field ", "battle ", "camp ", "menu ", "quest ", "voice ", "effect ", "map "};
    Bytes out;
    out.reserve(size);
    std::uint32_t state = 1;
    while (out.size() < size) {
        // A linear congruential step that wraps modulo 2^32. The seed is fixed, so a given size
        // yields the same bytes on each run and timings stay comparable. The first step gives
        // 1015568748, whose top three bits are 1, so the output begins with "battle ".
        state = state * 1664525u + 1013904223u;
        for (const char* c = words[state >> 29]; *c != '\0' && out.size() < size; ++c) {
            out.push_back(static_cast<std::uint8_t>(*c));
        }
        if ((state & 0xF) == 0) {
            out.push_back(static_cast<std::uint8_t>('0' + (state >> 8) % 10));
        }
    }
    return out;
}

// One method and size, prepared for both sides: BM_Extract reads through archive, BM_Bare decodes
// stored directly. The two hold the same content only because fixture() builds them from the same
// original.
struct Fixture {
    Bytes original;
    Bytes stored;  // the entry's bytes as the archive holds them
    FPackedFile archive;
};

// Fixtures are built on first use and kept in a map until the process ends, so repeated and
// interleaved runs share one archive and packing stays out of the timed loops. The map holds
// pointers that are never deleted, and the returned reference stays valid.
Fixture& fixture(Method method, std::size_t size) {
    static std::map<std::pair<int, std::size_t>, Fixture*> fixtures;
    // operator[] inserts a null pointer for a new key, and slot refers to that map entry, so the
    // assignment below fills the cache itself.
    Fixture*& slot = fixtures[{static_cast<int>(method), size}];
    if (slot == nullptr) {
        slot = new Fixture();
        slot->original = sampleBytes(size);
        std::uint8_t flags = 0;
        // Packs the entry a second time, outside an archive, to get the payload without the
        // container around it. The flags are an output the call asks for; nothing here reads them.
        slot->stored = PkgTool::packEntry({"e", slot->original, method}, &flags);
        const Bytes image = PkgTool::writePackage({{"e", slot->original, method}});
        // The archive is mounted over this copy because image is a local that dies at the end of
        // the block. The copy is not freed here, and must stay in place while extractions read
        // from it.
        auto* copy = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(image.size(), 16));
        std::memcpy(copy, image.data(), image.size());
        slot->archive.mountImage("bench.pkg", copy, static_cast<std::uint32_t>(image.size()), nullptr);
    }
    return *slot;
}

// Turns the benchmark's first argument into a method. The order has to match the names table in
// printRatios; any index other than 0 or 1 selects zstd.
Method methodOf(std::int64_t index) { return index == 0 ? Method::Stored : index == 1 ? Method::Lz4 : Method::Zstd; }

void BM_Extract(benchmark::State& state) {
    Fixture& f = fixture(methodOf(state.range(0)), static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        std::uint8_t* buffer = nullptr;
        std::uint32_t size = 0;
        // extract() allocates the output and hands it over through buffer, so each pass has to
        // free it. Allocation and release are therefore part of the measured time, as they are in
        // BM_Bare.
        if (f.archive.extract(&buffer, &size, "e") != 0) {
            state.SkipWithError("extraction failed");
            break;
        }
        benchmark::DoNotOptimize(buffer);
        Zizuz::PMemoryBase::operator delete(buffer);
    }
    // Throughput counts unpacked bytes, not the packed bytes read, so the three methods can be
    // compared with each other.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(1));
}

// The bare call with the same allocation the extraction makes for its output.
void BM_Bare(benchmark::State& state) {
    const Method method = methodOf(state.range(0));
    Fixture& f = fixture(method, static_cast<std::size_t>(state.range(1)));
    const auto unpacked = static_cast<std::size_t>(state.range(1));
    for (auto _ : state) {
        auto* out = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(unpacked, 4));
        std::size_t got = 0;
        if (method == Method::Stored) {
            std::memcpy(out, f.stored.data(), unpacked);
            got = unpacked;
        } else if (method == Method::Lz4) {
            // LZ4_decompress_safe reports an error as a negative int. The cast turns -1 into the
            // largest size_t, which can't equal unpacked, so the one comparison below covers
            // failure and short output alike. ZSTD_decompress needs no cast: its error codes are
            // already very large size_t values.
            got = static_cast<std::size_t>(LZ4_decompress_safe(reinterpret_cast<const char*>(f.stored.data()),
                                                               reinterpret_cast<char*>(out),
                                                               static_cast<int>(f.stored.size()),
                                                               static_cast<int>(unpacked)));
        } else {
            got = ZSTD_decompress(out, unpacked, f.stored.data(), f.stored.size());
        }
        if (got != unpacked) {
            state.SkipWithError("decoding failed");
        }
        benchmark::DoNotOptimize(out);
        Zizuz::PMemoryBase::operator delete(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(1));
}

// Registers six pairs, three methods by two sizes. The pair becomes part of the run's name, such
// as 1/65536 for LZ4 at 64 KiB, and printRatios looks results up by that text, so both loops must
// list the same values.
void arguments(benchmark::internal::Benchmark* b) {
    for (std::int64_t method : {0, 1, 2}) {
        for (std::int64_t size : {64 << 10, 4 << 20}) {
            b->Args({method, size});
        }
    }
}

BENCHMARK(BM_Extract)->Apply(arguments)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_Bare)->Apply(arguments)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printRatios(const ZizuzBench::MedianReporter& reporter) {
    static const char* names[] = {"stored (memcpy)", "LZ4 (LZ4_decompress_safe)", "zstd (ZSTD_decompress)"};
    std::printf("\nMedian per extraction, archive against the bare call on the same bytes:\n");
    for (int method = 0; method < 3; ++method) {
        for (std::int64_t size : {64 << 10, 4 << 20}) {
            const std::string args = std::to_string(method) + "/" + std::to_string(size);
            const double archive = reporter.nanoseconds("BM_Extract", args);
            const double bare = reporter.nanoseconds("BM_Bare", args);
            // Skips a pair unless both medians are positive, which also keeps the divisions below
            // away from zero.
            if (archive <= 0 || bare <= 0) {
                continue;
            }
            // Sizes are in units of 1024 * 1024 bytes and times in nanoseconds: 4 MiB in 1,000,000
            // ns is 4 / 0.001, printed as 4000 MB/s.
            const double megabytes = static_cast<double>(size) / (1024.0 * 1024.0);
            std::printf("  %-26s %5lld KiB: archive %8.0f ns (%7.0f MB/s), bare %8.0f ns (%7.0f MB/s), ratio %.2f\n",
                        names[method], static_cast<long long>(size >> 10), archive, megabytes / (archive * 1e-9),
                        bare, megabytes / (bare * 1e-9), archive / bare);
        }
    }
}

using ZizuzTest::QuietSink;

}  // namespace

int main(int argc, char** argv) {
    // Static because the log keeps a pointer to the sink, which must outlive the benchmarks.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    // The repetitions of archive and bare runs interleave, so a ratio
    // compares runs made under the same load; run one after the other, a
    // change of load on a shared machine between them moved a ratio by a
    // third. A flag given on the command line still wins.
    std::vector<char*> arguments(argv, argv + argc);
    // A writable array, since argument vectors hold char* and a string literal doesn't convert to
    // that.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Goes right behind the program name, ahead of the caller's flags, so that a later flag of the
    // same name overrides it. With an empty argument list it goes to the front.
    arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0), interleave);
    // Counted before the terminating null is appended, so the null isn't taken for an argument.
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return ZizuzBench::runWithMedians(count, arguments.data(), &printRatios,
                                      "Measured: FPackedFile::extract in image mode (a compressed entry decodes "
                                      "straight from the image, a stored one is copied out) against the bare call, "
                                      "their repetitions interleaved.\n\n");
}
