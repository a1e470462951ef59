// The friends leaderboards' own cost: a 30-login page reply (the player 20th) built into a 7-row page and
// cached, then a save taking the best of the score and the cached week and all-time pages; budget 100 µs per
// reply and save. The figure is a median; over the budget, or a page or save that is wrong, the benchmark exits
// with 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "services/social/leaderboards/LeaderboardsWorld.hpp"

namespace {

using namespace leaderboards_test;

constexpr double kBudgetUs = 100.0;
constexpr int kLogins = 30;
constexpr int kPlayerAt = 20;

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double medianUs = 0;
bool checked = true;

void BM_FriendsPage(benchmark::State& state) {
    World world({0.5});
    std::vector<std::shared_ptr<SocialUserData>> friends;
    std::vector<std::string> ranked;
    for (int i = 1; i <= kLogins; ++i) {
        const std::string id = i == kPlayerAt ? "me0" : std::to_string(100000000000LL + i);
        friends.push_back(user(id, i == kPlayerAt));
        ranked.push_back(id);
    }
    auto& communicator = world.make(list(friends));
    // The cached week page: the player's week best is above this save, so the save sends it.
    communicator.loadLeaderboardDataById("egg", nullptr, false, "week");
    world.boards().reads.back().callback(reply(0, Json::array({row("me0", 1, 5000)})));
    const ResultData answer = reply(0, rows(ranked));

    std::vector<std::shared_ptr<LeaderboardData>> got;
    const auto handler = world.handler(got);
    std::vector<double> perPageUs;
    for (auto _ : state) {
        got.clear();
        world.boards().reads.clear();
        world.boards().saves.clear();
        const auto start = std::chrono::steady_clock::now();
        communicator.loadLeaderboardDataById("egg", handler);
        world.boards().reads.back().callback(answer);
        communicator.saveLeaderboard("egg", 100);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (got.size() != 1 || !got[0] || got[0]->items.size() != 7 || got[0]->separatorIndex != 3 ||
            world.boards().saves.size() != 1 || world.boards().saves[0].value != 5000)
            checked = false;
        benchmark::DoNotOptimize(got.data());
        perPageUs.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    medianUs = medianOf(perPageUs);
    state.counters["us_per_page"] = medianUs;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_FriendsPages/ReplyToPageAndSave", BM_FriendsPage)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool over = medianUs > kBudgetUs;
    std::printf("\n%d-login reply to a 7-row page and a save: %.2f us (median; budget %.0f us)%s%s\n", kLogins,
                medianUs, kBudgetUs, over ? "   OVER BUDGET" : "", checked ? "" : "   WRONG PAGE OR SAVE");
    return over || !checked ? 1 : 0;
}
