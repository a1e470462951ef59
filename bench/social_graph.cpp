// The social graph's own costs. Friends: a parsed 500-friend "friends" reply shaped into SocialUserData records
// (with the player appended); budget 2 ms. The JSON parse of the reply text, the base's processing shared by every
// call, is reported beside it as parse_ms. The figures are medians; over a budget, or a result of the wrong
// size, the benchmark exits with 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "services/social/graph/GetAppFriendsNetworkCall.hpp"

namespace {

using nlohmann::ordered_json;
using services::social::graph::GetAppFriendsNetworkCall;

// A median must be strictly greater than this to fail, so exactly 2.0 ms still passes.
constexpr double kFriendsBudgetMs = 2.0;
constexpr int kFriends = 500;

// Takes its own copy so that sorting leaves the caller's samples in order. An even count gives the
// upper of the two middle values: for 1, 2, 3, 4 the index is 4 / 2 = 2, which returns 3. No
// samples gives 0.
double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string friendsReply() {
    ordered_json data = ordered_json::array();
    for (int i = 0; i < kFriends; ++i) {
        // The LL suffix keeps the sum in 64 bits, as these ids do not fit in 32. Ids run from
        // 100000000000 to 100000000499.
        const std::string id = std::to_string(100000000000LL + i);
        data.push_back(
            {{"id", id},
             {"first_name", "First" + std::to_string(i)},
             {"last_name", "Last" + std::to_string(i)},
             {"name", "First" + std::to_string(i) + " Last" + std::to_string(i)},
             {"locale", "en_GB"},
             {"gender", i % 2 == 0 ? "female" : "male"},
             {"picture",
              {{"data",
                {{"is_silhouette", false},
                 {"url", "https://graph.test/pictures/" + id + "/square.jpg?oh=0123456789abcdef&oe=5F"}}}}}});
    }
    return ordered_json{{"data", data}, {"paging", {{"next", "https://graph.test/next"}}}}.dump();
}

// These three carry the results from the benchmark function to main. The library may call the
// function several times with growing iteration counts: the medians keep the last call's values,
// while friendsChecked is never set back to true, so one bad result in any call sticks.
double friendsMedianMs = 0;
double friendsParseMs = 0;
bool friendsChecked = true;

void BM_FriendsReplyShaping(benchmark::State& state) {
    const std::string reply = friendsReply();
    // This is also the id of the friend with i = 7, yet the size check below still expects the
    // player as an extra record.
    const std::string login = "100000000007";
    std::vector<double> perReplyMs;
    std::vector<double> parseMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto parsed = ordered_json::parse(reply);
        // One clock reading ends the parse and starts the shaping, so the two spans meet without
        // overlapping.
        const auto mid = std::chrono::steady_clock::now();
        const auto list = GetAppFriendsNetworkCall::shape(parsed, login, true);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mid).count();
        parseMs.push_back(std::chrono::duration<double, std::milli>(mid - start).count());
        // Checked after the clock has been read, so the test costs nothing in the figures. A null
        // list counts as a failure before its users are touched; the size wanted is 500 + 1 = 501.
        if (!list || list->users.size() != kFriends + 1) friendsChecked = false;
        benchmark::DoNotOptimize(list.get());
        perReplyMs.push_back(ms);
        // The library expects seconds here: 1.5 ms is passed as 0.0015.
        state.SetIterationTime(ms / 1e3);
    }
    friendsMedianMs = medianOf(perReplyMs);
    state.counters["ms_per_reply"] = friendsMedianMs;
    friendsParseMs = medianOf(parseMs);
    state.counters["parse_ms"] = friendsParseMs;
    state.counters["reply_bytes"] = static_cast<double>(reply.size());
}

}  // namespace

int main(int argc, char** argv) {
    // Manual time makes the library use the values given to SetIterationTime. With its own timer,
    // the parse and the bookkeeping in the loop would be counted as shaping.
    benchmark::RegisterBenchmark("BM_SocialGraph/FriendsReplyShaping", BM_FriendsReplyShaping)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool friendsOver = friendsMedianMs > kFriendsBudgetMs;
    std::printf("\n%d-friend reply shaped: %.3f ms (median; budget %.1f ms; its parse %.3f ms)%s%s\n", kFriends,
                friendsMedianMs, kFriendsBudgetMs, friendsParseMs, friendsOver ? "   OVER BUDGET" : "",
                friendsChecked ? "" : "   WRONG RESULT SIZE");
    // The conditional binds last, so this reads as (over or wrong size) ? 1 : 0.
    return friendsOver || !friendsChecked ? 1 : 0;
}
