// The game panel of the first stage (seed 7) drawn headless on each renderer back end, side by side in one run:
// at rest (4.4 s in, before the drag) and in mid-cascade (5.05 s in, as the dragged pair merges and the column
// refills). The game starts as `soliva --headless --level Stage:0 --seed 7` does and is held at each moment; a frame
// is then the display framework's drawing of its stage, the host's present and the finish, a 1-pixel read-back
// (the GPU back ends draw on their own threads until something reads).
//
// Back ends: OpenGL ES 2 and OpenGL on SDL's offscreen EGL driver (Mesa's llvmpipe on a machine without a GPU);
// SDL's software renderer as the fallback draws (axis-aligned quads on its copy path); and the software renderer
// with every quad sent as triangles cut into pieces, the way it drew before the copy path ("software, triangles").
// The benchmark's time is the wall time of a frame; cpu_ms is the process's CPU time per frame, the rasteriser's
// threads included; the draw calls, quads and batch breaks are the renderer's counters of the frame. A summary
// at the end sets each back end against the triangles.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Application.hpp"
#include "core/app/IApplicationView.hpp"
#include "platform/display/DisplayFramework.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/InputScript.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/UniqueIds.hpp"
#include "platform/store/MemorySharedObjectStore.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "product/AndroidApplicationStarter.hpp"
#include "support/HeadlessServices.hpp"

namespace {

using platform::runtime::RendererBackend;

struct Config {
    const char* name;
    RendererBackend backend;
    bool copyPath;
};
const Config kConfigs[] = {
    {"gles2", RendererBackend::Gles2, true},
    {"gl", RendererBackend::Gl, true},
    {"software", RendererBackend::Software, true},
    {"software, triangles", RendererBackend::Software, false},
};

struct Moment {
    const char* name;
    double ms;
};
const Moment kMoments[] = {{"at rest", 4400}, {"mid-cascade", 5050}};

/// The drag of the end-to-end test: the upper cyan pair pulled down onto the lower one.
constexpr const char* kDrag =
    "4500 down 322 234\n4550 move 322 254\n4600 move 322 274\n4650 move 322 294\n4700 move 322 315\n4800 up 322 315\n";

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// The product, headless on one back end, moved on to a moment of the scripted drag and held there.
class Game {
public:
    explicit Game(const Config& config) {
        using namespace platform::runtime;
        auto headless = bench_support::headlessServices();
        Runtime::Services& services = headless.services;
        clock_ = headless.clock;
        services.sharedObjects = std::make_unique<platform::store::MemorySharedObjectStore>(*services.clock);
        services.system = std::make_unique<FakeSystemServices>();
        services.ids = std::make_unique<SequentialIdGenerator>();
        services.random = std::make_unique<SeededRandomSource>(1);
        runtime_ = std::make_unique<Runtime>(std::move(services));
        runtime_->capabilities.playerType = "Headless";
        runtime_->stage().setSize(480, 762);
        host_ = std::make_unique<HeadlessHost>(*runtime_, *clock_, config.backend);
        host_->setInput(InputScript::parse(kDrag));
        starter_ = std::make_shared<product::AndroidApplicationStarter>(product::AndroidApplicationStarter::Options{
            .showStats = false,
            .settings = {},
            .launch = {.levelType = std::string("Stage"), .levelIndex = 0, .seed = 7, .parts = {}}});
        runtime_->stage().addChild(starter_);
        startMs_ = clock_->nowMs();
        copyPath_ = config.copyPath;
    }
    ~Game() {
        runtime_->stage().removeChild(starter_);
        starter_.reset();
        core::app::Application::resetClassState();
        host_.reset();
        runtime_.reset();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Runs frames until `ms` of game time have passed since the start.
    void runTo(double ms) {
        while (clock_->nowMs() - startMs_ < ms && !runtime_->exitRequested()) {
            host_->run(1);
            if (framework_ == nullptr && starter_->view()) framework_ = starter_->view()->displayFramework();
            if (framework_ != nullptr && framework_->renderSupport() != nullptr)
                framework_->renderSupport()->setSoftwareCopyPath(copyPath_);
        }
    }
    [[nodiscard]] bool ready() const {
        return framework_ != nullptr && framework_->renderSupport() != nullptr && starter_->application() &&
               starter_->application()->game();
    }
    /// One frame of the moment held, drawn as the framework's render step draws it (the classic display list is
    /// empty once the game shows) and finished by a 1-pixel read-back.
    void frame() {
        platform::display::RenderSupport& support = *framework_->renderSupport();
        platform::display::Stage& stage = framework_->stage();
        support.setViewport(framework_->viewport(), stage.stageWidth(), stage.stageHeight());
        support.beginFrame(stage.color);
        support.renderTree(stage);
        support.endFrame();
        host_->surface().present();
        std::uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(host_->surface().renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    [[nodiscard]] platform::display::RenderStats stats() const { return framework_->renderSupport()->stats(); }

private:
    platform::time::ManualClock* clock_ = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime_;
    std::unique_ptr<platform::runtime::HeadlessHost> host_;
    std::shared_ptr<product::AndroidApplicationStarter> starter_;
    platform::display::DisplayFramework* framework_ = nullptr;
    double startMs_ = 0;
    bool copyPath_ = true;
};

struct Result {
    std::string config;
    std::string moment;
    double wallMs = 0;
    double cpuMs = 0;
    platform::display::RenderStats stats;
};
std::vector<Result> results;
// One game at a time (the game's class-wide state allows no other): the benchmarks of a back end run in a row.
std::unique_ptr<Game> game;
const Config* gameConfig = nullptr;

void BM_GamePanelFrame(benchmark::State& state, const Config& config, const Moment& moment) {
    if (gameConfig != &config) {
        game.reset();
        game = std::make_unique<Game>(config);
        gameConfig = &config;
    }
    game->runTo(moment.ms);
    if (!game->ready()) {
        state.SkipWithError("the game panel never showed");
        return;
    }
    for (int i = 0; i < 3; ++i) game->frame();  // the textures' scale modes, the GPU's shaders
    double wallMs = 0;
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        game->frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        wallMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    const double frames = static_cast<double>(state.iterations());
    const platform::display::RenderStats stats = game->stats();
    state.counters["cpu_ms"] = (processCpuMs() - cpuStart) / frames;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.counters["breaks"] = stats.breaks.total();
    results.push_back({config.name, moment.name, wallMs / frames, (processCpuMs() - cpuStart) / frames, stats});
}

void printSummary() {
    std::printf("\n%-22s %-12s %9s %9s %6s %6s  %-26s %s\n", "back end", "moment", "ms/frame", "cpu ms", "calls",
                "quads", "breaks (tex/blend/scale/clip)", "x faster than triangles");
    for (const Result& r : results) {
        double base = 0;
        for (const Result& other : results)
            if (other.config == "software, triangles" && other.moment == r.moment) base = other.wallMs;
        const auto& b = r.stats.breaks;
        char breaks[64];
        std::snprintf(breaks, sizeof breaks, "%d/%d/%d/%d", b.texture, b.blendMode, b.scaleMode, b.clip);
        std::printf("%-22s %-12s %9.2f %9.2f %6d %6d  %-29s %.1f\n", r.config.c_str(), r.moment.c_str(), r.wallMs,
                    r.cpuMs, r.stats.drawCalls, r.stats.quads, breaks, r.wallMs > 0 ? base / r.wallMs : 0.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::trace::Trace::setSink([](std::string_view) {});
    for (const Config& config : kConfigs)
        for (const Moment& moment : kMoments)
            benchmark::RegisterBenchmark(
                (std::string("BM_GamePanelFrame/") + config.name + "/" + moment.name).c_str(),
                [&config, &moment](benchmark::State& state) { BM_GamePanelFrame(state, config, moment); })
                ->UseManualTime()
                ->Iterations(config.backend == RendererBackend::Software ? 60 : 300)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    game.reset();
    printSummary();
    return 0;
}
