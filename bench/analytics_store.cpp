// The analytics event store's costs: the AMF 3 encode and decode of one 20-key event message (budget 20 µs each,
// the median), and a durable enqueue into the store on disk, one file per event written atomically and synced
// (budget 5 ms, the median; the 99th percentile is reported beside it). Over a budget the benchmark exits with 1.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/amf/Amf3.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/sdk/AirFileSystem.hpp"
#include "services/analytics/sdk/EventMessageAmf.hpp"
#include "services/analytics/sdk/PersistentQueue.hpp"

namespace {

using services::analytics::sdk::AirFileSystem;
using services::analytics::sdk::EventMessage;
using services::analytics::sdk::EventMessageAmf;
using services::analytics::sdk::PersistentQueue;
using Clock = std::chrono::steady_clock;

constexpr double kCodecBudgetUs = 20.0;
constexpr double kEnqueueBudgetMs = 5.0;

// Builds the sample message. Only the event id and the creation time depend on n, so messages with
// different n are distinct but of practically equal size and cost.
EventMessage twentyKeyMessage(int n) {
    EventMessage m;
    m.eventName = "GamePlayEnd";
    // The large constant keeps the last group at twelve digits: n = 1 ends in 100000000001.
    m.eventId = "6F9619FF-8B86-D011-B42D-" + std::to_string(100000000000 + n);
    m.appId = "soliva";
    m.hostId = "android";
    m.SDK = "Air.Analytics.SDK v.1.4.14.0";
    m.eventTime = "2027-01-01T12:00:00+00:00";
    m.createTimeNumber = 1798804800000.0 + n;
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    for (int k = 0; k < 20; ++k) {
        const std::string key = "key" + std::to_string(k);
        // The keys take turns among four kinds of value, five keys each, so the codec meets text,
        // integers, fractions and booleans. Keys 0 to 3 hold "value text 0", 1000, 2.25 and true.
        switch (k % 4) {
            case 0:
                payload[key] = "value text " + std::to_string(k);
                break;
            case 1:
                payload[key] = k * 1000;
                break;
            case 2:
                payload[key] = k + 0.25;
                break;
            default:
                // The keys that get here are 3, 7, 11, 15 and 19. The test makes 3, 11 and 19 true
                // and the other two false, so both booleans occur.
                payload[key] = k % 8 == 3;
                break;
        }
    }
    m.payload = std::move(payload);
    return m;
}

// Takes a copy, so sorting leaves the caller's samples in their order. An even count gives the
// upper middle value, and no samples give 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Picks the sample at 99 percent of the count: of 1000 sorted values, index 990, which leaves nine
// above it. A single sample is its own percentile.
double percentile99(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

// The benchmarks store their results here for main. A value still at 0 afterwards means that its
// benchmark produced none.
double encodeUs = 0;
double decodeUs = 0;
double enqueueMedianMs = 0;
double enqueueP99Ms = 0;
std::size_t encodedBytes = 0;

void BM_EncodeMessage(benchmark::State& state) {
    const EventMessage message = twentyKeyMessage(1);
    std::vector<double> us;
    for (auto _ : state) {
        const auto start = Clock::now();
        // The cost covers both steps, turning the message into an AMF value and writing that as
        // bytes. The message itself is built before the loop.
        std::string bytes = platform::amf::encode(EventMessageAmf::toValue(message));
        benchmark::DoNotOptimize(bytes);
        const double t = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        us.push_back(t);
        state.SetIterationTime(t / 1e6);
        encodedBytes = bytes.size();
    }
    encodeUs = median(us);
    state.counters["median_us"] = encodeUs;
}

void BM_DecodeMessage(benchmark::State& state) {
    // The input comes from the same encoder, made once outside the timing, so this benchmark
    // measures only the way back.
    const std::string bytes = platform::amf::encode(EventMessageAmf::toValue(twentyKeyMessage(1)));
    std::vector<double> us;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto decoded = platform::amf::decodeFirst(bytes);
        auto message = EventMessageAmf::fromValue(decoded.values.at(0));
        benchmark::DoNotOptimize(message);
        // The clock is read before the results are destroyed, so freeing the decoded value and the
        // message is not counted.
        const double t = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        us.push_back(t);
        state.SetIterationTime(t / 1e6);
        // Without this check a decoder that gave up early would show up as a fast one.
        if (!message) state.SkipWithError("the message did not decode");
    }
    decodeUs = median(us);
    state.counters["median_us"] = decodeUs;
}

void BM_DurableEnqueue(benchmark::State& state) {
    std::string pattern = std::string(SOLIVA_BENCH_DATA_DIR) + "/analytics-store-XXXXXX";
    // mkdtemp replaces the six X in the string itself, so it needs a writable buffer, and pattern
    // holds the real folder name afterwards. The parent folder must already exist.
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::filesystem::path folder(pattern);
    const auto previous = platform::trace::Trace::setSink([](std::string_view) {});
    {
        // The queue and the files live in this inner scope and are gone before the folder is
        // removed.
        platform::files::PrivateFiles files{folder};
        auto queue = std::make_shared<PersistentQueue>(std::make_shared<AirFileSystem>(files, "AnalyticsEvents"));
        std::vector<double> ms;
        int n = 0;
        for (auto _ : state) {
            // The message is built before the clock starts, and its number rises each time, so no
            // two enqueued events share an id.
            auto message = std::make_shared<EventMessage>(twentyKeyMessage(++n));
            const auto start = Clock::now();
            queue->enqueue(std::move(message));
            const double t = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            ms.push_back(t);
            state.SetIterationTime(t / 1e3);
            // The queue's tick runs after the clock was read, so its work is not charged to the
            // enqueue.
            queue->tick();
        }
        // An enqueue whose write failed would give a misleading time, so events left unwritten at
        // the end turn the result into an error.
        if (queue->unwrittenCount() != 0) state.SkipWithError("a write failed");
        enqueueMedianMs = median(ms);
        enqueueP99Ms = percentile99(ms);
        state.counters["median_ms"] = enqueueMedianMs;
        state.counters["p99_ms"] = enqueueP99Ms;
    }
    platform::trace::Trace::setSink(previous);
    std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_AnalyticsStore/EncodeMessage", BM_EncodeMessage)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_AnalyticsStore/DecodeMessage", BM_DecodeMessage)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    // A fixed 1000 iterations give the 99th percentile enough samples and limit how many synced
    // writes a run makes.
    benchmark::RegisterBenchmark("BM_AnalyticsStore/DurableEnqueue", BM_DurableEnqueue)
        ->UseManualTime()
        ->Iterations(1000)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Encode and decode are each held to the whole budget, not to a shared one; a value equal to
    // the budget passes.
    const bool codecOver = encodeUs > kCodecBudgetUs || decodeUs > kCodecBudgetUs;
    const bool enqueueOver = enqueueMedianMs > kEnqueueBudgetMs;
    std::printf("\none 20-key message (%zu bytes): encode %.3f us, decode %.3f us (medians; budget %.0f us)%s\n",
                encodedBytes, encodeUs, decodeUs, kCodecBudgetUs, codecOver ? "   OVER BUDGET" : "");
    std::printf("durable enqueue: median %.3f ms, 99th percentile %.3f ms (budget %.0f ms for the median)%s\n",
                enqueueMedianMs, enqueueP99Ms, kEnqueueBudgetMs, enqueueOver ? "   OVER BUDGET" : "");
    // An encoded size of 0 means that the encode benchmark never ran, for instance because of a
    // filter, and that must not pass as within budget.
    return codecOver || enqueueOver || encodedBytes == 0 ? 1 : 0;
}
