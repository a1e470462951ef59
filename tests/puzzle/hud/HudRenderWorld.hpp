// A headless world that draws the game screen with its real pieces and the build's art: the game-data world over
// the shipped level file, the game atlas and the four Gotham faces, the "dbFrames" and "dbPopups" libraries on a
// clock the world steps, the English texts of the shipped locale, and a GPU canvas of the design size.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "core/common/util/RandomSeed.hpp"
#include "puzzle/constants/Colors.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/SaveDataKeys.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/game/GameParts.hpp"
#include "puzzle/hud/GameUI.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "support/AssetRoot.hpp"
#include "support/Canvas.hpp"
#include "support/DataWorld.hpp"
#include "support/FakeAnimations.hpp"
#include "support/PanelWorld.hpp"

namespace hud_test {

class HudRenderWorld {
public:
    HudRenderWorld() : data(gamepanel_test::shippedLevelFile()) {
        using assets_test::AssetRoot;
        const auto atlas = AssetRoot::gameAtlas(canvas.context());
        for (const auto& name : atlas->getNames()) data.textures->regions[name] = atlas->getTexture(name);
        for (const auto& face : assets_test::kGothamFaces)
            core::ui::text::VelTextField::registerBitmapFont(std::make_shared<core::ui::text::VelBitmapFont>(
                atlas, AssetRoot::readFile(AssetRoot::path("assets/config/fonts/" + face + ".xml"))));
        for (const char* library : {"dbFrames", "dbPopups"})
            EXPECT_TRUE(AssetRoot::addLibrary(animations->factory, canvas.context(), library));
        data.context->put<core::animation::IDragonBonesManager>(animations);
        pugi::xml_document texts;
        const std::string file = AssetRoot::sourcePath("assets/data/locale/en-US/localization.xml");
        EXPECT_TRUE(texts.load_file(file.c_str())) << file;
        for (const auto& found : texts.select_nodes("/*/Texts/*[@key]"))
            data.texts->texts[found.node().attribute("key").value()] = found.node().child_value();
        data.start();
        // The sand shades of colourless tiles come in turn, process-wide: each world starts them afresh.
        puzzle::constants::Colors::resetSandCounter();
        data.locator().screenGeometry()->StageDimensions = {480, 762};
        data.locator().screenGeometry()->updateScaleFactors();
    }
    ~HudRenderWorld() {
        if (panel) panel->destroy();
        data.tweens->killAll();
        core::ui::text::VelTextField::clearRegistry();
    }
    HudRenderWorld(const HudRenderWorld&) = delete;
    HudRenderWorld& operator=(const HudRenderWorld&) = delete;

    [[nodiscard]] puzzle::data::DataManager& dm() { return *data.locator().dataManager(); }

    /// The game screen of that level, its draws seeded with `seed`.
    puzzle::engine::panel::GamePanel& open(std::string_view type, std::int32_t index, std::uint32_t seed = 7) {
        dm().setCurrentLevelData(type, index);
        // The stage lessons as seen: their scrims would cover the HUD.
        for (const std::string_view lesson :
             {"seqStage1ScoreIntro", "seqStage1MovesIntro", "seqStage4SolivaIntro", "seqTutorialOutOfMovesOffer"})
            data.storage->saveData(puzzle::data::SaveDataKeys::sequence(lesson), 1);
        core::common::util::RandomSeed::seed(seed);
        panel = std::make_shared<puzzle::engine::panel::GamePanel>(data.context.get(), puzzle::game::GameParts::make(),
                                                                   data.locator());
        panel->initialize("GamePanel", {}, 480, 762);
        return *panel;
    }
    [[nodiscard]] puzzle::hud::GameUI& hud() { return dynamic_cast<puzzle::hud::GameUI&>(*panel->gameUI()); }

    /// Frames of 1/60 s: the runtime (the panel's tick), the tweens, the animation clock.
    void run(double seconds) {
        constexpr double kFrame = 1.0 / 60;
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            data.clock().advance(1000 * kFrame);
            data.runtime->pumpFrame();
            data.tweens->advanceTime(kFrame);
            animations->clock.advanceTime(kFrame);
        }
    }
    void draw() { canvas.draw(*panel, 0x000000); }

    render_test::Canvas canvas{480, 762};
    puzzledata_test::DataWorld data;
    std::shared_ptr<support_test::FakeAnimations> animations = std::make_shared<support_test::FakeAnimations>();
    std::shared_ptr<puzzle::engine::panel::GamePanel> panel;
};

}  // namespace hud_test
