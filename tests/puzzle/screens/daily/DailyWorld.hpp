// A headless world for the daily flight page and the objective popup: the game's managers on the manual clock
// over a temporary store and a small catalogue whose every day picks one daily level, the build's atlas, popup
// movies and English texts, a stage with a touch processor, and the bus events heard with their times.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/eventbus/IVelEventBus.hpp"
#include "core/panels/PanelGeometry.hpp"
#include "core/panels/panelManager/PanelManager.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchProcessor.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/screens/daily/CalendarDaySelector.hpp"
#include "puzzle/screens/daily/ChallengeObjectivePopup.hpp"
#include "puzzle/screens/daily/DailyChallengeCalendar.hpp"
#include "puzzle/screens/daily/DailyChallengesContent.hpp"
#include "support/AssetRoot.hpp"
#include "support/DataWorld.hpp"
#include "support/FakeAnimations.hpp"
#include "support/ShippedFonts.hpp"
#include "support/SoftwareCanvas.hpp"

namespace daily_test {

using puzzle::screens::daily::CalendarDaySelector;
using puzzle::screens::daily::ChallengeObjectivePopup;
using puzzle::screens::daily::DailyChallengeCalendar;
using puzzle::screens::daily::DailyChallengesContent;

/// The fixture's four stages and the daily entry, one tutorial, and one daily level of the kind with that
/// threshold, so that every day picks it.
inline std::string levelFile(const std::string& kind = "highScore", const std::string& threshold = "1234567") {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <First>
    <Level playerFacingName="egg"><TargetScoreToUnlockNextStage>10000</TargetScoreToUnlockNextStage></Level>
    <Level playerFacingName="caterpillar"><TargetScoreToUnlockNextStage>300000</TargetScoreToUnlockNextStage></Level>
    <Level playerFacingName="chrysalis"><TargetScoreToUnlockNextStage>250000</TargetScoreToUnlockNextStage></Level>
    <Level playerFacingName="soliva"><TargetScoreToUnlockNextStage>20000000</TargetScoreToUnlockNextStage></Level>
    <Level playerFacingName="flight"/>
  </First>
  <Second>
    <Level><FUELevelID>1</FUELevelID></Level>
  </Second>
  <Third>
    <Level type=")" +
           kind + R"(">
      <NumMovesAllowed>10</NumMovesAllowed>
      <ThresholdValueStringForGoals>)" +
           threshold + R"(</ThresholdValueStringForGoals>
      <GoalCriteria><TotalScoreHigher/></GoalCriteria>
    </Level>
  </Third>
</data>
)";
}

/// Every text of a shipped locale, by key.
inline std::map<std::string, std::string, std::less<>> localeTexts(const std::string& locale) {
    pugi::xml_document document;
    const std::string file = assets_test::AssetRoot::sourcePath("assets/data/locale/" + locale + "/localization.xml");
    EXPECT_TRUE(document.load_file(file.c_str())) << file;
    std::map<std::string, std::string, std::less<>> texts;
    for (const auto& found : document.select_nodes("/*/Texts/*[@key]"))
        texts[found.node().attribute("key").value()] = found.node().child_value();
    return texts;
}

class DailyWorld {
public:
    /// A bus event heard, with the world's time.
    struct Heard {
        std::string type;
        double at;
        std::optional<std::string> levelType;
        std::optional<std::string> type_;
        std::optional<std::int32_t> dayIndex;
    };

    /// The art is made on `art` (a drawing canvas's context), or on a small canvas of the world's own; without
    /// `withMovies` the popup library is left out.
    explicit DailyWorld(const std::string& levels = levelFile(), platform::display::RenderContext* art = nullptr,
                        bool withMovies = true)
        : data(levels) {
        auto& context = art != nullptr ? *art : canvas.context();
        atlas = assets_test::AssetRoot::gameAtlas(context);
        for (const auto& name : atlas->getNames()) data.textures->regions[name] = atlas->getTexture(name);
        if (withMovies) {
            EXPECT_TRUE(assets_test::AssetRoot::addLibrary(animations->factory, context, "dbPopups"));
        }
        data.context->put<core::animation::IDragonBonesManager>(animations);
        for (auto& [key, text] : localeTexts("en-US")) data.texts->texts[key] = std::move(text);
        data.texts->defineSubstitution("NEWLINE", std::string("\n"));
        core::panels::PanelGeometry::setCurrent(core::panels::PanelGeometry::forStage(480, 762));
        data.start();
        for (const char* type : {"stageButtonClicked", "fb_login_button_clicked"})
            listeners.add(data.bus->subscribeDisplay(
                type, core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event& e) {
                    const auto* flow = std::any_cast<puzzle::events::GameFlowData>(&e.data());
                    Heard h{e.type(), elapsed, {}, {}, {}};
                    if (flow != nullptr) {
                        h.levelType = flow->levelType;
                        h.type_ = flow->type;
                        h.dayIndex = flow->dayIndex;
                    }
                    heard.push_back(std::move(h));
                })));
    }
    ~DailyWorld() {
        listeners.clear();
        if (page) page->destroy();
        page.reset();
        if (panels) panels->closeByName("ChallengeObejctivePopup", true);
        panels.reset();
        core::panels::PanelGeometry::setCurrent({});
    }
    DailyWorld(const DailyWorld&) = delete;
    DailyWorld& operator=(const DailyWorld&) = delete;

    [[nodiscard]] puzzle::locator::CommonManagers& locator() { return data.locator(); }
    [[nodiscard]] puzzle::data::DataManager& dm() { return *data.locator().dataManager(); }
    [[nodiscard]] const std::vector<std::shared_ptr<puzzle::data::DailyChallengeData>>& days() {
        return dm().levelsData()->dailyChallengeDatas();
    }

    /// The page built and placed on the stage, as level select builds it: hidden.
    DailyChallengesContent& buildPage() {
        page = std::make_shared<DailyChallengesContent>(locator());
        page->initialize();
        stage->addChild(page);
        page->positionElements();
        return *page;
    }

    /// The objective popup opened through a panel manager, as the flow opens it; the clock starts at its opening.
    std::shared_ptr<ChallengeObjectivePopup> openPopup() {
        if (!panels) {
            panels = std::make_shared<core::panels::panelManager::PanelManager>(data.context.get());
            stage->addChild(root);
            panels->setDisplayContainer(root, 480, 762);
            auto* managers = &locator();
            panels->registerPanel("ChallengeObejctivePopup", [managers](core::IApplicationContext* context) {
                return std::make_shared<ChallengeObjectivePopup>(context, *managers);
            });
        }
        elapsed = 0;
        return std::dynamic_pointer_cast<ChallengeObjectivePopup>(panels->open("ChallengeObejctivePopup"));
    }

    /// Time moves on in frames of `step` seconds: the runtime, the tweens, the animation clock, the touches.
    void run(double seconds, double step = 0.01) {
        for (double t = 0; t < seconds - 1e-9; t += step) {
            elapsed += step;
            data.clock().advance(1000 * step);
            data.runtime->pumpFrame();
            data.tweens->advanceTime(step);
            animations->clock.advanceTime(step);
            touches.advanceTime(step);
        }
    }

    void down(const std::shared_ptr<platform::display::DisplayObject>& target) {
        ASSERT_NE(target, nullptr);
        const auto at = target->localToGlobal({0, 0});
        touches.enqueue(1, platform::display::TouchPhase::Began, at.x, at.y);
        touches.advanceTime(0);
        lastDown = at;
    }
    void up() {
        touches.enqueue(1, platform::display::TouchPhase::Ended, lastDown.x, lastDown.y);
        touches.advanceTime(0);
    }
    /// Down and up on the object's origin, hit-tested on the stage.
    void tap(const std::shared_ptr<platform::display::DisplayObject>& target) {
        down(target);
        up();
    }

    [[nodiscard]] int plays(std::string_view sound) const {
        int n = 0;
        for (const auto& play : data.sounds->plays) n += play.name == sound ? 1 : 0;
        return n;
    }
    [[nodiscard]] int count(std::string_view type) const {
        int n = 0;
        for (const auto& h : heard) n += h.type == type ? 1 : 0;
        return n;
    }

    render_test::SoftwareCanvas canvas{8, 8};
    std::shared_ptr<platform::display::TextureAtlas> atlas;
    std::shared_ptr<support_test::FakeAnimations> animations = std::make_shared<support_test::FakeAnimations>();
    puzzledata_test::DataWorld data;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(480, 762);
    platform::display::TouchProcessor touches{*stage};
    std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<core::panels::panelManager::PanelManager> panels;
    std::shared_ptr<DailyChallengesContent> page;
    std::vector<Heard> heard;
    platform::events::SubscriptionSet listeners;
    platform::geom::Point lastDown{0, 0};
    double elapsed = 0;
};

using ShippedFonts = render_test::ShippedFonts;

}  // namespace daily_test
