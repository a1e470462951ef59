// A headless world for the intro screen: the game-data world over the shipped level file, an animation manager
// with a small logo (a one-second first animation, no pictures) or the build's own library, a white square for the
// background, recorded page views, sounds and "closeIntroPanel" notices, and a clock stepped frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/skeleton/SkeletonParser.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/screens/IntroPanel.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "support/DataWorld.hpp"
#include "support/FakeAnimations.hpp"
#include "support/FakeTexture.hpp"

namespace intro_test {

using puzzle::screens::IntroPanel;

inline std::string shippedLevelFile() {
    std::ifstream in(std::string(SOLIVA_SOURCE_DIR) + "/assets/config/levels.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The logo as the screen needs it: a first animation of one second, then the other three.
inline constexpr std::string_view kSmallLogo = R"({
  "name": "dbFrames",
  "armatures": [ {
    "name": "logo_noADS",
    "bones": [ { "name": "root" } ],
    "slots": [],
    "animations": [
      { "name": "title", "duration": 1.0 },
      { "name": "normal", "duration": 1.0, "playTimes": 0 },
      { "name": "intro", "duration": 0.5 },
      { "name": "close", "duration": 0.5 }
    ]
  } ]
})";

class PageViews : public services::analytics::EmptyAnalyticsManager {
public:
    std::vector<std::string> pages;
    Action pageView(std::string_view page, const Text&, std::int32_t, const Payload&, std::int32_t) override {
        pages.emplace_back(page);
        return nullptr;
    }
};

class IntroWorld {
public:
    enum class Logo { Small, None };

    explicit IntroWorld(Logo logo = Logo::Small) : data(shippedLevelFile()) {
        if (logo == Logo::Small) {
            auto parsed = platform::skeleton::SkeletonParser::parse(std::string(kSmallLogo));
            EXPECT_TRUE(parsed) << parsed.error;
            animations->factory.addSkeletonData("dbFrames", parsed.data);
        }
        data.textures->regions["whiteSquare32"] = display_test::FakeTexture::make(32, 32);
        data.texts->texts["intro_touchScreenToStart"] = "Touch Screen to Start";
        data.context->put<core::animation::IDragonBonesManager>(animations);
        data.start();
        data.locator().setAnalyticsManager(analytics);
        data.locator().screenGeometry()->StageDimensions = {480, 762};
        data.locator().screenGeometry()->updateScaleFactors();
        closeListener_ = data.bus->subscribeDisplay(
            "closeIntroPanel", core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event& event) {
                ++closeIntroPanelSent;
                closeIntroPanelHadData = event.data().has_value();
            }));
    }
    ~IntroWorld() {
        if (panel) panel->destroy();
    }
    IntroWorld(const IntroWorld&) = delete;
    IntroWorld& operator=(const IntroWorld&) = delete;

    [[nodiscard]] puzzle::data::DataManager& dm() { return *data.locator().dataManager(); }
    [[nodiscard]] puzzle::data::PlayerData& player() { return *dm().playerData(); }

    IntroPanel& open() {
        panel = std::make_shared<IntroPanel>(data.context.get(), data.locator());
        panel->initialize("IntroPanel", {}, 480, 762);
        return *panel;
    }

    /// Moves time on in frames of 1/60 s, as the game does: the runtime, the screens' tweens, the animation
    /// clock, then the open screen's render.
    void run(double seconds) {
        constexpr double kFrame = 1.0 / 60;
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            data.clock().advance(1000 * kFrame);
            data.runtime->pumpFrame();
            data.tweens->advanceTime(kFrame);
            animations->clock.advanceTime(kFrame);
            if (panel) panel->renderDisplay(0);
            elapsed += kFrame;
        }
    }
    /// Runs until `seconds` after opening.
    void runTo(double seconds) { run(seconds - elapsed); }

    /// A finger put down and lifted on the background (on the panel itself when it has none).
    void tap(IntroPanel& on) {
        const std::shared_ptr<platform::display::DisplayObject> target =
            on.background() ? std::static_pointer_cast<platform::display::DisplayObject>(on.background())
                            : on.shared_from_this();
        for (const auto phase : {platform::display::TouchPhase::Began, platform::display::TouchPhase::Ended}) {
            platform::display::Touch touch;
            touch.id = 1;
            touch.phase = phase;
            touch.globalX = 240;
            touch.globalY = 500;
            touch.setTarget(target);
            platform::display::TouchEvent event({touch}, elapsed);
            target->dispatchEvent(event);
        }
    }

    [[nodiscard]] std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        for (const auto& play : data.sounds->plays) names.push_back(play.name);
        return names;
    }
    [[nodiscard]] int count(std::string_view sound) const {
        int n = 0;
        for (const auto& play : data.sounds->plays) n += play.name == sound ? 1 : 0;
        return n;
    }

    puzzledata_test::DataWorld data;
    std::shared_ptr<support_test::FakeAnimations> animations = std::make_shared<support_test::FakeAnimations>();
    std::shared_ptr<PageViews> analytics = std::make_shared<PageViews>();
    std::shared_ptr<IntroPanel> panel;
    int closeIntroPanelSent = 0;
    bool closeIntroPanelHadData = false;
    double elapsed = 0;

private:
    platform::events::Subscription closeListener_;
};

}  // namespace intro_test
