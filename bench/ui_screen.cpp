// One frame of a menu screen built from the UI toolkit: 300 glyphs in ten game text fields and 20 texture buttons
// with labels, all from the game atlas and fonts of the build's asset root, on SDL's software renderer.
// BM_ScreenFrame renders the steady screen (no text changes); BM_ScreenFrameNewTexts changes every text each frame,
// so each field lays out and rebuilds its glyphs once; BM_ScreenTraversal times the tree walk and batching without
// rasterisation. After the runs a summary prints the draw calls and quads of one frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/ui/guiSystem/button/VelButton.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/RenderSupport.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TextureAtlas.hpp"

namespace {

using core::ui::text::VelTextField;

// The frame is 480 by 762 pixels, and 10 fields of 30 glyphs give the 300 glyphs of the text load.
constexpr int kWidth = 480;
constexpr int kHeight = 762;
constexpr int kFields = 10;
constexpr int kGlyphsPerField = 30;
constexpr int kButtons = 20;

std::string readFile(const std::string& relative) {
    // Binary mode matters for the atlas, whose bytes must arrive unchanged. A file that cannot be
    // opened yields an empty string instead of an error.
    std::ifstream in(std::string(SOLIVA_ASSET_ROOT) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// 30 visible glyphs (spaces have no region and do not count).
std::string line(int n, int salt) {
    // Letters run on from a start set by the row and the salt, wrapping after Z. line(1, 0) starts
    // at 'A' + 7 and reads HIJ and so on; line(1, 1) starts at I. Raising the salt by one
    // therefore changes every character of the text.
    std::string out;
    for (int i = 0; static_cast<int>(out.size()) < kGlyphsPerField; ++i)
        out += static_cast<char>('A' + (n * 7 + i + salt) % 26);
    return out;
}

// Holds one display tree and two ways to render it: support_ draws into the surface through SDL,
// and batchOnly_ works on a context with no renderer. Both walk the same root_, so their timings
// describe the same content.
class Screen {
public:
    Screen() {
        // The software renderer draws straight into this surface, so the surface has to outlive
        // it.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        context_ = std::make_unique<platform::display::RenderContext>(renderer_);
        support_ = std::make_unique<platform::display::RenderSupport>(*context_);
        support_->setViewport({0, 0, kWidth, kHeight}, kWidth, kHeight);
        offline_ = std::make_unique<platform::display::RenderContext>(nullptr);
        batchOnly_ = std::make_unique<platform::display::RenderSupport>(*offline_);
        batchOnly_->setViewport({0, 0, kWidth, kHeight}, kWidth, kHeight);
        const std::string atf = readFile("assets/textures/1x/game-atlas.atf");
        const std::vector<std::uint8_t> bytes(atf.begin(), atf.end());
        atlas_ = std::make_shared<platform::display::TextureAtlas>(
            platform::display::Texture::fromAtf(*context_, bytes), readFile("assets/textures/1x/game-atlas.xml"));
        // Both fonts are cut from the one shared atlas and registered by the time the fields and
        // buttons below ask for them by name.
        for (const char* face : {"Gotham-Book-20", "Gotham-Medium-50"}) {
            VelTextField::registerBitmapFont(std::make_shared<core::ui::text::VelBitmapFont>(
                atlas_, readFile(std::string("assets/config/fonts/") + face + ".xml")));
        }
        root_ = std::make_shared<platform::display::Sprite>();
        for (int i = 0; i < kFields; ++i) {
            auto field = std::make_shared<VelTextField>(460, 30, line(i, 0), "Gotham-Book-20", 18, 0xFFFFFF);
            field->x = 10;
            // Rows are 32 apart and 30 high, so the last field starts at 298 and ends at 328,
            // above the first button row at 350.
            field->y = 10 + i * 32;
            root_->addChild(field);
            fields_.push_back(field);
        }
        const auto up = atlas_->getTexture("whiteSquare32");
        const auto down = atlas_->getTexture("boardCell");
        for (int i = 0; i < kButtons; ++i) {
            auto button = std::make_shared<core::ui::guiSystem::button::VelButton>(up, "", nullptr, down);
            button->setFontName("Gotham-Medium-50");
            button->setFontSize(14);
            button->setText(std::to_string(i + 1));
            // Five buttons to a row: i = 7 is column 2 of row 1, at x = 10 + 2 * 94 = 198 and y =
            // 350 + 60 = 410.
            button->x = 10 + (i % 5) * 94;
            button->y = 350 + (i / 5) * 60;
            button->setScale(2);
            root_->addChild(button);
        }
    }
    // Release runs from users to owners: registered fonts, the tree and the atlas go before the
    // render contexts, then the renderer, and last the surface it draws into. The raw SDL handles
    // come last because the contexts were built on the renderer.
    ~Screen() {
        VelTextField::clearRegistry();
        root_.reset();
        fields_.clear();
        atlas_.reset();
        batchOnly_.reset();
        offline_.reset();
        support_.reset();
        context_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // A copy would destroy the same SDL renderer and surface twice.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void frame() {
        support_->beginFrame(0x102030);
        support_->renderTree(*root_);
        support_->endFrame();
        // SDL may queue draw commands. Flushing here makes the software renderer do the pixel work
        // inside the timed iteration rather than in a later one.
        SDL_RenderFlush(renderer_);
    }
    // The tree walk and batching on a context without a renderer: nothing is cleared or rasterised.
    void traverse() {
        batchOnly_->beginFrame(0);
        batchOnly_->renderTree(*root_);
        batchOnly_->endFrame();
    }
    void newTexts(int salt) {
        for (int i = 0; i < kFields; ++i) fields_[static_cast<std::size_t>(i)]->setText(line(i, salt));
    }
    // Counters of the drawing path only; traverse() runs through batchOnly_ and does not feed
    // them.
    [[nodiscard]] const platform::display::RenderStats& stats() const { return support_->stats(); }
    [[nodiscard]] int glyphs() {
        int n = 0;
        for (auto& f : fields_) n += glyphCount(*f);
        return n;
    }

private:
    // Counts the children of the first child that is a Sprite, one per glyph, and gives 0 when the
    // field has no such child. The redraw comes first so that the count reflects the current text.
    static int glyphCount(VelTextField& field) {
        field.redraw();
        for (const auto& child : field.children()) {
            if (auto* sprite = dynamic_cast<platform::display::Sprite*>(child.get()))
                return static_cast<int>(sprite->numChildren());
        }
        return 0;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<platform::display::RenderContext> context_;
    std::unique_ptr<platform::display::RenderSupport> support_;
    std::unique_ptr<platform::display::RenderContext> offline_;
    std::unique_ptr<platform::display::RenderSupport> batchOnly_;
    std::shared_ptr<platform::display::TextureAtlas> atlas_;
    std::shared_ptr<platform::display::Sprite> root_;
    std::vector<std::shared_ptr<VelTextField>> fields_;
};

// Built on the first call and then shared by all the benchmarks and main. That call comes before a
// timing loop, so loading the atlas and fonts is not measured, but texts set by one benchmark
// remain for the next.
Screen& screen() {
    static Screen instance;
    return instance;
}

void BM_ScreenFrame(benchmark::State& state) {
    auto& s = screen();
    for (auto _ : state) s.frame();
    // Read after the loop, so the counters describe the last frame rather than a sum over the
    // iterations.
    state.counters["drawCalls"] = s.stats().drawCalls;
    state.counters["quads"] = s.stats().quads;
}
BENCHMARK(BM_ScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_ScreenFrameNewTexts(benchmark::State& state) {
    auto& s = screen();
    int salt = 0;
    for (auto _ : state) {
        // Incremented before use, so a run starts at salt 1 and each further iteration shifts
        // every letter by one.
        s.newTexts(++salt);
        s.frame();
    }
    state.counters["drawCalls"] = s.stats().drawCalls;
}
BENCHMARK(BM_ScreenFrameNewTexts)->Unit(benchmark::kMicrosecond);

void BM_ScreenTraversal(benchmark::State& state) {
    auto& s = screen();
    // Neither texts nor layout are touched between passes, so the loop repeats the walk over an
    // unchanged tree.
    for (auto _ : state) s.traverse();
}
BENCHMARK(BM_ScreenTraversal)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    auto& s = screen();
    // Puts back the constructor's texts and draws once more, so the summary does not depend on
    // which benchmarks ran or how often. If a filter selected none, screen() builds the scene
    // here.
    s.newTexts(0);
    s.frame();
    std::printf("one frame: %d text glyphs in %d fields, %d buttons with labels: %d draw calls, %d quads\n", s.glyphs(),
                kFields, kButtons, s.stats().drawCalls, s.stats().quads);
    benchmark::Shutdown();
    return 0;
}
