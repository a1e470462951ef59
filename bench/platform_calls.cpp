// The platform calls' own costs. Save: building a score save shaped like "GameLeaderboard/Save" (value,
// isReplaceValue, ts, userAuthToken, sign), handing it the settings (which signs it) and taking its cache key;
// budget 20 µs. GetPage: building the result of a 30-row "GetPage" reply with its signature check over every
// row; budget 200 µs. The figures are medians; over a budget, or a reply that fails its check, the benchmark
// exits with 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "services/platformservice/calls/AbstractPlatformNetworkCall.hpp"
#include "services/platformservice/calls/NetworkManagerUtil.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ValueText.hpp"

namespace {

using nlohmann::ordered_json;
using services::platformservice::calls::AbstractPlatformNetworkCall;
using services::platformservice::calls::CallCallback;
using services::platformservice::calls::ResultData;
using services::platformservice::calls::ServiceParams;
using services::platformservice::calls::ServiceParamsPtr;
using Engine = services::platformservice::calls::network_ns::Engine;

constexpr double kSaveBudgetUs = 20.0;
constexpr double kPageBudgetUs = 200.0;
// One timed iteration makes this many saves, which spreads the cost of reading the clock over
// them; the save budget applies to a single call.
constexpr int kCallsPerRun = 100;
constexpr int kRows = 30;

class SaveCall final : public AbstractPlatformNetworkCall {
public:
    // Value and replace flag are given twice: as request parameters and, in this order, as the
    // values to be signed. The two must agree, or the signature would cover something other than
    // what is sent.
    SaveCall(double value, bool replace, CallCallback callback = {})
        : AbstractPlatformNetworkCall(
              "GameLeaderboard/Save",
              {{"gameKey", "soliva"}, {"gameDivision", "default"}, {"value", value}, {"isReplaceValue", replace}},
              std::move(callback)) {
        signParams_ = {value, replace};
    }

protected:
    // The order counts: the base class takes the settings first, then the time and token are
    // copied in, and the signature is added last. A setting that is absent leaves its parameter
    // unset.
    void setServiceParams(const ServiceParamsPtr& params) override {
        AbstractPlatformNetworkCall::setServiceParams(params);
        if (const auto ts = params->getData(ServiceParams::START_SERVER_TIME)) setParamValue("ts", *ts);
        if (const auto token = params->getData(ServiceParams::USER_AUTH_TOKEN)) setParamValue("userAuthToken", *token);
        setParamValue("sign", signWithServerTime());
    }
};

/// Checks Login, Rank and Value of every row.
class PageCall final : public AbstractPlatformNetworkCall {
public:
    PageCall() : AbstractPlatformNetworkCall("GameLeaderboard/GetPage", {}) {}
    // Hands the reply text straight to processData, so the benchmark measures result building
    // without any network traffic.
    ResultData build(const std::string& reply) { return processData(reply); }

protected:
    // Flattens the rows into one list, row by row, in the order Login, Rank, Value. pageReply()
    // signs in that same order, so a change here needs the same change there. A missing field
    // still adds an empty string, which keeps later entries in their positions. A result that is
    // not an array yields no keys.
    [[nodiscard]] std::vector<std::string> signatureKeys(const ordered_json& result) const override {
        std::vector<std::string> keys;
        if (!result.is_array()) return keys;
        // Three keys per row, so 90 for the 30-row page.
        keys.reserve(result.size() * 3);
        for (const auto& row : result)
            for (const char* name : {"Login", "Rank", "Value"})
                keys.push_back(row.contains(name) ? services::platformservice::calls::valueText(row[name]) : "");
        return keys;
    }
};

ServiceParamsPtr settings() {
    auto params = std::make_shared<ServiceParams>();
    params->setData(ServiceParams::ORVENA_COMMON_SERVICE,
                    "https://platform.test/service/6.27/Service.Api/OrvenaCommon.svc");
    params->setData(ServiceParams::ORVENA_KEY, "Soliva");
    // Must stay the same text that pageReply() signs with, or the two signatures cannot match.
    params->setData(ServiceParams::MD_5_SIGN, "TestSalt0123456789");
    params->setData(ServiceParams::START_SERVER_TIME, "1798761600000");
    params->setData(ServiceParams::USER_AUTH_TOKEN, "0123456789abcdef0123456789abcdef");
    return params;
}

/// A signed 30-row page as the server sends it.
std::string pageReply() {
    ordered_json rows = ordered_json::array();
    std::vector<ordered_json> signed_;
    for (int i = 0; i < kRows; ++i) {
        // The step keeps the logins distinct: row 0 has 100000000000000 and row 1 has
        // 100000000007919.
        const std::string login = std::to_string(100000000000000 + i * 7919);
        // Falls as the rank rises, from 250000 at rank 1 to 214214 at rank 30.
        const double value = 250000.0 - i * 1234.0;
        rows.push_back({{"Login", login}, {"Rank", i + 1}, {"Value", value}, {"Name", "Player " + std::to_string(i)}});
        // The signed list holds text, while the row carries rank and value as numbers. The value
        // goes through valueText because signatureKeys() uses the same conversion on the receiving
        // side.
        signed_.emplace_back(login);
        signed_.emplace_back(std::to_string(i + 1));
        signed_.emplace_back(services::platformservice::calls::valueText(ordered_json(value)));
    }
    // The time closes the list after the 90 row entries. It is signed as text but sent as the
    // number in "ts", so both must show the same digits.
    signed_.emplace_back("1798761600000");
    const std::string sign =
        services::platformservice::calls::NetworkManagerUtil::createSignature(signed_, "TestSalt0123456789");
    ordered_json record = {{"ErrorCode", 0}, {"Result", rows}, {"sign", sign}, {"ts", 1798761600000}};
    // The wrapping key is the call's name without its slash, followed by "Result".
    return ordered_json{{"GameLeaderboardGetPageResult", record}}.dump();
}

// Takes a copy because it sorts. With an even count it returns the upper of the two middle values:
// 1, 2, 3, 4 gives 3. No samples give 0.
double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// These carry the results to main(). A benchmark left out by a filter keeps its starting value and
// so cannot fail the run.
double saveMedianUs = 0;
double pageMedianUs = 0;
bool pageChecked = true;

void BM_SaveBuildHashSign(benchmark::State& state) {
    const auto params = settings();
    std::vector<double> perCallUs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCallsPerRun; ++i) {
            // The value runs from 1000 to 1099 within an iteration, so the calls do not all sign
            // and key the same data.
            const auto call = std::make_shared<SaveCall>(1000.0 + i, true);
            Engine::setServiceParams(*call, params);
            benchmark::DoNotOptimize(call->hash().size());
        }
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // The median is kept per call but the library is told the whole iteration: 1500 us gives a
        // sample of 15 us and a manual time of 0.0015 s.
        perCallUs.push_back(us / kCallsPerRun);
        state.SetIterationTime(us / 1e6);
    }
    saveMedianUs = medianOf(perCallUs);
    state.counters["us_per_call"] = saveMedianUs;
}

void BM_GetPageResultWithCheck(benchmark::State& state) {
    const auto params = settings();
    // Built and signed once before the loop, so the server's side of the work is not timed.
    const std::string reply = pageReply();
    std::vector<double> perReplyUs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto call = std::make_shared<PageCall>();
        // The settings have to be in place before build(), as the signature check needs the salt
        // from them.
        Engine::setServiceParams(*call, params);
        const auto result =
            std::dynamic_pointer_cast<services::platformservice::calls::PlatformCallResult>(call->build(reply));
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // Checked after the clock has been read. A result of another type makes the cast null, and
        // one bad reply leaves the flag false for the rest of the run.
        if (!result || result->ErrorCode != 0 || !result->Result || result->Result->size() != kRows)
            pageChecked = false;
        perReplyUs.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    pageMedianUs = medianOf(perReplyUs);
    state.counters["us_per_reply"] = pageMedianUs;
    state.counters["reply_bytes"] = static_cast<double>(reply.size());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_PlatformCalls/SaveBuildHashSign", BM_SaveBuildHashSign)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PlatformCalls/GetPageResultWithCheck", BM_GetPageResultWithCheck)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const bool saveOver = saveMedianUs > kSaveBudgetUs;
    const bool pageOver = pageMedianUs > kPageBudgetUs;
    std::printf("\nsigned save built, signed and keyed: %.3f us (median; budget %.0f us)%s\n", saveMedianUs,
                kSaveBudgetUs, saveOver ? "   OVER BUDGET" : "");
    std::printf("%d-row page result with its signature check: %.3f us (median; budget %.0f us)%s%s\n", kRows,
                pageMedianUs, kPageBudgetUs, pageOver ? "   OVER BUDGET" : "",
                pageChecked ? "" : "   REPLY FAILED ITS CHECK");
    // A median exactly on its budget still passes, since the comparisons above are strict.
    return saveOver || pageOver || !pageChecked ? 1 : 0;
}
