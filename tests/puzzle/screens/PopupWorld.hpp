// A headless world for the pause and options popups: the flow world's game and director with the build's atlas,
// popup frames and English texts, a sound manager that keeps its mute switch, the panels on a display stage with
// a touch processor (so taps are hit-tested as a finger's would be), the bus events heard with their times, and
// a clock stepped in small frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchProcessor.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/flow/FlowWorld.hpp"
#include "puzzle/screens/options/OptionsPopup.hpp"
#include "puzzle/screens/pause/PausePopup.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "support/AssetRoot.hpp"
#include "support/FakeAnimations.hpp"
#include "support/ShippedFonts.hpp"
#include "support/SoftwareCanvas.hpp"

namespace popup_test {

using flow_test::FlowWorld;
using puzzle::screens::options::OptionsPopup;
using puzzle::screens::pause::PausePopup;
using Keys = std::vector<std::string>;

/// Keeps the state of its mute switch, as the game's sound manager does.
struct MutingSounds : flow_test::CountingSounds {
    [[nodiscard]] bool isSoundTypeMuted(std::int32_t type) const override {
        const auto it = muted.find(type);
        return it != muted.end() && it->second;
    }
};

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

class PopupWorld {
public:
    /// Bus events watched, each with the world's time when it was heard.
    struct Heard {
        std::string type;
        double at;
        std::string queued;
    };

    /// The art is made on `art` (a drawing canvas's context), or on a small canvas of the world's own.
    explicit PopupWorld(const std::string& locale = "en-US", platform::display::RenderContext* art = nullptr) {
        auto& context = art != nullptr ? *art : canvas.context();
        flow.sounds = sounds;
        flow.data.context->put<core::sounds::ISoundManager>(sounds);
        atlas = assets_test::AssetRoot::gameAtlas(context);
        for (const auto& name : atlas->getNames()) flow.data.textures->regions[name] = atlas->getTexture(name);
        EXPECT_TRUE(assets_test::AssetRoot::addLibrary(animations->factory, context, "dbPopups"));
        flow.data.context->put<core::animation::IDragonBonesManager>(animations);
        for (auto& [key, text] : localeTexts(locale)) flow.data.texts->texts[key] = std::move(text);
        flow.data.texts->defineSubstitution("NEWLINE", std::string("\n"));
        stage->addChild(flow.root);
    }
    ~PopupWorld() {
        listeners.clear();
        flow.game.reset();
    }
    PopupWorld(const PopupWorld&) = delete;
    PopupWorld& operator=(const PopupWorld&) = delete;

    /// The game on the first stage (its tutorial level counted as played, so that a reset replays the stage),
    /// or (with false) the intro, then listening.
    void start(bool onTheFirstStage = true) {
        if (onTheFirstStage) {
            flow.start({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
            flow.playFirstTutorial();
        } else {
            flow.start();
        }
        for (const char* type :
             {"pausePopupResumeClicked", "optionsPopupResumeClicked", "hideGamePanelContent", "queueGameFlowEvent",
              "onOpenCredits", "openCrossPromotionPopup", "openGamePanel", "openLevelSelectPanel"})
            listeners.add(flow.data.bus->subscribeDisplay(
                type, core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event& e) {
                    const auto* data = std::any_cast<puzzle::events::GameFlowData>(&e.data());
                    heard.push_back({e.type(), elapsed, data != nullptr && data->event ? *data->event : ""});
                })));
    }

    /// The pause popup over the first stage, as the pause button opens it; the clock starts at its opening.
    PausePopup& openPause() {
        flow.send("openPausePopup");
        opened(pause());
        return *pause();
    }
    /// The options popup over level select, as its options button opens it.
    OptionsPopup& openOptions() {
        flow.send("openLevelSelectPanel");
        flow.send("openOptionsPopup");
        opened(options());
        return *options();
    }
    [[nodiscard]] std::shared_ptr<PausePopup> pause() const {
        return std::dynamic_pointer_cast<PausePopup>(flow.director().getPanelByKey("pausePopup"));
    }
    [[nodiscard]] std::shared_ptr<OptionsPopup> options() const {
        return std::dynamic_pointer_cast<OptionsPopup>(flow.director().getPanelByKey("OptionsPopup"));
    }

    /// Time moves on in frames of `step` seconds: the runtime, the tweens, the animation clock, the touches.
    void run(double seconds, double step = 0.005) {
        for (double t = 0; t < seconds - 1e-9; t += step) {
            // The time at the end of the frame is the time of what the frame does.
            elapsed += step;
            flow.data.clock().advance(1000 * step);
            flow.data.runtime->pumpFrame();
            flow.data.tweens->advanceTime(step);
            animations->clock.advanceTime(step);
            touches.advanceTime(step);
            noticeTheClose();
        }
    }
    /// Runs until `seconds` after the popup opened.
    void runTo(double seconds) { run(seconds - elapsed); }

    /// A finger put down and lifted on the button's centre, hit-tested on the stage.
    void tap(const std::shared_ptr<puzzle::widgets::ButtonWithIconAndText>& button) {
        ASSERT_NE(button, nullptr);
        const auto at = button->localToGlobal({0, 0});
        tapAt(at.x, at.y);
    }
    void tapAt(double x, double y) {
        touches.enqueue(1, platform::display::TouchPhase::Began, x, y);
        touches.advanceTime(0);
        touches.enqueue(1, platform::display::TouchPhase::Ended, x, y);
        touches.advanceTime(0);
    }
    void back() { flow.back(); }

    /// The types heard since `from` (an index into heard), in order.
    [[nodiscard]] Keys heardTypes(std::size_t from = 0) const {
        Keys out;
        for (std::size_t i = from; i < heard.size(); ++i) out.push_back(heard[i].type);
        return out;
    }
    [[nodiscard]] int count(std::string_view type) const {
        int n = 0;
        for (const auto& h : heard) n += h.type == type ? 1 : 0;
        return n;
    }
    /// The analytics calls of that kind ("page", "custom", "resume"), in order.
    [[nodiscard]] Keys calls(std::string_view what) const { return flow.analytics->names(what); }
    /// The custom events of the popups, without the game panel's level start and end.
    [[nodiscard]] Keys popupEvents() const {
        Keys out;
        for (const auto& name : calls("custom"))
            if (!name.starts_with("startedLevel_") && !name.starts_with("endedLevel_")) out.push_back(name);
        return out;
    }
    [[nodiscard]] int plays(std::string_view sound) const {
        int n = 0;
        for (const auto& play : sounds->plays) n += play.name == sound ? 1 : 0;
        return n;
    }
    [[nodiscard]] puzzle::data::DataManager& dm() const { return flow.dm(); }

    // The canvas first: the textures it made go before it.
    render_test::SoftwareCanvas canvas{8, 8};
    std::shared_ptr<platform::display::TextureAtlas> atlas;
    std::shared_ptr<MutingSounds> sounds = std::make_shared<MutingSounds>();
    std::shared_ptr<support_test::FakeAnimations> animations = std::make_shared<support_test::FakeAnimations>();
    FlowWorld flow;
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(480, 762);
    platform::display::TouchProcessor touches{*stage};
    std::vector<Heard> heard;
    /// Seconds since the popup opened.
    double elapsed = 0;
    /// How often the popup opened last has been taken off the open screens after reporting its end, and when.
    int disappearReports = 0;
    double disappearedAt = -1;

private:
    void opened(const std::shared_ptr<core::panels::BasePopup>& popup) {
        ASSERT_NE(popup, nullptr);
        elapsed = 0;
        heard.clear();
        disappearReports = 0;
        disappearedAt = -1;
        watched_ = popup;
    }
    /// The director closes a popup on its report before any later listener of the popup hears it, so the report
    /// shows as the popup leaving the director's list without being destroyed (a full-screen change destroys
    /// what it closes, which drops the scrim).
    void noticeTheClose() {
        const auto popup = watched_;
        if (!popup) return;
        const auto& open = flow.director().activePanels();
        if (std::find(open.begin(), open.end(), popup) != open.end()) return;
        watched_.reset();
        if (!popup->scrim()) return;
        ++disappearReports;
        disappearedAt = elapsed;
    }

    /// Held until it leaves the list, so that it can be looked at then.
    std::shared_ptr<core::panels::BasePopup> watched_;
    platform::events::SubscriptionSet listeners;
};

using ShippedFonts = render_test::ShippedFonts;

}  // namespace popup_test
