// What the gauge's fuzz drivers share: the byte reader their operation
// decoders read from, and the seeded runs with their command line
//
//   PROGRAM [--seed N] [--ops N] [--seconds S] [--every K] [--run-length N]
//
// --seed: the first run's seed; run i uses seed N + i, so a failing run is
// repeated with --seed of that run and --ops of its length. --ops:
// operations in all; --seconds: stop after this long instead (0: no time
// limit); --every: compare after every K operations; --run-length:
// operations per run, each run on new gauges. Each driver has its own
// defaults. A usage error ends the program with status 2.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace velmor::fuzz {

// The input, read from the front; zeros once it runs out.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t U8() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint32_t U16() { return static_cast<std::uint32_t>(U8()) << 8 | U8(); }
    std::uint32_t U32() { return U16() << 16 | U16(); }
    int Pick(int n) { return U8() % n; }
    int Between(int lo, int hi) {
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo + 1);
        return static_cast<int>(lo + static_cast<std::int64_t>(U16() % span));
    }
    // Mostly within lo .. hi: one of `extremes` when the next byte is
    // `ordinaryBelow` or more.
    int IntOr(int lo, int hi, std::uint8_t ordinaryBelow, std::span<const int> extremes) {
        const std::uint8_t k = U8();
        if (k < ordinaryBelow) return Between(lo, hi);
        return extremes[k % extremes.size()];
    }
    // A whole number in -150 .. 250 (about half the time), one with a
    // fraction in 1/256ths, or one of `extremes`.
    double RealOr(std::span<const double> extremes) {
        const std::uint8_t k = U8();
        if (k < 120) return Between(-150, 250);
        if (k < 220) return Between(-150, 250) + U8() / 256.0;
        return extremes[k % extremes.size()];
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The command line's settings.
struct RunOptions {
    long long seed = 1, ops = 0, seconds = 0, every = 0, runLength = 0;
};

// Reads the command line over `defaults`; a usage error ends the program.
inline RunOptions ParseRunOptions(int argc, char** argv, const char* program, RunOptions defaults) {
    const auto whole = [program](const char* s, const std::string& option) {
        char* end = nullptr;
        const long long v = std::strtoll(s, &end, 10);
        if (!end || *end || v < 0) {
            std::fprintf(stderr, "%s: %s needs a whole number, not '%s'\n", program, option.c_str(), s);
            std::exit(2);
        }
        return v;
    };
    RunOptions o = defaults;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: unknown or incomplete option '%s'\n", program, a.c_str());
            std::exit(2);
        }
        const char* v = argv[++i];
        if (a == "--seed")
            o.seed = whole(v, a);
        else if (a == "--ops")
            o.ops = whole(v, a);
        else if (a == "--seconds")
            o.seconds = whole(v, a);
        else if (a == "--every")
            o.every = whole(v, a);
        else if (a == "--run-length")
            o.runLength = whole(v, a);
        else {
            std::fprintf(stderr, "%s: unknown option '%s'\n", program, a.c_str());
            std::exit(2);
        }
    }
    if (o.runLength < 1) {
        std::fprintf(stderr, "%s: --run-length needs at least 1\n", program);
        std::exit(2);
    }
    return o;
}

// How the seeded runs went: the operations and runs done, the time taken,
// and the first difference found with its run's seed (empty: none).
struct SeededResult {
    long long operations = 0, runs = 0, failedSeed = 0;
    double seconds = 0;
    std::string difference;
};

// One run: the input bytes and the most operations to apply; gives the
// difference found (empty: none) and sets the operations applied.
using RunFunction = std::function<std::string(const std::vector<std::uint8_t>& bytes, std::size_t maxOps,
                                              std::size_t& applied)>;

// Runs `run` on inputs from seed o.seed on, one run after another, until
// o.ops operations or o.seconds seconds are done or a run finds a
// difference.
inline SeededResult RunSeeded(const RunOptions& o, const RunFunction& run) {
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    SeededResult r;
    while (o.seconds > 0 ? elapsed() < static_cast<double>(o.seconds) : r.operations < o.ops) {
        const long long runSeed = o.seed + r.runs;
        std::mt19937 random(static_cast<std::mt19937::result_type>(runSeed));
        // About twelve bytes per operation; the decoder stops at the run's length.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(o.runLength) * 12);
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random() & 0xFF);
        const long long left = o.seconds > 0 ? o.runLength : std::min(o.runLength, o.ops - r.operations);
        std::size_t applied = 0;
        std::string difference = run(bytes, static_cast<std::size_t>(left), applied);
        r.operations += static_cast<long long>(applied);
        ++r.runs;
        if (!difference.empty()) {
            r.failedSeed = runSeed;
            r.difference = std::move(difference);
            break;
        }
    }
    r.seconds = elapsed();
    return r;
}

}  // namespace velmor::fuzz
