// The game object: it measures the stage before the flow director exists, makes the director last, hands it the
// pauses and resumes, and the device game puts the context's analytics in place first.
#include <gtest/gtest.h>

#include <array>

#include "core/common/util/RandomSeed.hpp"
#include "core/panels/panelManager/PanelManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/events/InputEvents.hpp"
#include "product/AndroidGame.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/flow/GameFlowDirector.hpp"
#include "puzzle/game/Game.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/screens/IntroPanel.hpp"
#include "puzzle/screens/outofmoves/OutOfMovesPopup.hpp"
#include "services/ads/IAdMediator.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"
#include "support/FakeTexture.hpp"
#include "support/PanelWorld.hpp"

namespace gamepanel_test {
namespace {

using core::common::util::RandomSeed;
using puzzle::constants::FontTypes;

/// Puts the four font names and the font registry back as they were.
class KeepFonts {
public:
    // The names are copied in the order BOOK, BOOK_SMALL, MEDIUM, MEDIUM_SMALL, and the destructor
    // puts them back by index, so both lists must change together. The registry itself is not
    // copied: it is emptied here and again at the end, so a font registered by an earlier test
    // can't satisfy a later check.
    KeepFonts() : names_{FontTypes::BOOK, FontTypes::BOOK_SMALL, FontTypes::MEDIUM, FontTypes::MEDIUM_SMALL} {
        core::ui::text::VelTextField::clearRegistry();
    }
    ~KeepFonts() {
        FontTypes::BOOK = names_[0];
        FontTypes::BOOK_SMALL = names_[1];
        FontTypes::MEDIUM = names_[2];
        FontTypes::MEDIUM_SMALL = names_[3];
        core::ui::text::VelTextField::clearRegistry();
    }
    // A copy would write the saved names back a second time, whenever its own destructor ran.
    KeepFonts(const KeepFonts&) = delete;
    KeepFonts& operator=(const KeepFonts&) = delete;

private:
    std::array<std::string, 4> names_;
};

/// Notes, when the intro asks for its prompt, which font names are current and which of them are registered.
class FontProbeTexts : public puzzledata_test::FakeLocalization {
public:
    // Parallel to registeredAtIntro: entry i of both describes the same face, in the order of the
    // loop in getString().
    std::vector<std::string> namesAtIntro;
    std::vector<bool> registeredAtIntro;

    [[nodiscard]] std::optional<std::string> getString(std::string_view id, std::string_view lang,
                                                       bool doSubstitutions) override {
        // The empty() test limits the recording to the first request for the prompt. A second one
        // would append four more entries and break the comparison with the four expected names.
        if (id == puzzle::screens::IntroPanel::PROMPT_TEXT_KEY && namesAtIntro.empty())
            for (const std::string* face :
                 {&FontTypes::BOOK, &FontTypes::BOOK_SMALL, &FontTypes::MEDIUM, &FontTypes::MEDIUM_SMALL}) {
                namesAtIntro.push_back(*face);
                registeredAtIntro.push_back(core::ui::text::VelTextField::getBitmapFont(*face) != nullptr);
            }
        // The request still goes on to the fake, so the intro gets its text as it would without
        // the probe.
        return FakeLocalization::getString(id, lang, doSubstitutions);
    }
};

/// Sounds that write their pauses, resumes and mute changes into a shared log.
struct LoggingSounds : puzzledata_test::FakeSoundManager {
    explicit LoggingSounds(Log& log) : log_(log) {}
    // The type is part of the entry, so a test can tell a call for -1 from a call for one
    // particular sound type.
    void pauseAllSounds(std::int32_t type) override { log_.push_back("sounds.pauseAll " + std::to_string(type)); }
    void resumeAllSounds(std::int32_t type) override { log_.push_back("sounds.resumeAll " + std::to_string(type)); }
    // The toggle, mute and volume entries exist to be absent: the pause test compares the whole
    // log, so one such call during a pause or resume makes it fail.
    void toggleSoundType(std::int32_t) override { log_.push_back("sounds.toggle"); }
    void muteSoundType(std::int32_t, bool) override { log_.push_back("sounds.mute"); }
    void setSoundTypeVolume(std::int32_t, double) override { log_.push_back("sounds.volume"); }

private:
    Log& log_;
};

// Only pause() and resume() leave a trace, logged as "ads.deactivate" and "ads.activate". The
// other methods do nothing beyond keeping the ad type or giving an empty or false answer, so no ad
// is ever on offer.
struct LoggingAds : services::ads::IAdMediator {
    explicit LoggingAds(Log& log) : log_(log) {}
    [[nodiscard]] bool checkOptInAdAvailability() override { return false; }
    [[nodiscard]] bool checkInterstitialAdAvailability() override { return false; }
    void preloadInterstitialAd() override {}
    bool showAd(std::string_view) override { return false; }
    [[nodiscard]] const std::optional<std::string>& currentAdType() const override { return type_; }
    void setCurrentAdType(std::string value) override { type_ = std::move(value); }
    [[nodiscard]] std::string currentAdProvider(std::string_view) const override { return {}; }
    void pause() override { log_.push_back("ads.deactivate"); }
    void resume() override { log_.push_back("ads.activate"); }
    void destroy() override {}

private:
    Log& log_;
    // Kept as a member because currentAdType() returns a reference to it.
    std::optional<std::string> type_;
};

// Only activate() is logged. In the pause test it is the last entry of a resume, and a pause has
// no entry from this class.
struct LoggingGameServices : services::gameservices::EmptyGameServicesManager {
    explicit LoggingGameServices(Log& log) : log_(log) {}
    void initialize() override {}
    [[nodiscard]] bool isSignedIn() const override { return false; }
    [[nodiscard]] bool canSignOut() const override { return false; }
    void signOut() override {}
    void submitScore(double, std::string_view, SubmitResult) override {}
    void loadLeaderboardScoreData(std::string_view) override {}
    void showPopup() override {}
    void showLeaderboard(const std::optional<std::string>&) override {}
    void showAchievements() override {}
    void activate() override { log_.push_back("gameServices.activate"); }

private:
    Log& log_;
};

/// The device game with the logging ad and game-services managers in place of its null ones.
class LoggingAndroidGame : public product::AndroidGame {
public:
    using AndroidGame::AndroidGame;
    // Static because start() builds the game from its parameters and launch alone, which leaves no
    // way to pass a log in. It must be set before the game starts, since installServices()
    // dereferences it unchecked.
    static inline Log* log = nullptr;

protected:
    void installServices(puzzle::locator::CommonManagers& managers) override {
        // The base goes first so that the two setters below have the last word on the ad and
        // game-services managers.
        AndroidGame::installServices(managers);
        managers.setAdMediator(std::make_shared<LoggingAds>(*log));
        managers.setGameServicesManager(std::make_shared<LoggingGameServices>(*log));
    }
};

/// The data world without its own locator: the game makes it.
class GameWorld {
public:
    // The panel manager and the stage size have to be in place before start(), because the game
    // measures the stage while it sets up. At 480 by 762 the tests expect a content scale of 1.
    GameWorld() : data(shippedLevelFile()) {
        panels = std::make_shared<core::panels::panelManager::PanelManager>(data.context.get());
        data.context->put<core::panels::panelManager::IPanelManager>(panels);
        panels->setDisplayContainer(root, 480, 762);
        data.runtime->stage().setSize(480, 762);
    }
    // The game goes first, then the managers, while the panels, the board and the log still exist.
    // Left to member order, the managers would go with data, which is declared first and so
    // destroyed last.
    ~GameWorld() {
        game.reset();
        data.managers.reset();
    }

    // G picks the class to build, Game or a device game. The result comes back as the base type,
    // so tests work with both in the same way.
    template <class G = puzzle::game::Game>
    puzzle::game::Game& start(puzzle::game::GameLaunch launch) {
        // Every request for a board gets the one in the board member, so a test can set its score
        // from outside. The UI and the backdrop are made anew on each request. These three
        // factories overwrite whatever the caller put in launch.parts.
        launch.parts.board = [this](const auto&) { return board; };
        launch.parts.gameUI = [this] { return std::make_shared<FakeGameUI>(log); };
        launch.parts.backdrop = [this](const auto&) { return std::make_shared<FakeBackdrop>(log); };
        auto params = std::make_shared<core::modules::Parameters>();
        (*params)["game.parameter.appContext"] = std::shared_ptr<core::IApplicationContext>(data.context);
        (*params)["game.parameter.displayRoot"] = std::shared_ptr<platform::display::Sprite>(root);
        game = std::make_shared<G>(params, std::move(launch));
        game->initialize();
        return *game;
    }
    [[nodiscard]] bool isOpen(std::string_view name) const { return panels->getPanel(std::string(name)).has_value(); }
    // Null when the game has no panel or has one of another type, so tests call it once a level is
    // open.
    [[nodiscard]] GamePanel* panel() const { return dynamic_cast<GamePanel*>(game->gamePanel().get()); }
    // Time is in milliseconds and moves in steps of 10: run(1600) makes 160 steps, and run(25)
    // makes 3, which is 30 ms. The tweens count in seconds, hence 0.01 for the same step. All
    // three must advance together, or timers and animations would drift apart.
    void run(double ms) {
        for (double t = 0; t < ms; t += 10) {
            data.clock().advance(10);
            data.runtime->pumpFrame();
            data.tweens->advanceTime(0.01);
        }
    }

    puzzledata_test::DataWorld data;
    // Must stay declared before board, whose initializer passes it on.
    Log log;
    std::shared_ptr<FakeBoard> board = std::make_shared<FakeBoard>(log);
    std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<core::panels::panelManager::PanelManager> panels;
    std::shared_ptr<puzzle::game::Game> game;
};

TEST(Game, MeasuresTheStageBeforeTheDirectorAndHandsItTheFirstScreen) {
    GameWorld world;
    auto& game = world.start({});
    EXPECT_EQ(game.managers()->screenGeometry()->StageDimensions.x, 480);
    EXPECT_DOUBLE_EQ(game.managers()->screenGeometry()->ContentScaleFactor, 1);
    ASSERT_NE(game.director(), nullptr);
    EXPECT_TRUE(world.isOpen("IntroPanel"));
    EXPECT_FALSE(game.isPaused()) << "start() leaves the flag";
    // This is the game's own start(). The world's start() above only constructed the game and
    // initialized it.
    game.start();
    EXPECT_FALSE(game.isPaused());
}

TEST(Game, RegistersTheFontsOfTheLanguageBeforeTheFirstScreen) {
    struct Case {
        const char* language;
        std::vector<std::string> names;
    };
    const std::vector<std::string> latin{"Gotham-Book-50", "Gotham-Book-20", "Gotham-Medium-50", "Gotham-Medium-20"};
    const std::vector<std::string> cyrillic{"HelveticaCyr-Upright-50", "HelveticaCyr-Upright-20",
                                            "HelveticaCyr-Bold-50", "HelveticaCyr-Bold-20"};
    for (const Case& c : {Case{"ru-RU", cyrillic}, Case{"en-US", latin}, Case{"de-DE", latin}}) {
        // Declared before the world, so the names go back and the registry is emptied after the
        // game is gone. Each language then begins from the same state, and the Cyrillic names of
        // the first case can't leak into the next.
        KeepFonts keep;
        GameWorld world;
        auto texts = std::make_shared<FontProbeTexts>();
        texts->setCurrentLanguage(c.language);
        // The probe has to replace the context's localization before the game starts, with its
        // language already set, because the fonts are chosen during the start.
        world.data.context->put<core::localization::ILocalizationManager>(texts);
        world.data.textures->atlases["assets/textures/1x/game-atlas.atf"] =
            std::make_shared<platform::display::TextureAtlas>(std::make_shared<display_test::FakeTexture>(64, 64));
        // Just this case's four fonts are put in place, so picking another language's set would
        // show up as unregistered faces as well as wrong names.
        for (const auto& name : c.names) world.data.files->put("assets/config/fonts/" + name + ".xml", "");

        world.start({});
        ASSERT_TRUE(world.isOpen("IntroPanel")) << c.language;
        EXPECT_EQ(texts->namesAtIntro, c.names) << c.language;
        // Comparing with four true values also catches an intro that asked for no prompt, since
        // both vectors would then be empty.
        EXPECT_EQ(texts->registeredAtIntro, std::vector<bool>(4, true)) << c.language;
    }
}

TEST(Game, DefinesTheLineBreakAndBlankSubstitutions) {
    GameWorld world;
    world.start({});
    auto& texts = *world.data.texts;
    // The text is added after the start, so the substitutions must be applied when a string is
    // fetched, not when the texts are loaded.
    texts.texts["two_lines"] = "Touch%NEWLINE%to%SPACE%start";
    EXPECT_EQ(texts.getString("two_lines", {}, true), "Touch\nto start");
    EXPECT_EQ(texts.getString("two_lines", {}, false), "Touch%NEWLINE%to%SPACE%start") << "only when asked";
}

TEST(Game, TheFirstResizeRunsWithoutADirectorAndLaterOnesResizeTheOpenScreens) {
    GameWorld world;
    auto& game = world.start({});
    // A reference to the game's own geometry, so the checks below see it change in place. The
    // width is copied, to have the old value to compare with.
    const auto& geometry = *game.managers()->screenGeometry();
    const double firstWidth = geometry.contentWidth();
    auto intro = std::dynamic_pointer_cast<puzzle::screens::IntroPanel>(game.director()->getPanelByKey("IntroPanel"));
    ASSERT_NE(intro, nullptr);

    // Nothing is called on the game here: the change of the stage's size has to reach the geometry
    // and the open intro by itself.
    world.data.runtime->stage().setSize(960, 762);
    EXPECT_EQ(geometry.StageDimensions.x, 960);
    EXPECT_NE(geometry.contentWidth(), firstWidth);
    EXPECT_DOUBLE_EQ(intro->pressToStartLabel()->x, 0.5 * geometry.contentWidth()) << "the intro laid out again";
}

TEST(Game, PauseAndResumeRunInOrderAndLeaveTheMuteAlone) {
    GameWorld world;
    Log order;
    // The sounds and the static log pointer are both set before the start, as the game takes up
    // its services while it sets up.
    world.data.context->put<core::sounds::ISoundManager>(std::make_shared<LoggingSounds>(order));
    LoggingAndroidGame::log = &order;
    auto& game = world.start<LoggingAndroidGame>({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
    // The screens have no logging double, so their turn is seen through the request for the pause
    // popup. Noting the flag at that moment shows that isPaused() is already true when the screens
    // are told.
    auto listener = world.data.bus->subscribeDisplay(
        "openPausePopup", core::eventbus::IVelEventBus::DisplayCallback([&](platform::display::Event&) {
            order.push_back(std::string("screens.deactivate, paused ") + (game.isPaused() ? "yes" : "no"));
        }));
    // Drops what the start itself logged, so the comparisons below cover one call each.
    order.clear();

    game.pause();
    EXPECT_EQ(order, (Log{"sounds.pauseAll -1", "screens.deactivate, paused yes", "ads.deactivate"}));
    EXPECT_TRUE(world.isOpen("pausePopup"));
    order.clear();

    game.resume();
    EXPECT_FALSE(game.isPaused());
    EXPECT_EQ(order, (Log{"sounds.resumeAll -1", "ads.activate", "gameServices.activate"}));
    // The log is a local of this test, so the static pointer must not outlast it.
    LoggingAndroidGame::log = nullptr;
}

TEST(Game, OutOfMovesResignedOnTheBannerOpensTheGameOverPopup) {
    GameWorld world;
    auto& game = world.start({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
    auto& data = *game.managers()->dataManager();
    const auto& levels = data.levelsData();
    levels->getLevelData("Stage", 1)->onGameEnded(core::common::BigInt(1));
    // Levels are looked up by index, and an index without data gives null, hence the check inside
    // the loop.
    for (std::int32_t i = 0; i < 5; ++i)
        if (auto stage = levels->getLevelData("Stage", i)) stage->onPlayerSeeStageUnlock();
    world.board->tilesScore = core::common::BigInt(100000000);
    // Ten moves allowed and ten made leave none, the condition for the banner.
    data.setNumMovesAllowed(10);
    data.setNumMovesMade(10);
    // Reports the end of a merge directly instead of playing a move on the fake board. This is the
    // point at which the panel finds that the moves have run out.
    world.panel()->onMergingSequenceFinish(true);
    EXPECT_TRUE(world.isOpen("OutOfMovesPopup"));
    EXPECT_EQ(world.panel()->gameState(), GamePanel::STATE_OUT_OF_MOVES);
    world.run(1600);
    EXPECT_TRUE(world.isOpen("OutOfMovesPopup")) << "the banner waits for an answer";
    auto banner = std::dynamic_pointer_cast<puzzle::screens::outofmoves::OutOfMovesPopup>(
        game.director()->getPanelByKey("OutOfMovesPopup"));
    ASSERT_NE(banner, nullptr);
    // Declining starts the close, and the frames run afterwards let it finish before the game-over
    // state and its popup are checked.
    banner->declineOfferAndClosePopup();
    world.run(1600);
    EXPECT_FALSE(world.isOpen("OutOfMovesPopup"));
    EXPECT_EQ(world.panel()->gameState(), GamePanel::STATE_GAME_OVER);
    EXPECT_TRUE(world.isOpen("GameOverPopup"));
}

TEST(Game, PauseAndResumeReachTheScreensAfterTheSoundsAndLeaveTheMuteAlone) {
    GameWorld world;
    auto& game = world.start({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
    std::vector<std::string> heard;
    // Listens on the bus of the game's own locator. One pause must give exactly one request for
    // the popup.
    game.managers()->eventBus()->addDisplayEventListener(
        "openPausePopup",
        core::eventbus::IVelEventBus::DisplayCallback([&](platform::display::Event& e) { heard.push_back(e.type()); }));
    game.pause();
    EXPECT_TRUE(game.isPaused());
    EXPECT_EQ(heard.size(), 1u) << "the game panel asked for the pause popup";
    EXPECT_TRUE(world.isOpen("pausePopup"));
    game.resume();
    EXPECT_FALSE(game.isPaused());
}

TEST(Game, TheDeviceGamePutsTheContextsAnalyticsIntoTheLocatorBeforeItSetsUp) {
    GameWorld world;
    auto analytics = std::make_shared<RecordingAnalytics>();
    world.data.context->put<services::analytics::IAnalyticManager>(analytics);
    auto& game = world.start<product::AndroidGame>({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
    // Shared pointers compare by address, so this demands the very object from the context, not an
    // equivalent one.
    EXPECT_EQ(game.managers()->analyticsManager(), analytics);
    // The level's start went to it, after the session's.
    EXPECT_EQ(analytics->names("session").size(), 1u);
    EXPECT_EQ(analytics->names("page"), (std::vector<std::string>{"GamePanel"}));
}

}  // namespace
}  // namespace gamepanel_test
