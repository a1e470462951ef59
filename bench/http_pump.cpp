// The frame thread's cost of the curl transport under a burst: 16 POSTs to a loopback kit route started in one
// frame, each on a fresh connection (TLS handshake included), pumped once per 16 ms frame until all have ended.
// The figure is the longest single pump(); the budget is 8 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/net/CurlHttpTransport.hpp"
#include "support/kit/KitServer.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRequests = 16;
constexpr double kBudgetMs = 8.0;

kit::KitServer* server = nullptr;
double longestPumpMs = 0;
int failures = 0;

void BM_SixteenRequestsInOneFrame(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh transport per burst: no connection is reused, every request shakes hands.
        platform::net::CurlHttpTransport transport(
            platform::net::HttpLimits{.connectTimeoutMs = 5000, .totalTimeoutMs = 10000}, server->authorityPem());
        int ended = 0;
        for (int i = 0; i < kRequests; ++i) {
            platform::net::HttpRequest request;
            request.url = server->url("/burst");
            request.method = platform::net::HttpMethod::Post;
            request.body = R"({"op":"messages"})";
            request.contentType = "application/json";
            request.maxBodyBytes = 256 * 1024;
            transport.send(std::move(request), [&](const platform::net::HttpResponse& r) {
                ++ended;
                if (r.outcome != platform::net::HttpOutcome::Completed || r.status != 200) ++failures;
            });
        }
        double longest = 0;
        const auto deadline = Clock::now() + 15s;
        while (ended < kRequests && Clock::now() < deadline) {
            const auto frame = Clock::now();
            transport.pump();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - frame).count();
            longest = std::max(longest, ms);
            std::this_thread::sleep_until(frame + 16ms);
        }
        if (ended < kRequests) failures += kRequests - ended;
        longestPumpMs = std::max(longestPumpMs, longest);
        state.SetIterationTime(longest / 1000.0);
    }
    state.counters["longest_pump_ms"] = longestPumpMs;
}

}  // namespace

int main(int argc, char** argv) {
    kit::KitServer kitServer;
    if (!kitServer.ok()) {
        std::printf("the kit server did not start\n");
        return 1;
    }
    kitServer.serve("/burst", kit::Reply{.body = R"({"messages":[]})"});
    server = &kitServer;

    benchmark::RegisterBenchmark("BM_HttpPump/SixteenRequestsInOneFrame", BM_SixteenRequestsInOneFrame)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const bool over = longestPumpMs > kBudgetMs;
    std::printf("\nlongest pump() with %d requests started in one frame: %.3f ms (budget %.1f ms)%s\n", kRequests,
                longestPumpMs, kBudgetMs, over ? "   OVER BUDGET" : "");
    if (failures > 0) std::printf("%d requests did not complete with 200\n", failures);
    return over || failures > 0 ? 1 : 0;
}
