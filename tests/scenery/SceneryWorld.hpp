// A headless world for the scenery tests: a software canvas with the build's game atlas and decor library, a
// tween engine stepped by hand, a shared animation clock, recorded sounds and the service locator over them;
// the world owns all of it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/animation/IDragonBonesManager.hpp"
#include "pipeline/AssetRoot.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/ArmatureFactory.hpp"
#include "platform/skeleton/WorldClock.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/ScreenProperties.hpp"
#include "puzzle/engine/scenery/GridGeometry.hpp"
#include "puzzle/engine/scenery/SceneryServices.hpp"
#include "puzzle/game/CommonManagers.hpp"
#include "puzzledata/DataWorld.hpp"
#include "render/Canvas.hpp"
#include "support/FakeAnimations.hpp"
#include "support/FakeTextureManager.hpp"

namespace scenery_test {

using FakeAnimations = support_test::FakeAnimations;

/// The 480 x 762 design canvas at scale 1.
inline void useDesignCanvas() {
    using Screen = puzzle::constants::ScreenProperties;
    Screen::StageDimensions = {480, 762};
    Screen::updateScaleFactors();
}

/// A 6 x 7 grid laid out as the level builder does for six columns: cells of 68, centred, 83 above the bottom.
inline puzzle::engine::scenery::GridGeometry sixBySeven() {
    puzzle::engine::scenery::GridGeometry grid;
    grid.cols = 6;
    grid.rows = 7;
    grid.unitSize = 68;
    grid.gridX = (480 - 6 * 68) / 2.0;
    grid.gridY = 762 - 83 - 7 * 68;
    return grid;
}

class SceneryWorld {
public:
    explicit SceneryWorld(bool withArt = true, int width = 480, int height = 762,
                          platform::runtime::RendererBackend backend = platform::runtime::RendererBackend::Gles2)
        : canvas(width, height, backend) {
        useDesignCanvas();
        puzzle::engine::scenery::SceneryServices::resetReported();
        if (withArt) {
            atlas = assets_test::AssetRoot::gameAtlas(canvas.context());
            for (const auto& name : atlas->getNames()) textures->regions[name] = atlas->getTexture(name);
            assets_test::AssetRoot::addLibrary(animations->factory, canvas.context(), "dbFrames");
        }
        context->put<core::sounds::ISoundManager>(sounds);
        context->put<platform::tween::TweenEngine>(tweens);
        context->put<core::assets::textureManager::ITextureManager>(textures);
        context->put<core::animation::IDragonBonesManager>(animations);
        managers = std::make_unique<puzzle::game::CommonManagers>(context);
    }
    ~SceneryWorld() {
        managers.reset();
        puzzle::game::CommonManagers::resetInstance();
    }
    SceneryWorld(const SceneryWorld&) = delete;
    SceneryWorld& operator=(const SceneryWorld&) = delete;

    /// Moves the tweens and the animation clock on in frames of at most 1/60 s.
    void run(double seconds) {
        constexpr double kFrame = 1.0 / 60;
        while (seconds > 1e-9) {
            const double step = seconds < kFrame ? seconds : kFrame;
            tweens->advanceTime(step);
            animations->clock.advanceTime(step);
            seconds -= step;
        }
    }
    /// The atlas region name a texture came from, or empty.
    [[nodiscard]] std::string regionOf(const std::shared_ptr<platform::display::Texture>& texture) const {
        for (const auto& [name, region] : textures->regions)
            if (region == texture) return name;
        return {};
    }
    [[nodiscard]] std::vector<std::string> soundNames() const {
        std::vector<std::string> names;
        for (const auto& play : sounds->plays) names.push_back(play.name);
        return names;
    }

    render_test::Canvas canvas;
    std::shared_ptr<platform::display::TextureAtlas> atlas;
    std::shared_ptr<puzzledata_test::MapContext> context = std::make_shared<puzzledata_test::MapContext>();
    std::shared_ptr<puzzledata_test::FakeSoundManager> sounds = std::make_shared<puzzledata_test::FakeSoundManager>();
    std::shared_ptr<platform::tween::TweenEngine> tweens = std::make_shared<platform::tween::TweenEngine>();
    std::shared_ptr<ui_test::FakeTextureManager> textures = std::make_shared<ui_test::FakeTextureManager>();
    std::shared_ptr<FakeAnimations> animations = std::make_shared<FakeAnimations>();
    std::unique_ptr<puzzle::game::CommonManagers> managers;
};

}  // namespace scenery_test
