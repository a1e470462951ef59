// A headless world for the level-select screen: the game-data world over the small fixture catalogue, small
// entry, frame, logo and butterfly movies whose pictures have known sizes, a white square and the dark band,
// recorded page views, custom events and sounds, score submissions through the real data-sync manager over fake
// services, and a clock stepped frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/animation/IDragonBonesManager.hpp"
#include "core/common/BigInt.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/TextureAtlas.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "platform/skeleton/ArmatureFactory.hpp"
#include "platform/skeleton/SkeletonParser.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/SaveDataKeys.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/screens/ScreenData.hpp"
#include "puzzle/screens/levelselect/LevelSelectPanel.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"
#include "services/social/INetworkCommunicator.hpp"
#include "support/AssetRoot.hpp"
#include "support/DataWorld.hpp"
#include "support/FakeAnimations.hpp"
#include "support/FakeTexture.hpp"
#include "support/Fixture.hpp"
#include "support/ShippedFonts.hpp"
#include "support/SoftwareCanvas.hpp"

namespace select_screen_test {

using puzzle::screens::levelselect::LevelSelectPanel;

/// Page views and custom events, in order, with the custom events' important flag.
class RecordingAnalytics : public services::analytics::EmptyAnalyticsManager {
public:
    std::vector<std::string> pages;
    // Entry i here pairs with entry i of `important`, since customEvent() appends to both in one
    // call. Clear them together or the pairing is lost.
    std::vector<std::string> events;
    std::vector<bool> important;
    // The page name arrives as a view, so it is copied into a string that outlives the call. The
    // other arguments are dropped.
    Action pageView(std::string_view page, const Text&, std::int32_t, const Payload&, std::int32_t) override {
        pages.emplace_back(page);
        return nullptr;
    }
    Action customEvent(std::string_view name, bool isImportant, const Payload&, std::int32_t) override {
        events.emplace_back(name);
        important.push_back(isImportant);
        return nullptr;
    }
};

/// Records the submissions to the game-services boards.
class SubmittingGameServices : public services::gameservices::EmptyGameServicesManager {
public:
    // Pairs of (score, board id) in call order. SavingCommunicator::saves holds its pairs the
    // other way round, key first.
    std::vector<std::pair<double, std::string>> submissions;
    void initialize() override {}
    // True from the start: initialize() and signOut() do nothing, so no call changes the signed-in
    // state.
    [[nodiscard]] bool isSignedIn() const override { return true; }
    [[nodiscard]] bool canSignOut() const override { return true; }
    void signOut() override {}
    // The result argument is left unused, so a caller that waits for an outcome gets none.
    void submitScore(double score, std::string_view id, SubmitResult) override {
        submissions.emplace_back(score, std::string(id));
    }
    void loadLeaderboardScoreData(std::string_view) override {}
    void showPopup() override {}
    void showLeaderboard(const std::optional<std::string>&) override {}
    void showAchievements() override {}
    void activate() override {}
};

/// A social network whose boards are ready; records the saves.
class SavingCommunicator : public services::social::INetworkCommunicator {
public:
    std::vector<std::pair<std::string, double>> saves;
    void initialize() override {}
    // This and the login answers below are constants; neither initialize() nor loginToFB() has to
    // run first.
    [[nodiscard]] bool isFbLeaderBoardCommunicatorReady() const override { return true; }
    [[nodiscard]] bool isFBLoginInProgress() const override { return false; }
    [[nodiscard]] bool isFBLogged() const override { return true; }
    [[nodiscard]] bool isFBPossibleToUse() const override { return true; }
    void loginToFB() override {}
    // The handler is dropped, so a requested board is never delivered; only saveLeaderboard()
    // leaves a trace.
    void loadLeaderboardDataById(std::string_view, BoardHandler, bool, std::string_view, int, int, bool) override {}
    void removeLoadingLeaderboardCallback(const BoardHandler&) override {}
    void sendFBInvite(const std::vector<std::string>&, const std::optional<std::string>&,
                      const std::optional<std::string>&, InviteCallback) override {}
    void saveLeaderboard(std::string_view key, double score) override { saves.emplace_back(key, score); }
};

/// Always the same draw.
class FixedRandom : public platform::runtime::IRandomSource {
public:
    // open() hands this source to the panel, so whatever the panel draws by chance comes out the
    // same on each run.
    [[nodiscard]] double next() override { return 0.5; }
};

/// Pictures of known size: an entry face of 300 x 120 (138 x 55.2 at 0.46), a frame quarter of 180 x 265, a
/// plate half of 116 x 24, a logo of 400 x 200 (92 x 46 at 0.23) and a butterfly of 60 x 40.
inline nlohmann::json atlasOf(const std::string& name) {
    // The regions must not overlap and must fit the 512 x 640 `picture`: "face" ends at y 120
    // where "quarter" begins, "quarter" ends at 385, "logo" runs from 400 to 600, and "half" and
    // "wing" sit to the right of "face", ending at x 480.
    nlohmann::json atlas = nlohmann::json::parse(R"({"imagePath": "fake.png", "SubTexture": [
        {"name": "face", "x": 0, "y": 0, "width": 300, "height": 120},
        {"name": "quarter", "x": 0, "y": 120, "width": 180, "height": 265},
        {"name": "half", "x": 300, "y": 0, "width": 116, "height": 24},
        {"name": "logo", "x": 0, "y": 400, "width": 400, "height": 200},
        {"name": "wing", "x": 420, "y": 0, "width": 60, "height": 40}]})");
    atlas["name"] = name;
    return atlas;
}

/// One armature of one picture centred on its origin, with the animations named, each `seconds` long.
inline nlohmann::json armature(const std::string& name, const std::string& picture,
                               const std::vector<std::string>& animations, double seconds = 0.5) {
    // The brace depth matters: the inner pair makes the bone object and the one around it the
    // array, giving a list of one bone. The slots and displays below are nested the same way.
    nlohmann::json out{{"name", name}, {"bones", {{{"name", "root"}}}}};
    out["slots"] = {{{"name", "s"}, {"bone", "root"}, {"displays", {{{"image", picture}}}}}};
    // Set explicitly so that an empty `animations` gives an empty array; without it the key would
    // be absent.
    out["animations"] = nlohmann::json::array();
    for (const auto& animation : animations) {
        nlohmann::json a{{"name", animation}, {"duration", seconds}};
        // In the DragonBones format a playTimes of 0 repeats without end, so "normal" loops. The
        // other names set no count here.
        if (animation == "normal") a["playTimes"] = 0;
        out["animations"].push_back(a);
    }
    return out;
}

/// The en-US texts of the shipped locale file.
inline std::map<std::string, std::string, std::less<>> shippedTexts() {
    pugi::xml_document document;
    const std::string file = assets_test::AssetRoot::sourcePath("assets/data/locale/en-US/localization.xml");
    // A file that can't be read fails the test but does not stop it: the document holds no texts,
    // and the map comes back empty.
    EXPECT_TRUE(document.load_file(file.c_str())) << file;
    std::map<std::string, std::string, std::less<>> texts;
    // Takes elements of any name directly under Texts, whatever the root is called, and skips
    // those without a key. A key met twice keeps the text assigned last.
    for (const auto& found : document.select_nodes("/*/Texts/*[@key]"))
        texts[found.node().attribute("key").value()] = found.node().child_value();
    return texts;
}

// The usual order is best() and seen() to write the saved state, open() to build a panel from it,
// then run() or runTo() to move time. Everything shares the one locator and bus in `data`, so
// events, scores and sounds caused by the panel can be read back from the recorders here.
class SelectScreenWorld {
public:
    /// With `art` (a drawing canvas's context) the build's atlas, libraries, fonts and en-US texts; without it
    /// the small movies above.
    explicit SelectScreenWorld(const std::string& levels = puzzledata_test::kFixtureLevels,
                               platform::display::RenderContext* art = nullptr)
        : data(levels) {
        // A static shared by all tests in the process, so the destructor clears it again for the
        // next world.
        puzzle::constants::PlatformProperties::LEADERBOARD_COMBINED = "CgkIcombined000001";
        if (art != nullptr) {
            useShippedArt(*art);
        } else {
            useSmallArt();
        }
        // Put in before data.start(), with its movies already loaded, so the animation manager is
        // in the context when start-up runs.
        data.context->put<core::animation::IDragonBonesManager>(animations);
        data.start();
        data.locator().setAnalyticsManager(analytics);
        setScreen(480, 762);
        // The total goes to these through a sync manager of the world's own.
        data.locator().dataSyncManager()->destroy();
        sync = std::make_shared<puzzle::data::DataSyncManager>();
        sync->initialize(data.locator().dataManager(), data.bus, gameServices, communicator);
        // Until this call the locator still holds the manager destroyed above.
        data.locator().setDataSyncManager(sync);
        // Events of the types in this list end up in `heard`; add a type here to record it too.
        for (const auto type : {puzzle::events::GameFlowEvent::OPEN_GAME_PANEL})
            listeners_.add(data.bus->subscribeDisplay(
                type, core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event& event) {
                    heard.push_back({event.type(), elapsed, event.data()});
                })));
    }

    void useShippedArt(platform::display::RenderContext& context) {
        atlas = assets_test::AssetRoot::gameAtlas(context);
        for (const auto& name : atlas->getNames()) data.textures->regions[name] = atlas->getTexture(name);
        for (const char* library : {"dbFrames", "dbPopups"})
            EXPECT_TRUE(assets_test::AssetRoot::addLibrary(animations->factory, context, library));
        // The map is a temporary that lives as long as the loop, so its texts can be moved out;
        // the keys are const and get copied.
        for (auto& [key, text] : shippedTexts()) data.texts->texts[key] = std::move(text);
        data.texts->defineSubstitution("NEWLINE", std::string("\n"));
        render_test::ShippedFonts::registerAll(atlas);
        // Tells the destructor that the text-field registry, which is static, was filled by this
        // world and has to be emptied.
        fontsRegistered_ = true;
    }

    void useSmallArt() {
        nlohmann::json frames{{"name", "dbFrames"}, {"armatures", nlohmann::json::array()}};
        // Each entry gets its three state animations and no "normal", so none of them loops.
        for (const char* entry : {"btn_egg", "btn_pillar", "btn_chrysalis", "btn_soliva", "btn_flight"})
            frames["armatures"].push_back(armature(entry, "face", {"locked", "unlock", "new"}));
        frames["armatures"].push_back(armature("logo_noADS", "logo", {"normal", "intro", "close"}));
        frames["armatures"].push_back(armature("butterfly_fly", "wing", {"intro", "normal", "close"}));
        // These last 0.3 seconds, where the other small movies take the default 0.5.
        for (const char* button : {"btn_menu", "btn_googleGames", "btn_facebook"})
            frames["armatures"].push_back(armature(button, "wing", {"normal", "intro", "close"}, 0.3));
        nlohmann::json popups{{"name", "dbPopups"}, {"armatures", nlohmann::json::array()}};
        popups["armatures"].push_back(armature("popup_modeSelect", "quarter", {"normal", "intro", "close"}));
        popups["armatures"].push_back(armature("popup_modeSelect_total", "half", {"normal", "intro", "close"}));
        // Skeleton and atlas are added under the same library name, which ties an armature's
        // picture names to their regions. Both libraries cut them from the one `picture`.
        for (const auto& [library, skeleton] : {std::pair{"dbFrames", frames}, std::pair{"dbPopups", popups}}) {
            auto parsed = platform::skeleton::SkeletonParser::fromJson(skeleton);
            EXPECT_TRUE(parsed) << parsed.error;
            animations->factory.addSkeletonData(library, parsed.data);
            // This local hides the member `atlas`, which stays null with the small art.
            auto atlas = platform::skeleton::ArmatureFactory::parseTextureAtlas(picture, atlasOf(library));
            EXPECT_TRUE(atlas) << atlas.error;
            animations->factory.addTextureAtlas(library, atlas.atlas);
        }
        data.textures->regions["whiteSquare32"] = display_test::FakeTexture::make(32, 32);
        data.textures->regions["blackGradient"] = display_test::FakeTexture::make(32, 256);
        data.textures->regions["ui_glow"] = display_test::FakeTexture::make(64, 64);
        data.texts->texts["utility_bigNumber_delimiter"] = ",";
        data.texts->texts["game_ui_totalScore"] = "total";
    }
    // The panel goes first, while the services, bus and sync manager it was given still work. The
    // listeners follow before `heard` is destroyed, because their callback writes to it.
    ~SelectScreenWorld() {
        if (panel) panel->destroy();
        panel.reset();
        listeners_.clear();
        if (sync) sync->destroy();
        puzzle::constants::PlatformProperties::LEADERBOARD_COMBINED.clear();
        if (fontsRegistered_) core::ui::text::VelTextField::clearRegistry();
    }
    // The bus callback captures `this`, so a copied world would have its events recorded in the
    // first one.
    SelectScreenWorld(const SelectScreenWorld&) = delete;
    SelectScreenWorld& operator=(const SelectScreenWorld&) = delete;

    struct Heard {
        std::string type;
        // Seconds on the world's clock, counted from the latest open().
        double at;
        std::any data;
    };

    void setScreen(double width, double height) {
        auto& geometry = *data.locator().screenGeometry();
        geometry.StageDimensions = {width, height};
        // The scale factors are derived from the dimensions, so they must be worked out again
        // after each change.
        geometry.updateScaleFactors();
    }

    [[nodiscard]] puzzle::data::DataManager& dm() { return *data.locator().dataManager(); }
    // best(), seen() and chooseStage() count stages the same way, from 0 within the "Stage" type.
    // best() and seen() use the result unchecked, so the index must exist in the catalogue.
    [[nodiscard]] std::shared_ptr<puzzle::data::LevelData> stage(int index) {
        return dm().levelsData()->getLevelData("Stage", index);
    }
    /// A best score for the stage (saved as a game would).
    void best(int index, std::int64_t score) { stage(index)->saveHighScore(core::common::BigInt(score)); }
    /// The stage's unlock marked as shown.
    void seen(int index) { stage(index)->onPlayerSeeStageUnlock(); }
    /// The storage key of the stage's unlock flag.
    [[nodiscard]] static std::string seenKey(int index) {
        return puzzle::data::SaveDataKeys::hasPlayerSeenStageUnlock("Stage", index);
    }

    /// Opens a new panel; the clock starts at its opening.
    LevelSelectPanel& open(bool showLogoAnimation = false) {
        // The old panel is destroyed before its successor is made, so a reference from an earlier
        // open() must not be used afterwards. `heard` and the other records are kept.
        if (panel) panel->destroy();
        panel = std::make_shared<LevelSelectPanel>(data.context.get(), data.locator(), &random);
        puzzle::screens::ScreenData screen;
        screen.gameContext = &data.locator();
        screen.showLogoAnimation = showLogoAnimation;
        // Reset before initialize(), so events sent while the panel is being set up are stamped 0.
        elapsed = 0;
        // The size is fixed here; setScreen() changes the locator's geometry but not these two
        // arguments.
        panel->initialize("LevelSelectPanel", screen, 480, 762);
        return *panel;
    }

    /// Moves time on in frames of `step` seconds: the runtime, the tweens, the animation clock, a logic tick.
    void run(double seconds, double step = 0.005) {
        // The small tolerance keeps rounding in the summed `t` from adding a frame. Only whole
        // frames run: 0.012 seconds at 0.005 takes three and moves `elapsed` by 0.015. Zero or
        // negative time runs none.
        for (double t = 0; t < seconds - 1e-9; t += step) {
            // Moved first, so an event sent during a frame carries the time of that frame's end.
            elapsed += step;
            // The runtime clock and updateLogic() count in milliseconds, the tweens and the
            // animation clock in seconds: a step of 0.005 is 5 for the former.
            data.clock().advance(1000 * step);
            data.runtime->pumpFrame();
            data.tweens->advanceTime(step);
            animations->clock.advanceTime(step);
            if (panel) panel->updateLogic(1000 * step);
        }
    }
    /// Runs until `seconds` after opening.
    void runTo(double seconds) { run(seconds - elapsed); }

    /// What an entry sends when it is clicked.
    void chooseStage(int index) {
        puzzle::events::GameFlowData choice;
        choice.levelIndex = index;
        choice.levelType = std::string("Stage");
        // Goes straight onto the bus without touching an entry, so neither hit-testing nor the
        // entry's state plays a part.
        puzzle::events::GameEvent event(puzzle::events::GameEvent::STAGE_BUTTON_CLICKED, choice);
        data.bus->dispatchDisplayEvent(event);
    }

    [[nodiscard]] int count(std::string_view sound) const {
        int n = 0;
        for (const auto& play : data.sounds->plays) n += play.name == sound ? 1 : 0;
        return n;
    }

    // Declared first and therefore destroyed last, after the members that use its bus, locator and
    // context.
    puzzledata_test::DataWorld data;
    std::shared_ptr<support_test::FakeAnimations> animations = std::make_shared<support_test::FakeAnimations>();
    // Nothing is drawn on it; it supplies the context for `picture` and so has to be declared
    // before it.
    render_test::SoftwareCanvas canvas{8, 8};
    // Four bytes per pixel, all 255: an opaque white sheet large enough for the regions of
    // atlasOf().
    std::shared_ptr<platform::display::Texture> picture = platform::display::Texture::fromPixels(
        canvas.context(), std::vector<std::uint8_t>(512 * 640 * 4, 255), 512, 640);
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<SubmittingGameServices> gameServices = std::make_shared<SubmittingGameServices>();
    std::shared_ptr<SavingCommunicator> communicator = std::make_shared<SavingCommunicator>();
    std::shared_ptr<puzzle::data::DataSyncManager> sync;
    FixedRandom random;
    std::shared_ptr<LevelSelectPanel> panel;
    std::vector<Heard> heard;
    double elapsed = 0;

    // Set only by useShippedArt().
    std::shared_ptr<platform::display::TextureAtlas> atlas;

private:
    platform::events::SubscriptionSet listeners_;
    bool fontsRegistered_ = false;
};

}  // namespace select_screen_test
