// A headless world for the level-select entries and butterflies: the data world on the small fixture catalogue
// (temporary store, manual clock) with the en-US texts, the build's game atlas and dbFrames movies, a display
// stage with a touch processor, the bus's "stageButtonClicked" heard with the sounds played before it, and a
// scripted random source.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <deque>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/animation/IDragonBonesManager.hpp"
#include "core/common/BigInt.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextureAtlas.hpp"
#include "platform/display/TouchProcessor.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "support/AssetRoot.hpp"
#include "support/DataWorld.hpp"
#include "support/FakeAnimations.hpp"
#include "support/Fixture.hpp"
#include "support/ShippedFonts.hpp"
#include "support/SoftwareCanvas.hpp"

namespace levelselect_test {

/// Draws the values it is given, in order, then `fallback`; counts its draws.
class ScriptedRandom : public platform::runtime::IRandomSource {
public:
    std::deque<double> values;
    double fallback = 0.5;
    int draws = 0;

    [[nodiscard]] double next() override {
        ++draws;
        if (values.empty()) return fallback;
        const double value = values.front();
        values.pop_front();
        return value;
    }
};

using EntryFonts = render_test::ShippedFonts;

class StageButtonWorld {
public:
    /// A "stageButtonClicked" heard on the bus, with the click sounds played by then.
    struct Click {
        std::int32_t levelIndex = -1;
        std::string levelType;
        int soundsBefore = 0;
    };

    /// The progress is set by `prepare` on the store before the catalogue is read; the art is made on `art` (a
    /// drawing canvas's context), or on a small canvas of the world's own.
    explicit StageButtonWorld(platform::display::RenderContext* art = nullptr) {
        auto& context = art != nullptr ? *art : canvas.context();
        pugi::xml_document document;
        const std::string file = assets_test::AssetRoot::sourcePath("assets/data/locale/en-US/localization.xml");
        EXPECT_TRUE(document.load_file(file.c_str())) << file;
        for (const auto& found : document.select_nodes("/*/Texts/*[@key]"))
            data.texts->texts[found.node().attribute("key").value()] = found.node().child_value();
        atlas = assets_test::AssetRoot::gameAtlas(context);
        for (const auto& name : atlas->getNames()) data.textures->regions[name] = atlas->getTexture(name);
        fonts = std::make_unique<EntryFonts>(atlas);
        EXPECT_TRUE(assets_test::AssetRoot::addLibrary(animations->factory, context, "dbFrames"));
        data.context->put<core::animation::IDragonBonesManager>(animations);
        data.start();
        resize(480, 762);
        stage->addChild(root);
        clicks = data.bus->subscribeDisplay(
            "stageButtonClicked", core::eventbus::IVelEventBus::DisplayCallback([this](platform::display::Event& e) {
                Click click;
                if (const auto* d = std::any_cast<puzzle::events::GameFlowData>(&e.data())) {
                    click.levelIndex = d->levelIndex.value_or(-1);
                    click.levelType = d->levelType.value_or("");
                }
                click.soundsBefore = plays("ButtonClick");
                heard.push_back(click);
            }));
    }
    ~StageButtonWorld() {
        clicks.reset();
        root->removeChildren();
        data.stop();
    }
    StageButtonWorld(const StageButtonWorld&) = delete;
    StageButtonWorld& operator=(const StageButtonWorld&) = delete;

    [[nodiscard]] puzzle::locator::CommonManagers& locator() { return data.locator(); }
    [[nodiscard]] puzzle::data::LevelsData& levels() { return *data.locator().dataManager()->levelsData(); }
    [[nodiscard]] puzzle::locator::ScreenGeometry& geometry() { return *data.locator().screenGeometry(); }

    /// A new run on the same store, so the catalogue reads the progress saved meanwhile.
    void reload() {
        data.restart();
        resize(480, 762);
    }
    /// Saves the bests of the first stages (decimal texts) and marks the days completed, then reloads.
    void progress(const std::vector<std::string>& bests, const std::vector<int>& daysCompleted = {}) {
        for (std::size_t i = 0; i < bests.size(); ++i)
            levels().stageDatas()[i]->saveHighScore(*core::common::BigInt::fromDecimal(bests[i]));
        for (const int d : daysCompleted) {
            const auto& day = levels().dailyChallengeDatas()[static_cast<std::size_t>(d)];
            day->saveScore(day->levelData()->isScoreSystemPositive() ? core::common::BigInt(1000000)
                                                                     : core::common::BigInt(1));
        }
        reload();
    }

    void resize(double width, double height) {
        geometry().StageDimensions = {width, height};
        geometry().updateScaleFactors();
    }

    /// Builds an entry of the stage list at (x, y) of the root and computes its hit rectangle.
    template <class Entry>
    std::shared_ptr<Entry> make(std::size_t index, double x = 240, double y = 300) {
        auto entry = std::make_shared<Entry>(locator());
        entry->x = x;
        entry->y = y;
        root->addChild(entry);
        entry->initialize(levels().stageDatas()[index]);
        entry->onResize();
        return entry;
    }

    /// Time moves on in frames of `step` seconds: the clock, the tweens, the animation clock, the touches.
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
    void runTo(double seconds) { run(seconds - elapsed); }

    void touch(platform::display::TouchPhase phase, double x, double y) {
        touches.enqueue(1, phase, x, y);
        touches.advanceTime(0);
    }
    void tapAt(double x, double y) {
        touch(platform::display::TouchPhase::Began, x, y);
        touch(platform::display::TouchPhase::Ended, x, y);
    }
    void tap(const platform::display::DisplayObject& object) {
        const auto at = object.localToGlobal({0, 0});
        tapAt(at.x, at.y);
    }

    [[nodiscard]] int plays(std::string_view sound) const {
        int n = 0;
        for (const auto& play : data.sounds->plays) n += play.name == sound ? 1 : 0;
        return n;
    }

    // The canvas first: the textures it made go before it.
    render_test::SoftwareCanvas canvas{8, 8};
    std::shared_ptr<platform::display::TextureAtlas> atlas;
    std::unique_ptr<EntryFonts> fonts;
    std::shared_ptr<support_test::FakeAnimations> animations = std::make_shared<support_test::FakeAnimations>();
    puzzledata_test::DataWorld data{puzzledata_test::kFixtureLevels};
    std::shared_ptr<platform::display::Stage> stage = std::make_shared<platform::display::Stage>(960, 1600);
    std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
    platform::display::TouchProcessor touches{*stage};
    std::vector<Click> heard;
    platform::events::Subscription clicks;
    double elapsed = 0;
};

}  // namespace levelselect_test
