// The game's screens, headless on OpenGL ES 2 (SDL's offscreen EGL driver, Mesa's llvmpipe without a GPU), each held
// after its entrance: per frame the draw calls and quads, the CPU time of the display tree's walk and batching
// alone (this thread's, on a renderer-less context: nothing rasterised) and the whole frame (logic, drawing,
// present; its CPU time is the process's, the rasteriser's threads included). The reference screen is the game
// panel of stage 2 with seed 7. The busiest packaged level (stage 3: 7 x 6 cells of coloured tiles) is held with
// its whole HUD animating: three moves left (the moves warning pulses) and a score in the near-target band after
// a move (the score's 2.7 s highlight sequence runs through the 2 s of timed frames). Its budget is the same screen
// with the stand-in HUD of text only that came before (3 draw calls, 0.021 ms of walk and batching at most on the
// reference machine): at most 10 draw calls and 0.2 ms more, else the benchmark exits with 1.
//
// Then the full-screen change: the game screen to the intro and back, each way five times. Every frame from the
// change to the end of the new screen's entrance is timed; the longest of them must stay under 16 ms, else the
// benchmark exits with 1.
//
// Then the narrator: showSpeechAt of the longest lesson text of each locale (its fitting lays the text out up to
// four times) on the game's bubbles and book face; the median of 200 calls must stay under 1 ms, else the
// benchmark exits with 1.
//
// Then the first tutorial level is held on one of its lesson frames (the script's grey scrim, the coloured tiles
// lifted over it, the narrator's bubble and the tiles-moved counter) and on the same board with the lesson hidden:
// at most 6 draw calls more, else the benchmark exits with 1.
//
// Level select after its intro (five entries, logo, decor and glow, butterfly, three buttons, total) is held too:
// at most 8 draw calls, and its walk and batching no more than the reference game panel's, else the benchmark exits
// with 1.
//
// Last, game over over the ended game screen of stage 2: during its count-up at most 8 draw calls more than the
// screen alone, and a count-up frame (the score laid out anew) within 0.1 ms of this thread's CPU of a still frame
// of the open popup (medians), else the benchmark exits with 1.
//
// After it, the tutorial overlay: the third tutorial level (tutorial id 5) on its first scripted move, begun by the
// player's two taps (its drawn path, the follower walking it, the future tile's border, the narrator's line) with
// the overlay's arrow pointed at the forced tile: at most 5 draw calls more than the same board with the overlay
// hidden; and redrawForcedTileDragPath of THE_BIG_BULLY's eleven steps, reached by playing the level on the test
// suites' headless game screen: a median of 200 calls under 0.2 ms, else the benchmark exits with 1.
//
// Last, the stage leaderboard over level select with 30 friends (the scripted communicator, every picture already
// in the texture manager) dragged from its top to its bottom and back: each frame at most 10 draw calls more than
// level select alone plus one per picture on screen, and no allocation on this thread in a frame once the row
// pool is full (a counting operator new), else the benchmark exits with 1.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/Application.hpp"
#include "core/app/IApplicationView.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/storage/StorageManagerSharedObject.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/DisplayFramework.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/RenderContext.hpp"
#include "platform/display/RenderSupport.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TouchProcessor.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/UniqueIds.hpp"
#include "platform/store/MemorySharedObjectStore.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "product/AndroidApplicationStarter.hpp"
#include "product/BaseApplicationConfigurator.hpp"
#include "puzzle/connected/ScriptedNetworkCommunicator.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/constants/PanelNames.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/SaveDataKeys.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"
#include "puzzle/events/MessagingScrimEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/screens/gameover/GameOverPopup.hpp"
#include "puzzle/screens/gameover/GameOverScoreContent.hpp"
#include "puzzle/tutorial/fue/CalloutArrow.hpp"
#include "puzzle/tutorial/fue/FUETilesMovedUI.hpp"
#include "puzzle/tutorial/fue/FUEUI.hpp"
#include "puzzle/tutorial/messaging/MessagingView.hpp"
#include "puzzle/widgets/Narrator.hpp"
#include "support/HeadlessServices.hpp"
#include "support/OverlayLevelPlayer.hpp"

// Counts the allocations of this thread while counting is on (the renderer's own threads are left out).
namespace allocations {
thread_local bool counting = false;
thread_local std::size_t made = 0;
}  // namespace allocations

void* operator new(std::size_t size) {
    if (allocations::counting) ++allocations::made;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetMs = 16;
constexpr int kRoundTrips = 5;
constexpr int kStage = 2;
constexpr int kBusiestStage = 3;
constexpr int kStandInHudDrawCalls = 3;
constexpr double kStandInHudWalkBatchMs = 0.021;
constexpr int kMoreDrawCalls = 10;
constexpr double kMoreWalkBatchMs = 0.2;
constexpr std::uint32_t kSeed = 7;
constexpr int kMoreGameOverDrawCalls = 8;
constexpr double kMoreCountUpCpuMs = 0.1;

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// This thread's CPU time: the renderer's own threads left out.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double msSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

/// The product, headless on the software renderer, on stage 2 with seed 7; its store says the tutorial levels are
/// played, so that the game-screen rule keeps the stage.
class Game {
public:
    Game() {
        using namespace platform::runtime;
        auto headless = bench_support::headlessServices();
        Runtime::Services& services = headless.services;
        clock_ = headless.clock;
        auto store = std::make_unique<platform::store::MemorySharedObjectStore>(*services.clock);
        {
            core::storage::StorageManagerSharedObject records(
                store.get(), std::string(product::BaseApplicationConfigurator::SHARED_OBJECT_NAME), std::nullopt);
            for (int i = 0; i <= kBusiestStage; ++i)
                records.saveData(puzzle::data::SaveDataKeys::numCumulativeRoundsPlayedOfLevel("Tutorial", i), 1);
            // Level select opens on its intro, not on the first stage's show-piece.
            records.saveData(puzzle::data::SaveDataKeys::hasPlayerSeenStageUnlock("Stage", 0), true);
        }
        services.sharedObjects = std::move(store);
        services.system = std::make_unique<FakeSystemServices>();
        services.ids = std::make_unique<SequentialIdGenerator>();
        services.random = std::make_unique<SeededRandomSource>(1);
        runtime_ = std::make_unique<Runtime>(std::move(services));
        runtime_->capabilities.playerType = "Headless";
        runtime_->stage().setSize(480, 762);
        host_ = std::make_unique<HeadlessHost>(*runtime_, *clock_, RendererBackend::Gles2);
        starter_ = std::make_shared<product::AndroidApplicationStarter>(product::AndroidApplicationStarter::Options{
            .showStats = false,
            .settings = {},
            .launch = {.levelType = std::string("Stage"), .levelIndex = kStage, .seed = kSeed, .parts = {}}});
        runtime_->stage().addChild(starter_);
        offline_ = std::make_unique<platform::display::RenderContext>(nullptr);
        batchOnly_ = std::make_unique<platform::display::RenderSupport>(*offline_);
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

    /// One whole frame; its wall time in ms.
    double frame() {
        const auto begin = Clock::now();
        host_->run(1);
        const double ms = msSince(begin);
        if (framework_ == nullptr && starter_->view()) framework_ = starter_->view()->displayFramework();
        return ms;
    }
    /// Frames for `ms` of game time; the longest frame's wall time.
    double run(double ms) {
        double longest = 0;
        const double until = clock_->nowMs() + ms;
        while (clock_->nowMs() < until && !runtime_->exitRequested()) longest = std::max(longest, frame());
        return longest;
    }
    [[nodiscard]] bool ready() const {
        return framework_ != nullptr && framework_->renderSupport() != nullptr && starter_->application() &&
               starter_->application()->game();
    }
    /// A flow event on the game's bus, as a screen sends it.
    void send(std::string_view type, std::any data = {}) {
        auto* managers = puzzle::locator::CommonManagers::instance();
        if (managers == nullptr || !managers->eventBus()) return;
        puzzle::events::GameFlowEvent event(type, false, std::move(data));
        managers->eventBus()->dispatchDisplayEvent(event);
    }

    /// Whether a screen of that panel key is open.
    [[nodiscard]] bool isOpen(std::string_view key) const {
        auto* managers = puzzle::locator::CommonManagers::instance();
        if (managers == nullptr || !managers->panelManager()) return false;
        std::vector<std::shared_ptr<core::panels::panelManager::IPanel>> open;
        managers->panelManager()->findPanels(key, open);
        return !open.empty();
    }
    /// The tree walk and batching of the stage alone, on the renderer-less context.
    void batch() {
        const platform::display::Stage& stage = framework_->stage();
        batchOnly_->setViewport(framework_->viewport(), stage.stageWidth(), stage.stageHeight());
        batchOnly_->beginFrame(stage.color);
        batchOnly_->renderTree(stage);
        batchOnly_->endFrame();
    }
    [[nodiscard]] platform::display::RenderStats stats() const { return framework_->stats(); }
    [[nodiscard]] platform::display::DisplayFramework* framework() const { return framework_; }
    /// The open screen of that panel key, or null.
    [[nodiscard]] std::shared_ptr<core::panels::panelManager::IPanel> panel(std::string_view key) const {
        auto* managers = puzzle::locator::CommonManagers::instance();
        if (managers == nullptr || !managers->panelManager()) return nullptr;
        std::vector<std::shared_ptr<core::panels::panelManager::IPanel>> open;
        managers->panelManager()->findPanels(key, open);
        return open.empty() ? nullptr : open.front();
    }

private:
    platform::time::ManualClock* clock_ = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime_;
    std::unique_ptr<platform::runtime::HeadlessHost> host_;
    std::shared_ptr<product::AndroidApplicationStarter> starter_;
    platform::display::DisplayFramework* framework_ = nullptr;
    std::unique_ptr<platform::display::RenderContext> offline_;
    std::unique_ptr<platform::display::RenderSupport> batchOnly_;
};

/// A screen and how to reach it from the game screen of the start, after its entrance.
struct Screen {
    const char* name;
    std::string_view key;
    std::function<void(Game&)> open;
};

std::unique_ptr<Game> game;

struct Figures {
    std::string screen;
    double frameMs = 0;
    double frameCpuMs = 0;
    double batchCpuMs = 0;
    platform::display::RenderStats stats;
};
std::vector<Figures> figures;

void BM_Screen(benchmark::State& state, const Screen& screen) {
    screen.open(*game);
    if (!game->ready() || !game->isOpen(screen.key)) {
        state.SkipWithError("the screen did not open");
        return;
    }
    for (int i = 0; i < 3; ++i) game->frame();
    double wallMs = 0;
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        const double ms = game->frame();
        wallMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    const double frames = static_cast<double>(state.iterations());
    const double frameCpu = (processCpuMs() - cpuStart) / frames;
    const platform::display::RenderStats stats = game->stats();
    constexpr int kBatches = 200;
    const double batchStart = threadCpuMs();
    for (int i = 0; i < kBatches; ++i) game->batch();
    const double batchCpu = (threadCpuMs() - batchStart) / kBatches;
    state.counters["cpu_ms"] = frameCpu;
    state.counters["walk_batch_cpu_ms"] = batchCpu;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    figures.push_back({screen.name, wallMs / frames, frameCpu, batchCpu, stats});
}

/// The entrances: the game screen's level intro, the intro's logo and prompt (0.5 s + the logo's first
/// animation + 0.6 s), with room to spare.
constexpr double kGameEntranceMs = 5000;
constexpr double kIntroEntranceMs = 4500;

constexpr const char* kBusiestScreen = "busiest level, HUD animating";
constexpr const char* kReferenceScreen = "game panel, stage 2, seed 7";
/// Level select after its intro (0.2 s, the band's 1 s, the entries' and buttons' delays and intros).
constexpr const char* kLevelSelectScreen = "level select after its intro";
constexpr double kLevelSelectEntranceMs = 5000;
constexpr int kLevelSelectDrawCalls = 8;

/// Three moves left (the moves warning) and a quarter of the stage's target after a move (the score's highlight).
void animateTheHud() {
    auto* managers = puzzle::locator::CommonManagers::instance();
    const auto data = managers != nullptr ? managers->dataManager() : nullptr;
    if (!data) return;
    const auto level = data->currentLevelData();
    if (data->numMovesAllowed() > 3 && data->numMovesLeft() != 3) data->setNumMovesMade(data->numMovesAllowed() - 3);
    if (level) {
        const auto quarter = core::common::BigInt::divide(level->targetScoreToUnlockNextStage(), 4);
        if (quarter) data->setScore(*quarter);
    }
}

const Screen kScreens[] = {
    {kReferenceScreen, puzzle::constants::PanelNames::GAME_PANEL,
     [](Game& g) {
         if (g.isOpen(puzzle::constants::PanelNames::GAME_PANEL)) return;
         g.send(puzzle::events::GameFlowEvent::OPEN_GAME_PANEL);
         g.run(kGameEntranceMs);
     }},
    {kBusiestScreen, puzzle::constants::PanelNames::GAME_PANEL,
     [](Game& g) {
         puzzle::events::GameFlowData data;
         data.levelIndex = kBusiestStage;
         data.levelType = std::string("Stage");
         g.send(puzzle::events::GameFlowEvent::OPEN_GAME_PANEL, data);
         g.run(kGameEntranceMs);
         animateTheHud();
     }},
    {"intro", puzzle::constants::PanelNames::INTRO_PANEL,
     [](Game& g) {
         g.send(puzzle::events::GameFlowEvent::OPEN_INTRO_PANEL);
         g.run(kIntroEntranceMs);
     }},
    {kLevelSelectScreen, puzzle::constants::PanelNames::LEVEL_SELECT_PANEL,
     [](Game& g) {
         g.send(puzzle::events::GameFlowEvent::OPEN_LEVEL_SELECT_PANEL);
         g.run(kLevelSelectEntranceMs);
     }},
};

constexpr int kMoreLessonDrawCalls = 6;

struct LessonFrame {
    bool shown = false;
    int withoutLesson = 0;
    int withLesson = 0;
};

/// The first tutorial level on its first lesson (the script's scrim and narrator) with the lesson's first two
/// coloured tiles: the board with the script's view hidden, then the tiles lifted and the tiles-moved counter added.
LessonFrame measureLessonFrame(Game& g) {
    LessonFrame out;
    puzzle::events::GameFlowData data;
    data.levelIndex = 0;
    data.levelType = std::string("Tutorial");
    g.send(puzzle::events::GameFlowEvent::OPEN_GAME_PANEL, data);
    g.run(kGameEntranceMs);
    auto* managers = puzzle::locator::CommonManagers::instance();
    if (managers == nullptr || !managers->panelManager()) return out;
    std::vector<std::shared_ptr<core::panels::panelManager::IPanel>> open;
    managers->panelManager()->findPanels(puzzle::constants::PanelNames::GAME_PANEL, open);
    auto* panel = open.empty() ? nullptr : dynamic_cast<puzzle::engine::panel::GamePanel*>(open.front().get());
    // The script sends its commands and lift requests on its panel face, and draws on its view.
    const auto script = panel != nullptr ? panel->messagingHandler() : nullptr;
    auto* view = dynamic_cast<puzzle::tutorial::messaging::MessagingView*>(script.get());
    if (view == nullptr) return out;

    script->dispatchEventWith(puzzle::events::GameMessagingEvent::ADD_VERY_FIRST_TWO_TILES);
    view->visible = false;
    g.run(1000);
    out.withoutLesson = g.stats().drawCalls;

    view->visible = true;
    script->dispatchEventWith(puzzle::events::MessagingScrimEvent::COLORED_TILES);
    auto counter = std::make_shared<puzzle::tutorial::fue::FUETilesMovedUI>(*managers);
    counter->initialize();
    counter->x = 240;
    counter->y = 120;
    view->addChild(counter);
    counter->updateText(3);
    g.run(1500);
    out.withLesson = g.stats().drawCalls;
    out.shown = view->narrator() && view->narrator()->visible && !view->displayObjectsOverScrim().empty();
    counter->destroy();
    return out;
}

struct Change {
    std::string name;
    double changeFrameMs = 0;
    double longestMs = 0;
    bool opened = false;
};

/// The change frames: the frame that sends the event and every frame of the new screen's entrance.
std::vector<Change> measureChanges(Game& g) {
    std::vector<Change> out;
    g.send(puzzle::events::GameFlowEvent::OPEN_GAME_PANEL);
    g.run(kGameEntranceMs);
    for (int trip = 0; trip < kRoundTrips; ++trip) {
        for (const bool toIntro : {true, false}) {
            Change change{toIntro ? "game screen to intro" : "intro to game screen"};
            const auto begin = Clock::now();
            g.send(toIntro ? puzzle::events::GameFlowEvent::OPEN_INTRO_PANEL
                           : puzzle::events::GameFlowEvent::OPEN_GAME_PANEL);
            g.frame();
            change.changeFrameMs = msSince(begin);
            change.longestMs = std::max(change.changeFrameMs, g.run(toIntro ? kIntroEntranceMs : kGameEntranceMs));
            change.opened = g.isOpen(toIntro ? puzzle::constants::PanelNames::INTRO_PANEL
                                             : puzzle::constants::PanelNames::GAME_PANEL);
            out.push_back(change);
        }
    }
    return out;
}

struct GameOverFigures {
    bool opened = false;
    int aloneDrawCalls = 0;
    int countUpDrawCalls = 0;
    int countUpFrames = 0;
    double countUpCpuMs = 0;
    double stillCpuMs = 0;
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Game over opened over stage 2's game screen with a score of nine digits, so that every count-up frame lays
/// out a new number; its frames while counting against still ones once the popup has settled.
GameOverFigures measureGameOver(Game& g) {
    GameOverFigures out;
    puzzle::events::GameFlowData data;
    data.levelIndex = kStage;
    data.levelType = std::string("Stage");
    g.send(puzzle::events::GameFlowEvent::OPEN_GAME_PANEL, data);
    g.run(kGameEntranceMs);
    g.frame();
    out.aloneDrawCalls = g.stats().drawCalls;
    auto* managers = puzzle::locator::CommonManagers::instance();
    if (managers == nullptr || !managers->dataManager()) return out;
    managers->dataManager()->setScore(core::common::BigInt(123456789));
    g.send(puzzle::events::GameFlowEvent::OPEN_GAME_OVER_POPUP);
    const auto popup = std::dynamic_pointer_cast<puzzle::screens::gameover::GameOverPopup>(
        g.panel(puzzle::constants::PanelNames::GAME_OVER_POPUP));
    if (!popup) return out;
    out.opened = true;
    const auto counting = [&] { return popup->scoreContent() && popup->scoreContent()->isCounting(); };
    for (int i = 0; i < 600 && !counting(); ++i) g.frame();
    std::vector<double> countUp;
    while (counting()) {
        const double begin = threadCpuMs();
        g.frame();
        countUp.push_back(threadCpuMs() - begin);
        out.countUpDrawCalls = std::max(out.countUpDrawCalls, g.stats().drawCalls);
    }
    g.run(2000);
    std::vector<double> still;
    for (int i = 0; i < 120; ++i) {
        const double begin = threadCpuMs();
        g.frame();
        still.push_back(threadCpuMs() - begin);
    }
    out.countUpFrames = static_cast<int>(countUp.size());
    out.countUpCpuMs = median(countUp);
    out.stillCpuMs = median(still);
    return out;
}

/// The narrator's budget for one message.
constexpr double kSpeechBudgetMs = 1;
constexpr int kSpeechCalls = 200;

struct Speech {
    std::string locale;
    std::string key;
    std::size_t length = 0;
    double medianMs = 0;
};

std::string readAssetFile(const std::string& relative) {
    std::ifstream in(std::string(SOLIVA_ASSET_ROOT) + "/" + relative, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// The longest text among the lesson keys of a locale's file, with its key.
std::pair<std::string, std::string> longestLesson(const std::string& locale) {
    pugi::xml_document document;
    const std::string xml = readAssetFile("assets/data/locale/" + locale + "/localization.xml");
    std::pair<std::string, std::string> longest;
    if (!document.load_string(xml.c_str())) return longest;
    for (const auto& found : document.select_nodes("/*/Texts/*[@key]")) {
        const std::string key = found.node().attribute("key").value();
        const bool lesson = (key.starts_with("level0fue_") || key.starts_with("level1fue_") ||
                             key.starts_with("level4fue_") || key.starts_with("contextfue_")) &&
                            key.find("UI_") == std::string::npos;
        std::string text = found.node().child_value();
        for (auto at = text.find("%NEWLINE%"); at != std::string::npos; at = text.find("%NEWLINE%", at))
            text.replace(at, 9, "\n");
        if (lesson && text.size() > longest.second.size()) longest = {key, text};
    }
    return longest;
}

/// showSpeechAt of each locale's longest lesson text on a narrator of the running game.
std::vector<Speech> measureNarrator() {
    std::vector<Speech> out;
    auto* managers = puzzle::locator::CommonManagers::instance();
    if (managers == nullptr) return out;
    const std::string latin = puzzle::constants::FontTypes::BOOK;
    const std::string cyrillic = "HelveticaCyr-Upright-50";
    // The game registered its own locale's faces; the Cyrillic book face joins them for Russian.
    if (!core::ui::text::VelTextField::getBitmapFont(cyrillic) && managers->textureManager())
        if (auto atlas = managers->textureManager()->getTextureAtlas("assets/textures/1x/game-atlas.atf"))
            core::ui::text::VelTextField::registerBitmapFont(
                std::make_shared<core::ui::text::VelBitmapFont>(
                    atlas, readAssetFile("assets/config/fonts/" + cyrillic + ".xml")),
                cyrillic);
    for (const char* locale : {"de-DE", "en-UK", "en-US", "es-ES", "fr-FR", "it-IT", "ru-RU"}) {
        puzzle::constants::FontTypes::BOOK = std::string_view(locale) == "ru-RU" ? cyrillic : latin;
        auto narrator = std::make_shared<puzzle::widgets::Narrator>(*managers);
        narrator->initialize();
        const auto [key, text] = longestLesson(locale);
        std::vector<double> times;
        for (int i = 0; i < kSpeechCalls; ++i) {
            // A new text each call, so that every call lays it out afresh.
            const std::string message = text + (i % 2 == 0 ? "" : " ");
            const auto begin = Clock::now();
            narrator->showSpeechAt(240, 300, message, 0, 28);
            times.push_back(msSince(begin));
        }
        narrator->destroy();
        std::nth_element(times.begin(), times.begin() + kSpeechCalls / 2, times.end());
        out.push_back({locale, key, text.size(), times[kSpeechCalls / 2]});
    }
    puzzle::constants::FontTypes::BOOK = latin;
    return out;
}

constexpr int kMoreOverlayDrawCalls = 5;
constexpr double kRedrawPathBudgetMs = 0.2;
constexpr int kRedrawCalls = 200;

struct OverlayFigures {
    bool shown = false;
    int withoutOverlay = 0;
    int withOverlay = 0;
    bool bully = false;
    double redrawMs = 0;
};

/// The third tutorial level's first move, begun by two taps, with the arrow at the forced tile; then the overlay
/// hidden for the same board.
void measureOverlayFrame(Game& g, OverlayFigures& out) {
    puzzle::events::GameFlowData data;
    data.levelIndex = 2;
    data.levelType = std::string("Tutorial");
    g.send(puzzle::events::GameFlowEvent::OPEN_GAME_PANEL, data);
    g.run(kGameEntranceMs);
    auto* panel =
        dynamic_cast<puzzle::engine::panel::GamePanel*>(g.panel(puzzle::constants::PanelNames::GAME_PANEL).get());
    auto* overlay = panel != nullptr ? dynamic_cast<puzzle::tutorial::fue::FUEUI*>(panel->fueUI().get()) : nullptr;
    if (overlay == nullptr) return;
    for (int tap = 0; tap < 2; ++tap) {
        panel->onInputDown(240, 600);
        g.run(50);
        panel->onInputUp(240, 600);
        g.run(1300);
    }
    overlay->showCalloutArrowAtTile(panel->board()->fueTileForcedToDrag());
    g.run(600);
    out.withOverlay = g.stats().drawCalls;
    out.shown = overlay->currentFUESweetMove() == &puzzle::tutorial::fue::FUESweetMoves::FIRST_2x2 &&
                overlay->isNarratorVisible() && overlay->forcedTileDragPath() && overlay->dragPathFollower() &&
                overlay->futureTileBorder() && overlay->calloutArrow() && overlay->calloutArrow()->visible;
    overlay->visible = false;
    g.run(100);
    out.withoutOverlay = g.stats().drawCalls;
    overlay->visible = true;
}

/// THE_BIG_BULLY in progress on the headless game screen of the test suites: the path of its eleven steps drawn
/// anew, kRedrawCalls times; the median wall time of one.
void measureBigBullyPath(OverlayFigures& out) {
    std::ifstream in(std::string(SOLIVA_SOURCE_DIR) + "/assets/config/levels.xml");
    std::stringstream levels;
    levels << in.rdbuf();
    overlay_play::OverlayLevelPlayer player(levels.str(), 2, kSeed);
    player.play(&puzzle::tutorial::fue::FUESweetMoves::THE_BIG_BULLY);
    out.bully = player.overlay().currentFUESweetMove() == &puzzle::tutorial::fue::FUESweetMoves::THE_BIG_BULLY &&
                player.board().fueTileForcedToDrag() != nullptr;
    if (!out.bully) return;
    std::vector<double> times;
    for (int i = 0; i < kRedrawCalls; ++i) {
        const auto begin = Clock::now();
        player.overlay().redrawForcedTileDragPath();
        times.push_back(msSince(begin));
    }
    out.redrawMs = median(times);
}

constexpr int kLeaderboardRows = 30;
constexpr int kMoreLeaderboardDrawCalls = 10;

struct LeaderboardFigures {
    bool opened = false;
    int aloneDrawCalls = 0;
    /// The frame most over level select alone, less its pictures on screen.
    int worstCalls = 0;
    int worstPictures = 0;
    int mostPictures = 0;
    int steadyFrames = 0;
    std::size_t steadyAllocations = 0;
    /// Over 120 frames: level select alone, and the open popup held still.
    std::size_t aloneAllocations = 0;
    std::size_t stillAllocations = 0;
    double travelled = 0;
};

/// The pictures among `textures` drawn on screen: visible, not transparent, inside every clip above them.
int picturesOnScreen(const platform::display::DisplayObject& object, platform::geom::Rectangle clip,
                     const std::vector<const platform::display::Texture*>& textures) {
    if (!object.visible || object.alpha <= 0) return 0;
    const auto* stage = object.stage();
    if (const auto* container = dynamic_cast<const platform::display::DisplayObjectContainer*>(&object)) {
        if (const auto& rect = container->clipRect) {
            // The clip's corners on the stage; the list's clip is axis-aligned.
            const auto a = container->localToGlobal({rect->x, rect->y});
            const auto b = container->localToGlobal({rect->right(), rect->y + rect->height});
            clip =
                clip.intersection({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
        }
        int n = 0;
        for (std::size_t i = 0; i < container->numChildren(); ++i)
            n += picturesOnScreen(*container->getChildAt(i), clip, textures);
        return n;
    }
    const auto* image = dynamic_cast<const platform::display::Image*>(&object);
    if (image == nullptr || !image->texture()) return 0;
    if (std::find(textures.begin(), textures.end(), image->texture().get()) == textures.end()) return 0;
    return object.getBounds(stage).intersection(clip).isEmpty() ? 0 : 1;
}

/// The stage leaderboard over level select with kLeaderboardRows friends, every picture in the texture manager
/// before it opens, the list dragged down to its end and back up in 8-unit steps.
LeaderboardFigures measureLeaderboard(Game& g) {
    LeaderboardFigures out;
    auto* managers = puzzle::locator::CommonManagers::instance();
    if (managers == nullptr || !managers->textureManager() || g.framework() == nullptr ||
        g.framework()->context() == nullptr)
        return out;
    g.send(puzzle::events::GameFlowEvent::OPEN_LEVEL_SELECT_PANEL);
    g.run(kLevelSelectEntranceMs);
    out.aloneDrawCalls = g.stats().drawCalls;
    const auto countedFrames = [&g] {
        allocations::made = 0;
        for (int i = 0; i < 120; ++i) {
            allocations::counting = true;
            g.frame();
            allocations::counting = false;
        }
        return allocations::made;
    };
    out.aloneAllocations = countedFrames();

    puzzle::connected::SocialFixture fixture;
    fixture.login = puzzle::connected::SocialFixture::Login::LoggedIn;
    std::vector<std::uint8_t> rgba(64 * 64 * 4);
    std::vector<const platform::display::Texture*> pictures;
    for (const char* key : {"egg", "caterpillar", "chrysalis", "soliva"}) {
        puzzle::connected::SocialFixture::Page page;
        page.key = key;
        for (int i = 0; i < kLeaderboardRows; ++i) {
            puzzle::connected::SocialFixture::Row row;
            row.uid = std::to_string(1000 + i);
            row.name = "Friend number " + std::to_string(i + 1);
            row.picture = "https://pictures.example/" + std::to_string(i) + ".png";
            row.score = 900000 - 25000 * i;
            row.mine = i == 11;
            page.rows.push_back(std::move(row));
        }
        fixture.pages.push_back(std::move(page));
    }
    for (int i = 0; i < kLeaderboardRows; ++i) {
        for (std::size_t p = 0; p < rgba.size(); p += 4) {
            rgba[p] = static_cast<std::uint8_t>(40 + 7 * i);
            rgba[p + 1] = static_cast<std::uint8_t>(200 - 5 * i);
            rgba[p + 2] = static_cast<std::uint8_t>(90 + 3 * i);
            rgba[p + 3] = 255;
        }
        auto texture = platform::display::Texture::fromPixels(*g.framework()->context(), rgba, 64, 64);
        pictures.push_back(texture.get());
        managers->textureManager()->addTexture("https://pictures.example/" + std::to_string(i) + ".png",
                                               std::move(texture), 0);
    }
    const auto before = managers->networkCommunicator();
    auto communicator =
        std::make_shared<puzzle::connected::ScriptedNetworkCommunicator>(managers->appContext(), std::move(fixture));
    managers->setNetworkCommunicator(communicator);
    communicator->initialize();
    g.run(200);
    puzzle::events::GameFlowData data;
    data.type = std::string("Stage");
    g.send(puzzle::events::GameFlowEvent::FB_LOGIN_BUTTON_CLICKED, data);
    // The entrance, the board's answer and the pictures 1 s after it.
    g.run(3000);
    out.opened = g.isOpen(puzzle::constants::PanelNames::STAGE_LEADERBOARD);
    if (out.opened) {
        out.stillAllocations = countedFrames();
        // The list's middle; a drag of 8 units a frame down to the end and back, twice, the first time to fill
        // the row pool.
        auto& touches = g.framework()->touchProcessor();
        const double x = 240;
        constexpr double kTop = 300;
        constexpr double kBottom = 560;
        const auto stroke = [&](bool counted) {
            for (const bool up : {true, false}) {
                double y = up ? kBottom : kTop;
                touches.enqueue(0, platform::display::TouchPhase::Began, x, y);
                g.frame();
                for (int step = 0; step < 4 * 1000 / 8; ++step) {
                    y += up ? -8 : 8;
                    if (y < kTop || y > kBottom) {
                        // Lift and take hold again at the other end, as a thumb does.
                        touches.enqueue(0, platform::display::TouchPhase::Ended, x, up ? kTop : kBottom);
                        g.frame();
                        y = up ? kBottom : kTop;
                        touches.enqueue(0, platform::display::TouchPhase::Began, x, y);
                    } else {
                        touches.enqueue(0, platform::display::TouchPhase::Moved, x, y);
                    }
                    const std::size_t made = allocations::made;
                    allocations::counting = counted;
                    g.frame();
                    allocations::counting = false;
                    out.travelled += 8;
                    if (!counted) continue;
                    ++out.steadyFrames;
                    out.steadyAllocations += allocations::made - made;
                    const auto& stage = g.framework()->stage();
                    const int shown = picturesOnScreen(
                        stage,
                        {0, 0, static_cast<double>(stage.stageWidth()), static_cast<double>(stage.stageHeight())},
                        pictures);
                    out.mostPictures = std::max(out.mostPictures, shown);
                    const int over = g.stats().drawCalls - out.aloneDrawCalls - shown;
                    if (out.steadyFrames == 1 || over > out.worstCalls - out.worstPictures) {
                        out.worstCalls = g.stats().drawCalls - out.aloneDrawCalls;
                        out.worstPictures = shown;
                    }
                }
                touches.enqueue(0, platform::display::TouchPhase::Ended, x, y);
                g.frame();
            }
        };
        stroke(false);
        stroke(true);
    }
    // The popup keeps its communicator until the game ends; the others get theirs back.
    managers->setNetworkCommunicator(before);
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    platform::trace::Trace::setSink([](std::string_view) {});
    for (const Screen& screen : kScreens)
        benchmark::RegisterBenchmark((std::string("BM_Screen/") + screen.name).c_str(),
                                     [&screen](benchmark::State& state) { BM_Screen(state, screen); })
            ->UseManualTime()
            ->Iterations(120)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    game = std::make_unique<Game>();
    game->run(kGameEntranceMs);  // the start-up and the first game screen's entrance
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-30s %9s %9s %14s %6s %6s\n", "screen", "ms/frame", "cpu ms", "walk+batch ms", "calls", "quads");
    for (const Figures& f : figures)
        std::printf("%-30s %9.2f %9.2f %14.3f %6d %6d\n", f.screen.c_str(), f.frameMs, f.frameCpuMs, f.batchCpuMs,
                    f.stats.drawCalls, f.stats.quads);

    if (!game->ready()) {
        std::printf("the game never showed\n");
        return 1;
    }
    bool hudOver = false;
    for (const Figures& f : figures) {
        if (f.screen != kBusiestScreen) continue;
        hudOver = f.stats.drawCalls > kStandInHudDrawCalls + kMoreDrawCalls ||
                  f.batchCpuMs > kStandInHudWalkBatchMs + kMoreWalkBatchMs;
        std::printf("\nthe HUD animating: %d draw calls (budget %d), %.3f ms of walk and batching (budget %.3f)%s\n",
                    f.stats.drawCalls, kStandInHudDrawCalls + kMoreDrawCalls, f.batchCpuMs,
                    kStandInHudWalkBatchMs + kMoreWalkBatchMs, hudOver ? "   OVER BUDGET" : "");
    }
    bool levelSelectOver = true;
    const auto reference =
        std::find_if(figures.begin(), figures.end(), [](const Figures& f) { return f.screen == kReferenceScreen; });
    for (const Figures& f : figures) {
        if (f.screen != kLevelSelectScreen || reference == figures.end()) continue;
        levelSelectOver = f.stats.drawCalls > kLevelSelectDrawCalls || f.batchCpuMs > reference->batchCpuMs;
        std::printf(
            "level select after its intro: %d draw calls (budget %d), %.3f ms of walk and batching (the "
            "game panel's %.3f)%s\n",
            f.stats.drawCalls, kLevelSelectDrawCalls, f.batchCpuMs, reference->batchCpuMs,
            levelSelectOver ? "   OVER BUDGET" : "");
    }
    const std::vector<Speech> speeches = measureNarrator();
    bool speechOver = speeches.empty();
    std::printf("\n%-7s %-44s %6s %10s   (median of %d, budget %.1f ms)\n", "locale", "longest lesson text", "bytes",
                "ms", kSpeechCalls, kSpeechBudgetMs);
    for (const Speech& s : speeches) {
        std::printf("%-7s %-44s %6zu %10.3f%s\n", s.locale.c_str(), s.key.c_str(), s.length, s.medianMs,
                    s.medianMs > kSpeechBudgetMs ? "   OVER BUDGET" : "");
        speechOver = speechOver || s.medianMs > kSpeechBudgetMs;
    }
    const std::vector<Change> changes = measureChanges(*game);
    const LessonFrame lesson = measureLessonFrame(*game);
    const GameOverFigures gameOver = measureGameOver(*game);
    OverlayFigures overlay;
    measureOverlayFrame(*game, overlay);
    const bool lessonOver = !lesson.shown || lesson.withLesson > lesson.withoutLesson + kMoreLessonDrawCalls;
    std::printf("\nthe first tutorial level's lesson frame: %d draw calls, %d without the lesson (budget %d more)%s\n",
                lesson.withLesson, lesson.withoutLesson, kMoreLessonDrawCalls,
                !lesson.shown ? "   NOT SHOWN" : (lessonOver ? "   OVER BUDGET" : ""));
    const LeaderboardFigures leaderboard = measureLeaderboard(*game);
    game.reset();
    measureBigBullyPath(overlay);
    std::map<std::string, Change> worst;
    for (const Change& c : changes) {
        Change& w = worst[c.name];
        w.name = c.name;
        w.changeFrameMs = std::max(w.changeFrameMs, c.changeFrameMs);
        w.longestMs = std::max(w.longestMs, c.longestMs);
        if (!c.opened) {
            std::printf("%s: the screen did not open\n", c.name.c_str());
            return 1;
        }
    }
    std::printf("\n%-24s %16s %16s   (worst of %d, budget %.0f ms)\n", "full-screen change", "change frame ms",
                "longest frame ms", kRoundTrips, kFrameBudgetMs);
    bool over = false;
    for (const auto& [name, w] : worst) {
        std::printf("%-24s %16.2f %16.2f%s\n", name.c_str(), w.changeFrameMs, w.longestMs,
                    w.longestMs > kFrameBudgetMs ? "   OVER BUDGET" : "");
        over = over || w.longestMs > kFrameBudgetMs;
    }
    bool gameOverOver = !gameOver.opened || gameOver.countUpFrames == 0;
    if (gameOverOver) {
        std::printf("\ngame over: %s\n", gameOver.opened ? "no count-up frame" : "the popup did not open");
    } else {
        const bool callsOver = gameOver.countUpDrawCalls > gameOver.aloneDrawCalls + kMoreGameOverDrawCalls;
        const bool cpuOver = gameOver.countUpCpuMs > gameOver.stillCpuMs + kMoreCountUpCpuMs;
        gameOverOver = callsOver || cpuOver;
        std::printf("\ngame over counting up: %d draw calls (the screen alone %d, budget %d more)%s\n",
                    gameOver.countUpDrawCalls, gameOver.aloneDrawCalls, kMoreGameOverDrawCalls,
                    callsOver ? "   OVER BUDGET" : "");
        std::printf(
            "a count-up frame %.3f ms of CPU, a still one %.3f ms (budget %.1f ms more; %d count-up frames)%s\n",
            gameOver.countUpCpuMs, gameOver.stillCpuMs, kMoreCountUpCpuMs, gameOver.countUpFrames,
            cpuOver ? "   OVER BUDGET" : "");
    }
    const bool overlayCallsOver =
        !overlay.shown || overlay.withOverlay > overlay.withoutOverlay + kMoreOverlayDrawCalls;
    const bool redrawOver = !overlay.bully || overlay.redrawMs > kRedrawPathBudgetMs;
    std::printf("\nthe third tutorial level mid-move: %d draw calls, %d with the overlay hidden (budget %d more)%s\n",
                overlay.withOverlay, overlay.withoutOverlay, kMoreOverlayDrawCalls,
                !overlay.shown ? "   NOT SHOWN" : (overlayCallsOver ? "   OVER BUDGET" : ""));
    std::printf("redrawForcedTileDragPath of THE_BIG_BULLY: %.4f ms (median of %d, budget %.1f ms)%s\n",
                overlay.redrawMs, kRedrawCalls, kRedrawPathBudgetMs,
                !overlay.bully ? "   NOT REACHED" : (redrawOver ? "   OVER BUDGET" : ""));
    const bool leaderboardOver = !leaderboard.opened || leaderboard.steadyFrames == 0 ||
                                 leaderboard.worstCalls > kMoreLeaderboardDrawCalls + leaderboard.worstPictures ||
                                 leaderboard.steadyAllocations > 0;
    if (!leaderboard.opened) {
        std::printf("\nthe stage leaderboard did not open\n");
    } else {
        std::printf(
            "\nthe stage leaderboard of %d friends dragged (%d frames counted): at most %d draw calls over "
            "level select alone (%d) with %d pictures on screen (budget %d plus one a picture; up to %d "
            "pictures shown)%s\n",
            kLeaderboardRows, leaderboard.steadyFrames, leaderboard.worstCalls, leaderboard.aloneDrawCalls,
            leaderboard.worstPictures, kMoreLeaderboardDrawCalls, leaderboard.mostPictures,
            leaderboard.worstCalls > kMoreLeaderboardDrawCalls + leaderboard.worstPictures ? "   OVER BUDGET" : "");
        std::printf(
            "allocations in those frames: %zu (budget 0)%s; in 120 frames of level select alone %zu, of the "
            "popup held still %zu\n",
            leaderboard.steadyAllocations, leaderboard.steadyAllocations > 0 ? "   OVER BUDGET" : "",
            leaderboard.aloneAllocations, leaderboard.stillAllocations);
    }
    return leaderboardOver || over || hudOver || levelSelectOver || speechOver || lessonOver || gameOverOver ||
                   overlayCallsOver || redrawOver
               ? 1
               : 0;
}
