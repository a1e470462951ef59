// The cross-promotion cache step on the frame thread: a manifest of 3 popup widgets of 4 pictures each (512 x 512
// PNGs) is fetched over scripted HTTP, its files written to the cache in the data folder and read back, one 16 ms
// frame at a time until a widget is ready. The figures are the longest frame of that step (budget 50 ms) and the
// median cost of runWidget on a ready widget, its GPU textures and its panel included (budget 5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/fileManager/FileManager.hpp"
#include "core/assets/resourceManager/ResourceManager.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/panels/panelManager/PanelManager.hpp"
#include "core/ui/guiSystem/GuiBuilder.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/Stage.hpp"
#include "platform/files/LocalFiles.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/OffscreenSurface.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "services/crosspromo/CrossPromoEvent.hpp"
#include "services/crosspromo/IPopupWithMenuWidgetPanel.hpp"
#include "services/crosspromo/MobileCrossPromotionManager.hpp"
#include "support/AssetsTestSupport.hpp"
#include "support/FakeTexture.hpp"
#include "support/FakeTextureManager.hpp"
#include "support/UiContext.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using services::crosspromo::CrossPromoEvent;
using services::crosspromo::MobileCrossPromotionManager;

// Three widgets of four pictures make 12 images; with one layout per widget and the manifest, the
// scripted transport holds 16 replies.
constexpr int kWidgets = 3;
constexpr int kPictures = 4;
constexpr int kSide = 512;
constexpr double kFrameBudgetMs = 50.0;
constexpr double kRunWidgetBudgetMs = 5.0;
// With five iterations this gives up to 75 samples for the median.
constexpr int kRunsPerIteration = 15;
// Must stay above kManifestUrl, which is built from it: within one source file, such constants are
// initialised in the order they are written.
const std::string kHost = "https://cdn.bench.test/xpromo/";
const std::string kManifestUrl = kHost + "manifest.xml";

// The results outlive the benchmark function because main compares them with the budgets at the
// end. The failure count is kept beside them so that a run without usable figures cannot pass.
double longestFrameMs = 0;
double runWidgetMedianMs = 0;
int failures = 0;

/// A 512 x 512 picture with a gradient, so that it neither compresses to nothing nor looks like noise.
std::string picture(int seed) {
    assets_test::Bytes rgba(static_cast<std::size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Four bytes per pixel, row by row: x = 2, y = 1 lies at (512 + 2) * 4 = 2056. The
            // product is formed in size_t.
            auto* p = &rgba[(static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4];
            // The cast keeps the low eight bits, so the gradient repeats every 256 pixels: x = 300
            // with seed 1 is 340, stored as 84. The seed shifts the colours, which makes the
            // pictures differ.
            p[0] = static_cast<std::uint8_t>(x + seed * 40);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>((x ^ y) + seed);
            p[3] = 0xFF;
        }
    return assets_test::text(assets_test::png(rgba, kSide, kSide));
}

// The widget number is part of the name because all widgets share one texture manager; without it
// the second widget's pictures would clash with the first's. Layout and manifest both take the
// name from here, so they cannot drift apart.
std::string pictureName(int widget, int i) {
    return "xpbench_w" + std::to_string(widget) + "_p" + std::to_string(i);
}

// The popup's layout, using each of the widget's four pictures once. The element names are tied to
// the manifest: "icon" is its hit area, "close" its close button and "play" its link button, so a
// rename has to be made in both. The close button is 512 * 0.125 = 64 pixels wide and at x = 448
// ends at the picture's right edge, 512.
std::string layout(int widget) {
    return "<ui><menu><menudata>"
           "<uiElement name=\"back\" texture=\"" +
           pictureName(widget, 0) +
           "\" x=\"0\" y=\"0\" scaleX=\"1\" scaleY=\"1\"/>"
           "<uiElement name=\"icon\" texture=\"" +
           pictureName(widget, 1) +
           "\" x=\"0\" y=\"0\" scaleX=\"0.5\" scaleY=\"0.5\"/>"
           "<uiButton name=\"play\" upSprite=\"" +
           pictureName(widget, 2) +
           "\" x=\"0\" y=\"256\" scaleX=\"0.5\" scaleY=\"0.25\"/>"
           "<uiButton name=\"close\" upSprite=\"" +
           pictureName(widget, 3) +
           "\" x=\"448\" y=\"0\" scaleX=\"0.125\" scaleY=\"0.125\"/>"
           "</menudata></menu></ui>";
}

// Describes the widgets by the URLs that Device serves. The assetsUrl ends in a slash and the file
// names are relative: picture 2 of widget 1 is the host followed by "w1/p2.png". A change to
// either scheme needs the same change in Device's constructor.
std::string manifest() {
    std::string xml =
        "<manifest version=\"3\" promoType=\"one_by_one\"><configuration id=\"bench\" "
        "landingUrl=\"https://landing.bench.test/\">";
    for (int w = 0; w < kWidgets; ++w) {
        xml += "<widget id=\"w" + std::to_string(w) + "\" type=\"popupWithMenu\" assetsUrl=\"" + kHost + "w" +
               std::to_string(w) +
               "/\" hitAreaButtonName=\"icon\" closeButtonName=\"close\">"
               "<assets texturesSetIndex=\"1\" guiConfigFile=\"layout.xml\">";
        for (int i = 0; i < kPictures; ++i)
            xml += "<image name=\"" + pictureName(w, i) + "\" fileName=\"p" + std::to_string(i) + ".png\"/>";
        xml += "</assets><buttons><button name=\"play\" landingUrl=\"https://play.bench.test/\"/></buttons></widget>";
    }
    return xml + "</configuration></manifest>";
}

// Scripts one completed reply with status 200 for an exact URL.
void serve(platform::net::FakeHttpTransport& http, const std::string& url, std::string body) {
    platform::net::HttpResponse reply;
    reply.outcome = platform::net::HttpOutcome::Completed;
    reply.status = 200;
    reply.body = std::move(body);
    http.respond(url, std::move(reply));
}

/// The test suites' texture manager, forgetting a texture when it is removed (as the game's does).
class Textures final : public ui_test::FakeTextureManager {
public:
    // The force flag is ignored and an unknown name does nothing. Erasing the entry matters
    // because one Device opens widgets many times: otherwise the textures of closed widgets would
    // stay in the map through the later runs.
    void removeTexture(std::string_view name, bool /*force*/) override {
        if (const auto it = singles.find(name); it != singles.end()) singles.erase(it);
    }
};

/// One device: a fresh data folder, the runtime on the manual clock, the asset services, the panels over a stage,
/// GPU textures on an offscreen surface, and the manager as the game builds it.
class Device {
public:
    // The order follows the dependencies: scripted replies and files go into the services, the
    // services into the runtime, then come the file and resource managers, the UI parts and, last,
    // the manager that uses them all. The surface is not used, and gpu is captured by reference,
    // so the caller must keep it alive as long as the Device.
    Device(const std::vector<std::string>& pictures, platform::runtime::OffscreenSurface& surface,
           platform::display::RenderContext& gpu) {
        platform::runtime::Runtime::Services services;
        auto clock = std::make_unique<platform::time::ManualClock>();
        // Keep the raw pointer before ownership moves on; cacheStep advances the clock through it.
        clock_ = clock.get();
        services.clock = std::move(clock);
        auto http = std::make_unique<platform::net::FakeHttpTransport>();
        serve(*http, kManifestUrl, manifest());
        for (int w = 0; w < kWidgets; ++w) {
            const std::string base = kHost + "w" + std::to_string(w) + "/";
            serve(*http, base + "layout.xml", layout(w));
            // All widgets are served the same four encoded pictures under different URLs, so
            // encoding is paid for once in main while each widget still fetches and stores its own
            // files.
            for (int i = 0; i < kPictures; ++i)
                serve(*http, base + "p" + std::to_string(i) + ".png", pictures[static_cast<std::size_t>(i)]);
        }
        services.http = std::move(http);
        // The read side and the private files share one root, the temporary tree, so that what is
        // written to the cache can be found again when it is read.
        services.files =
            std::make_unique<platform::files::RootedLocalFiles>(std::vector<assets_test::fs::path>{tree_.root()});
        services.privateFiles = std::make_unique<platform::files::PrivateFiles>(tree_.root());
        runtime_ = std::make_unique<platform::runtime::Runtime>(std::move(services));
        (void)surface;

        files_ = std::make_shared<core::assets::fileManager::FileManager>(*runtime_);
        // Done before the resource manager is built on top of it.
        files_->initialize();
        resources_ = std::make_shared<core::assets::resourceManager::ResourceManager>(files_);
        textures_->regions["whiteSquare32"] = display_test::FakeTexture::make(32, 32);
        ui_.add<core::assets::textureManager::ITextureManager>(textures_);
        auto builder = std::make_shared<core::ui::guiSystem::GuiBuilder>(ui_.context.get());
        ui_.add<core::ui::guiSystem::IGuiBuilder>(builder);
        stage_->addChild(root_);
        panels_ = std::make_shared<core::panels::panelManager::PanelManager>(ui_.context.get());
        panels_->setDisplayContainer(root_, 480, 762);
        runtime_->stage().setSize(480, 762);

        // The runtime and its random source are passed as plain pointers, so the runtime has to
        // outlive the manager; the destructor sees to that.
        MobileCrossPromotionManager::Services parts{
            .guiBuilder = builder,
            .panelManager = panels_,
            .textureManager = textures_,
            .fileManager = files_,
            .resourceManager = resources_,
            .runtime = runtime_.get(),
            .random = &runtime_->random(),
            .makeTexture =
                [&gpu](const core::assets::fileManager::Picture& p) -> std::shared_ptr<platform::display::Texture> {
                return platform::display::Texture::fromPixels(gpu, p.rgba, p.width, p.height);
            }};
        manager_ = std::make_shared<MobileCrossPromotionManager>(kManifestUrl, std::move(parts));
        // As the flow director does: every finished initialisation asks for a synchronisation.
        listener_ = manager_->subscribe(CrossPromoEvent::INIT_FINISHED,
                                        [this](platform::events::Event&) { manager_->synchronize(); });
    }
    // Taken down against the order of construction. The subscription goes first, as its callback
    // captures this and calls the manager; then the manager is destroyed before the panels,
    // resources and files it works with.
    ~Device() {
        listener_.reset();
        manager_->destroy();
        manager_.reset();
        panels_.reset();
        resources_.reset();
        files_.reset();
        // Runs the tasks the teardown has left queued while the runtime, the UI context and the
        // temporary folder still exist; the members are destroyed only after this body.
        runtime_->tasks().runPending();
    }

    /// The start and the cache step, frame by frame until a popup widget is ready; the longest frame in ms, or
    /// a negative number when none became ready within 20 s of frames.
    double cacheStep() {
        double longest = 0;
        const auto began = Clock::now();
        manager_->init(1);
        // The call to init runs on the frame thread as well, so it counts as the first candidate
        // for the longest frame.
        longest = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        // 1200 frames of 16 ms are 19.2 s on the manual clock, however little real time they take.
        // The limit ends the loop if no widget ever becomes ready.
        for (int frame = 0; frame < 1200; ++frame) {
            const auto start = Clock::now();
            // Two clocks are at work: the manual one moves 16 ms so that timers in the runtime
            // come due, while the steady clock measures what the frame really costs.
            clock_->advance(16);
            runtime_->pumpFrame();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            // Tested after the frame has been measured, so the test costs nothing in the figure
            // and the frame that completes the widget is still included.
            if (manager_->getStatus() == 4 && manager_->hasWidget()) return longest;
        }
        return -1;
    }

    /// runWidget on the next ready popup widget, in ms; the widget is then closed through its popup.
    double runOnce() {
        // Returns a negative number for each way the run can go wrong: no ready widget, no open
        // panel, or a panel that does not close. The caller only has to test the sign.
        auto widget = manager_->findReadyToRunWidget("popupwithmenu");
        if (!widget) return -1;
        // Only runWidget is timed; finding the widget before and closing the popup after are not.
        const auto start = Clock::now();
        manager_->runWidget(widget);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const auto open = panels_->getPanel("widget.popupWithMenu");
        if (!open || open->empty()) return -1;
        // A panel without this interface is not closed here and is left to the check at the end of
        // the method.
        if (auto* popup = dynamic_cast<services::crosspromo::IPopupWithMenuWidgetPanel*>(open->front().get()))
            popup->closePopup();
        // Steps the tweens by hand through 40 * 0.05 = 2 s, as no frames are pumped here and a
        // closing animation would otherwise never finish.
        for (int i = 0; i < 40; ++i) ui_.tweens->advanceTime(0.05);
        // The time counts only if the panel is gone, since a popup left open would be present
        // during the next run.
        return panels_->getPanel("widget.popupWithMenu") ? -1 : ms;
    }

private:
    // Declared first and therefore destroyed last, so the folder outlasts the runtime whose file
    // services point into it.
    assets_test::TempTree tree_;
    // Not owned: the runtime holds the clock, so this must not be used once runtime_ is gone.
    platform::time::ManualClock* clock_ = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime_;
    std::shared_ptr<core::assets::fileManager::FileManager> files_;
    std::shared_ptr<core::assets::resourceManager::ResourceManager> resources_;
    ui_test::UiContext ui_;
    std::shared_ptr<Textures> textures_ = std::make_shared<Textures>();
    std::shared_ptr<platform::display::Stage> stage_ = std::make_shared<platform::display::Stage>(480, 762);
    std::shared_ptr<platform::display::Sprite> root_ = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<core::panels::panelManager::PanelManager> panels_;
    std::shared_ptr<MobileCrossPromotionManager> manager_;
    platform::events::Subscription listener_;
};

// The benchmark function receives nothing but its State, so main passes the shared objects through
// these pointers. They refer to main's locals and must be set before the benchmarks run.
std::vector<std::string>* pictures = nullptr;
platform::runtime::OffscreenSurface* surface = nullptr;
platform::display::RenderContext* gpu = nullptr;

void BM_CacheStepThenRunWidget(benchmark::State& state) {
    std::vector<double> runs;
    for (auto _ : state) {
        // A new Device per iteration means an empty data folder, so every cache step fetches and
        // writes all files again instead of finding them from the last round.
        Device device(*pictures, *surface, *gpu);
        const double longest = device.cacheStep();
        if (longest < 0) {
            ++failures;
            state.SkipWithError("no widget became ready");
            break;
        }
        longestFrameMs = std::max(longestFrameMs, longest);
        for (int i = 0; i < kRunsPerIteration; ++i) {
            const double ms = device.runOnce();
            if (ms < 0) {
                // A failed run ends this iteration's series, because the device may be left with
                // an open popup. Samples taken before it still count, and the failure makes main
                // return 1.
                ++failures;
                break;
            }
            runs.push_back(ms);
        }
        // The library's time for an iteration is the longest frame of its cache step, in seconds,
        // not the duration of the step.
        state.SetIterationTime(longest / 1000.0);
    }
    if (!runs.empty()) {
        std::sort(runs.begin(), runs.end());
        // The middle of the sorted samples: index 37 of 75. For an even count it is the upper of
        // the two middle values, so four samples give the third. A few slow outliers hardly move
        // it.
        runWidgetMedianMs = runs[runs.size() / 2];
    }
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["run_widget_ms"] = runWidgetMedianMs;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> made;
    // The PNGs are encoded once, before any measurement, and reused by every Device.
    for (int i = 0; i < kPictures; ++i) made.push_back(picture(i));
    pictures = &made;
    platform::runtime::OffscreenSurface offscreen(480, 762);
    // Built on the offscreen surface's renderer, so it has to be declared after the surface:
    // locals are destroyed in reverse order and the context goes first.
    platform::display::RenderContext context(offscreen.renderer(), offscreen.lifetime());
    surface = &offscreen;
    gpu = &context;

    benchmark::RegisterBenchmark("BM_CrossPromo/CacheStepThenRunWidget", BM_CacheStepThenRunWidget)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Here a value equal to the budget still passes; only a greater one is over.
    const bool frameOver = longestFrameMs > kFrameBudgetMs;
    const bool runOver = runWidgetMedianMs > kRunWidgetBudgetMs;
    std::printf("\nlongest frame of the cache step (%d widgets of %d pictures, %d x %d): %.3f ms (budget %.1f ms)%s\n",
                kWidgets, kPictures, kSide, kSide, longestFrameMs, kFrameBudgetMs, frameOver ? "   OVER BUDGET" : "");
    std::printf("runWidget: %.3f ms (median; budget %.1f ms)%s\n", runWidgetMedianMs, kRunWidgetBudgetMs,
                runOver ? "   OVER BUDGET" : "");
    if (failures > 0) std::printf("%d cache steps or runs did not end as expected\n", failures);
    // Failures count too, because without samples the median stays 0 and would look like a good
    // result.
    return frameOver || runOver || failures > 0 ? 1 : 0;
}
