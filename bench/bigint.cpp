// BigInt against GMP's mpz_t: plus, multiply, compare and decimal text of 20-, 60- and 200-digit values.
// After the runs a summary prints the time ratio BigInt / GMP for each operation and size.
#include "core/common/BigInt.hpp"

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using core::common::BigInt;

/// A fixed pair of positive decimal texts of the given length: the second is the first plus a little,
/// so that compare has to look past the top limbs.
struct Pair {
    std::string a;
    std::string b;
};

// The seed is the digit count, so the BigInt and the GMP benchmark of one size work on the same
// pair, in every run.
Pair operands(int digits) {
    std::mt19937_64 rng(static_cast<std::uint64_t>(digits));
    // The first digit is drawn from 1 to 9, so there is no leading zero and the number really has
    // the requested length.
    std::string a(1, static_cast<char>('1' + rng() % 9));
    for (int i = 1; i < digits; ++i) a += static_cast<char>('0' + rng() % 10);
    std::string b = a;
    // Only the last digit changes, with no carry into the others: 4 becomes 5, while 9 becomes 8,
    // which makes b one less than a.
    b.back() = b.back() == '9' ? '8' : static_cast<char>(b.back() + 1);
    return {a, b};
}

// Ties an mpz_t to a scope: each constructor initializes it and the destructor clears it, so the
// benchmarks need no cleanup of their own.
class Mpz {
public:
    explicit Mpz(const std::string& text) { mpz_init_set_str(v, text.c_str(), 10); }
    Mpz() { mpz_init(v); }
    // A plain copy of an mpz_t would share its limb storage, and both destructors would then free
    // it. Copying is therefore ruled out.
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    ~Mpz() { mpz_clear(v); }
    mpz_t v;
};

// Parsing the operands happens before the loop. Each pass produces a new BigInt, so creating and
// destroying the result is part of the measured cost.
void BM_Plus_BigInt(benchmark::State& state) {
    const Pair p = operands(static_cast<int>(state.range(0)));
    const BigInt a(p.a);
    const BigInt b(p.b);
    for (auto _ : state) benchmark::DoNotOptimize(BigInt::plus(a, b));
}

void BM_Plus_Gmp(benchmark::State& state) {
    const Pair p = operands(static_cast<int>(state.range(0)));
    const Mpz a(p.a);
    const Mpz b(p.b);
    // GMP writes into one result that is reused. Once the first pass has grown it, later passes
    // need no allocation, unlike the BigInt side with its new object each time.
    Mpz r;
    for (auto _ : state) {
        mpz_add(r.v, a.v, b.v);
        benchmark::DoNotOptimize(r.v);
    }
}

void BM_Multiply_BigInt(benchmark::State& state) {
    const Pair p = operands(static_cast<int>(state.range(0)));
    const BigInt a(p.a);
    const BigInt b(p.b);
    for (auto _ : state) benchmark::DoNotOptimize(BigInt::multiply(a, b));
}

void BM_Multiply_Gmp(benchmark::State& state) {
    const Pair p = operands(static_cast<int>(state.range(0)));
    const Mpz a(p.a);
    const Mpz b(p.b);
    Mpz r;
    for (auto _ : state) {
        mpz_mul(r.v, a.v, b.v);
        benchmark::DoNotOptimize(r.v);
    }
}

void BM_Compare_BigInt(benchmark::State& state) {
    const Pair p = operands(static_cast<int>(state.range(0)));
    const BigInt a(p.a);
    const BigInt b(p.b);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BigInt::compare(a, b));
        // Nothing changes between passes, so the compiler is told that memory may have, which
        // keeps it from doing the comparison once and reusing the answer.
        benchmark::ClobberMemory();
    }
}

void BM_Compare_Gmp(benchmark::State& state) {
    const Pair p = operands(static_cast<int>(state.range(0)));
    const Mpz a(p.a);
    const Mpz b(p.b);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mpz_cmp(a.v, b.v));
        benchmark::ClobberMemory();
    }
}

void BM_ToString_BigInt(benchmark::State& state) {
    const Pair p = operands(static_cast<int>(state.range(0)));
    const BigInt a(p.a);
    for (auto _ : state) benchmark::DoNotOptimize(a.toString());
}

void BM_ToString_Gmp(benchmark::State& state) {
    const Pair p = operands(static_cast<int>(state.range(0)));
    const Mpz a(p.a);
    // GMP writes into a buffer; turning it into a std::string matches what BigInt hands back.
    std::vector<char> buf(mpz_sizeinbase(a.v, 10) + 2);
    for (auto _ : state) {
        // The buffer is two bytes larger than the digit count, for a possible sign and the
        // terminating zero.
        mpz_get_str(buf.data(), 10, a.v);
        benchmark::DoNotOptimize(std::string(buf.data()));
    }
}

// The summary looks the results up by name, such as "BM_Plus_BigInt/20". A change to a function
// name or a size here has to be made in printRatios as well, or its cell shows a dash.
BENCHMARK(BM_Plus_BigInt)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(BM_Plus_Gmp)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(BM_Multiply_BigInt)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(BM_Multiply_Gmp)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(BM_Compare_BigInt)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(BM_Compare_Gmp)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(BM_ToString_BigInt)->Arg(20)->Arg(60)->Arg(200);
BENCHMARK(BM_ToString_Gmp)->Arg(20)->Arg(60)->Arg(200);

/// The console output, plus the CPU time of every run kept by name for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // Aggregates such as a mean over repetitions are skipped; with repetitions, the last
            // one stays. The time is per iteration in the run's own unit, so both sides of a ratio
            // must use the same unit.
            if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const {
        std::printf("\nBigInt / GMP time ratio\n%-10s %8s %8s %8s\n", "operation", "20", "60", "200");
        for (const char* op : {"Plus", "Multiply", "Compare", "ToString"}) {
            std::printf("%-10s", op);
            for (const char* digits : {"20", "60", "200"}) {
                const auto big = times_.find(std::string("BM_") + op + "_BigInt/" + digits);
                const auto gmp = times_.find(std::string("BM_") + op + "_Gmp/" + digits);
                // A pair is incomplete when a filter left out one side, and a time of 0 cannot be
                // divided by. Both cases print a dash.
                if (big == times_.end() || gmp == times_.end() || gmp->second <= 0) {
                    std::printf(" %8s", "-");
                } else {
                    // Above 1 BigInt is slower: 50 ns against 20 ns prints 2.50.
                    std::printf(" %8.2f", big->second / gmp->second);
                }
            }
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios exist only once all runs have been reported, so this follows the run.
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
