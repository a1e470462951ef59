// Escaping a 64 KiB save payload twice, as the hosting-page save does: the records' JSON text (quotes, braces,
// Latin-1, other BMP text and astral pairs) escaped once for its value, wrapped with its digest, and the whole
// escaped again; budget 1 ms. The figure is the median; over the budget, or a payload that does not unescape back
// to the records, the benchmark exits with 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "services/platformservice/bridge/AbstractCommunicationRequest.hpp"
#include "services/platformservice/bridge/EcmaEscape.hpp"
#include "services/platformservice/bridge/SaveDataRequest.hpp"

namespace {

using services::platformservice::bridge::AbstractCommunicationRequest;
using services::platformservice::bridge::EcmaEscape;
using services::platformservice::bridge::SaveDataRequest;

constexpr std::size_t kPayloadBytes = 64 * 1024;
constexpr double kBudgetUs = 1000;

/// Records' JSON text of about kPayloadBytes.
std::string records() {
    std::string text = "{";
    for (int i = 0; text.size() < kPayloadBytes - 80; ++i) {
        if (i > 0) text += ',';
        text += "\"level" + std::to_string(i) +
                "\":{\"best\":\"123456789\",\"name\":\"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\",\"seen\":true}";
    }
    text += '}';
    return text;
}

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double medianUs = 0;
bool roundTrips = true;

void BM_EscapeSavePayloadTwice(benchmark::State& state) {
    const std::string content = records();
    std::vector<double> perPayloadUs;
    std::string payload;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string once = EcmaEscape::escape(content);
        payload = EcmaEscape::escape(
            SaveDataRequest::payloadJson(once, AbstractCommunicationRequest::dataDigest(once, "secret")));
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(payload.data());
        perPayloadUs.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    const std::string outer = EcmaEscape::unescape(payload);
    const auto at = outer.find("\"value\":\"") + 9;
    roundTrips = EcmaEscape::unescape(outer.substr(at, outer.find('"', at) - at)) == content;
    medianUs = medianOf(perPayloadUs);
    state.counters["us_per_payload"] = medianUs;
    state.counters["content_bytes"] = static_cast<double>(content.size());
    state.counters["payload_bytes"] = static_cast<double>(payload.size());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_PageBridge/EscapeSavePayloadTwice", BM_EscapeSavePayloadTwice)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const bool over = medianUs > kBudgetUs;
    std::printf("\n64 KiB save payload escaped twice: %.1f us (median; budget %.0f us)%s%s\n", medianUs, kBudgetUs,
                over ? "   OVER BUDGET" : "", roundTrips ? "" : "   PAYLOAD DOES NOT ROUND-TRIP");
    return over || !roundTrips ? 1 : 0;
}
