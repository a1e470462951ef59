// 2,000 images of one atlas with random transforms: a frame through our display tree and renderer against
// the same quads sent as one raw SDL_RenderGeometry call, on one software renderer in the same run.
// Every round runs both, in alternating order, and checks that they leave the same pixels. A second
// benchmark times traversal and batching alone (no rasterisation). After the runs a summary prints the
// ratio tree / raw and the draw calls per frame.
//
// For instruction counts: `bench_render --one-frame tree` (or `raw`) renders one frame of that kind with
// instrumentation on only around it:
//   valgrind --tool=callgrind --instr-atstart=no bench_render --one-frame tree
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/RenderSupport.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TextureAtlas.hpp"

namespace {

using namespace platform::display;
using namespace platform::geom;

constexpr int kWidth = 480;
constexpr int kHeight = 762;
constexpr int kImages = 2000;

/// The software target, an atlas of 16 regions, the tree of images and the same quads as raw vertices.
class Scene {
public:
    // Builds everything once: two render paths, the atlas, the image tree and finally the raw copy
    // of its quads. The order follows the dependencies, as textures need the context and
    // buildRaw() reads the finished tree.
    Scene() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        context_ = std::make_unique<RenderContext>(renderer_, alive_);
        support_ = std::make_unique<RenderSupport>(*context_);
        support_->setViewport({0, 0, kWidth, kHeight}, kWidth, kHeight);
        // A context with no renderer behind it, so batchOnly() goes through the same traversal and
        // batching with nothing to draw to. Its viewport matches the real one.
        offline_ = std::make_unique<RenderContext>(nullptr);
        batchOnly_ = std::make_unique<RenderSupport>(*offline_);
        batchOnly_->setViewport({0, 0, kWidth, kHeight}, kWidth, kHeight);

        // 128 x 128 atlas of 4 x 4 regions of 32 x 32, each its own colour with a lighter border.
        std::vector<std::uint8_t> px(std::size_t{128} * 128 * 4);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                // Numbers the regions row by row: pixel (40, 70) is in column 1 of row 2, so
                // region 9.
                const int region = (y / 32) * 4 + x / 32;
                // Two pixels on each side of a region: offsets 0, 1, 30 and 31.
                const bool border = x % 32 < 2 || y % 32 < 2 || x % 32 > 29 || y % 32 > 29;
                std::uint8_t* p = px.data() + (static_cast<std::size_t>(y) * 128 + x) * 4;
                // The factors keep red and green within a byte up to region 15, which gets 235 and
                // 35. Blue can exceed it and is wrapped: 855 becomes 87.
                p[0] = static_cast<std::uint8_t>(border ? 255 : 40 + region * 13);
                p[1] = static_cast<std::uint8_t>(border ? 255 : 200 - region * 11);
                p[2] = static_cast<std::uint8_t>(border ? 255 : (region * 57) % 256);
                // The interior is partly transparent, so even an image with full alpha has to be
                // blended with what lies beneath.
                p[3] = static_cast<std::uint8_t>(border ? 255 : 200);
            }
        }
        atlas_ = std::make_unique<TextureAtlas>(Texture::fromPixels(*context_, px, 128, 128));
        for (int r = 0; r < 16; ++r) {
            // The same numbering as in the pixel loop, reversed: region 9 starts at (32, 64).
            const int column = r % 4;
            const int row = r / 4;
            atlas_->addRegion("r" + std::to_string(r),
                              {static_cast<double>(column * 32), static_cast<double>(row * 32), 32, 32});
        }

        // The fixed seed repeats the same scene from run to run. The draws are taken in sequence,
        // so adding or reordering one below changes every image after it.
        std::mt19937 rng(2026);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int i = 0; i < kImages; ++i) {
            auto image = std::make_shared<Image>(atlas_->getTexture("r" + std::to_string(rng() % 16)));
            image->x = unit(rng) * kWidth;
            image->y = unit(rng) * kHeight;
            // Half of the 32-pixel region, so each image turns and scales about its centre. The
            // centre lies within the viewport, though corners may reach outside it.
            image->pivotX = image->pivotY = 16;
            image->rotation = unit(rng) * 6.283185307179586;
            // Between 0.5 and 1.5, so the images are about 16 to 48 pixels wide.
            image->setScale(0.5 + unit(rng));
            // Subtracting from all ones never borrows between channels. Red stays at 0xBF or
            // above, while green and blue can take any value: 0x3FFFFF gives the tint 0xC00000.
            image->setTint(0xFFFFFFu - static_cast<std::uint32_t>(rng() % 0x404040u));
            image->alpha = 0.5 + unit(rng) * 0.5;
            root_.addChild(image);
        }
        buildRaw();
    }

    // Works from users to owners: render supports before their contexts, images before the atlas,
    // textures before the renderer, and the surface last. The tree is emptied here because root_
    // is a member and would otherwise outlive the renderer.
    ~Scene() {
        batchOnly_.reset();
        offline_.reset();
        support_.reset();
        root_.removeChildren();
        atlas_.reset();
        context_.reset();
        alive_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void treeFrame() {
        support_->beginFrame(0x000000);
        support_->renderTree(root_);
        support_->endFrame();
        // SDL queues draw commands. Flushing makes the rasterising happen inside the measured
        // frame and before pixels() reads the surface.
        SDL_RenderFlush(renderer_);
    }

    // Repeats by hand what the tree frame sets up: the full target, an opaque black background,
    // alpha blending and linear sampling. A difference in any of these could change the pixels and
    // fail the comparison.
    void rawFrame() {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // Both paths draw from the same SDL texture, so the blend and scale modes set below stay
        // on it for the next tree frame too.
        auto* texture = static_cast<SDL_Texture*>(atlas_->texture()->base()->handle());
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_RenderGeometry(renderer_, texture, raw_.data(), static_cast<int>(raw_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        SDL_RenderFlush(renderer_);
    }

    /// Traversal and batching into the vertex buffers, nothing rasterised.
    void batchOnly() {
        batchOnly_->beginFrame(0);
        batchOnly_->renderTree(root_);
        batchOnly_->endFrame();
    }

    // Copies whole rows by pitch, including any padding. At 4 bytes a pixel and no padding that is
    // 1920 x 762 bytes, which is why it is kept out of the timed loops.
    [[nodiscard]] std::vector<std::uint8_t> pixels() const {
        const auto* p = static_cast<const std::uint8_t*>(surface_->pixels);
        return {p, p + static_cast<std::ptrdiff_t>(surface_->pitch) * surface_->h};
    }
    [[nodiscard]] const RenderStats& stats() const { return support_->stats(); }
    [[nodiscard]] const RenderStats& batchStats() const { return batchOnly_->stats(); }

private:
    /// The quads as our renderer makes them, computed here once with the same arithmetic.
    void buildRaw() {
        for (const auto& child : root_.children()) {
            const auto& image = static_cast<const Image&>(*child);
            QuadVertices q;
            image.texture()->setupVertices(q);
            const Matrix m = image.transformationMatrix();
            const std::uint32_t tint = image.tint();
            // Rounded to the nearest step, so 0.75 becomes 191.
            const auto alpha = static_cast<std::uint8_t>(std::lround(std::clamp(image.alpha, 0.0, 1.0) * 255.0));
            // Must be read before the vertices are added, as it is the index of this quad's first
            // one.
            const int base = static_cast<int>(raw_.size());
            for (const QuadVertex& v : q) {
                SDL_Vertex out{};
                // Applies the image's matrix to each corner, giving positions in root coordinates,
                // which are also target pixels here.
                out.position.x = static_cast<float>(m.a * v.x + m.c * v.y + m.tx);
                out.position.y = static_cast<float>(m.b * v.x + m.d * v.y + m.ty);
                out.tex_coord = {v.u, v.v};
                // Splits the 0xRRGGBB tint into bytes; the casts drop the higher bits. 0xF0E0D0
                // gives 240, 224, 208.
                out.color = {static_cast<std::uint8_t>(tint >> 16), static_cast<std::uint8_t>(tint >> 8),
                             static_cast<std::uint8_t>(tint), alpha};
                raw_.push_back(out);
            }
            // Two triangles that share the edge between corners 1 and 2. The second quad has base
            // 4 and adds 4, 5, 6 and 5, 7, 6.
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        }
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Passed to the context on construction; the destructor gives up this share only after the
    // context is gone.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    std::unique_ptr<RenderContext> context_;
    std::unique_ptr<RenderSupport> support_;
    std::unique_ptr<RenderContext> offline_;
    std::unique_ptr<RenderSupport> batchOnly_;
    std::unique_ptr<TextureAtlas> atlas_;
    Sprite root_;
    std::vector<SDL_Vertex> raw_;
    std::vector<int> indices_;
};

// Built on first use and then shared by both benchmarks and oneFrame(), so the setup cost falls
// outside their timed sections.
Scene& scene() {
    static Scene s;
    return s;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sums over all calls of the benchmark functions, which the library may call several times with
// growing iteration counts. Times and round counts grow together, so main() gets a mean over every
// round.
struct Totals {
    double treeMs = 0;
    double rawMs = 0;
    double batchMs = 0;
    std::int64_t rounds = 0;
    std::int64_t batchRounds = 0;
    int drawCalls = 0;
    int quads = 0;
    bool samePixels = true;
} totals;

void BM_TreeVersusRaw(benchmark::State& state) {
    Scene& s = scene();
    // One untimed frame of each kind is compared before the loop, which also warms both paths. If
    // they differ there is nothing fair to time, so the benchmark stops before adding to the
    // totals.
    s.treeFrame();
    const auto treePixels = s.pixels();
    s.rawFrame();
    if (s.pixels() != treePixels) {
        totals.samePixels = false;
        state.SkipWithError("the tree and the raw batch drew different pixels");
        return;
    }
    bool treeFirst = true;
    double treeMs = 0;
    double rawMs = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const auto start = std::chrono::steady_clock::now();
            // With treeFirst set, the tree runs at k = 0 and the raw batch at k = 1; with it
            // cleared, the other way round. Alternating evens out any advantage of running second.
            if (treeFirst == (k == 0)) {
                s.treeFrame();
                treeMs += msSince(start);
            } else {
                s.rawFrame();
                rawMs += msSince(start);
            }
        }
        treeFirst = !treeFirst;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["tree_ms"] = treeMs / n;
    state.counters["raw_ms"] = rawMs / n;
    state.counters["ratio"] = treeMs / rawMs;
    // Describes the latest tree frame, as rawFrame() does not touch these statistics.
    state.counters["draw_calls"] = s.stats().drawCalls;
    totals.treeMs += treeMs;
    totals.rawMs += rawMs;
    totals.rounds += state.iterations();
    totals.drawCalls = s.stats().drawCalls;
    totals.quads = s.stats().quads;
}
BENCHMARK(BM_TreeVersusRaw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TraversalAndBatching(benchmark::State& state) {
    Scene& s = scene();
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.batchOnly();
        ms += msSince(start);
    }
    state.counters["quads"] = s.batchStats().quads;
    totals.batchMs += ms;
    totals.batchRounds += state.iterations();
}
BENCHMARK(BM_TraversalAndBatching)->Unit(benchmark::kMicrosecond);

int oneFrame(const std::string& kind) {
    Scene& s = scene();
    if (kind != "tree" && kind != "raw") {
        std::fprintf(stderr, "--one-frame needs tree or raw\n");
        return 2;
    }
    // Warm the buffers and caches as a running game would have them.
    s.treeFrame();
    s.rawFrame();
    // Clears the counts, measures exactly one frame, then writes a dump labelled with the kind.
    // Outside Valgrind these macros have no effect, and the frame is simply drawn.
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    if (kind == "tree") {
        s.treeFrame();
    } else {
        s.rawFrame();
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT(kind.c_str());
    std::printf("one %s frame: %d images, %d draw call(s)\n", kind.c_str(), kImages,
                kind == "tree" ? s.stats().drawCalls : 1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Looked for before the library parses the arguments, because it does not know this flag. The
    // bound ensures that a value follows; a trailing --one-frame falls through and is reported as
    // unrecognised.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--one-frame") return oneFrame(argv[i + 1]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Zero rounds means the comparison was filtered out or stopped early, and the means would
    // divide by zero.
    if (totals.rounds > 0) {
        const double tree = totals.treeMs / static_cast<double>(totals.rounds);
        const double raw = totals.rawMs / static_cast<double>(totals.rounds);
        std::printf("\n%d images, %d quads, %d draw call(s) per frame; same pixels as the raw batch: %s\n", kImages,
                    totals.quads, totals.drawCalls, totals.samePixels ? "yes" : "NO");
        std::printf("frame through the tree %.3f ms, raw batch %.3f ms, ratio %.3f (target at most 1.25)\n", tree, raw,
                    tree / raw);
    }
    if (totals.batchRounds > 0) {
        const double ms = totals.batchMs / static_cast<double>(totals.batchRounds);
        // Milliseconds to nanoseconds, shared among the images: 0.08 ms a frame is 40 ns an image.
        std::printf("traversal and batching alone: %.3f ms a frame, %.1f ns an image (target under 50)\n", ms,
                    ms * 1e6 / kImages);
    }
    // Only differing pixels fail the run; the ratio and time targets are printed for the reader.
    return totals.samePixels ? 0 : 1;
}
