// A headless world for the shared widgets: a locator with game services over fake textures, a small movie
// library (every button, a frame quarter and a header half with pictures), a recording sound manager, a real
// bus whose display events are recorded, the screens' tween engine and the animation clock stepped frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/eventbus/EventBusProxy.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/skeleton/ArmatureFactory.hpp"
#include "platform/skeleton/SkeletonParser.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"
#include "support/EventBusTestSupport.hpp"
#include "support/FakeAnimations.hpp"
#include "support/FakeTexture.hpp"
#include "support/FakeTextureManager.hpp"
#include "support/RecordingSoundManager.hpp"
#include "support/SoftwareCanvas.hpp"

namespace widgets_test {

/// The five buttons share one 126 x 126 face (three times their 42-unit size); "normal" and "disabled" are
/// short single plays, as in the game's library. The frame quarter reaches 3 units past the centre line.
inline constexpr std::string_view kLibraries = R"({
  "name": "widgets",
  "armatures": [
    @BUTTONS@
    {
      "name": "quarter",
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "pic", "bone": "root", "displays": [ { "image": "quarterPic", "pivotX": 300, "pivotY": 450 } ] } ],
      "animations": [
        { "name": "normal", "duration": 0.1 },
        { "name": "intro", "duration": 0.6 },
        { "name": "close", "duration": 0.4 }
      ]
    },
    {
      "name": "header",
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "pic", "bone": "root", "displays": [ { "image": "headerPic", "pivotX": 100, "pivotY": 60 } ] } ],
      "animations": [
        { "name": "normal", "duration": 0.1 },
        { "name": "intro", "duration": 0.6 },
        { "name": "close", "duration": 0.4 }
      ]
    }
  ]
})";

inline std::string buttonArmature(std::string_view name) {
    return std::string(R"({ "name": ")") + std::string(name) + R"(",
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "face", "bone": "root", "displays": [ { "image": "face" } ] } ],
      "animations": [
        { "name": "normal", "duration": 0.1 },
        { "name": "disabled", "duration": 0.1 },
        { "name": "intro", "duration": 0.5,
          "bones": { "root": { "scale": [ { "time": 0, "x": 0.5, "y": 0.5 }, { "time": 0.5, "x": 1, "y": 1 } ] } } },
        { "name": "close", "duration": 0.4 }
      ] },)";
}

/// Records every call to showPopup.
class FakeGameServices : public services::gameservices::EmptyGameServicesManager {
public:
    int popups = 0;
    void initialize() override {}
    [[nodiscard]] bool isSignedIn() const override { return false; }
    [[nodiscard]] bool canSignOut() const override { return false; }
    void signOut() override {}
    void submitScore(double, std::string_view, SubmitResult) override {}
    void loadLeaderboardScoreData(std::string_view) override {}
    void showPopup() override { ++popups; }
    void showLeaderboard(const std::optional<std::string>&) override {}
    void showAchievements() override {}
    void activate() override {}
};

class WidgetWorld {
public:
    /// A bus event as it arrived: its type, the data's "type" field for flow events, and the sounds played before.
    struct Sent {
        std::string type;
        std::optional<std::string> dataType;
        std::size_t soundsBefore = 0;
    };

    explicit WidgetWorld(platform::geom::Point stage = {480, 762}) {
        std::string text(kLibraries);
        std::string buttons;
        for (const char* name : {"btn_pause", "btn_undo", "btn_menu", "btn_googleGames", "btn_facebook"})
            buttons += buttonArmature(name);
        text.replace(text.find("@BUTTONS@"), 9, buttons);
        auto parsed = platform::skeleton::SkeletonParser::parse(text);
        EXPECT_TRUE(parsed) << parsed.error;
        auto atlas = platform::skeleton::ArmatureFactory::parseTextureAtlas(
            platform::display::Texture::fromPixels(
                canvas.context(), std::vector<std::uint8_t>(std::size_t{512} * 576 * 4, 0xFF), 512, 576),
            nlohmann::json::parse(R"({ "SubTexture": [
                { "name": "face", "x": 0, "y": 0, "width": 126, "height": 126 },
                { "name": "quarterPic", "x": 200, "y": 0, "width": 303, "height": 450 },
                { "name": "headerPic", "x": 0, "y": 500, "width": 100, "height": 60 } ] })"));
        EXPECT_TRUE(atlas) << atlas.error;
        for (const char* library : {"dbFrames", "dbPopups"}) {
            animations->factory.addSkeletonData(library, parsed.data);
            animations->factory.addTextureAtlas(library, atlas.atlas);
        }
        textures->regions["whiteSquare32"] = display_test::FakeTexture::make(32, 32);
        textures->regions["orangeButton_up"] = display_test::FakeTexture::make(300, 120);
        textures->regions["icon_play"] = display_test::FakeTexture::make(48, 48);

        managers.setGameServices(std::make_shared<puzzle::locator::GameServices>(
            puzzle::locator::GameServices::Managers{textures, animations, sounds, nullptr, tweens}));
        managers.setEventBus(bus);
        managers.setGameServicesManager(gameServices);
        managers.setScreenGeometry(geometry);
        setStage(stage);

        for (const auto type :
             {puzzle::events::GameFlowEvent::OPEN_PAUSE_POPUP, puzzle::events::GameFlowEvent::OPEN_OPTIONS_POPUP,
              puzzle::events::GameFlowEvent::FB_LOGIN_BUTTON_CLICKED, std::string_view("undoButtonClicked")})
            listeners_.push_back(bus->subscribeDisplay(
                type, core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event& event) {
                    Sent sent{event.type(), std::nullopt, sounds->played.size()};
                    if (const auto* data = std::any_cast<puzzle::events::GameFlowData>(&event.data()))
                        sent.dataType = data->type;
                    this->sent.push_back(std::move(sent));
                })));
    }
    ~WidgetWorld() { puzzle::locator::CommonManagers::resetInstance(); }
    WidgetWorld(const WidgetWorld&) = delete;
    WidgetWorld& operator=(const WidgetWorld&) = delete;

    /// A stage of that size: the content layer scaled by the content scale factor, as the screens' layers are.
    void setStage(platform::geom::Point size) {
        geometry->StageDimensions = size;
        geometry->updateScaleFactors();
        content->setScale(geometry->ContentScaleFactor);
    }
    [[nodiscard]] double contentScale() const { return geometry->ContentScaleFactor; }

    /// Frames of 1/60 s: the screens' tweens, then the animation clock.
    void run(double seconds) {
        constexpr double kFrame = 1.0 / 60;
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            tweens->advanceTime(kFrame);
            animations->clock.advanceTime(kFrame);
        }
    }

    /// One touch of `phase` on `target` at a stage point.
    static void touch(const std::shared_ptr<platform::display::DisplayObject>& target,
                      platform::display::TouchPhase phase, platform::geom::Point at) {
        platform::display::Touch one;
        one.id = 1;
        one.phase = phase;
        one.globalX = at.x;
        one.globalY = at.y;
        one.setTarget(target);
        platform::display::TouchEvent event({one}, 0);
        target->dispatchEvent(event);
    }

    [[nodiscard]] std::vector<std::string> sentTypes() const {
        std::vector<std::string> types;
        for (const auto& one : sent) types.push_back(one.type);
        return types;
    }
    [[nodiscard]] int soundCount(std::string_view name) const {
        int n = 0;
        for (const auto& played : sounds->played) n += played == name ? 1 : 0;
        return n;
    }

    /// Gives the movie library's picture a texture.
    render_test::SoftwareCanvas canvas{8, 8};
    eventbus_test::FakeContext context;
    std::shared_ptr<core::eventbus::EventBusProxy> bus =
        std::make_shared<core::eventbus::EventBusProxy>(context, nullptr);
    std::shared_ptr<ui_test::FakeTextureManager> textures = std::make_shared<ui_test::FakeTextureManager>();
    std::shared_ptr<support_test::FakeAnimations> animations = std::make_shared<support_test::FakeAnimations>();
    std::shared_ptr<testing_support::RecordingSoundManager> sounds =
        std::make_shared<testing_support::RecordingSoundManager>();
    std::shared_ptr<platform::tween::TweenEngine> tweens = std::make_shared<platform::tween::TweenEngine>();
    std::shared_ptr<FakeGameServices> gameServices = std::make_shared<FakeGameServices>();
    std::shared_ptr<puzzle::locator::ScreenGeometry> geometry = std::make_shared<puzzle::locator::ScreenGeometry>();
    puzzle::locator::CommonManagers managers;
    /// Stands for a screen's content layer on the stage: its parent space is stage pixels.
    std::shared_ptr<platform::display::Sprite> content = std::make_shared<platform::display::Sprite>();
    std::vector<Sent> sent;

private:
    std::vector<platform::events::Subscription> listeners_;
};

}  // namespace widgets_test
