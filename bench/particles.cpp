// The board's particles: a refill of eight cells (96 ring squares) with two glass hits (8 shards), updated tick
// by tick until every particle has died and gone back to its pool. The pools are filled once, before the runs,
// so the loop allocates no particles; the shards make their images from the game atlas as the game does.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/RenderContext.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TextureAtlas.hpp"
#include "puzzle/engine/scenery/ParticleManager.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "support/FakeTextureManager.hpp"
#include "support/UiContext.hpp"

namespace {

using puzzle::engine::scenery::GridPiece;
using puzzle::engine::scenery::ParticleHost;
using puzzle::engine::scenery::ParticleManager;

// Reads the file in binary mode, so the atlas bytes arrive unaltered. A file that cannot be opened
// gives an empty string here, not an error.
std::string readFile(const std::string& relative) {
    std::ifstream in(std::string(SOLIVA_ASSET_ROOT) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets up what a ParticleManager needs to run with no window: a 16 x 16 software surface to create
// textures against, the real atlas behind a fake texture manager, and two layers to hang sprites
// on. Each benchmark builds its own Board, so no pool state passes between them.
class Board {
public:
    Board() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        context_ = std::make_unique<platform::display::RenderContext>(renderer_);
        const std::string atf = readFile("assets/textures/1x/game-atlas.atf");
        const std::vector<std::uint8_t> bytes(atf.begin(), atf.end());
        atlas_ = std::make_shared<platform::display::TextureAtlas>(
            platform::display::Texture::fromAtf(*context_, bytes), readFile("assets/textures/1x/game-atlas.xml"));
        // Each atlas region is registered under its own name, so a lookup by name in the fake
        // manager finds the real texture.
        for (const auto& name : atlas_->getNames()) textures_->regions[name] = atlas_->getTexture(name);
        puzzle::locator::GameServices::Managers managers;
        managers.textures = textures_;
        managers.tweens = ui_.tweens;
        services_ = std::make_shared<puzzle::locator::GameServices>(std::move(managers));
        particles = std::make_unique<ParticleManager>(services_);
        board_->addChild(tileLayer_);
        board_->addChild(particleLayer_);
        // Only the tile layer is moved, so the two layers have different origins: a point at (68,
        // 68) among the tiles lies at (104, 271) in the particle layer.
        tileLayer_->x = 36;
        tileLayer_->y = 203;
        particles->initialize(ParticleHost{particleLayer_, tileLayer_, [] { return 68.0; }});
    }
    // The explicit resets matter because members are otherwise destroyed after this body, when the
    // renderer would already be gone. The manager goes first, while its services still exist.
    // Textures and their context go before the renderer, and the surface goes last because the
    // renderer draws into it.
    ~Board() {
        particles->destroy();
        particles.reset();
        services_.reset();
        atlas_.reset();
        textures_.reset();
        context_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // The destructor frees raw SDL pointers, so a copy would free them twice.
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    /// The tween engine's next advance shows what was spawned with no delay.
    void advanceTweens() { ui_.tweens->advanceTime(0.03); }

    std::unique_ptr<ParticleManager> particles;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<platform::display::RenderContext> context_;
    std::shared_ptr<platform::display::TextureAtlas> atlas_;
    std::shared_ptr<ui_test::FakeTextureManager> textures_ = std::make_shared<ui_test::FakeTextureManager>();
    // Supplies the tween engine given to the services, which is the same one advanceTweens() moves
    // on.
    ui_test::UiContext ui_;
    std::shared_ptr<puzzle::locator::GameServices> services_;
    std::shared_ptr<platform::display::Sprite> board_ = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<platform::display::Sprite> tileLayer_ = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<platform::display::Sprite> particleLayer_ = std::make_shared<platform::display::Sprite>();
};

void BM_RefillBurstToTheEnd(benchmark::State& state) {
    Board board;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        // Four columns by two rows make the eight cells, at 12 squares each.
        for (int col = 0; col < 4; ++col) {
            board.particles->onBabyTileAppear(col, 0, 1, 0);
            board.particles->onBabyTileAppear(col, 1, 2, 0);
        }
        board.particles->onDoOneDamageToGridObject(GridPiece{0, 68, 68, 68, false});
        board.particles->onDoOneDamageToGridObject(GridPiece{68, 68, 68, 68, false});
        board.advanceTweens();
        // Draining to empty also prepares the next iteration, which then starts with no live
        // particles.
        while (!board.particles->liveParticles().empty()) {
            board.particles->update();
            ++ticks;
        }
    }
    state.counters["ticks/burst"] =
        benchmark::Counter(static_cast<double>(ticks) / static_cast<double>(state.iterations()));
    // 96 squares and 8 shards make the 104 items of one burst.
    state.SetItemsProcessed(state.iterations() * 104);
}
BENCHMARK(BM_RefillBurstToTheEnd)->Unit(benchmark::kMicrosecond);

// One tick of a full generic pool in flight: 200 squares moved, shrunk and faded.
void BM_FullPoolTick(benchmark::State& state) {
    Board board;
    for (auto _ : state) {
        // Filling and draining stay outside the clock; the single update() between them is what
        // gets measured.
        state.PauseTiming();
        while (board.particles->genericPoolSize() > 0) board.particles->onBabyTileAppear(2, 3, 3, 0);
        board.advanceTweens();
        state.ResumeTiming();
        board.particles->update();
        state.PauseTiming();
        while (!board.particles->liveParticles().empty()) board.particles->update();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_FullPoolTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
