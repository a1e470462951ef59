// One full move on the busiest packaged level, logic only: a drag of one cell, the release and the cascade
// ticked to rest on the manual clock. Reports moves per second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>

#include "support/EngineWorld.hpp"
#include "puzzle/data/LevelsData.hpp"

namespace {

using engine_test::EngineWorld;

std::string packagedLevelFile() {
    std::ifstream in(std::string(SOLIVA_SOURCE_DIR) + "/assets/config/levels.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void FullMoveOnTheBusiestLevel(benchmark::State& state) {
    EngineWorld w(EngineWorld::FileLevel{packagedLevelFile(), "Stage", 0}, 1);
    // The busiest level: the most tiles once built.
    std::pair<std::string, int> busiest{"Stage", 0};
    std::size_t most = 0;
    const auto& levels = *w.dm->levelsData();
    for (const auto* list : {&levels.stageDatas(), &levels.tutorialDatas(), &levels.dailyChallengeLevelDatas()}) {
        for (const auto& level : *list) {
            if (level->description().gridLayouts.empty()) continue;
            w.useLevel(level->type(), level->index(), 1);
            if (!w.refusal && w.board->tiles().size() > most) {
                most = w.board->tiles().size();
                busiest = {level->type(), level->index()};
            }
        }
    }
    w.useLevel(busiest.first, busiest.second, 12345);
    w.start();
    state.SetLabel(busiest.first + std::to_string(busiest.second) + ", " + std::to_string(most) + " tiles");
    std::mt19937 random(7);
    std::int64_t moves = 0;
    std::int64_t counted = 0;
    for (auto _ : state) {
        const auto& props = w.board->gridProperties();
        const int col = static_cast<int>(random() % static_cast<unsigned>(props.cols));
        const int row = static_cast<int>(random() % static_cast<unsigned>(props.rows));
        const int dir = static_cast<int>(random() % 4);
        const int dx = dir == 0 ? 1 : (dir == 1 ? -1 : 0);
        const int dy = dir == 2 ? 1 : (dir == 3 ? -1 : 0);
        w.dragFinger(col, row, dx, dy);
        const int before = w.dm->numMovesMade();
        w.release();
        counted += w.dm->numMovesMade() - before;
        w.settle();
        ++moves;
        if (moves % 200 == 0) {
            state.PauseTiming();
            w.useLevel(busiest.first, busiest.second, static_cast<double>(moves));
            w.start();
            state.ResumeTiming();
        }
    }
    state.counters["moves_per_second"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    // Moves that moved a tile and so ran a check and its cascade.
    state.counters["counted_moves_per_second"] =
        benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kIsRate);
}
BENCHMARK(FullMoveOnTheBusiestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
